/*
 * Reads a picture file, with its path in file-system encoding, into the source canvas.
 */
#include "picture_loading.h"

#include <QFile>

#include "read_whole_file.h"

namespace pelorine {

void LoadPictureFile(const QString& path, SourceCanvas& canvas) {
  canvas.SetBackgroundPicture(
      ReadWholeFile(QFile::encodeName(path).toStdString()));
}

}  // namespace pelorine
