#pragma once

#include <QObject>
#include <QString>

#include "source_canvas.h"
#include "user_dialogs.h"

namespace pelorine {

// The open-file dialog component: it remembers the last confirmed file, so
// every later opening starts there.
class PictureOpenDialog : public QObject {
 public:
  PictureOpenDialog(const QString& name, UserDialogs& dialogs, QObject* parent);

  // Shows the dialog; true when the user confirmed a file, which then
  // becomes the file name.
  bool Run(QWidget* owner);
  const QString& file_name() const { return file_name_; }
  // Takes the path as if the user had confirmed it in the dialog.
  void Remember(const QString& path) { file_name_ = path; }

  // The file-type list: the ownership notice twice over "*.jpg", then every
  // kind of picture the canvas shows.
  static QStringList Filters();

 private:
  UserDialogs& dialogs_;
  QString file_name_;
};

// Asks for a picture file, then loads the file the dialog remembers. A
// cancelled dialog reloads the file chosen last (or clears the canvas on
// first use), so a file changed on disk shows its new contents.
void SelectPicture(PictureOpenDialog& dialog, SourceCanvas& canvas);

// Loads a file given without the dialog (on the command line, or dropped on
// the window) exactly as if it had been chosen there: the dialog remembers
// it, so its next opening starts there and a Cancel reloads it.
void OpenPictureFile(PictureOpenDialog& dialog, SourceCanvas& canvas,
                     const QString& path);

}  // namespace pelorine
