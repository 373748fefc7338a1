#pragma once

#include <QString>

class QDropEvent;

namespace pelorine {

// The picture file a drag offers: its first URL that names a local file (not
// a folder). The drag is accepted as a copy when there is one; it is refused,
// and nothing given, when there is none or when the file may only be moved:
// the program takes a copy, and accepting a move would let the drag's source
// delete the file.
QString AcceptOfferedPictureFile(QDropEvent& event);

}  // namespace pelorine
