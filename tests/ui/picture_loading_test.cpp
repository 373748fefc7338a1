/*
 * Checks that LoadPictureFile shows a readable file at the canvas's top-left on a 410 by 202
 * background, clears the canvas for a missing or empty path, and never opens the file dialog.
 */
#include "picture_loading.h"

#include "main_window_fixture.h"
#include "test_images.h"

namespace pelorine::test {
namespace {

using PictureLoadingTest = MainWindowTest;

TEST_F(PictureLoadingTest, ShowsTheFileWithoutAskingAndClearsWhatItCannotRead) {
  const RgbImage background = Filled(410, 202, Source().BackgroundColour());
  const RgbImage picture = Pattern(200, 100);
  const QString path = WritePicture(QStringLiteral("a.jpg"), picture);
  LoadPictureFile(path, Source());
  EXPECT_TRUE(
      SameImage(Source().ClientImage(), Pasted(background, picture, 0, 0)));
  for (const QString& unreadable :
       {folder_.filePath(QStringLiteral("missing.jpg")), QString()}) {
    SCOPED_TRACE(unreadable.toStdString());
    // Loads the good picture again first, so each unreadable path has to clear a picture that is
    // being shown.
    LoadPictureFile(path, Source());
    LoadPictureFile(unreadable, Source());
    EXPECT_TRUE(SameImage(Source().ClientImage(), background));
  }
  EXPECT_TRUE(dialogs_.open_calls().isEmpty());
}

}  // namespace
}  // namespace pelorine::test
