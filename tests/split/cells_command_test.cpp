// pelorine-split's layouts, run as a user runs them: full-size cells and the
// preview's reshaped grids, compared pixel for pixel with plain crops of the
// decoded picture; EXIF orientation; colour profiles carried over.
#include <gtest/gtest.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/decode_picture.h"
#include "codecs/picture_metadata.h"
#include "command_run.h"
#include "jpeg_builder.h"
#include "png_builder.h"
#include "scratch_folder_test.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::FileText;

// A rectangle in the decoded picture's pixels: its top-left corner and its size.
struct Rect {
  int x, y, width, height;
};

// Gradients and, unless `smooth`, a fine checkerboard, so that a cell
// shifted by one pixel shows. `alpha` adds a coverage sweeping from clear to
// opaque.
std::vector<uint16_t> PatternSamples(int width, int height, bool alpha,
                                     bool smooth = false) {
  // All samples stay below 256, so the same values also fit 8-bit encoders. The third channel
  // alternates between 20 and 220 in 3 x 3 blocks, since (x / 3 + y / 3) % 2 * 200 + 20, and the
  // first two channels wrap every 256 pixels.
  std::vector<uint16_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      samples.insert(
          samples.end(),
          {static_cast<uint16_t>(x % 256), static_cast<uint16_t>(y % 256),
           static_cast<uint16_t>(smooth ? 128
                                        : (x / 3 + y / 3) % 2 * 200 + 20)});
      if (alpha) samples.push_back(static_cast<uint16_t>((x * 5 + y) % 256));
    }
  }
  return samples;
}

std::vector<uint8_t> PatternPng(int width, int height, bool alpha = false,
                                std::vector<std::vector<uint8_t>> chunks = {},
                                bool smooth = false) {
  return test::EncodePng(
      {.width = static_cast<uint32_t>(width),
       .height = static_cast<uint32_t>(height),
       .colour_type = alpha ? test::kPngRgba : test::kPngRgb,
       .samples = PatternSamples(width, height, alpha, smooth),
       .extra_chunks = std::move(chunks)});
}

// Narrowing to uint8_t loses nothing because every sample is below 256.
std::vector<uint8_t> PatternJpeg(int width, int height) {
  std::vector<uint8_t> samples;
  for (const uint16_t sample : PatternSamples(width, height, false)) {
    samples.push_back(static_cast<uint8_t>(sample));
  }
  return test::EncodeJpeg({.width = width, .height = height, .quality = 90},
                          samples);
}

// On failure it records the decoder's reason and gives an empty picture, so the test goes on and
// the following comparisons fail instead of crashing.
DecodedPicture Decode(const std::string& bytes) {
  const Decoded<DecodedPicture> picture = DecodePicture(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(picture) << picture.failure().reason;
  return picture ? *picture : DecodedPicture{};
}

// The rectangle of `picture`, inside a frame `frame` pixels wide of the
// colour `frame_colour`, worked out pixel by pixel.
DecodedPicture FramedCrop(const DecodedPicture& picture, const Rect& rect,
                          int frame = 0, Rgb frame_colour = {}) {
  // The whole crop starts in the frame colour and fully opaque, then the rectangle is copied in,
  // offset by `frame` on both axes. A 151 x 203 rectangle with frame 3 gives a 157 x 209 image
  // whose first copied pixel is at (3, 3). The rectangle must lie inside the picture.
  DecodedPicture crop;
  crop.image = MakeFilledImage(rect.width + 2 * frame, rect.height + 2 * frame,
                               frame_colour);
  if (!picture.opaque()) {
    crop.alpha.assign(crop.image.pixels.size() / 3, kOpaque);
  }
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      crop.image.set(x + frame, y + frame,
                     picture.image.at(rect.x + x, rect.y + y));
      if (!picture.opaque()) {
        crop.alpha[static_cast<size_t>(y + frame) * crop.image.width + x +
                   frame] =
            picture.alpha[static_cast<size_t>(rect.y + y) * picture.width() +
                          rect.x + x];
      }
    }
  }
  return crop;
}

