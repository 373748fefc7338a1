/*
 * Tests how the main window takes its picture through the fixture's scripted dialogs, whose
 * open_calls record every opening of the file dialog. A chosen file shows at the canvas's
 * top-left, and later openings start at it. A Cancel reads that same path from disk again, so a
 * rewritten file shows its new contents and a deleted one clears the canvas. The file's bytes, not
 * its name, decide whether it shows. GivenPictureTest brings files in by dropping them or through
 * OpenPictureFile, and expects them to be remembered like a dialog choice.
 */
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "main_window_fixture.h"
#include "test_images.h"

namespace pelorine::test {
namespace {

// Showing and Background build the expected client image: a 410 by 202 canvas in the background
// colour, with any picture pasted at (0, 0).
class PictureSelectionTest : public MainWindowTest {
 protected:
  RgbImage Showing(const RgbImage& picture) const {
    return Pasted(Background(), picture, 0, 0);
  }
  RgbImage Background() const {
    return Filled(410, 202, Source().BackgroundColour());
  }
  // An empty path is the scripted dialogs' answer for a cancelled dialog.
  void Cancel() { LoadPicture(QString()); }

  // The two pictures differ in size and colour, so any leftover of first_ around second_ makes the
  // comparison fail.
  const RgbImage first_ = Pattern(200, 100);
  const RgbImage second_ = Filled(120, 80, {10, 200, 30});
};

TEST_F(PictureSelectionTest, ConfirmedFileIsShown) {
  LoadPicture(WritePicture(QStringLiteral("a.jpg"), first_));
  EXPECT_TRUE(SameImage(Source().ClientImage(), Showing(first_)));
  // One LoadPicture opens the dialog exactly once, and the window is its owner.
  ASSERT_EQ(dialogs_.open_calls().size(), 1);
  const auto& call = dialogs_.open_calls().first();
  EXPECT_EQ(call.owner, window_.get());
  // The notice twice over "*.jpg", the first selected, then every kind the
  // canvas shows, in both cases.
  ASSERT_EQ(call.filters.size(), 3);
  // A description free of parentheses and bars, followed by " (*.jpg)" and nothing more.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^[^()|]+ \(\*\.jpg\)$)"))
                  .match(call.filters[0])
                  .hasMatch())
      << call.filters[0].toStdString();
  EXPECT_EQ(call.filters[1], call.filters[0]);
  // Every extension appears in lower case and then in upper case, in a single entry.
  EXPECT_EQ(
      call.filters[2],
      QStringLiteral("所有支持的图片 (*.jpg *.jpeg *.jpe *.bmp *.dib *.gif "
                     "*.ico *.cur *.pcx *.png *.webp *.tif *.tiff *.jxl "
                     "*.heic *.heif *.avif *.hif "
                     "*.JPG *.JPEG *.JPE *.BMP *.DIB *.GIF *.ICO *.CUR *.PCX "
                     "*.PNG *.WEBP *.TIF *.TIFF *.JXL *.HEIC *.HEIF *.AVIF "
                     "*.HIF)"));
}

TEST_F(PictureSelectionTest, CancelOnFirstUseShowsNoPicture) {
  Cancel();
  ASSERT_EQ(dialogs_.open_calls().size(), 1);
  // Nothing has been chosen yet, so the dialog gets no file to start at.
  EXPECT_TRUE(dialogs_.open_calls().first().start_file.isEmpty());
  EXPECT_TRUE(SameImage(Source().ClientImage(), Background()));
  // The painted canvas is the client image with a border in the frame colour.
  EXPECT_TRUE(SameImage(Painted(Source()),
                        Framed(Background(), Source().FrameColour())));
}

TEST_F(PictureSelectionTest, LaterOpeningsStartAtTheChosenFile) {
  const QString chosen = WritePicture(QStringLiteral("a.jpg"), first_);
  LoadPicture(chosen);
  Cancel();
  Cancel();
  // Each Cancel still opens the dialog, and a cancelled opening leaves the remembered file as it
  // was.
  ASSERT_EQ(dialogs_.open_calls().size(), 3);
  EXPECT_EQ(dialogs_.open_calls()[1].start_file, chosen);
  EXPECT_EQ(dialogs_.open_calls()[2].start_file, chosen);
}

TEST_F(PictureSelectionTest, CancelReadsTheChosenFileAgain) {
  enum class Change { kNone, kRewritten, kDeleted };
  const struct {
    const char* description;
    Change change;
  } kCases[] = {
      {"unchanged", Change::kNone},
      {"rewritten", Change::kRewritten},
      {"deleted", Change::kDeleted},
  };
  for (const auto& [description, change] : kCases) {
    SCOPED_TRACE(description);
    // Each case writes a.jpg again, so a deletion in an earlier case does not carry over.
    const QString path = WritePicture(QStringLiteral("a.jpg"), first_);
    LoadPicture(path);
    ASSERT_TRUE(SameImage(Source().ClientImage(), Showing(first_)));
    RgbImage expected = Showing(first_);
    if (change == Change::kRewritten) {
      // The path stays the same and only the contents change, so a Cancel that showed a kept copy
      // would still show first_.
      WritePicture(QStringLiteral("a.jpg"), second_);
      expected = Showing(second_);
    } else if (change == Change::kDeleted) {
      ASSERT_TRUE(QFile::remove(path));
      // The remembered file is gone, so the Cancel must clear the canvas instead of keeping the
      // old picture.
      expected = Background();
    }
    Cancel();
    EXPECT_TRUE(SameImage(Source().ClientImage(), expected));
    EXPECT_TRUE(
        SameImage(Painted(Source()), Framed(expected, Source().FrameColour())));
  }
}

// A text file and a zero-byte ".jpg" are refused, and a bitmap shows whether it is named ".jpg" or
// ".bmp".
TEST_F(PictureSelectionTest, FileContentsNotItsNameDecide) {
  const std::string text = "not a picture\n";
  const struct {
    const char* file_name;
    std::vector<uint8_t> bytes;
    bool shown;
  } kFiles[] = {
      {"notes.txt", {text.begin(), text.end()}, false},
      {"empty.jpg", {}, false},
      {"bitmap.jpg", EncodeBitmapFile(first_), true},
      {"bitmap.bmp", EncodeBitmapFile(first_), true},
  };
  for (const auto& [file_name, bytes, shown] : kFiles) {
    SCOPED_TRACE(file_name);
    LoadPicture(WriteFile(QString::fromUtf8(file_name), bytes));
    EXPECT_TRUE(SameImage(Source().ClientImage(),
                          shown ? Showing(first_) : Background()));
  }
}

// A drag from outside offers both actions, and the window must pick the copy.
constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

// Wraps the URLs in mime data that the caller owns, for the drag and drop events.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

// Files reach the window from outside the dialog: dropped on it, or named
// on the command line.
class GivenPictureTest : public PictureSelectionTest {
 protected:
  // Drags the data over the source canvas through the window system's
  // window, as a drag from a file manager arrives; true when the window
  // takes it, as a copy.
  bool DragOver(const QMimeData& data, Qt::DropActions actions = kCopyOrMove) {
    // Sent to Handle() and not to the widget, so it follows the path a real drag takes.
    QDragEnterEvent enter(CentreOf(Source()), actions, &data, Qt::LeftButton,
                          {});
    QApplication::sendEvent(Handle(), &enter);
    // Accepting the drag is not enough: the action the window chose must be a copy, never a move.
    return enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
  }
  void DropOn(QObject* receiver, const QMimeData& data,
              Qt::DropActions actions = kCopyOrMove) {
    // The receiver is a parameter, so a test can send the drop straight to the widget and skip the
    // drag enter check.
    QDropEvent drop(CentreOf(Source()), actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(receiver, &drop);
  }
};

TEST_F(GivenPictureTest, LoadsAsIfChosenInTheDialog) {
  enum class Way { kDropped, kCommandLine };
  const struct {
    const char* description;
    Way way;
  } kWays[] = {
      {"dropped, the first of two files", Way::kDropped},
      {"named on the command line", Way::kCommandLine},
  };
  for (const auto& [description, way] : kWays) {
    SCOPED_TRACE(description);
    const QString first = WritePicture(QStringLiteral("first.jpg"), first_);
    const QString other = WritePicture(QStringLiteral("other.jpg"), second_);
    if (way == Way::kDropped) {
      const auto data =
          Urls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(other)});
      // Two files are dropped, and the check below expects only the first to be shown.
      ASSERT_TRUE(DragOver(*data));
      DropOn(Handle(), *data);
    } else {
      window_->OpenPictureFile(first);
    }
    EXPECT_TRUE(SameImage(Source().ClientImage(), Showing(first_)));
    // The dialog remembers it: its next opening starts there, and a Cancel
    // loads it again, changed on disk in the meantime.
    WritePicture(QStringLiteral("first.jpg"), second_);
    Cancel();
    // The dialog opened by this Cancel starts at the dropped or named file, just as it would after
    // a choice in the dialog.
    EXPECT_EQ(dialogs_.open_calls().last().start_file, first);
    EXPECT_TRUE(SameImage(Source().ClientImage(), Showing(second_)));
  }
}

