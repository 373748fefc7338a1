#include "qt_user_dialogs.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "codecs/picture_formats.h"
#include "picture_selection.h"

namespace pelorine {
namespace {

// What the open-file dialog showed when it came up.
struct DialogState {
  QStringList name_filters;
  QString selected_filter;
  QString folder;
  QString typed_name;
};

// Runs `act` on the modal dialog of that class once it is up and `ready`
// (or has been up for 5 s), then cancels the dialog if `act` left it open,
// so a failing test cannot hang. Polls because a dialog appears only inside
// its own event loop.
template <typename Dialog>
void WhenUp(
    std::function<void(Dialog&)> act,
    std::function<bool(Dialog&)> ready = [](Dialog&) { return true; }) {
  auto* poll = new QTimer;
  auto* waiting = new QElapsedTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, waiting, act, ready] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (!waiting->isValid()) waiting->start();
    if (!ready(*dialog) && !waiting->hasExpired(5000)) return;
    delete waiting;
    poll->stop();
    poll->deleteLater();
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  poll->start(10);
}

// A person types once the dialog has come up active with the keyboard in
// its file name box. Before that, a typed name only adds to the start file
// selected in the list rather than replacing it.
bool ReadyForTyping(QFileDialog& dialog) {
  const auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
  return box != nullptr && box->hasFocus();
}

// Notes what the file dialog shows when it comes up, then runs `act` on it.
void OnFileDialog(DialogState& seen, std::function<void(QFileDialog&)> act) {
  WhenUp<QFileDialog>(
      [&seen, act](QFileDialog& dialog) {
        seen.name_filters = dialog.nameFilters();
        seen.selected_filter = dialog.selectedNameFilter();
        seen.folder = dialog.directory().absolutePath();
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
          seen.typed_name = name->text();
        }
        act(dialog);
      },
      ReadyForTyping);
}

// Presses Enter in the file name box, as a user confirming it would.
void Confirm(QFileDialog& dialog) {
  auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Return);
}

void TypeAndConfirm(QFileDialog& dialog, const QString& name) {
  auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(box, nullptr);
  box->setText(name);
  Confirm(dialog);
}

class OpenFileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"a.jpg", "notes.txt"}) {
      QFile file(folder_.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
  }
  QString Path(const char* name) const {
    return folder_.filePath(QString::fromUtf8(name));
  }

  QTemporaryDir folder_;
  QtUserDialogs dialogs_;
  const QString filter_ = QStringLiteral("Notice (*.jpg)");
  const QStringList filters_ = {filter_, filter_,
                                QStringLiteral("Text (*.txt)")};
};

TEST_F(OpenFileDialogTest, ListsTheFiltersFirstSelectedAndStartsAtTheFile) {
  DialogState seen;
  OnFileDialog(seen, Confirm);
  EXPECT_EQ(dialogs_.OpenExistingFile(nullptr, filters_, Path("a.jpg")),
            Path("a.jpg"));
  EXPECT_EQ(seen.name_filters, filters_);
  EXPECT_EQ(seen.selected_filter, filter_);
  EXPECT_EQ(seen.folder, folder_.path());
  EXPECT_EQ(seen.typed_name, QStringLiteral("a.jpg"));
}

TEST_F(OpenFileDialogTest, TakesATypedNameOfAnyExistingFile) {
  DialogState seen;
  OnFileDialog(seen, [this](QFileDialog& dialog) {
    TypeAndConfirm(dialog, Path("notes.txt"));
  });
  EXPECT_EQ(dialogs_.OpenExistingFile(nullptr, filters_, Path("a.jpg")),
            Path("notes.txt"));
}

