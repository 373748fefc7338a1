/*
 * Checks DecodeWebpRows, whose rows test::Collected gathers into a DecodedPicture, against
 * pictures made by test::EncodeWebp. Lossless pictures must come back byte for byte. Lossy ones
 * must match libwebp's own WebPDecodeRGB or WebPDecodeRGBA output and stay near the encoded bytes.
 * An animation shows its first frame on its canvas, and damaged files or pictures beyond
 * DecodeLimits give no picture. Ramps makes the input pixels and Interleaved lays the decoded
 * picture out the same way, so both can be compared as plain byte vectors.
 */
#include "codecs/webp/webp_decoder.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "collected_rows.h"
#include "webp_builder.h"

namespace pelorine {
namespace {

// Soft ramps in every channel; with alpha, every pixel a different coverage
// from fully transparent to opaque.
std::vector<uint8_t> Ramps(int width, int height, bool with_alpha) {
  // Pixels are stored as R, G, B and, with alpha, A, row by row. Red and green climb across and
  // down, so x = 12 at width 13 gives 12 * 255 / 13 = 235. Alpha runs from 0 at the first pixel to
  // exactly 255 at the last, because the divisor is the last pixel's index. The picture needs at
  // least two pixels so that divisor is not zero.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 255 / width),
                                   static_cast<uint8_t>(y * 255 / height),
                                   static_cast<uint8_t>((x + y) * 4)});
      if (with_alpha) {
        pixels.push_back(
            static_cast<uint8_t>((y * width + x) * 255 / (width * height - 1)));
      }
    }
  }
  return pixels;
}

// The picture as 3 or 4 bytes a pixel, the layout libwebp decodes to.
std::vector<uint8_t> Interleaved(const DecodedPicture& picture) {
  std::vector<uint8_t> out;
  // The colour buffer has 3 bytes a pixel, so size / 3 is the pixel count. Alpha is appended only
  // for a picture that is not opaque, which gives the 3-byte layout of WebPDecodeRGB or the 4-byte
  // layout of WebPDecodeRGBA.
  for (size_t i = 0; i < picture.image.pixels.size() / 3; ++i) {
    out.insert(out.end(), picture.image.pixels.begin() + i * 3,
               picture.image.pixels.begin() + i * 3 + 3);
    if (!picture.opaque()) out.push_back(picture.alpha[i]);
  }
  return out;
}

TEST(WebpDecoderTest, DecodesLosslessPicturesExactly) {
  for (bool with_alpha : {false, true}) {
    SCOPED_TRACE(with_alpha ? "with alpha" : "opaque");
    const std::vector<uint8_t> pixels = Ramps(13, 9, with_alpha);
    // A lossless round trip must reproduce every byte, and opaque() must be false exactly when
    // alpha was encoded.
    const auto picture = test::Collected<DecodeWebpRows>(
        test::EncodeWebp(13, 9, pixels, with_alpha, /*lossless=*/true));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 13);
    EXPECT_EQ(picture->height(), 9);
    EXPECT_EQ(picture->opaque(), !with_alpha);
    EXPECT_EQ(Interleaved(*picture), pixels);
  }
}

// Lossy pictures come out as libwebp's own decoder makes them, and close to
// what was encoded.
TEST(WebpDecoderTest, DecodesLossyPicturesAsLibwebpDoes) {
  constexpr int kWidth = 16;
  constexpr int kHeight = 12;
  for (bool with_alpha : {false, true}) {
    SCOPED_TRACE(with_alpha ? "with alpha" : "opaque");
    const std::vector<uint8_t> pixels = Ramps(kWidth, kHeight, with_alpha);
    const std::vector<uint8_t> file = test::EncodeWebp(
        kWidth, kHeight, pixels, with_alpha, /*lossless=*/false);
    int width = 0;
    int height = 0;
    // The reference decode uses the same channel layout that Interleaved produces. Its buffer is
    // copied before it is released with WebPFree, and pixels.size() bytes are enough because the
    // dimensions match.
    uint8_t* reference =
        with_alpha ? WebPDecodeRGBA(file.data(), file.size(), &width, &height)
                   : WebPDecodeRGB(file.data(), file.size(), &width, &height);
    ASSERT_NE(reference, nullptr);
    const std::vector<uint8_t> expected(reference, reference + pixels.size());
    WebPFree(reference);

    const auto picture = test::Collected<DecodeWebpRows>(file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->opaque(), !with_alpha);
    const std::vector<uint8_t> decoded = Interleaved(*picture);
    EXPECT_EQ(decoded, expected);
    // The encoder may change the colour of pixels that hardly show.
    ASSERT_EQ(decoded.size(), pixels.size());
    // For byte i, i - i % channels is the first byte of its pixel, and + 3 is that pixel's alpha.
    // With 4 channels, byte 9 belongs to the pixel starting at 8, whose alpha is byte 11. Without
    // alpha the || stops before that index is read.
    const size_t channels = with_alpha ? 4 : 3;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const bool shows = !with_alpha || pixels[i - i % channels + 3] >= 128;
      if (shows || i % channels == 3) {
        // The uint8_t operands are promoted to int, so the difference can go negative and std::abs
        // sees the real distance.
        ASSERT_LE(std::abs(decoded[i] - pixels[i]), 24) << "byte " << i;
      }
    }
  }
}

