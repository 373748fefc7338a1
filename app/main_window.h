#pragma once

#include <QByteArray>
#include <QIcon>
#include <QWidget>
#include <memory>

#include "image/decoded_picture.h"
#include "main_window_controls.h"
#include "tiles/save_location.h"
#include "user_dialogs.h"
#include "window_definition.h"

namespace pelorine {

class CreditBanner;
class LabelReleaseRule;
class PictureOpenDialog;

// The picture files the window carries.
struct WindowAssets {
  QByteArray icon;  // an icon file
  QByteArray logo;  // a JPEG file
};

// The carried assets, built into the program.
WindowAssets EmbeddedAssets();

// The program's only window: its controls from the window definition and
// their actions.
class MainWindow : public QWidget {
 public:
  MainWindow(const DecodedPicture& logo, const QIcon& icon,
             UserDialogs& dialogs, SaveLocation& location);
  ~MainWindow() override;

  // Shows the window centred, frame included, on the whole primary screen.
  void ShowCentred();

  // Loads the picture file as if it had been chosen in the open-file dialog.
  void OpenPictureFile(const QString& path);

  // The controls, by what the actions take them for.
  const MainWindowControls& controls() const { return controls_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  // A dropped file loads like a chosen one; anything else is refused while
  // it is still being dragged, so the pointer shows it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls(const DecodedPicture& logo);
  // The control's widget, or nothing for a group box (made beforehand) or a
  // control that is no widget.
  QWidget* CreateControl(const ControlDefinition& control, QWidget* parent,
                         const DecodedPicture& logo);
  void BindActions();
  void CentreOnPrimaryScreen();

  UserDialogs& dialogs_;
  SaveLocation& location_;
  LabelReleaseRule* release_rule_ = nullptr;
  MainWindowControls controls_;
  PictureOpenDialog* open_dialog_ = nullptr;
  CreditBanner* banner_ = nullptr;
  QSize centred_for_;
};

// Builds and shows the main window, centred and active; nothing when its
// assets cannot be decoded.
std::unique_ptr<MainWindow> CreateMainWindow(const WindowAssets& assets,
                                             UserDialogs& dialogs,
                                             SaveLocation& location);

}  // namespace pelorine
