/*
 * Builds the main window from the control table that WindowControls returns, wires its labels and
 * radio buttons to the picture, cutting and saving actions, and keeps the framed window centred.
 * CreateMainWindow decodes the embedded logo and icon, constructs the window and shows it. The
 * constructor creates the group boxes first and every other control inside them, collecting the
 * pointers the actions need into controls_, so BindActions must follow CreateControls. Label
 * clicks go through LabelReleaseRule, which starts watching only once the window has a native
 * handle in showEvent.
 */
#include "main_window.h"

#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <map>
#include <string_view>
#include <utility>

#include "codecs/icon/icon_decoder.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "credit_banner.h"
#include "label_release_rule.h"
#include "logo_box.h"
#include "offered_picture_file.h"
#include "picture_qimage.h"
#include "picture_selection.h"
#include "plain_label.h"
#include "ring_radio_button.h"
#include "save_location_choice.h"
#include "source_canvas.h"
#include "tile_cutting.h"
#include "tile_saving.h"
#include "window_definition.h"

namespace pelorine {
namespace {

Bytes AsBytes(const QByteArray& data) {
  return {reinterpret_cast<const uint8_t*>(data.constData()),
          static_cast<size_t>(data.size())};
}

// A resource that cannot be opened reads as an empty array rather than an error.
QByteArray ReadResource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each decoded icon entry becomes one pixmap of the icon; when none decode the icon stays null,
// which CreateMainWindow treats as failure.
QIcon MakeWindowIcon(const QByteArray& icon_file) {
  QIcon icon;
  for (const DecodedPicture& entry :
       DecodeAllIconEntries(AsBytes(icon_file), DecodeLimits{})) {
    icon.addPixmap(QPixmap::fromImage(ToQImage(entry)));
  }
  return icon;
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Where the window keeps the label of each role.
constexpr std::pair<ControlRole, PlainLabel * MainWindowControls::*>
    kLabelRoles[] = {
        {ControlRole::kSelectPictureLabel, &MainWindowControls::select_picture},
        {ControlRole::kCutTilesLabel, &MainWindowControls::cut_tiles},
        {ControlRole::kSaveTilesLabel, &MainWindowControls::save_tiles},
        {ControlRole::kChooseSaveLocationLabel,
         &MainWindowControls::choose_save_location},
        {ControlRole::kBannerLabel, &MainWindowControls::banner},
};

}  // namespace

WindowAssets EmbeddedAssets() {
  return {ReadResource(QStringLiteral(":/assets/pelorine.ico")),
          ReadResource(QStringLiteral(":/assets/logo.jpg"))};
}

MainWindow::MainWindow(const DecodedPicture& logo, const QIcon& icon,
                       UserDialogs& dialogs, SaveLocation& location)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      location_(location) {
  setObjectName(Text(kWindowName));
  // The window cannot be resized; its client area keeps the definition's size.
  setFixedSize(kClientWidth, kClientHeight);
  QPalette face = palette();
  // The background takes the palette's button colour, and auto-fill makes Qt paint it.
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  // A pixel size, not a point size, keeps text at 12 pixels whatever the screen's DPI.
  font.setPixelSize(12);
  setFont(font);
  // Starts with the caption for no chosen save location.
  setWindowTitle(UnsetLocationCaption());
  setWindowIcon(icon);
  // Drops are allowed at window level; dragEnterEvent and dropEvent judge each drag.
  setAcceptDrops(true);
  CreateControls(logo);
  BindActions();
  // Esc closes from wherever the focus is.
  auto* close_on_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close_on_escape, &QShortcut::activated, this, &QWidget::close);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls(const DecodedPicture& logo) {
  const auto definitions = WindowControls();
  // Containers first, so every control can be placed inside its parent.
  std::map<std::string_view, QWidget*> containers;
  for (const ControlDefinition& control : definitions) {
    if (control.kind != ControlKind::kGroupBox) continue;
    auto* box = new QGroupBox(Text(control.text), this);
    box->setObjectName(Text(control.name));
    box->setGeometry(control.left, control.top, control.width, control.height);
    containers.emplace(control.name, box);
  }
  // Parented to the window, which deletes it; BindActions and showEvent both need it to exist.
  release_rule_ = new LabelReleaseRule(*this);
  QList<RingRadioButton*> ring;
  for (const ControlDefinition& control : definitions) {
    if (control.kind == ControlKind::kGroupBox) continue;
    QWidget* parent =
        control.parent != nullptr ? containers.at(control.parent) : this;
    QWidget* widget = CreateControl(control, parent, logo);
    if (widget == nullptr) continue;
    widget->setGeometry(control.left, control.top, control.width,
                        control.height);
    // dynamic_cast picks out the radio buttons, and all of them join one ring.
    if (auto* button = dynamic_cast<RingRadioButton*>(widget)) {
      ring.prepend(button);  // the ring runs in reverse definition order
    }
  }
  // Each button receives the whole list, itself included, once all are created.
  for (RingRadioButton* button : ring) button->SetRing(ring);
  // Own size at start, matching the source canvas.
  controls_.original_scale->setChecked(true);
  // The last radio button defined; takes effect when the window first becomes
  // active.
  if (!ring.isEmpty()) ring.first()->setFocus();
}

QWidget* MainWindow::CreateControl(const ControlDefinition& control,
                                   QWidget* parent,
                                   const DecodedPicture& logo) {
  const QString name = Text(control.name);
  // CreateControls skips group boxes before calling here, so this case only keeps the switch
  // complete.
  switch (control.kind) {
    case ControlKind::kGroupBox:
      return nullptr;
    case ControlKind::kPictureBox:
      return new LogoBox(name, logo, QSize(control.width, control.height),
                         parent);
    case ControlKind::kLabel: {
      auto* label = new PlainLabel(name, Text(control.text), parent);
      // text_colour is read as a packed RGB value.
      SetTextColour(*label, QColor::fromRgb(control.text_colour));
      for (const auto& [role, kept] : kLabelRoles) {
        if (role == control.role) controls_.*kept = label;
      }
      return label;
    }
    case ControlKind::kTimer:
      // The banner label must come before the timer in the table, or controls_.banner is still
      // null here.
      banner_ = new CreditBanner(*controls_.banner, name, this);
      return nullptr;
    case ControlKind::kRadioButton: {
      auto* button = new RingRadioButton(name, Text(control.text), parent);
      if (control.role == ControlRole::kOriginalScaleButton) {
        controls_.original_scale = button;
      } else if (control.role == ControlRole::kScaledButton) {
        controls_.scaled = button;
      }
      return button;
    }
    case ControlKind::kOpenFileDialog:
      open_dialog_ = new PictureOpenDialog(name, dialogs_, this);
      return nullptr;
    case ControlKind::kTileCanvas:
      // tile_slot indexes controls_.tiles directly, so it must be a valid slot.
      return controls_.tiles[control.tile_slot] = new TileCanvas(name, parent);
    case ControlKind::kSourceCanvas:
      return controls_.source = new SourceCanvas(name, parent);
  }
  return nullptr;
}

void MainWindow::BindActions() {
  // Each lambda captures this and reads controls_ only when it runs.
  release_rule_->Bind(controls_.select_picture, [this] {
    SelectPicture(*open_dialog_, *controls_.source);
  });
  release_rule_->Bind(controls_.cut_tiles,
                      [this] { CutTiles(*controls_.source, controls_.tiles); });
  release_rule_->Bind(controls_.save_tiles, [this] {
    SaveTiles(dialogs_, location_, controls_.tiles);
  });
  release_rule_->Bind(controls_.choose_save_location, [this] {
    ChooseSaveLocation(dialogs_, location_, *this);
  });
  for (PlainLabel* label :
       {controls_.select_picture, controls_.cut_tiles, controls_.save_tiles,
        controls_.choose_save_location}) {
    label->setCursor(Qt::PointingHandCursor);
  }
  // Radio buttons use their own clicked signal, because the release rule ignores releases that end
  // a press on a button.
  connect(controls_.original_scale, &QAbstractButton::clicked, this,
          [this] { ShowOriginalScale(*controls_.source); });
  connect(controls_.scaled, &QAbstractButton::clicked, this,
          [this] { ShowScaled(*controls_.source); });
}

void MainWindow::OpenPictureFile(const QString& path) {
  // The namespace qualifier calls the free function, not this member.
  pelorine::OpenPictureFile(*open_dialog_, *controls_.source, path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only accepts or refuses here; the path is used on drop.
  AcceptOfferedPictureFile(*event);
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = AcceptOfferedPictureFile(*event);
  // A refused drop gives an empty path and loads nothing.
  if (!path.isEmpty()) OpenPictureFile(path);
}

void MainWindow::CentreOnPrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window stays where it is.
  if (screen == nullptr) return;
  // The whole screen, not the work area; the frame counts.
  const QSize screen_size = screen->geometry().size();
  // Recorded so event() can tell when the frame size changes from the one centred for.
  centred_for_ = frameGeometry().size();
  // A 1920x1080 screen and a 400x300 frame place the window at (760, 390).
  move((screen_size.width() - centred_for_.width()) / 2,
       (screen_size.height() - centred_for_.height()) / 2);
}

void MainWindow::ShowCentred() {
  CentreOnPrimaryScreen();
  show();
  // Activation lets the focus given to the last radio button in CreateControls take effect.
  activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // windowHandle may be null before the first show, so the filter is installed here.
  release_rule_->Watch(windowHandle());
}

bool MainWindow::event(QEvent* event) {
  // Base handling runs first so frameGeometry already reflects this event.
  const bool handled = QWidget::event(event);
  // The window manager adds its frame after the window is shown; centre the
  // framed window again once its size is known.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      isVisible() && frameGeometry().size() != centred_for_) {
    CentreOnPrimaryScreen();
  }
  return handled;
}

std::unique_ptr<MainWindow> CreateMainWindow(const WindowAssets& assets,
                                             UserDialogs& dialogs,
                                             SaveLocation& location) {
  const auto logo = DecodeJpeg(AsBytes(assets.logo), DecodeLimits{});
  const QIcon icon = MakeWindowIcon(assets.icon);
  // If either asset fails to decode, no window is built at all.
  if (!logo || icon.isNull()) return nullptr;
  auto window = std::make_unique<MainWindow>(*logo, icon, dialogs, location);
  // The window is already visible when it is returned.
  window->ShowCentred();
  return window;
}

}  // namespace pelorine
