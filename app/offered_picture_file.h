#pragma once

#include <QString>

class QDropEvent;

namespace pelorine {

// The picture file a drag offers: its first URL that names a local file (not
// a folder). Nothing when there is none, or when the file may only be moved:
// the program takes a copy, and accepting a move would let the drag's source
// delete the file.
QString OfferedPictureFile(const QDropEvent& event);

}  // namespace pelorine