double MeanDifference(const RgbImage& a, const RgbImage& b) {
  // Images of different sizes get 1e9, which fails every tolerance.
  if (a.width != b.width || a.height != b.height) return 1e9;
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    total += std::abs(a.pixels[i] - b.pixels[i]);
  }
  return total / static_cast<double>(a.pixels.size());
}

// A grid of rectangles: `columns` x `rows`, the first at (left, top), their
// corners `step_x` and `step_y` apart.
std::vector<Rect> GridRects(int columns, int rows, int left, int top, int width,
                            int height, int step_x, int step_y) {
  // Rectangles come out row by row, left to right, the same reading order as the numbered output
  // files.
  std::vector<Rect> rects;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      rects.push_back(
          {left + column * step_x, top + row * step_y, width, height});
    }
  }
  return rects;
}

class CellsCommandTest : public test::ScratchFolderTest {
 protected:
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  CommandResult Run(std::vector<std::string> arguments) {
    // The arguments name files relative to folder_, which is passed to test::RunCommand along with
    // the command.
    return test::RunCommand(PELORINE_SPLIT, arguments, folder_);
  }
  // Runs the command into a fresh folder `out` and gives the files there,
  // in reading order, which must be named 1.EXT to N.EXT.
  std::vector<std::string> RunInto(std::vector<std::string> arguments,
                                   const std::string& extension) {
    // Each run starts from an empty out folder, so files from an earlier run cannot be counted.
    // Every entry is counted and must be named 1.EXT to count.EXT; any other name shows up as a
    // missing numbered file.
    fs::remove_all(folder_ / "out");
    fs::create_directory(folder_ / "out");
    arguments.insert(arguments.begin(), {"-o", "out"});
    const CommandResult result = Run(arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::vector<std::string> files;
    const size_t count = static_cast<size_t>(std::distance(
        fs::directory_iterator(folder_ / "out"), fs::directory_iterator()));
    for (size_t n = 1; n <= count; ++n) {
      const fs::path file =
          folder_ / "out" / (std::to_string(n) + "." + extension);
      EXPECT_TRUE(fs::exists(file)) << file;
      files.push_back(FileText(file));
    }
    return files;
  }
};

TEST_F(CellsCommandTest, CellsAreCropsOfThePicture) {
  Put("wide.png", PatternPng(303, 203));
  Put("square-room.png", PatternPng(400, 203));
  Put("photo.jpg", PatternJpeg(301, 250));
  Put("clear.png", PatternPng(120, 90, /*alpha=*/true));
  Put("smooth.png", PatternPng(303, 203, false, {}, /*smooth=*/true));
  const Rgb red = {255, 0, 0};
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* extension;
    // These are the expected source rectangles. For 4x2 on 303 x 203, cells are 303 / 4 = 75 wide
    // with 3 spare columns, of which 1 is dropped left, and 101 high with the spare row below.
    // With gap 10, (303 - 10) / 2 = 146 and (203 - 10) / 2 = 96, stepping 156 and 106. For square
    // 3x2 on 400 x 203, the side is min(133, 101) = 101, with (400 - 303) / 2 = 48 dropped left.
    // For 40x30 cells with gap 5, 6 columns and 5 rows fit, placed from the top-left corner.
    std::vector<Rect> cells;
    // The framed case expects 157 x 209 cells: a 151 x 203 crop inside a 3-pixel red frame.
    int frame = 0;
    // Used only for JPEG output, where only colours are compared, by mean difference; 0 demands
    // exact colour and alpha.
    double tolerance = 0;  // mean difference per channel
  } cases[] = {
      {"a grid drops the spare columns and rows, the odd one right and below",
       {"-m", "cells", "--grid", "4x2", "wide.png"},
       "png",
       GridRects(4, 2, 1, 0, 75, 101, 75, 101)},
      {"a grid with gaps",
       {"-m", "cells", "--grid", "2x2", "--gap", "10", "wide.png"},
       "png",
       GridRects(2, 2, 0, 0, 146, 96, 156, 106)},
      {"square cells, the picture cropped centred",
       {"-m", "cells", "--grid", "3x2", "--square", "square-room.png"},
       "png",
       GridRects(3, 2, 48, 0, 101, 101, 101, 101)},
      {"cells of a size, with spacing, as many as fit",
       {"-m", "cells", "--cell-size", "40x30", "--gap", "5", "-f", "bmp",
        "wide.png"},
       "bmp",
       GridRects(6, 5, 0, 0, 40, 30, 45, 35)},
      {"framed cells",
       {"-m", "cells", "--grid", "2x1", "--frame", "3", "--frame-colour",
        "#ff0000", "-f", "webp", "--lossless", "wide.png"},
       "webp",
       GridRects(2, 1, 0, 0, 151, 203, 151, 0),
       3},
      {"a JPEG picture, streamed, its right and bottom edges never needed",
       {"-m", "cells", "--grid", "3x3", "photo.jpg"},
       "png",
       GridRects(3, 3, 0, 0, 100, 83, 100, 83)},
      {"JPEG cells are close to the crops",
       {"-m", "cells", "--grid", "2x2", "-f", "jpeg", "smooth.png"},
       "jpg",
       GridRects(2, 2, 0, 0, 151, 101, 151, 101),
       0,
       2.0},
      {"PNG cells keep the picture's alpha",
       {"-m", "cells", "--grid", "2x3", "clear.png"},
       "png",
       GridRects(2, 3, 0, 0, 60, 30, 60, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected crops are cut from the source as this program's decoder reads it, so even the
    // JPEG source gives exact expectations.
    const DecodedPicture picture =
        Decode(FileText(folder_ / c.arguments.back()));
    const std::vector<std::string> files = RunInto(c.arguments, c.extension);
    ASSERT_EQ(files.size(), c.cells.size());
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const DecodedPicture cell = Decode(files[i]);
      const DecodedPicture expected =
          FramedCrop(picture, c.cells[i], c.frame, red);
      if (c.tolerance > 0) {
        EXPECT_LT(MeanDifference(cell.image, expected.image), c.tolerance);
      } else {
        EXPECT_EQ(cell.image, expected.image);
        EXPECT_EQ(cell.alpha, expected.alpha);
      }
    }
  }
}

TEST_F(CellsCommandTest, TransparencyShowsTheBackgroundWhereFilesCannotKeepIt) {
  // Opaque, clear and half covered pixels in one row.
  Put("clear.png", test::EncodePng({.width = 3,
                                    .height = 1,
                                    .colour_type = test::kPngRgba,
                                    .samples = {10, 20, 30, 255, 10, 20, 30, 0,
                                                200, 100, 0, 128}}));
  // BMP output keeps no alpha, so every pixel is composited over the background #0080ff, that is
  // (0, 128, 255).
  const std::vector<std::string> files =
      RunInto({"-m", "cells", "--grid", "1x1", "-f", "bmp",
               "--background-colour", "#0080ff", "clear.png"},
              "bmp");
  ASSERT_EQ(files.size(), 1u);
  const DecodedPicture cell = Decode(files[0]);
  EXPECT_TRUE(cell.opaque());
  EXPECT_EQ(cell.image.at(0, 0), (Rgb{10, 20, 30}));
  // A fully clear pixel takes the background exactly. The half-covered pixel's green is (100 * 128
  // + 128 * 127) / 255 = 29056 / 255 ≈ 113.9, which rounds to 114.
  EXPECT_EQ(cell.image.at(1, 0), (Rgb{0, 128, 255}));
  // (200 * 128 + 0 * 127) / 255 and so on, rounded.
  EXPECT_EQ(cell.image.at(2, 0), (Rgb{100, 114, 127}));
}

// An EXIF block with the one orientation entry, in either byte order.
std::vector<uint8_t> ExifBlock(int orientation, bool big_endian) {
  // The block is a TIFF header: the byte-order mark, 42, and offset 8 to the first directory. One
  // 12-byte entry follows: tag 0x0112, type 3, count 1, and the value padded to 4 bytes. A zero
  // next-directory offset ends it, 26 bytes in all. `number` writes `size` bytes of `value`, most
  // significant first when big_endian.
  auto number = [big_endian](std::vector<uint8_t>& out, uint32_t value,
                             int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (big_endian ? size - 1 - i : i);
      out.push_back(static_cast<uint8_t>(value >> shift));
    }
  };
  std::vector<uint8_t> block = {static_cast<uint8_t>(big_endian ? 'M' : 'I'),
                                static_cast<uint8_t>(big_endian ? 'M' : 'I')};
  number(block, 42, 2);
  number(block, 8, 4);  // the first directory
  number(block, 1, 2);  // one entry
  number(block, 0x0112, 2);
  number(block, 3, 2);  // SHORT
  number(block, 1, 4);
  number(block, static_cast<uint32_t>(orientation), 2);
  number(block, 0, 2);
  number(block, 0, 4);  // no next directory
  return block;
}

