#include "picture_loading.h"

#include <QFile>

#include "io/read_whole_file.h"

namespace pelorine {

void LoadPictureFile(const QString& path, SourceCanvas& canvas) {
  // The read here and the decode at the canvas's next paint both hold the GUI
  // thread; a large picture takes a moment.
  canvas.ShowBusyUntilPainted();
  canvas.SetBackgroundPicture(
      ReadWholeFile(QFile::encodeName(path).toStdString()));
}

}  // namespace pelorine