// A solid first frame smaller than the canvas, at an offset; the second
// frame, which covers the whole canvas in another colour, never shows.
TEST(WebpDecoderTest, ShowsTheFirstFrameOfAnAnimationOnItsCanvas) {
  // The red frame is 4 x 2 at offset (2, 2), so it covers x 2 to 5 and y 2 to 3. Every canvas
  // pixel outside it must be fully transparent, which makes the picture not opaque, and colour is
  // checked only inside the frame.
  constexpr int kCanvasWidth = 8;
  constexpr int kCanvasHeight = 6;
  std::vector<uint8_t> red;
  for (int i = 0; i < 4 * 2; ++i) red.insert(red.end(), {255, 0, 0});
  std::vector<uint8_t> blue;
  for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
    blue.insert(blue.end(), {0, 0, 255});
  }
  const std::vector<uint8_t> file = test::EncodeWebpAnimation(
      kCanvasWidth, kCanvasHeight,
      {{.file = test::EncodeWebp(4, 2, red, false, true),
        .x_offset = 2,
        .y_offset = 2},
       {.file =
            test::EncodeWebp(kCanvasWidth, kCanvasHeight, blue, false, true)}});
  const auto picture = test::Collected<DecodeWebpRows>(file);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width(), kCanvasWidth);
  ASSERT_EQ(picture->height(), kCanvasHeight);
  ASSERT_FALSE(picture->opaque());
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
      const bool in_frame = x >= 2 && x < 6 && y >= 2 && y < 4;
      EXPECT_EQ(picture->alpha[y * kCanvasWidth + x], in_frame ? 255 : 0);
      if (in_frame) {
        EXPECT_EQ(picture->image.at(x, y), (Rgb{255, 0, 0}));
      }
    }
  }
}

// Each damaged variant derives from a file that decodes on its own, so every refusal comes from
// the damage or the limit. Byte 4 is the low byte of the little-endian RIFF size, so adding 2
// claims more bytes than exist. Byte 12 starts the first chunk's name, right after "RIFF", the
// size and "WEBP". The limits sit one below the 40 x 30 picture: a side of 39, and 1199 pixels.
TEST(WebpDecoderTest, RefusesDamagedFilesAndPicturesBeyondTheLimits) {
  const std::vector<uint8_t> pixels = Ramps(40, 30, false);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } kFiles[] = {
      {"lossy", test::EncodeWebp(40, 30, pixels, false, false)},
      {"lossless", test::EncodeWebp(40, 30, pixels, false, true)},
  };
  for (const auto& [name, file] : kFiles) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(test::Collected<DecodeWebpRows>(file).has_value());
    std::vector<uint8_t> riff_size_beyond_file = file;
    riff_size_beyond_file[4] += 2;
    std::vector<uint8_t> damaged_header = file;
    damaged_header[12] = 'X';  // the chunk name "VP8 " or "VP8L"
    const struct {
      std::string name;
      std::vector<uint8_t> bytes;
      DecodeLimits limits;
    } kCases[] = {
        {"cut short", {file.begin(), file.end() - file.size() / 3}, {}},
        {"the twelve-byte header only", {file.begin(), file.begin() + 12}, {}},
        {"a RIFF size beyond the file", riff_size_beyond_file, {}},
        {"an unknown image chunk", damaged_header, {}},
        {"wider than the side limit", file, {.max_side = 39}},
        {"more pixels than the limit", file, {.max_pixels = 40 * 30 - 1}},
    };
    for (const auto& test_case : kCases) {
      SCOPED_TRACE(test_case.name);
      EXPECT_FALSE(
          test::Collected<DecodeWebpRows>(test_case.bytes, test_case.limits)
              .has_value());
    }
  }
}

}  // namespace
}  // namespace pelorine
