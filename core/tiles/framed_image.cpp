/*
 * Puts a client image inside an image filled with the frame colour, copying it row by row.
 */
#include "tiles/framed_image.h"

#include <cstring>

namespace pelorine {

RgbImage FrameImage(const RgbImage& client, Rgb frame, int frame_width) {
  if (client.empty()) return {};
  RgbImage framed = MakeFilledImage(client.width + 2 * frame_width,
                                    client.height + 2 * frame_width, frame);
  if (framed.empty()) return {};
  for (int y = 0; y < client.height; ++y) {
    // Row y goes frame_width rows down and frame_width pixels in, so a 98-square client with width
    // 1 fills the interior of a 100-square image.
    std::memcpy(framed.row(y + frame_width) + 3 * frame_width, client.row(y),
                client.stride());
  }
  return framed;
}

}  // namespace pelorine
