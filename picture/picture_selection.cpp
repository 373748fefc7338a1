/*
 * Asks the user for a picture file through UserDialogs and remembers the last chosen name. It then
 * loads the bytes of the file with that name into the source canvas.
 */
#include "picture_selection.h"

#include "picture_loading.h"

namespace pelorine {
namespace {

constexpr char kFilterNotice[] = "图片版权归其作者所有";

}  // namespace

PictureOpenDialog::PictureOpenDialog(const QString& name, UserDialogs& dialogs,
                                     QObject* parent)
    : QObject(parent), dialogs_(dialogs) {
  setObjectName(name);
}

QString PictureOpenDialog::Filter() {
  // Only names ending in .jpg are offered.
  return QString::fromUtf8(kFilterNotice) + QStringLiteral(" (*.jpg)");
}

bool PictureOpenDialog::Run(QWidget* owner) {
  // The previous choice is the dialog's starting name, and a cancelled choice keeps it.
  const QString chosen = dialogs_.OpenExistingFile(owner, Filter(), file_name_);
  if (chosen.isEmpty()) return false;
  file_name_ = chosen;
  return true;
}

void SelectPicture(PictureOpenDialog& dialog, SourceCanvas& canvas) {
  dialog.Run(canvas.window());
  LoadPictureFile(dialog.file_name(), canvas);
}

}  // namespace pelorine
