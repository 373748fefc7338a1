/*
 * Checks the PNG decoder against files that a test encoder builds from known samples. For each
 * colour type and allowed depth, both plain and interlaced, RecipeFor makes the samples, palette
 * and transparency chunk. Expect derives from that same recipe the 0xRRGGBB colour and alpha the
 * decoder must give, and the test encodes, decodes and compares them pixel for pixel. Further
 * tests cover pictures too small for some interlace passes, gamma and profile chunks that must
 * change nothing, and a set of damaged files, oversized headers, compression bombs and tight
 * limits that must all fail to decode.
 */
#include "codecs/png/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pixel_values.h"
#include "png_builder.h"

namespace pelorine {
namespace {

using test::ColoursOf;
using test::PngRecipe;

// Wide and tall enough for all seven interlacing passes, and a width that
// leaves part of a byte at the end of low-depth rows.
constexpr uint32_t kWidth = 11;
constexpr uint32_t kHeight = 7;
// The pixel whose colour the transparency chunk names.
constexpr uint32_t kKeyX = 3;
constexpr uint32_t kKeyY = 2;

// Samples that differ from pixel to pixel in every bit, the high and low
// bytes of 16-bit samples alike.
uint16_t Sample(uint32_t x, uint32_t y, size_t channel, int depth) {
  // The product wraps modulo 2^32, and bits 16 and up are kept. For pixel (0, 0), channel 0, the
  // product is 2654435761; shifted right by 16 it gives 40503, which a depth of 8 masks to 55 and
  // a depth of 16 keeps whole.
  const uint32_t mixed =
      (x * 73 + y * 151 + static_cast<uint32_t>(channel) * 37 + x * y * 11 +
       1) *
      2654435761u;
  return static_cast<uint16_t>((mixed >> 16) & ((1u << depth) - 1));
}

// What a sample shows as: low depths stretched over 0 to 255, 16 bits by
// their high byte.
uint8_t EightBits(uint16_t sample, int depth) {
  if (depth == 16) return static_cast<uint8_t>(sample >> 8);
  // Each step scales exactly because 255 divides by 1, 3, 15 and 255. At depth 2, sample 1 gives
  // 255 / 3 = 85; at depth 1, sample 1 gives 255.
  return static_cast<uint8_t>(sample * 255 / ((1 << depth) - 1));
}

// One row of the table: a label for the trace, the PNG colour type code, the bit depth, and
// whether to add a transparency chunk. Only types without an alpha channel use that chunk.
struct PngCase {
  const char* name;
  uint8_t colour_type;
  uint8_t depth;
  bool transparency_chunk = false;
};

const PngCase kPngCases[] = {
    {"grey, 1 bit", test::kPngGrey, 1},
    {"grey, 2 bits", test::kPngGrey, 2},
    {"grey, 4 bits", test::kPngGrey, 4},
    {"grey, 8 bits", test::kPngGrey, 8},
    {"grey, 16 bits", test::kPngGrey, 16},
    {"grey, 4 bits with a transparent grey", test::kPngGrey, 4, true},
    {"grey, 16 bits with a transparent grey", test::kPngGrey, 16, true},
    {"RGB, 8 bits", test::kPngRgb, 8},
    {"RGB, 16 bits", test::kPngRgb, 16},
    {"RGB, 8 bits with a transparent colour", test::kPngRgb, 8, true},
    {"RGB, 16 bits with a transparent colour", test::kPngRgb, 16, true},
    {"palette, 1 bit", test::kPngPalette, 1},
    {"palette, 2 bits", test::kPngPalette, 2},
    {"palette, 4 bits", test::kPngPalette, 4},
    {"palette, 8 bits", test::kPngPalette, 8},
    {"palette, 2 bits with transparency", test::kPngPalette, 2, true},
    {"palette, 8 bits with transparency", test::kPngPalette, 8, true},
    {"grey and alpha, 8 bits", test::kPngGreyAlpha, 8},
    {"grey and alpha, 16 bits", test::kPngGreyAlpha, 16},
    {"RGBA, 8 bits", test::kPngRgba, 8},
    {"RGBA, 16 bits", test::kPngRgba, 16},
};

// A palette smaller than the depth can address (but for 1 bit), and
// transparency for its first half.
size_t PaletteSize(int depth) { return depth == 1 ? 2 : (1u << depth) - 1; }

Rgb PaletteColour(size_t index) {
  return {static_cast<uint8_t>(index * 7 + 1),
          static_cast<uint8_t>(255 - index), static_cast<uint8_t>(index * 3)};
}

// The value 40 * i mod 256 is always a multiple of 8 and so never 250, which means no entry wraps
// to 255. That keeps every transparent palette entry visibly transparent.
uint8_t PaletteAlpha(size_t index) {
  return static_cast<uint8_t>(index * 40 + 5);
}

// Samples go row by row, pixel by pixel, with each pixel's channels side by side, so pixel p
// starts at index p * channels.
PngRecipe RecipeFor(const PngCase& png, bool interlaced) {
  PngRecipe recipe{.width = kWidth,
                   .height = kHeight,
                   .bit_depth = png.depth,
                   .colour_type = png.colour_type,
                   .interlaced = interlaced};
  const size_t channels = test::PngChannels(png.colour_type);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      for (size_t c = 0; c < channels; ++c) {
        uint16_t sample = Sample(x, y, c, png.depth);
        if (png.colour_type == test::kPngPalette) {
          // Sample can exceed the palette, so it is folded back in. At depth 2 the palette has 3
          // entries, and a sample of 3 becomes index 0.
          sample %= PaletteSize(png.depth);
        }
        recipe.samples.push_back(sample);
      }
    }
  }
  if (png.colour_type == test::kPngPalette) {
    for (size_t i = 0; i < PaletteSize(png.depth); ++i) {
      const Rgb colour = PaletteColour(i);
      recipe.palette.insert(recipe.palette.end(),
                            {colour.red, colour.green, colour.blue});
      // Only the first (n + 1) / 2 entries get an alpha. At depth 2 that is 2 of the 3 entries,
      // alpha 5 and 45, so index 2 stays opaque.
      if (png.transparency_chunk && i < (PaletteSize(png.depth) + 1) / 2) {
        recipe.transparency.push_back(PaletteAlpha(i));
      }
    }
  } else if (png.transparency_chunk) {
    // The colour of the key pixel, a 16-bit value per channel.
    const size_t key = (size_t{kKeyY} * kWidth + kKeyX) * channels;
    for (size_t c = 0; c < channels; ++c) {
      // The chunk holds each key sample as two big-endian bytes at every depth: 2 bytes for grey
      // and 6 for RGB. Here the key pixel is the 25th, (2 * 11 + 3).
      test::AppendBe(recipe.transparency, recipe.samples[key + c], 2);
    }
  }
  return recipe;
}

