/*
 * Implements the dialog interface with Qt's non-native file dialog and a warning message box. Each
 * is built on the stack and run with exec(), so every call blocks until the user answers. A
 * cancelled dialog, or one that returns no selection, yields an empty string.
 */
#include "qt_user_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace pelorine {
namespace {

// Where the open-file dialog starts before any file was chosen: the
// program's own folder, where it would start by itself, holds no pictures.
QString FirstPictureFolder() {
  // writableLocation can return an empty string, and the named folder may not exist yet; either
  // case falls back to the home folder.
  const QString pictures =
      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

}  // namespace

QString QtUserDialogs::OpenExistingFile(QWidget* owner,
                                        const QStringList& filters,
                                        const QString& start_file) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Entries that carry the same text are all listed.
  dialog.setNameFilters(filters);
  // An empty filter list selects nothing, since first() on an empty list is not allowed.
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  if (start_file.isEmpty()) {
    dialog.setDirectory(FirstPictureFolder());
  } else {
    // Given a path, the dialog opens in that file's folder with the file preselected, so the
    // pictures folder is only the default for the first time.
    dialog.selectFile(start_file);
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString QtUserDialogs::ChooseFolder(QWidget* owner, const QString& prompt) {
  QFileDialog dialog(owner, prompt, QDir::homePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList folders = dialog.selectedFiles();
  return folders.isEmpty() ? QString() : folders.first();
}

void QtUserDialogs::Warn(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace pelorine
