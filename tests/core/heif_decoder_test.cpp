#include "codecs/heif/heif_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/decode_picture.h"
#include "codecs/heif/heif_grid_corner.h"
#include "codecs/heif/heif_meta.h"
#include "codecs/picture_formats.h"
#include "collected_rows.h"
#include "io/read_whole_file.h"
#include "png_builder.h"

namespace pelorine {
namespace {

// Soft ramps that lossy coding keeps close, their alpha (the fourth of four
// channels) running from transparent on the left to opaque on the right.
std::vector<uint8_t> Ramps(int width, int height, int channels) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int values[] = {x * 255 / width, y * 255 / height,
                            (x + y) * 127 / (width + height) + 64,
                            x * 255 / (width - 1)};
      samples.insert(samples.end(), values, values + channels);
    }
  }
  return samples;
}

std::vector<uint8_t> RampsPng(int width, int height, int channels) {
  const std::vector<uint8_t> samples = Ramps(width, height, channels);
  return test::EncodePng({.width = static_cast<uint32_t>(width),
                          .height = static_cast<uint32_t>(height),
                          .colour_type = static_cast<uint8_t>(
                              channels == 4 ? test::kPngRgba : test::kPngRgb),
                          .samples = {samples.begin(), samples.end()}});
}

std::string ScratchPath(const std::string& name) {
  return testing::TempDir() + "pelorine_heif_" + std::to_string(getpid()) +
         "_" + name;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// What `command` writes of `input`, "{in}" and "{out}" in it naming the
// files; nothing when it fails.
std::vector<uint8_t> Converted(const std::string& command,
                               const std::vector<uint8_t>& input,
                               const std::string& input_name,
                               const std::string& output_name) {
  const std::string in = ScratchPath(input_name);
  const std::string out = ScratchPath(output_name);
  WriteFile(in, input);
  std::vector<uint8_t> output;
  std::string line = command;
  line.replace(line.find("{in}"), 4, in);
  line.replace(line.find("{out}"), 5, out);
  if (std::system((line + " >/dev/null 2>&1").c_str()) == 0) {
    if (auto bytes = ReadWholeFile(out)) output = std::move(*bytes);
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return output;
}

// heif-convert's PNG of the file: libheif's own decode, written out.
Decoded<DecodedPicture> HeifConvertDecode(const std::vector<uint8_t>& file) {
  const std::vector<uint8_t> png = Converted("heif-convert {in} {out}", file,
                                             "reference.heif", "reference.png");
  if (png.empty()) return NotAPicture();
  return DecodePicture(png);
}

// The two agree pixel for pixel within `tolerance`, alpha included.
void ExpectClose(const DecodedPicture& picture, const DecodedPicture& reference,
                 int tolerance) {
  ASSERT_EQ(picture.width(), reference.width());
  ASSERT_EQ(picture.height(), reference.height());
  ASSERT_EQ(picture.opaque(), reference.opaque());
  for (size_t i = 0; i < reference.image.pixels.size(); ++i) {
    ASSERT_NEAR(picture.image.pixels[i], reference.image.pixels[i], tolerance)
        << "sample " << i;
  }
  for (size_t i = 0; i < reference.alpha.size(); ++i) {
    ASSERT_NEAR(picture.alpha[i], reference.alpha[i], tolerance)
        << "pixel " << i;
  }
}

std::vector<uint8_t> CommittedFile(const std::string& path) {
  auto bytes = ReadWholeFile(std::string(PELORINE_SOURCE_DIR) + "/" + path);
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

// libheif reduces 10 and 12 bits to 8 as heif-convert's 16-bit PNG keeps
// them, within one step of rounding.
TEST(HeifDecoderTest, DecodesTheCommonVariantsAsHeifConvertDoes) {
  const struct {
    const char* name;
    std::string encoder;  // run on a PNG of the ramps, writing "{out}"
    int width;
    int height;
    int channels;
    int shown_width;  // after rotation and clean aperture
    int shown_height;
  } kVariants[] = {
      {"HEIC", "heif-enc -q 60 {in} -o {out}", 64, 48, 3, 64, 48},
      {"HEIC with alpha", "heif-enc -q 60 {in} -o {out}", 64, 48, 4, 64, 48},
      {"AVIF", "avifenc -s 10 {in} -o {out}", 64, 48, 3, 64, 48},
      {"AVIF of 10 bits", "avifenc -s 10 -d 10 {in} -o {out}", 64, 48, 3, 64,
       48},
      {"AVIF of 12 bits", "avifenc -s 10 -d 12 {in} -o {out}", 64, 48, 3, 64,
       48},
      {"AVIF with alpha", "avifenc -s 10 {in} -o {out}", 64, 48, 4, 64, 48},
      {"AVIF grid of 2 x 2 tiles", "avifenc -s 10 -g 2x2 {in} -o {out}", 128,
       128, 3, 128, 128},
      {"AVIF turned a quarter and mirrored",
       "avifenc -s 10 --irot 1 --imir 1 {in} -o {out}", 64, 48, 3, 48, 64},
      {"AVIF cropped by its clean aperture",
       "avifenc -s 10 --clap 40,1,32,1,0,1,0,1 {in} -o {out}", 64, 48, 3, 40,
       32},
  };
  for (const auto& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const std::vector<uint8_t> file =
        Converted(variant.encoder,
                  RampsPng(variant.width, variant.height, variant.channels),
                  "in.png", "out.heif");
    ASSERT_FALSE(file.empty()) << variant.encoder << " failed";
    ASSERT_NE(RecognisePicture(file), nullptr);
    EXPECT_EQ(RecognisePicture(file)->name, "HEIF");
    const auto picture = test::Collected<DecodeHeifRows>(file);
    ASSERT_TRUE(picture) << picture.failure().reason;
    EXPECT_EQ(picture->width(), variant.shown_width);
    EXPECT_EQ(picture->height(), variant.shown_height);
    const auto reference = HeifConvertDecode(file);
    ASSERT_TRUE(reference) << "heif-convert failed";
    ExpectClose(*picture, *reference, 1);
  }
}

// Four HEVC tiles of 32 x 24 in a grid of 100 x 100 (assembled by
// fuzz/corpus/make_seeds_heif.py): the grid is cropped to its size.
TEST(HeifDecoderTest, DecodesAHeicGridAsHeifConvertDoes) {
  const std::vector<uint8_t> file =
      CommittedFile("fuzz/corpus/heif_fuzzer/grid.heic");
  ASSERT_FALSE(file.empty());
  const auto picture = test::Collected<DecodeHeifRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  const auto reference = HeifConvertDecode(file);
  ASSERT_TRUE(reference) << "heif-convert failed";
  ExpectClose(*picture, *reference, 0);
}

// Lossless AVIF in RGB gives back every sample it was made of.
TEST(HeifDecoderTest, DecodesALosslessAvifToItsSource) {
  const std::vector<uint8_t> file =
      Converted("avifenc -l -s 10 {in} -o {out}", RampsPng(40, 30, 3), "in.png",
                "out.avif");
  ASSERT_FALSE(file.empty()) << "avifenc failed";
  const auto picture = test::Collected<DecodeHeifRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  ASSERT_TRUE(picture->opaque());
  EXPECT_EQ(picture->image.pixels, Ramps(40, 30, 3));
}

// Colour stored premultiplied by alpha comes out straight: a flat colour
// of (100, 50, 20) premultiplied by 128/255 is (199, 100, 40).
TEST(HeifDecoderTest, MakesPremultipliedColourStraight) {
  std::vector<uint16_t> samples;
  for (int i = 0; i < 64 * 64; ++i)
    samples.insert(samples.end(), {100, 50, 20, 128});
  const std::vector<uint8_t> file = Converted(
      "heif-enc -A -L -p chroma=444 --premultiplied-alpha {in} -o {out}",
      test::EncodePng({.width = 64,
                       .height = 64,
                       .colour_type = test::kPngRgba,
                       .samples = samples}),
      "in.png", "out.avif");
  ASSERT_FALSE(file.empty()) << "heif-enc failed";
  const auto picture = test::Collected<DecodeHeifRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  ASSERT_FALSE(picture->opaque());
  EXPECT_EQ(picture->alpha[0], 128);
  EXPECT_NEAR(picture->image.pixels[0], 199, 4);
  EXPECT_NEAR(picture->image.pixels[1], 100, 4);
  EXPECT_NEAR(picture->image.pixels[2], 40, 4);
}

// A sink that shows the top-left part only is given that part.
class TopLeftSink : public PictureCollector {
 public:
  TopLeftSink(int width, int height)
      : PictureCollector(DecodeLimits{}), width_(width), height_(height) {}
  PictureNeed Need(int, int) override {
    return {PictureNeed::Kind::kTopLeft, width_, height_};
  }

 private:
  int width_;
  int height_;
};

TEST(HeifDecoderTest, GivesOwnSizeOnlyTheTopLeftPart) {
  const std::vector<uint8_t> file =
      Converted("avifenc -l -s 10 {in} -o {out}", RampsPng(40, 30, 3), "in.png",
                "out.avif");
  TopLeftSink sink(20, 10);
  ASSERT_TRUE(DecodeHeifRows(file, {}, sink));
  const DecodedPicture part = sink.Take();
  ASSERT_EQ(part.width(), 20);
  ASSERT_EQ(part.height(), 10);
  const std::vector<uint8_t> whole = Ramps(40, 30, 3);
  for (int y = 0; y < 10; ++y) {
    EXPECT_TRUE(std::equal(part.image.row(y), part.image.row(y) + 60,
                           whole.begin() + y * 120))
        << "row " << y;
  }
}

// Own size of a grid decodes only the tiles under the corner shown, into
// the same pixels as the whole grid's corner; a corner that needs every
// tile decodes the grid itself.
TEST(HeifDecoderTest, GivesOwnSizeOfAGridFromTheTilesItShows) {
  const struct {
    const char* file;  // fuzz/corpus/make_seeds_heif.py writes them
    int width;
    int height;
    int corner_tiles;  // 0: the whole grid is decoded
  } kCases[] = {
      // 2 x 2 tiles of 64 x 64.
      {"grid.avif", 20, 10, 1},
      {"grid.avif", 100, 10, 2},
      {"grid.avif", 128, 128, 0},
      // 3 x 2 tiles of 64 x 64, cut to 180 x 100.
      {"grid-3x2.heic", 20, 10, 1},
      {"grid-3x2.heic", 70, 30, 2},
      {"grid-3x2.heic", 120, 70, 4},
      {"grid-3x2.heic", 130, 100, 0},
      {"grid-3x2.heic", 500, 500, 0},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(std::string(test_case.file) + " " +
                 std::to_string(test_case.width) + " x " +
                 std::to_string(test_case.height));
    const std::vector<uint8_t> file =
        CommittedFile(std::string("fuzz/corpus/heif_fuzzer/") + test_case.file);
    ASSERT_FALSE(file.empty());
    const auto meta = ReadHeifMeta(file);
    ASSERT_TRUE(meta);
    const auto corner =
        HeifGridCorner(*meta, file, test_case.width, test_case.height);
    ASSERT_EQ(corner.has_value(), test_case.corner_tiles != 0);
    if (corner) {
      const auto corner_meta = ReadHeifMeta(*corner);
      ASSERT_TRUE(corner_meta);
      EXPECT_EQ(corner_meta->ReferencedBy(1, FourCc("dimg")).size(),
                static_cast<size_t>(test_case.corner_tiles));
    }

    const auto whole = test::Collected<DecodeHeifRows>(file);
    ASSERT_TRUE(whole) << whole.failure().reason;
    TopLeftSink sink(test_case.width, test_case.height);
    ASSERT_TRUE(DecodeHeifRows(file, {}, sink));
    const DecodedPicture part = sink.Take();
    ASSERT_EQ(part.width(), std::min(test_case.width, whole->width()));
    ASSERT_EQ(part.height(), std::min(test_case.height, whole->height()));
    for (int y = 0; y < part.height(); ++y) {
      EXPECT_TRUE(std::equal(part.image.row(y),
                             part.image.row(y) + 3 * part.width(),
                             whole->image.row(y)))
          << "row " << y;
    }
  }
}

// A grid of 8 x 8 cells that all use one tile item of 100 bytes: a corner
// of one tile is written, one needing more bytes than the file holds is
// left to libheif's whole decode.
TEST(HeifDecoderTest, WritesNoGridCornerLargerThanItsFile) {
  std::vector<uint8_t> file = {0,   0,   0,   16,  'f', 't', 'y', 'p',
                               'h', 'e', 'i', 'c', 0,   0,   0,   0};
  const size_t tile_offset = file.size();
  file.resize(file.size() + 100, 0x55);
  const auto sides = [](uint8_t side) {
    return std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, side, 0, 0, 0, side};
  };
  const std::vector<uint8_t> grid_sides = sides(128);
  const std::vector<uint8_t> tile_sides = sides(16);
  const std::vector<uint8_t> grid_data = {0, 0, 7, 7, 0, 128, 0, 128};
  HeifMeta meta;
  meta.file_type = Bytes(file.data(), tile_offset);
  meta.handler = FourCc("pict");
  meta.primary = 1;
  meta.item_data = grid_data;
  meta.properties = {{FourCc("ispe"), grid_sides},
                     {FourCc("ispe"), tile_sides}};
  meta.items[1] = {.type = FourCc("grid"),
                   .located = true,
                   .construction_method = 1,
                   .extents = {{0, grid_data.size()}},
                   .properties = {0}};
  meta.items[2] = {.type = FourCc("hvc1"),
                   .located = true,
                   .construction_method = 0,
                   .extents = {{tile_offset, 100}},
                   .properties = {1}};
  meta.references[{1, FourCc("dimg")}] = std::vector<uint32_t>(64, 2);

  EXPECT_TRUE(HeifGridCorner(meta, file, 16, 16));
  EXPECT_FALSE(HeifGridCorner(meta, file, 100, 100));
}

TEST(HeifDecoderTest, SaysWhyItRefusesAFile) {
  const std::vector<uint8_t> sound =
      Converted("heif-enc -q 60 {in} -o {out}", RampsPng(40, 30, 3), "in.png",
                "out.heic");
  ASSERT_TRUE(test::Collected<DecodeHeifRows>(sound));
  // The coded picture's last bytes made nonsense.
  std::vector<uint8_t> damaged = sound;
  for (size_t i = damaged.size() - 200; i < damaged.size(); ++i) {
    damaged[i] = static_cast<uint8_t>(i * 37);
  }
  // heif-enc's primary image is a grid of one tile; named a JPEG instead.
  std::vector<uint8_t> jpeg_primary = sound;
  const std::string grid = "grid";
  const auto type = std::search(jpeg_primary.begin(), jpeg_primary.end(),
                                grid.begin(), grid.end());
  ASSERT_NE(type, jpeg_primary.end());
  std::copy_n("jpeg", 4, type);
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    DecodeLimits limits;
    std::string reason;
  } kCases[] = {
      {"a primary image of a type not read",
       jpeg_primary,
       {},
       "HEIF image of type jpeg is not read"},
      {"cut short in the coded picture",
       {sound.begin(), sound.end() - 100},
       {},
       "HEIF data cut short"},
      {"cut short in the meta box",
       {sound.begin(), sound.begin() + 100},
       {},
       "HEIF data cut short"},
      {"the ftyp box alone",
       {sound.begin(), sound.begin() + sound[3]},
       {},
       "HEIF without a primary image"},
      {"damaged coded data", damaged, {}, "damaged HEIF data"},
      {"wider than the side limit",
       sound,
       {.max_side = 39},
       "40 x 30 pixels is beyond the limits (39 a side, 268,435,456 pixels)"},
      {"more pixels than the limit",
       sound,
       {.max_pixels = 1199},
       "40 x 30 pixels is beyond the limits (65,535 a side, 1,199 pixels)"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const auto picture =
        test::Collected<DecodeHeifRows>(test_case.file, test_case.limits);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.failure().reason.substr(0, test_case.reason.size()),
              test_case.reason);
  }
}

// Files libheif 1.15 would crash on or must not be given, each refused
// before it decodes them (fuzz/corpus/make_seeds_heif.py writes them; their
// recipes are beside them).
TEST(HeifDecoderTest, RefusesWhatLibheifMishandles) {
  const struct {
    const char* file;
    std::string reason;
  } kCases[] = {
      {"heif-overlay-beyond-canvas.heic", "HEIF overlay image is not read"},
      {"heif-grid-of-overlay.heic", "HEIF overlay image is not read"},
      {"heif-no-primary.heic", "HEIF without a primary image"},
      {"heif-exif-offset-beyond-item.heic",
       "damaged HEIF data (an Exif item whose header lies beyond it)"},
      {"heif-side-beyond-limit.heic",
       "65536 x 4 pixels is beyond the limits (65,535 a side, 268,435,456 "
       "pixels)"},
      // Decompression bombs: libde265 and libdav1d would allocate and decode
      // the coded size before libheif compares it with the ispe.
      {"heif-hevc-coded-size-beyond-ispe.heic",
       "HEIF whose coded image (16384 x 16384) is larger than it declares "
       "(64 x 64)"},
      {"heif-av1-coded-size-beyond-ispe.avif",
       "HEIF whose coded image (8192 x 8192) is larger than it declares (64 "
       "x 64)"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.file);
    const std::vector<uint8_t> file =
        CommittedFile(std::string("tests/crashers/") + test_case.file);
    ASSERT_FALSE(file.empty());
    const auto picture = test::Collected<DecodeHeifRows>(file);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.failure().reason, test_case.reason);
  }
  // An overlay within the canvas is refused all the same: the check does
  // not try to tell the safe ones.
  const auto overlay = test::Collected<DecodeHeifRows>(
      CommittedFile("fuzz/corpus/heif_fuzzer/overlay.heic"));
  ASSERT_FALSE(overlay);
  EXPECT_EQ(overlay.failure().reason, "HEIF overlay image is not read");
}

}  // namespace
}  // namespace pelorine
