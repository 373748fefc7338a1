// Times what the user waits for on the real source canvas, painted by Qt on
// its offscreen platform: the first paint of a 6000 x 4000 photo in the
// scaled mode, then repaints and switches to own size and back.
//   canvas_repaint_bench [RUNS]
#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_timing.h"
#include "io/read_whole_file.h"
#include "photo_like_jpeg.h"
#include "source_canvas.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
  const std::string path =
      (std::filesystem::temp_directory_path() / "pelorine-bench-canvas.jpg")
          .string();
  if (!pelorine::WritePhotoLikeJpeg(path, 6000, 4000)) return 1;

  pelorine::SourceCanvas canvas(QStringLiteral("画板1"), nullptr);
  canvas.resize(412, 204);
  canvas.show();
  // Qt paints nothing until the window system has exposed the window.
  while (canvas.windowHandle() == nullptr ||
         !canvas.windowHandle()->isExposed()) {
    QApplication::processEvents();
  }
  const auto load = [&] {
    canvas.SetDisplayMode(pelorine::DisplayMode::kScaledToFit);
    canvas.SetBackgroundPicture(*pelorine::ReadWholeFile(path));
    canvas.repaint();
  };
  const double first_ms = pelorine::MedianMs(5, load);
  const double repaint_ms = pelorine::MedianMs(runs, [&] { canvas.repaint(); });
  const double switch_ms = pelorine::MedianMs(runs, [&] {
    canvas.SetDisplayMode(pelorine::DisplayMode::kOwnSize);
    canvas.repaint();
    canvas.SetDisplayMode(pelorine::DisplayMode::kScaledToFit);
    canvas.repaint();
  });
  std::printf("platform %s, screen depth %d\n",
              qPrintable(QApplication::platformName()),
              canvas.screen()->depth());
  std::printf("read + decode + first scaled paint: %8.1f ms\n", first_ms);
  std::printf("repaint:                            %8.3f ms (goal <= 2)\n",
              repaint_ms);
  std::printf("switch to own size and back:        %8.3f ms (goal <= 2)\n",
              switch_ms);
  std::filesystem::remove(path);
  return 0;
}