// Colours are packed as 0xRRGGBB in row-major order, with one alpha per pixel alongside.
struct ExpectedPicture {
  std::vector<uint32_t> colours;
  std::vector<uint8_t> alpha;  // empty when the picture is opaque
};

ExpectedPicture Expect(const PngCase& png, const PngRecipe& recipe) {
  const size_t channels = test::PngChannels(png.colour_type);
  const bool has_alpha_channel = png.colour_type == test::kPngGreyAlpha ||
                                 png.colour_type == test::kPngRgba;
  const size_t key = (size_t{kKeyY} * kWidth + kKeyX) * channels;
  ExpectedPicture expected;
  for (size_t pixel = 0; pixel < size_t{kWidth} * kHeight; ++pixel) {
    const uint16_t* samples = recipe.samples.data() + pixel * channels;
    Rgb colour;
    uint8_t alpha = 255;
    if (png.colour_type == test::kPngPalette) {
      colour = PaletteColour(samples[0]);
      // Indexes past the end of the transparency list keep alpha 255.
      if (samples[0] < recipe.transparency.size()) {
        alpha = recipe.transparency[samples[0]];
      }
    } else {
      // Grey and grey-with-alpha have at most two channels, so the single grey value fills red,
      // green and blue.
      const bool grey = channels <= 2;
      const uint8_t red = EightBits(samples[0], png.depth);
      colour = {red, grey ? red : EightBits(samples[1], png.depth),
                grey ? red : EightBits(samples[2], png.depth)};
      if (has_alpha_channel) {
        alpha = EightBits(samples[channels - 1], png.depth);
      } else if (png.transparency_chunk &&
                 std::equal(samples, samples + channels,
                            recipe.samples.data() + key)) {
        alpha = 0;
      }
    }
    expected.colours.push_back(uint32_t{colour.red} << 16 |
                               uint32_t{colour.green} << 8 | colour.blue);
    expected.alpha.push_back(alpha);
  }
  // An opaque picture is expected to come back with an empty alpha vector, not a row of 255s.
  if (!has_alpha_channel && !png.transparency_chunk) expected.alpha.clear();
  return expected;
}

