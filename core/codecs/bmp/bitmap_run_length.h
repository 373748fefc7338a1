#pragma once

#include "errors/decode_failure.h"
#include "image/bytes.h"
#include "image/decoded_picture.h"
#include "image/palette.h"

namespace pelorine {

// Decodes the run-length encoded pixels of a Windows bitmap (RLE8 at 8, RLE4
// at 4 bits per pixel) into `picture`, already sized and with an alpha plane
// of zeros: runs and absolute runs of palette indexes, and the escapes for
// the end of a line, the end of the picture and a jump ahead (delta). Pixels
// the data never sets (jumped over, or after an early end of a line or of
// the picture) are left transparent; the alpha plane is dropped when there
// are none. Rows are stored bottom row first unless `top_down`. Runs beyond
// the right edge are cut off; data that ends before the picture does is cut
// short.
DecodeStatus DecodeBitmapRunLength(Bytes data, int bits_per_pixel,
                                   bool top_down, const Palette& palette,
                                   DecodedPicture& picture);

}  // namespace pelorine
