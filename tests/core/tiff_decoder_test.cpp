#include "codecs/tiff/tiff_decoder.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "collected_rows.h"
#include "render/client_area_rendering.h"
#include "shown_rendering.h"
#include "tiff_builder.h"

namespace pelorine {
namespace {

using test::EncodeTiff;
using test::TiffLayout;

// The library's own decode to RGBA, top row first, as its tiff2rgba tool
// does it: colour premultiplied by alpha, as packed ABGR.
std::vector<uint32_t> LibraryDecode(const std::vector<uint8_t>& file) {
  const std::string path = testing::TempDir() + "pelorine_tiff_reference_" +
                           std::to_string(getpid()) + ".tif";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()),
             static_cast<std::streamsize>(file.size()));
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  std::vector<uint32_t> raster;
  if (tiff != nullptr) {
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    raster.resize(size_t{width} * height);
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(),
                                   ORIENTATION_TOPLEFT, 0)) {
      raster.clear();
    }
    TIFFClose(tiff);
  }
  std::remove(path.c_str());
  return raster;
}

// Each pixel of `picture` against the library's: the same colour when
// opaque; premultiplied again, within rounding, where it has alpha. Stored
// premultiplied colour beyond its alpha, which no colour premultiplies to,
// counts as full.
void ExpectLibraryPixels(const DecodedPicture& picture,
                         const std::vector<uint32_t>& reference) {
  ASSERT_EQ(reference.size(), picture.image.pixels.size() / 3);
  for (size_t i = 0; i < reference.size(); ++i) {
    const uint8_t* rgb = picture.image.pixels.data() + i * 3;
    const uint32_t expected[] = {TIFFGetR(reference[i]), TIFFGetG(reference[i]),
                                 TIFFGetB(reference[i])};
    const uint32_t alpha = picture.opaque() ? 255 : picture.alpha[i];
    ASSERT_EQ(alpha, TIFFGetA(reference[i])) << "pixel " << i;
    for (int c = 0; c < 3; ++c) {
      const int premultiplied = (rgb[c] * alpha + 127) / 255;
      const int library = static_cast<int>(std::min(expected[c], alpha));
      ASSERT_LE(std::abs(premultiplied - library), picture.opaque() ? 0 : 1)
          << "pixel " << i << ", channel " << c;
    }
  }
}

struct Variant {
  const char* name;
  TiffLayout layout;
};

// Every photometric interpretation, depth, compression and layout that
// scanners and image programs commonly write.
const Variant kVariants[] = {
    {"grey, 8 bits", {.photometric = PHOTOMETRIC_MINISBLACK, .samples = 1}},
    {"grey, 16 bits, LZW",
     {.photometric = PHOTOMETRIC_MINISBLACK,
      .samples = 1,
      .bits = 16,
      .compression = COMPRESSION_LZW}},
    {"bilevel, white is zero, PackBits",
     {.photometric = PHOTOMETRIC_MINISWHITE,
      .samples = 1,
      .bits = 1,
      .compression = COMPRESSION_PACKBITS}},
    {"palette, 4 bits, Deflate",
     {.photometric = PHOTOMETRIC_PALETTE,
      .samples = 1,
      .bits = 4,
      .compression = COMPRESSION_ADOBE_DEFLATE}},
    {"palette, 8 bits, tiles",
     {.photometric = PHOTOMETRIC_PALETTE, .samples = 1, .tile_side = 16}},
    {"RGB, 8 bits, LZW, tiles",
     {.compression = COMPRESSION_LZW, .tile_side = 16}},
    {"RGB, 16 bits, Deflate",
     {.bits = 16, .compression = COMPRESSION_ADOBE_DEFLATE}},
    {"RGB, planes apart", {.planar = PLANARCONFIG_SEPARATE}},
    {"RGB with alpha", {.samples = 4, .alpha = EXTRASAMPLE_UNASSALPHA}},
    {"RGB with premultiplied alpha, tiles",
     {.samples = 4, .alpha = EXTRASAMPLE_ASSOCALPHA, .tile_side = 32}},
    {"CMYK", {.photometric = PHOTOMETRIC_SEPARATED, .samples = 4}},
    {"YCbCr, JPEG",
     {.photometric = PHOTOMETRIC_YCBCR,
      .compression = COMPRESSION_JPEG,
      .rows_per_strip = 16}},
    {"RGB, JPEG, tiles", {.compression = COMPRESSION_JPEG, .tile_side = 16}},
    {"BigTIFF", {.compression = COMPRESSION_LZW, .big_tiff = true}},
};