TEST(PngDecoderTest, DecodesEveryColourTypeAndDepthPixelForPixel) {
  for (const PngCase& png : kPngCases) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::string(png.name) +
                   (interlaced ? ", interlaced" : ", not interlaced"));
      const PngRecipe recipe = RecipeFor(png, interlaced);
      const ExpectedPicture expected = Expect(png, recipe);
      // If no pixel had alpha below 255, a decoder that ignored the transparency chunk would still
      // pass this case.
      if (png.transparency_chunk) {
        ASSERT_NE(std::count(expected.alpha.begin(), expected.alpha.end(), 255),
                  static_cast<long>(expected.alpha.size()))
            << "the transparency chunk must show somewhere";
      }
      // The empty braces pass default decode limits.
      const auto picture = DecodePng(test::EncodePng(recipe), {});
      ASSERT_TRUE(picture.has_value());
      EXPECT_EQ(picture->width(), static_cast<int>(kWidth));
      EXPECT_EQ(picture->height(), static_cast<int>(kHeight));
      EXPECT_EQ(ColoursOf(picture->image), expected.colours);
      EXPECT_EQ(picture->alpha, expected.alpha);
    }
  }
}

// Pictures too small for some passes: the passes left empty must not be
// taken for missing data.
TEST(PngDecoderTest, DecodesInterlacedPicturesWithEmptyPasses) {
  // Adam7 leaves some passes empty at these sizes. At 1 x 1 only the first pass holds a pixel, and
  // any width under 5 leaves the second pass empty.
  const std::pair<uint32_t, uint32_t> kSizes[] = {
      {1, 1}, {2, 1}, {3, 1}, {5, 1}, {8, 1}, {9, 1},
      {1, 2}, {2, 2}, {1, 3}, {1, 5}, {3, 3}, {5, 2}};
  for (const auto& [width, height] : kSizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    PngRecipe recipe{.width = width, .height = height};
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < width * height; ++i) {
      // Every pixel gets its own colour. Even at 10 pixels the red stays at 185 or below, so no
      // two colours collide.
      const Rgb colour = {static_cast<uint8_t>(i * 20 + 5),
                          static_cast<uint8_t>(200 - i), 77};
      recipe.samples.insert(recipe.samples.end(),
                            {colour.red, colour.green, colour.blue});
      colours.push_back(uint32_t{colour.red} << 16 |
                        uint32_t{colour.green} << 8 | colour.blue);
    }
    // One recipe is decoded both plain and interlaced, and both must give the same colours.
    for (const bool interlaced : {false, true}) {
      recipe.interlaced = interlaced;
      const auto picture = DecodePng(test::EncodePng(recipe), {});
      ASSERT_TRUE(picture.has_value()) << "interlaced: " << interlaced;
      EXPECT_EQ(ColoursOf(picture->image), colours);
    }
  }
}

// Gamma and colour-profile chunks change nothing, as in JPEG files.
TEST(PngDecoderTest, IgnoresGammaAndProfileChunks) {
  PngRecipe recipe{
      .width = 2, .height = 1, .samples = {10, 20, 30, 200, 150, 100}};
  const auto plain = DecodePng(test::EncodePng(recipe), {});
  std::vector<uint8_t> gamma;
  test::AppendBe(gamma, 100000, 4);  // 1.0: a strong correction
  recipe.extra_chunks = {test::PngChunk("gAMA", gamma),
                         test::PngChunk("sRGB", {0})};
  const auto with_chunks = DecodePng(test::EncodePng(recipe), {});
  ASSERT_TRUE(plain.has_value());
  ASSERT_TRUE(with_chunks.has_value());
  // The samples in hex: 10, 20, 30 give 0x0A141E, and 200, 150, 100 give 0xC89664.
  EXPECT_EQ(ColoursOf(with_chunks->image),
            (std::vector<uint32_t>{0x0A141E, 0xC89664}));
  EXPECT_EQ(with_chunks->image, plain->image);
}

// A compressed text chunk: keyword, separator, method 0, zlib data.
std::vector<uint8_t> CompressedText(const std::vector<uint8_t>& zlib) {
  std::vector<uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  data.insert(data.end(), zlib.begin(), zlib.end());
  return test::PngChunk("zTXt", data);
}

// Replaces the first chunk of `type` by `chunk` (nothing to drop it).
std::vector<uint8_t> ReplaceChunk(std::vector<uint8_t> file,
                                  const std::string& type,
                                  const std::vector<uint8_t>& chunk) {
  // The scan starts at 8 to step past the signature. Each chunk takes 12 + length bytes: 4 for the
  // length, 4 for the type, the data, then 4 for the CRC. Passing an empty chunk removes the one
  // found.
  for (size_t at = 8; at + 8 <= file.size();) {
    const size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 |
                          size_t{file[at + 2]} << 8 | file[at + 3];
    if (std::equal(type.begin(), type.end(), file.begin() + at + 4)) {
      file.erase(file.begin() + at, file.begin() + at + 12 + length);
      file.insert(file.begin() + at, chunk.begin(), chunk.end());
      return file;
    }
    at += 12 + length;
  }
  // The failure does not stop the test, and the file comes back unchanged.
  ADD_FAILURE() << "no " << type << " chunk";
  return file;
}