// Four quarters of four colours: every one of the eight orientations puts
// them in a different order.
constexpr Rgb kTopLeft = {250, 0, 0}, kTopRight = {0, 250, 0},
              kBottomLeft = {0, 0, 250}, kBottomRight = {250, 250, 0};

// The quarters split at width / 2 and height / 2, so a 60 x 40 picture cut 2x2 gives cells that
// each hold one quarter.
std::vector<uint8_t> QuartersSamples(int width, int height) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const Rgb colour = y < height / 2 ? (right ? kTopRight : kTopLeft)
                                        : (right ? kBottomRight : kBottomLeft);
      samples.insert(samples.end(), {colour.red, colour.green, colour.blue});
    }
  }
  return samples;
}

std::vector<uint8_t> QuartersPng(int width, int height,
                                 std::vector<std::vector<uint8_t>> chunks) {
  const std::vector<uint8_t> samples = QuartersSamples(width, height);
  return test::EncodePng({.width = static_cast<uint32_t>(width),
                          .height = static_cast<uint32_t>(height),
                          .samples = {samples.begin(), samples.end()},
                          .extra_chunks = std::move(chunks)});
}

// The segment goes right after the 2-byte start-of-image marker. Its big-endian length counts
// itself, the signature and the payload but not the marker, so an EXIF block of 26 bytes with the
// 6-byte signature gives 34.
std::vector<uint8_t> WithJpegSegment(std::vector<uint8_t> file, uint8_t marker,
                                     const std::string& signature,
                                     const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> segment = {0xFF, marker};
  const size_t length = 2 + signature.size() + payload.size();
  segment.push_back(static_cast<uint8_t>(length >> 8));
  segment.push_back(static_cast<uint8_t>(length));
  segment.insert(segment.end(), signature.begin(), signature.end());
  segment.insert(segment.end(), payload.begin(), payload.end());
  file.insert(file.begin() + 2, segment.begin(), segment.end());
  return file;
}

