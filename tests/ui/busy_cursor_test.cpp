/*
 * Checks that loading a picture puts up a wait override cursor, and that it comes down once the
 * result is painted, the read fails, or the canvas is destroyed. The checks run against the main
 * window's source canvas and against canvases of their own. Busy reports whether the application's
 * override cursor has the wait shape. NoOverrideCursorWithin5s runs the event loop until no
 * override cursor remains. Custom decoders record Busy() from inside each decode, so the tests
 * also see that the pointer stays up while decoding runs.
 */
#include <QCursor>
#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "codecs/bmp/bitmap_encoder.h"
#include "codecs/decode_picture.h"
#include "main_window_fixture.h"
#include "picture_loading.h"
#include "test_images.h"

namespace pelorine::test {
namespace {

bool Busy() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

bool NoOverrideCursorWithin5s() {
  return QTest::qWaitFor(
      [] { return QGuiApplication::overrideCursor() == nullptr; }, 5000);
}

using BusyCursorTest = MainWindowTest;

TEST_F(BusyCursorTest, ShowsFromTheReadUntilTheNewPictureIsPainted) {
  const QString path = WritePicture(QStringLiteral("a.jpg"), Pattern(200, 100));
  // An existing file and a missing one must both leave no override cursor afterwards, so a failed
  // read is held to the same rule as a painted picture.
  for (const QString& file :
       {path, folder_.filePath(QStringLiteral("missing.jpg"))}) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    LoadPictureFile(file, Source());
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(NoOverrideCursorWithin5s());
  }
  // Loads that follow each other before a paint leave nothing behind.
  LoadPictureFile(path, Source());
  LoadPictureFile(path, Source());
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(NoOverrideCursorWithin5s());
}

// A source canvas of its own, shown, that decodes with `decoder`.
std::unique_ptr<SourceCanvas> ShownCanvas(SourcePicture::Decoder decoder) {
  auto canvas = std::make_unique<SourceCanvas>(
      QStringLiteral("画板1"), nullptr, SourcePicture(std::move(decoder)));
  canvas->resize(412, 204);
  canvas->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
  return canvas;
}

TEST(BusyCursor, ShowsWhenAModeIsFirstDecodedOnly) {
  std::vector<bool> busy_in_decodes;
  // Each decode appends whether the pointer was busy, so the vector's length counts the decodes
  // and each entry shows the cursor's state during one of them.
  const auto canvas = ShownCanvas([&](Bytes bytes, PictureRowSink& sink) {
    busy_in_decodes.push_back(Busy());
    return DecodePictureRows(bytes, sink);
  });
  QTemporaryDir folder;
  LoadPictureFile(WriteFileInto(folder, QStringLiteral("a.bmp"),
                                EncodeBitmapFile(Pattern(900, 700))),
                  *canvas);
  ASSERT_TRUE(NoOverrideCursorWithin5s());

  ShowScaled(*canvas);
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(NoOverrideCursorWithin5s());
  // Both modes drawn: switching back and forth decodes nothing.
  ShowOriginalScale(*canvas);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ShowScaled(*canvas);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  QTest::qWait(50);
  // Two decodes are expected, the load and the first scaled view, both under the busy pointer; the
  // 50 ms wait gives any later stray decode time to show up.
  EXPECT_EQ(busy_in_decodes, (std::vector<bool>{true, true}));
}

TEST(BusyCursor, LastsThroughTheDecodeAndEndsWithTheCanvas) {
  bool busy_while_decoding = false;
  auto canvas = ShownCanvas([&](Bytes, PictureRowSink&) -> DecodeStatus {
    busy_while_decoding = Busy();
    return NotAPicture();
  });
  QTemporaryDir folder;
  const std::string text = "not empty";
  const QString path = WriteFileInto(folder, QStringLiteral("bytes.jpg"),
                                     {text.begin(), text.end()});
  LoadPictureFile(path, *canvas);
  EXPECT_TRUE(NoOverrideCursorWithin5s());
  EXPECT_TRUE(busy_while_decoding);

  // A canvas that goes before it could paint takes its busy pointer along.
  canvas->hide();
  LoadPictureFile(path, *canvas);
  EXPECT_TRUE(Busy());
  canvas.reset();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace pelorine::test