TEST(PngDecoderTest, RefusesDamagedFilesAndBombs) {
  const PngRecipe recipe{.width = 64,
                         .height = 64,
                         .colour_type = test::kPngRgb,
                         .samples = std::vector<uint16_t>(64 * 64 * 3, 77)};
  const std::vector<uint8_t> valid = test::EncodePng(recipe);
  PngRecipe with_small_text = recipe;
  // A small compressed text chunk must still decode, so the bomb below fails on its inflated size
  // and not merely because it has a zTXt chunk.
  with_small_text.extra_chunks = {CompressedText(test::DeflateZeros(1000))};
  ASSERT_TRUE(DecodePng(valid, {}).has_value());
  ASSERT_TRUE(DecodePng(test::EncodePng(with_small_text), {}).has_value());

  PngRecipe text_bomb = recipe;
  text_bomb.extra_chunks = {
      CompressedText(test::DeflateZeros(size_t{256} << 20))};
  const std::vector<uint8_t> huge_header =
      test::PngChunk("IHDR", test::PngHeader(1000000, 1000000, 8, 2, false));
  std::vector<uint8_t> bad_checksum = valid;
  // The offset is 8 bytes of signature plus 8 bytes of IHDR length and type plus 13 bytes of IHDR
  // data, which lands on the first CRC byte.
  bad_checksum[8 + 8 + 13] ^= 0x01;  // IHDR's CRC
  // The file ends with the image data's CRC and an IEND chunk of 12 bytes.
  constexpr size_t kIendSize = 12;
  const size_t image_data_end = valid.size() - kIendSize;
  std::vector<uint8_t> bad_image_data_checksum = valid;
  bad_image_data_checksum[image_data_end - 1] ^= 0x01;
  std::vector<uint8_t> bad_end_checksum = valid;
  // This is the very last byte of the file, the end of the IEND chunk's CRC.
  bad_end_checksum[image_data_end + kIendSize - 1] ^= 0x01;
  // Sound chunks after the image data are no damage.
  std::vector<uint8_t> text_after_image_data = valid;
  const std::vector<uint8_t> text = test::PngChunk("tEXt", {'A', 0, 'b'});
  // The tEXt chunk goes between the image data and IEND. Decoding must still succeed, so the
  // refusals below come from damage and not from chunk order.
  text_after_image_data.insert(text_after_image_data.begin() + image_data_end,
                               text.begin(), text.end());
  ASSERT_TRUE(DecodePng(text_after_image_data, {}).has_value());
  // Each file must decode to no value. Cutting 30 bytes removes IEND (12), the image data's CRC
  // (4) and 14 bytes of image data. The palette cases need PLTE, and palette depths stop at 8. The
  // limits fall one short of the 64 x 64 size.
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    DecodeLimits limits;
  } kCases[] = {
      {"a header of 1,000,000 x 1,000,000",
       ReplaceChunk(valid, "IHDR", huge_header),
       {}},
      {"a text chunk that inflates to 256 MiB", test::EncodePng(text_bomb), {}},
      {"cut short in the image data", {valid.begin(), valid.end() - 30}, {}},
      {"the signature only", {valid.begin(), valid.begin() + 8}, {}},
      {"a wrong header checksum", bad_checksum, {}},
      {"no image data", ReplaceChunk(valid, "IDAT", {}), {}},
      {"a wrong checksum of the only image data chunk",
       bad_image_data_checksum,
       {}},
      {"cut short after the image data, before its checksum",
       {valid.begin(), valid.begin() + image_data_end - 4},
       {}},
      {"no end chunk", {valid.begin(), valid.begin() + image_data_end}, {}},
      {"a wrong checksum of the end chunk", bad_end_checksum, {}},
      {"a palette picture without a palette",
       ReplaceChunk(
           valid, "IHDR",
           test::PngChunk("IHDR", test::PngHeader(64, 64, 8, 3, false))),
       {}},
      {"16-bit palette indexes",
       ReplaceChunk(
           valid, "IHDR",
           test::PngChunk("IHDR", test::PngHeader(64, 64, 16, 3, false))),
       {}},
      {"wider than the side limit", valid, {.max_side = 63}},
      {"more pixels than the limit", valid, {.max_pixels = 64 * 64 - 1}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_FALSE(DecodePng(test_case.file, test_case.limits).has_value());
  }
}

}  // namespace
}  // namespace pelorine
