#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/decode_picture.h"
#include "gif_builder.h"
#include "largest_allocation.h"
#include "png_builder.h"

namespace pelorine {
namespace {

constexpr int kGiantSide = 16384;
// Far below the 768 MiB of a giant picture's RGB, far above a row's worth.
constexpr size_t kMostAllowed = size_t{16} << 20;

std::vector<uint8_t> GiantGifWithFewPixels(bool interlaced) {
  return test::EncodeGif(
      {.screen_width = kGiantSide,
       .screen_height = kGiantSide,
       .global_map = {{0, 0, 0}, {255, 255, 255}},
       .frames = {{.width = kGiantSide,
                   .height = kGiantSide,
                   .interlaced = interlaced,
                   .indices = std::vector<uint8_t>(64, 1)}}});
}

// The header of a giant picture, then image data for a few of its rows.
std::vector<uint8_t> GiantPngWithFewRows(bool interlaced) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& chunk :
       {test::PngChunk("IHDR", test::PngHeader(kGiantSide, kGiantSide, 8,
                                               test::kPngRgb, interlaced)),
        test::PngChunk("IDAT", test::DeflateZeros(4 * (1 + 3 * kGiantSide))),
        test::PngChunk("IEND", {})}) {
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

// A file of a few hundred bytes that declares a picture of 16,384 x 16,384
// pixels is cut short: it is refused as such without first setting aside
// the memory of the picture it cannot hold.
TEST(DeclaredSizeMemoryTest, TinyFilesDeclaringGiantPicturesCostNoPicture) {
  const struct {
    std::string name;
    std::vector<uint8_t> file;
  } kCases[] = {
      {"GIF", GiantGifWithFewPixels(false)},
      {"interlaced GIF", GiantGifWithFewPixels(true)},
      {"PNG", GiantPngWithFewRows(false)},
      {"interlaced PNG", GiantPngWithFewRows(true)},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name + ", " + std::to_string(test_case.file.size()) +
                 " bytes");
    test::ResetLargestAllocation();
    const Decoded<DecodedPicture> picture = DecodePicture(test_case.file);
    ASSERT_FALSE(picture.has_value());
    EXPECT_EQ(picture.failure().problem, DecodeFailure::Problem::kCutShort);
    EXPECT_LT(test::LargestAllocation(), kMostAllowed);
  }
}

}  // namespace
}  // namespace pelorine