TEST(TiffDecoderTest, DecodesEveryCommonVariantAsLibtiffDoes) {
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    TiffLayout layout = variant.layout;
    layout.width = 37;
    layout.height = 35;
    const std::vector<uint8_t> file = EncodeTiff(layout);
    const auto picture = test::Collected<DecodeTiffRows>(file);
    ASSERT_TRUE(picture) << picture.failure().reason;
    EXPECT_EQ(picture->width(), 37);
    EXPECT_EQ(picture->height(), 35);
    EXPECT_EQ(picture->opaque(), layout.alpha == EXTRASAMPLE_UNSPECIFIED);
    ExpectLibraryPixels(*picture, LibraryDecode(file));
  }
}

// The rows come as stored, whatever the orientation tag says, as for JPEG.
TEST(TiffDecoderTest, LeavesTheOrientationTagUnapplied) {
  TiffLayout layout{.width = 20, .height = 9};
  const auto upright = test::Collected<DecodeTiffRows>(EncodeTiff(layout));
  ASSERT_TRUE(upright);
  for (uint16_t orientation :
       {ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT, ORIENTATION_LEFTBOT}) {
    SCOPED_TRACE(orientation);
    layout.orientation = orientation;
    const auto turned = test::Collected<DecodeTiffRows>(EncodeTiff(layout));
    ASSERT_TRUE(turned) << turned.failure().reason;
    EXPECT_EQ(turned->image.pixels, upright->image.pixels);
  }
}

// A sink that asks for the top-left part only, as own size does.
class TopLeftCollector : public PictureCollector {
 public:
  TopLeftCollector(int width, int height)
      : PictureCollector({}), width_(width), height_(height) {}
  PictureNeed Need(int, int) override {
    return {PictureNeed::Kind::kTopLeft, width_, height_};
  }

 private:
  int width_;
  int height_;
};

// Where a classic little-endian file keeps its strip or tile offsets (32-bit
// values out of line) and byte counts (16- or 32-bit values out of line).
struct StripTable {
  size_t offsets = 0;
  size_t counts = 0;
  size_t count_size = 4;
  uint32_t strips = 0;
};

uint32_t U32At(const std::vector<uint8_t>& file, size_t at) {
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
         static_cast<uint32_t>(file[at + 3]) << 24;
}

StripTable FindStripTable(const std::vector<uint8_t>& file) {
  StripTable table;
  const size_t directory = U32At(file, 4);
  const int entries = file[directory] | file[directory + 1] << 8;
  for (int entry = 0; entry < entries; ++entry) {
    const size_t at = directory + 2 + size_t{12} * entry;
    const int tag = file[at] | file[at + 1] << 8;
    if (tag == TIFFTAG_STRIPOFFSETS || tag == TIFFTAG_TILEOFFSETS) {
      table.offsets = U32At(file, at + 8);
      table.strips = U32At(file, at + 4);
    }
    if (tag == TIFFTAG_STRIPBYTECOUNTS || tag == TIFFTAG_TILEBYTECOUNTS) {
      table.counts = U32At(file, at + 8);
      table.count_size = (file[at + 2] == TIFF_SHORT) ? 2 : 4;
    }
  }
  return table;
}

// Overwrites the data of the strips or tiles from `first` on with bytes no
// LZW stream starts with.
void DamageStripsFrom(std::vector<uint8_t>& file, uint32_t first) {
  const StripTable table = FindStripTable(file);
  ASSERT_GT(table.strips, first);
  for (uint32_t i = first; i < table.strips; ++i) {
    const size_t count_at = table.counts + table.count_size * i;
    const uint32_t count = table.count_size == 2
                               ? file[count_at] | file[count_at + 1] << 8
                               : U32At(file, count_at);
    std::fill_n(file.begin() + U32At(file, table.offsets + 4 * i), count, 0xFF);
  }
}

