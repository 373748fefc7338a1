/*
 * Builds the open-file filters from the picture format table and shows the dialog through
 * UserDialogs. It keeps the last confirmed path, which the loading functions then read back
 * through file_name().
 */
#include "picture_selection.h"

#include <string_view>

#include "codecs/picture_formats.h"
#include "picture_loading.h"

namespace pelorine {
namespace {

constexpr char kFilterNotice[] = "图片版权归其作者所有";
constexpr char kSupportedPictures[] = "所有支持的图片";
// Every kind's extensions in the table's order, lower case, then upper case:
// some dialogs match names case-sensitively.
QString SupportedPatterns() {
  QStringList patterns;
  // Upper case runs as a second full pass, so all lower-case patterns come first: for extensions a
  // and b, the result is *.a *.b *.A *.B.
  for (const bool upper : {false, true}) {
    for (const PictureFormat& format : PictureFormats()) {
      for (const std::string_view extension : format.extensions) {
        const QString name = QString::fromLatin1(
            extension.data(), static_cast<qsizetype>(extension.size()));
        patterns << QStringLiteral("*.") + (upper ? name.toUpper() : name);
      }
    }
  }
  return patterns.join(QLatin1Char(' '));
}

}  // namespace

PictureOpenDialog::PictureOpenDialog(const QString& name, UserDialogs& dialogs,
                                     QObject* parent)
    : QObject(parent), dialogs_(dialogs) {
  setObjectName(name);
}

QStringList PictureOpenDialog::Filters() {
  const QString notice =
      QString::fromUtf8(kFilterNotice) + QStringLiteral(" (*.jpg)");
  return {notice, notice,
          QString::fromUtf8(kSupportedPictures) + QStringLiteral(" (") +
              SupportedPatterns() + QLatin1Char(')')};
}

bool PictureOpenDialog::Run(QWidget* owner) {
  const QString chosen =
      dialogs_.OpenExistingFile(owner, Filters(), file_name_);
  // A cancel leaves the remembered name as it was.
  if (chosen.isEmpty()) return false;
  file_name_ = chosen;
  return true;
}

void SelectPicture(PictureOpenDialog& dialog, SourceCanvas& canvas) {
  // The dialog's result is not used: the load always takes file_name(), which stays empty until a
  // first confirmation or Remember.
  dialog.Run(canvas.window());
  LoadPictureFile(dialog.file_name(), canvas);
}

void OpenPictureFile(PictureOpenDialog& dialog, SourceCanvas& canvas,
                     const QString& path) {
  // Remember sets the same name a confirmed dialog would, so loading then goes the same way as in
  // SelectPicture.
  dialog.Remember(path);
  LoadPictureFile(dialog.file_name(), canvas);
}

}  // namespace pelorine
