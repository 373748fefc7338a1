#pragma once

#include <QString>

#include "source_canvas.h"

namespace pelorine {

// Reads the file whole and gives its bytes to the canvas, which shows the
// picture they hold. A file that cannot be read, or an empty path, leaves the
// canvas without a picture. The pointer shows busy from before the read until
// the canvas has painted what it now holds.
void LoadPictureFile(const QString& path, SourceCanvas& canvas);

}  // namespace pelorine