// Own size reads only the strips or tiles that cover the shown part: with
// all the others damaged, the whole decode is refused, while the top-left
// part still decodes as the whole decode of the sound file shows it.
TEST(TiffDecoderTest, ReadsOnlyTheStripsAndTilesOfTheTopLeftPart) {
  const struct {
    const char* name;
    TiffLayout layout;
    uint32_t needed;  // strips or tiles, in file order, that cover 40 x 20
  } kCases[] = {
      {"strips", {.compression = COMPRESSION_LZW, .rows_per_strip = 8}, 3},
      {"tiles", {.compression = COMPRESSION_LZW, .tile_side = 32}, 2},
  };
  for (const auto& [name, preset, needed] : kCases) {
    SCOPED_TRACE(name);
    TiffLayout layout = preset;
    layout.width = 96;
    layout.height = 64;
    std::vector<uint8_t> file = EncodeTiff(layout);
    const auto whole = test::Collected<DecodeTiffRows>(file);
    ASSERT_TRUE(whole);
    DamageStripsFrom(file, needed);

    const auto damaged = test::Collected<DecodeTiffRows>(file);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.failure().problem, DecodeFailure::Problem::kDamaged);

    TopLeftCollector part(40, 20);
    ASSERT_TRUE(DecodeTiffRows(file, {}, part));
    const DecodedPicture shown = part.Take();
    ASSERT_EQ(shown.width(), 40);
    ASSERT_EQ(shown.height(), 20);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(shown.image.at(x, y), whole->image.at(x, y))
            << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(TiffDecoderTest, SaysWhyItRefusesAFile) {
  const std::vector<uint8_t> sound =
      EncodeTiff({.width = 40, .height = 30, .compression = COMPRESSION_LZW});
  ASSERT_TRUE(test::Collected<DecodeTiffRows>(sound));
  std::vector<uint8_t> strip_beyond_end = sound;
  const StripTable table = FindStripTable(sound);
  ASSERT_GT(table.strips, 1u);
  strip_beyond_end[table.offsets + 7] = 1;  // the second strip's at 16 MiB
  std::vector<uint8_t> no_directory = sound;
  // The first directory's offset, into the header.
  no_directory[4] = 1;
  no_directory[5] = no_directory[6] = no_directory[7] = 0;
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    DecodeLimits limits;
    std::string reason;
  } kCases[] = {
      {"cut short",
       {sound.begin(), sound.begin() + sound.size() / 2},
       {},
       "TIFF data cut short"},
      {"a strip beyond the end", strip_beyond_end, {}, "TIFF data cut short"},
      {"no directory",
       no_directory,
       {},
       "damaged TIFF data (Sanity check on directory count failed, this is "
       "probably not a valid IFD offset)"},
      {"wider than the side limit",
       sound,
       {.max_side = 39},
       "40 x 30 pixels is beyond the limits (39 a side, 268,435,456 pixels)"},
      {"floating-point samples",
       EncodeTiff({.width = 4,
                   .height = 4,
                   .photometric = PHOTOMETRIC_MINISBLACK,
                   .samples = 1,
                   .bits = 32,
                   .sample_format = SAMPLEFORMAT_IEEEFP}),
       {},
       "TIFF with 32-bit floating-point samples is not read"},
      {"12-bit samples",
       EncodeTiff({.width = 4,
                   .height = 4,
                   .photometric = PHOTOMETRIC_MINISBLACK,
                   .samples = 1,
                   .bits = 12}),
       {},
       "TIFF with 12-bit samples is not read"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const auto picture =
        test::Collected<DecodeTiffRows>(test_case.file, test_case.limits);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.failure().reason, test_case.reason);
  }
}

}  // namespace
}  // namespace pelorine
