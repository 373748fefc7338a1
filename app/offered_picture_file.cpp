/*
 * Picks the first local regular file among a drag's URLs and accepts the drag as a copy or refuses
 * it; drag enter and drop both call it, so both reach the same decision.
 */
#include "offered_picture_file.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace pelorine {

namespace {

QString OfferedPictureFile(const QDropEvent& event) {
  // Move-only drags are refused before any URL is looked at.
  if (!(event.possibleActions() & Qt::CopyAction)) return {};
  const QMimeData* data = event.mimeData();
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

}  // namespace

QString AcceptOfferedPictureFile(QDropEvent& event) {
  const QString path = OfferedPictureFile(event);
  if (path.isEmpty()) {
    event.ignore();
  } else {
    event.setDropAction(Qt::CopyAction);
    event.accept();
  }
  return path;
}

}  // namespace pelorine