// The mux is built with copy_data set, so it owns copies of the image and the chunk. The assembled
// buffer is copied into a vector before being cleared with WebPDataClear.
std::vector<uint8_t> WithWebpChunk(const std::vector<uint8_t>& file,
                                   const char* type,
                                   const std::vector<uint8_t>& payload) {
  const WebPData image{file.data(), file.size()};
  WebPMux* mux = WebPMuxCreate(&image, 1);
  const WebPData data{payload.data(), payload.size()};
  WebPMuxSetChunk(mux, type, &data, 1);
  WebPData assembled{};
  WebPMuxAssemble(mux, &assembled);
  std::vector<uint8_t> with_chunk(assembled.bytes,
                                  assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return with_chunk;
}

// shown is indexed by orientation 1 to 8, with entry 0 unused. Orientations 5 to 8 swap the sides,
// so the 60 x 40 picture shows as 40 x 60 and its 2x2 cells are 20 x 30. The PNG cases use
// big-endian EXIF for odd orientations and little-endian for even ones, so both byte orders are
// read.
TEST_F(CellsCommandTest, CellsFollowEveryExifOrientation) {
  // The shown picture's quarters, top left, top right, bottom left, bottom
  // right, for each orientation.
  const std::vector<Rgb> shown[] = {
      {},
      {kTopLeft, kTopRight, kBottomLeft, kBottomRight},
      {kTopRight, kTopLeft, kBottomRight, kBottomLeft},
      {kBottomRight, kBottomLeft, kTopRight, kTopLeft},
      {kBottomLeft, kBottomRight, kTopLeft, kTopRight},
      {kTopLeft, kBottomLeft, kTopRight, kBottomRight},
      {kBottomLeft, kTopLeft, kBottomRight, kTopRight},
      {kBottomRight, kTopRight, kBottomLeft, kTopLeft},
      {kTopRight, kBottomRight, kTopLeft, kBottomLeft},
  };
  const std::vector<uint8_t> opaque = QuartersSamples(60, 40);
  struct OrientedCase {
    std::string file;
    std::vector<uint8_t> bytes;
    int orientation;
  };
  std::vector<OrientedCase> cases;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    cases.push_back(
        {"turned" + std::to_string(orientation) + ".png",
         QuartersPng(
             60, 40,
             {test::PngChunk("eXIf", ExifBlock(orientation, orientation % 2))}),
         orientation});
  }
  const std::string exif_signature("Exif\0\0", 6);
  cases.push_back(
      {"turned.jpg",
       WithJpegSegment(
           test::EncodeJpeg({.width = 60, .height = 40, .full_chroma = true},
                            opaque),
           0xE1, exif_signature, ExifBlock(6, true)),
       6});
  cases.push_back({"turned.webp",
                   WithWebpChunk(test::EncodeWebp(60, 40, opaque, false, true),
                                 "EXIF", ExifBlock(8, false)),
                   8});
  for (const OrientedCase& c : cases) {
    SCOPED_TRACE(c.file);
    Put(c.file, c.bytes);
    const std::vector<std::string> files =
        RunInto({"-m", "cells", "--grid", "2x2", c.file}, "png");
    ASSERT_EQ(files.size(), 4u);
    const bool sides_swapped = c.orientation >= 5;
    for (size_t i = 0; i < 4; ++i) {
      const DecodedPicture cell = Decode(files[i]);
      EXPECT_EQ(cell.width(), sides_swapped ? 20 : 30) << i;
      EXPECT_EQ(cell.height(), sides_swapped ? 30 : 20) << i;
      // JPEG's rounding moves the colours a little.
      const Rgb centre = cell.image.at(cell.width() / 2, cell.height() / 2);
      const Rgb expected = shown[c.orientation][i];
      EXPECT_NEAR(centre.red, expected.red, 4) << i;
      EXPECT_NEAR(centre.green, expected.green, 4) << i;
      EXPECT_NEAR(centre.blue, expected.blue, 4) << i;
    }
  }
  // As stored when asked, and by default in the preview modes, as in the
  // window.
  const std::vector<std::string> stored = RunInto(
      {"-m", "cells", "--no-orient", "--grid", "2x2", "turned6.png"}, "png");
  ASSERT_EQ(stored.size(), 4u);
  // The second cell of the stored 2x2 grid is its top-right quarter; turned for orientation 6 it
  // would show kTopLeft.
  EXPECT_EQ(Decode(stored[1]).image.at(5, 5), kTopRight);
  const std::vector<std::string> tiles =
      RunInto({"--grid", "1x1", "--tile-size", "62", "turned6.png"}, "png");
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(Decode(tiles[0]).image.at(50, 5), kTopRight);
}

