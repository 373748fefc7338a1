/*
 * Checks the source canvas of the main window: where the 200 x 100 pattern lands in each display
 * mode, that its client image and its grabbed pixels agree, that only a real mode change repaints,
 * and that switching modes leaves the cut tiles unchanged.
 */
#include <QEvent>

#include "main_window_fixture.h"
#include "test_images.h"

namespace pelorine::test {
namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    // Returning false lets the paint go on to the widget, so counting changes nothing it draws.
    return false;
  }

 private:
  int count_ = 0;
};

class SourceCanvasTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPicture(WritePicture(QStringLiteral("pattern.jpg"), picture_));
  }
  // The client area: the background with the picture at (left, top).
  RgbImage Expected(int left, int top) const {
    // 410 x 202 is the client area of the 412 x 204 source canvas, less its one-pixel frame.
    return Pasted(Filled(410, 202, Source().BackgroundColour()), picture_, left,
                  top);
  }
  // Lets queued repaints happen.
  static void Settle() { QTest::qWait(50); }

  const RgbImage picture_ = Pattern(200, 100);
};

TEST_F(SourceCanvasTest, ShowsThePictureWhereTheModePutsIt) {
  // Unequal colours let the painted check tell a frame drawn in the background colour from a
  // correct one.
  ASSERT_NE(Source().FrameColour(), Source().BackgroundColour());
  // Fit centres the picture unenlarged here: (410 - 200) / 2 = 105 and (202 - 100) / 2 = 51.
  const struct {
    const char* button;
    DisplayMode mode;
    QPoint place;
  } kModes[] = {
      {"单选框1", DisplayMode::kScaledToFit, {105, 51}},
      {"单选框2", DisplayMode::kOwnSize, {0, 0}},
  };
  EXPECT_TRUE(SameImage(Source().ClientImage(), Expected(0, 0)));
  for (const auto& [button, mode, place] : kModes) {
    SCOPED_TRACE(button);
    Click(button);
    EXPECT_EQ(Source().display_mode(), mode);
    const RgbImage expected = Expected(place.x(), place.y());
    EXPECT_TRUE(SameImage(Source().ClientImage(), expected));
    EXPECT_TRUE(
        SameImage(Painted(Source()), Framed(expected, Source().FrameColour())));
  }
}

TEST_F(SourceCanvasTest, RepaintsOnlyWhenTheModeChanges) {
  // Lets the paints from start-up finish before counting begins.
  Settle();
  PaintCounter paints(Source());
  Click("单选框2");  // already selected
  Settle();
  EXPECT_EQ(paints.count(), 0);
  Click("单选框1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count() > 0; }, 5000));
}

TEST_F(SourceCanvasTest, SwitchingModesLeavesTheTiles) {
  Click("标签2");
  const RgbImage cut = Tile("画板2").ClientImage();
  ASSERT_TRUE(SameImage(cut, Cropped(picture_, 0, 0, 98, 98)));
  Click("单选框1");
  Settle();
  EXPECT_TRUE(SameImage(Tile("画板2").ClientImage(), cut));
  EXPECT_TRUE(SameImage(Painted(Tile("画板2")),
                        Framed(cut, Tile("画板2").FrameColour())));
}

}  // namespace
}  // namespace pelorine::test
