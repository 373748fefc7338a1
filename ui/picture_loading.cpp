#include "picture_loading.h"

#include <QFile>
#include <utility>
#include <vector>

#include "io/read_whole_file.h"

namespace pelorine {

void LoadPictureFile(const QString& path, SourceCanvas& canvas) {
  // The read here and the decode at the canvas's next paint both hold the GUI
  // thread; a large picture takes a moment.
  canvas.ShowBusyUntilPainted();
  FileResult<std::vector<uint8_t>> bytes =
      ReadWholeFile(QFile::encodeName(path).toStdString());
  // A file that cannot be read shows no picture, as if it held none.
  canvas.SetBackgroundPicture(bytes ? std::move(*bytes)
                                    : std::vector<uint8_t>());
}

}  // namespace pelorine