TEST_F(CellsCommandTest, TheColourProfileGoesIntoEveryCell) {
  // Not a real profile: only its bytes matter.
  std::vector<uint8_t> profile(700);
  for (size_t i = 0; i < profile.size(); ++i) {
    profile[i] = static_cast<uint8_t>(i * 7);
  }
  // The two leading 1s are the ICC segment's sequence number and segment count, so the profile
  // arrives whole in one APP2 segment.
  std::vector<uint8_t> numbered_profile = {1, 1};
  numbered_profile.insert(numbered_profile.end(), profile.begin(),
                          profile.end());
  Put("profiled.jpg",
      WithJpegSegment(PatternJpeg(64, 64), 0xE2,
                      std::string("ICC_PROFILE\0", 12), numbered_profile));
  // The iCCP payload is the name "sRGB", its terminating 0, compression method 0, and then the
  // compressed profile.
  std::vector<uint8_t> png_profile = {'s', 'R', 'G', 'B', 0, 0};
  const std::vector<uint8_t> compressed = test::Deflate(profile);
  png_profile.insert(png_profile.end(), compressed.begin(), compressed.end());
  Put("profiled.png",
      PatternPng(64, 64, false, {test::PngChunk("iCCP", png_profile)}));
  for (const char* picture : {"profiled.jpg", "profiled.png"}) {
    for (const auto& [format, extension] :
         {std::pair{"png", "png"}, {"jpeg", "jpg"}, {"webp", "webp"}}) {
      SCOPED_TRACE(std::string(picture) + " to " + format);
      // Every cell, in each output format, must carry the source profile's exact bytes; with
      // --strip, every cell must carry none.
      for (const std::string& file :
           RunInto({"-m", "cells", "--grid", "2x1", "-f", format, picture},
                   extension)) {
        const PictureMetadata metadata = ReadPictureMetadata(
            {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
        EXPECT_EQ(metadata.icc_profile, profile);
      }
      for (const std::string& file : RunInto(
               {"-m", "cells", "--strip", "-f", format, picture}, extension)) {
        const PictureMetadata metadata = ReadPictureMetadata(
            {reinterpret_cast<const uint8_t*>(file.data()), file.size()});
        EXPECT_TRUE(metadata.icc_profile.empty());
      }
    }
  }
}

// The 1000 x 1000 source is larger than any grid here, so the crops come from the picture at its
// own size, compared as colour only against a black frame.
TEST_F(CellsCommandTest, PreviewGridsCutTheRenderingAsTheOptionsSay) {
  Put("large.png", PatternPng(1000, 1000));
  const DecodedPicture picture = Decode(FileText(folder_ / "large.png"));
  const Rgb frame = {0, 0, 0};
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<Rect> shown;
    // In the second case each tile holds a 46 x 46 crop, which is 50 less two 2-pixel frames, and
    // the second crop starts 50 pixels to the right of the first.
    int frame;
  } cases[] = {
      {"a 3 x 3 grid of 300-pixel tiles, edge to edge, without frames",
       {"--grid", "3x3", "--tile-size", "300", "--gap", "0", "--frame", "0"},
       GridRects(3, 3, 0, 0, 300, 300, 300, 300),
       0},
      {"wide frames and gaps",
       {"--grid", "2x1", "--tile-size", "50", "--gap", "4", "--frame", "2"},
       GridRects(2, 1, 0, 0, 46, 46, 50, 0),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("large.png");
    const std::vector<std::string> files = RunInto(arguments, "png");
    ASSERT_EQ(files.size(), c.shown.size());
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(Decode(files[i]).image,
                FramedCrop(picture, c.shown[i], c.frame, frame).image)
          << i;
    }
  }
}

}  // namespace
}  // namespace pelorine