// The names the dialog's file list shows in its folder.
QStringList ListedNames(const QListView& list) {
  QStringList names;
  const QModelIndex folder = list.rootIndex();
  for (int row = 0; row < list.model()->rowCount(folder); ++row) {
    names << list.model()->index(row, 0, folder).data().toString();
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file for every extension of every kind the canvas shows, every other
// one in upper case, and one more upper-case name of the first kind: "a.jpg",
// "b.JPEG", ...
QStringList PictureNamesOfEveryKind() {
  QStringList names;
  for (const PictureFormat& format : PictureFormats()) {
    for (const std::string_view extension : format.extensions) {
      const QString suffix = QString::fromLatin1(
          extension.data(), static_cast<qsizetype>(extension.size()));
      names << QString(QChar(static_cast<char16_t>(u'a' + names.size()))) +
                   QLatin1Char('.') +
                   (names.size() % 2 == 1 ? suffix.toUpper() : suffix);
    }
  }
  const std::string_view first = PictureFormats().front().extensions.front();
  names << QString(QChar(static_cast<char16_t>(u'a' + names.size()))) +
               QLatin1Char('.') +
               QString::fromLatin1(first.data(),
                                   static_cast<qsizetype>(first.size()))
                   .toUpper();
  return names;
}

// The picture dialog's last entry lists a picture of every kind the canvas
// shows, whatever the case of its name, and nothing else.
TEST_F(OpenFileDialogTest, ThePictureDialogsLastEntryListsEveryKind) {
  const QStringList pictures = PictureNamesOfEveryKind();
  ASSERT_EQ(pictures.first(), QStringLiteral("a.jpg"));
  {
    QFile file(folder_.filePath(QStringLiteral("z.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  for (const QString& name : pictures.mid(1)) {
    QFile file(folder_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QStringList filters = PictureOpenDialog::Filters();
  QStringList listed;
  DialogState seen;
  OnFileDialog(seen, [&](QFileDialog& dialog) {
    dialog.selectNameFilter(filters.last());
    const auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          listed = ListedNames(*list);
          return listed.size() >= pictures.size();
        },
        5000));
  });
  dialogs_.OpenExistingFile(nullptr, filters, Path("a.jpg"));
  EXPECT_EQ(seen.selected_filter, filters.first());
  EXPECT_EQ(listed, pictures);
}

TEST_F(OpenFileDialogTest, RefusesAMissingFileAndGivesNothingOnCancel) {
  DialogState seen;
  OnFileDialog(seen, [this](QFileDialog& dialog) {
    bool warned = false;
    WhenUp<QMessageBox>([&warned](QMessageBox& box) {
      warned = true;
      box.accept();
    });
    TypeAndConfirm(dialog, Path("missing.jpg"));
    // The dialog warns about the name and stays open; Cancel ends it.
    EXPECT_TRUE(warned);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
  });
  EXPECT_TRUE(
      dialogs_.OpenExistingFile(nullptr, filters_, QString()).isEmpty());
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QString& value)
      : name_(name),
        old_(qgetenv(name)),
        was_set_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedVariable() {
    if (was_set_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray old_;
  bool was_set_;
};

TEST_F(OpenFileDialogTest, FirstOpensInThePicturesFolderElseAtHome) {
  const QString home = Path("home");
  ASSERT_TRUE(QDir().mkpath(home));
  const ScopedVariable home_variable("HOME", home);
  // No user-dirs.dirs there, so the Pictures folder is ~/Pictures.
  const ScopedVariable config_variable("XDG_CONFIG_HOME", Path("config"));
  const QString pictures = home + QStringLiteral("/Pictures");
  DialogState seen;

  OnFileDialog(seen, [](QFileDialog& dialog) { dialog.reject(); });
  dialogs_.OpenExistingFile(nullptr, filters_, QString());
  EXPECT_EQ(seen.folder, home) << "without a Pictures folder";

  ASSERT_TRUE(QDir().mkpath(pictures));
  OnFileDialog(seen, [](QFileDialog& dialog) { dialog.reject(); });
  dialogs_.OpenExistingFile(nullptr, filters_, QString());
  EXPECT_EQ(seen.folder, pictures) << "with a Pictures folder";
}

// The dialog's history goes to QtProject.conf in the configuration folder:
// a test run must write into a home of its own, not the user's.
TEST_F(OpenFileDialogTest, KeepsItsHistoryInTheTestsOwnHome) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const QString users_home =
      QDir(QFile::decodeName(user->pw_dir)).canonicalPath();
  DialogState seen;
  OnFileDialog(seen, [](QFileDialog& dialog) { dialog.reject(); });
  dialogs_.OpenExistingFile(nullptr, filters_, QString());
  const QString config =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_FALSE(QDir(config).canonicalPath().startsWith(users_home))
      << config.toStdString();
  EXPECT_FALSE(QDir::home().canonicalPath().startsWith(users_home))
      << QDir::homePath().toStdString();
}

}  // namespace
}  // namespace pelorine
