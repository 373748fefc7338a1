// The JPEG and PNG file encoders, read back through the core's own
// decoders.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/decode_picture.h"
#include "codecs/jpeg/jpeg_encoder.h"
#include "codecs/png/png_decoder.h"
#include "codecs/png/png_encoder.h"

namespace pelorine {
namespace {

// Flat 16 x 16 blocks in distinct colours with an odd size, so a swapped
// channel, a shifted row or a lost edge shows.
RgbImage BlockPicture(int width, int height) {
  RgbImage image = MakeFilledImage(width, height, Rgb{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int block = x / 16 + 7 * (y / 16);
      image.set(x, y,
                {static_cast<uint8_t>(block * 40 % 256),
                 static_cast<uint8_t>(200 - block * 30 % 200),
                 static_cast<uint8_t>(block % 2 * 180 + 30)});
    }
  }
  return image;
}

bool HasMarker(const std::vector<uint8_t>& file, uint8_t marker) {
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == marker) return true;
  }
  return false;
}

TEST(EncodeJpegFileTest, DecodesBackCloseToTheImage) {
  const RgbImage image = BlockPicture(100, 100);
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::vector<uint8_t> file = EncodeJpegFile(image, 95, progressive);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    // Start of frame: 0xC0 baseline, 0xC2 progressive.
    EXPECT_TRUE(HasMarker(file, progressive ? 0xC2 : 0xC0));
    EXPECT_FALSE(HasMarker(file, progressive ? 0xC0 : 0xC2));
    const auto decoded = DecodePicture(file);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width(), 100);
    ASSERT_EQ(decoded->height(), 100);
    // Chroma subsampling smears the block edges; the block centres keep
    // their colours.
    for (int y = 8; y < 100; y += 16) {
      for (int x = 8; x < 100; x += 16) {
        const Rgb want = image.at(x, y);
        const Rgb got = decoded->image.at(x, y);
        EXPECT_NEAR(got.red, want.red, 4) << x << ", " << y;
        EXPECT_NEAR(got.green, want.green, 4) << x << ", " << y;
        EXPECT_NEAR(got.blue, want.blue, 4) << x << ", " << y;
      }
    }
  }
}

TEST(EncodeJpegFileTest, LowerQualityGivesASmallerFile) {
  const RgbImage image = BlockPicture(100, 100);
  EXPECT_LT(EncodeJpegFile(image, 10).size(), EncodeJpegFile(image, 90).size());
}

TEST(EncodeJpegFileTest, RefusesWhatLibjpegCannotEncode) {
  EXPECT_TRUE(EncodeJpegFile(RgbImage{}, 90).empty());
  // JPEG sides end at 65,500 pixels; the library's error must come back as
  // no bytes, not as an exit.
  RgbImage too_wide;
  too_wide.width = 65501;
  too_wide.height = 1;
  too_wide.pixels.assign(too_wide.stride(), 0);
  EXPECT_TRUE(EncodeJpegFile(too_wide, 90).empty());
}

TEST(EncodePngFileTest, DecodesBackToTheSamePixels) {
  const RgbImage image = BlockPicture(37, 23);
  const std::vector<uint8_t> file = EncodePngFile(image);
  ASSERT_TRUE(HasPngSignature(file));
  const auto decoded = DecodePng(file, DecodeLimits{});
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->image, image);
  // Nothing in the file may be transparent.
  EXPECT_TRUE(decoded->opaque());
}

TEST(EncodePngFileTest, AnEmptyImageGivesNoBytes) {
  EXPECT_TRUE(EncodePngFile(RgbImage{}).empty());
}

TEST(EncodePngFileTest, KeepsTheTransparencyOfAPicture) {
  DecodedPicture picture{BlockPicture(19, 11), std::vector<uint8_t>(19 * 11)};
  for (size_t i = 0; i < picture.alpha.size(); ++i) {
    picture.alpha[i] = static_cast<uint8_t>(i * 7 % 256);
  }
  const auto decoded =
      DecodePng(EncodePngFileWithAlpha(picture), DecodeLimits{});
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->image, picture.image);
  EXPECT_EQ(decoded->alpha, picture.alpha);

  // An alpha plane that does not cover the picture is refused.
  picture.alpha.pop_back();
  EXPECT_TRUE(EncodePngFileWithAlpha(picture).empty());
}

}  // namespace
}  // namespace pelorine
