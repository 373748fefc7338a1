#pragma once

#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/decoded_picture.h"

namespace pelorine {

// How a picture's stored rows are to be turned for showing, as EXIF numbers
// it: 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored
// top to bottom, 5 mirrored along the top-left to bottom-right diagonal, 6
// turned a quarter clockwise, 7 mirrored along the other diagonal, 8 turned
// a quarter anticlockwise.
using Orientation = int;
inline constexpr Orientation kAsStored = 1;

// The orientation an EXIF block (a TIFF header and its first directory, as
// JPEG, PNG and WebP files carry it) gives; as stored when it gives none or
// the block is damaged.
Orientation ExifOrientation(Bytes exif);

// The picture turned as `orientation` says; 5 to 8 swap its sides.
Decoded<DecodedPicture> Orient(const DecodedPicture& picture,
                               Orientation orientation);

}  // namespace pelorine