TEST_F(GivenPictureTest, RefusesAnythingButALocalFileWhileItIsDragged) {
  const QString picture = WritePicture(QStringLiteral("a.jpg"), first_);
  auto text = std::make_unique<QMimeData>();
  text->setText(picture);
  const struct {
    const char* what;
    std::unique_ptr<QMimeData> data;
    Qt::DropActions actions;
  } kCases[] = {
      {"text", std::move(text), kCopyOrMove},
      {"a web address", Urls({QUrl("https://example.org/a.jpg")}), kCopyOrMove},
      {"a folder", Urls({QUrl::fromLocalFile(folder_.path())}), kCopyOrMove},
      {"a missing file",
       Urls({QUrl::fromLocalFile(folder_.filePath("missing.jpg"))}),
       kCopyOrMove},
      {"a file offered only to be moved", Urls({QUrl::fromLocalFile(picture)}),
       Qt::MoveAction},
  };
  // Every case must be turned down when the drag enters, and dropping it anyway must change
  // nothing.
  for (const auto& [what, data, actions] : kCases) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(DragOver(*data, actions));
    // Should the drop come all the same, the window still takes nothing.
    DropOn(window_.get(), *data, actions);
    EXPECT_TRUE(SameImage(Source().ClientImage(), Background()));
  }
  // None of the refused items became the remembered file, so the dialog still has no start file.
  Cancel();
  EXPECT_TRUE(dialogs_.open_calls().last().start_file.isEmpty());
}

}  // namespace
}  // namespace pelorine::test
