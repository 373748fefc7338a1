#include "codecs/jxl/jxl_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/picture_formats.h"
#include "collected_rows.h"
#include "jxl_builder.h"

namespace pelorine {
namespace {

using test::EncodeJxl;
using test::JxlLayout;

// A pattern of `channels` samples a pixel that no two neighbours share,
// its alpha (the last of 2 or 4) running through every value.
std::vector<uint8_t> Pattern(uint32_t width, uint32_t height, uint32_t channels,
                             int seed = 0) {
  std::vector<uint8_t> samples;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      for (uint32_t c = 0; c < channels; ++c) {
        samples.push_back(
            static_cast<uint8_t>(x * 7 + y * 13 + c * 71 + seed * 29));
      }
    }
  }
  return samples;
}

// The lossless file's samples are the library's own decode of it: grey is
// spread to the three colours, and colour under alpha 0 is kept as stored.
void ExpectSamples(const DecodedPicture& picture,
                   const std::vector<uint8_t>& samples, uint32_t channels) {
  const bool alpha = channels == 2 || channels == 4;
  ASSERT_EQ(picture.opaque(), !alpha);
  const size_t pixels = picture.image.pixels.size() / 3;
  ASSERT_EQ(pixels * channels, samples.size());
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* expected = samples.data() + i * channels;
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(picture.image.pixels[i * 3 + c], expected[channels < 3 ? 0 : c])
          << "pixel " << i << ", channel " << c;
    }
    if (alpha) {
      ASSERT_EQ(picture.alpha[i], expected[channels - 1]) << "pixel " << i;
    }
  }
}

TEST(JxlDecoderTest, DecodesTheCommonVariantsAsLibjxlWroteThem) {
  const struct {
    const char* name;
    uint32_t channels;
    bool container;
  } kVariants[] = {
      {"RGB codestream", 3, false}, {"RGB container", 3, true},
      {"RGBA", 4, false},           {"grey", 1, false},
      {"grey and alpha", 2, true},
  };
  for (const auto& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const std::vector<uint8_t> samples = Pattern(37, 23, variant.channels);
    const std::vector<uint8_t> file = EncodeJxl({.width = 37,
                                                 .height = 23,
                                                 .channels = variant.channels,
                                                 .container = variant.container,
                                                 .frames = {samples}});
    ASSERT_FALSE(file.empty());
    ASSERT_NE(RecognisePicture(file), nullptr);
    EXPECT_EQ(RecognisePicture(file)->name, "JPEG XL");
    const auto picture = test::Collected<DecodeJxlRows>(file);
    ASSERT_TRUE(picture) << picture.failure().reason;
    ASSERT_EQ(picture->width(), 37);
    ASSERT_EQ(picture->height(), 23);
    ExpectSamples(*picture, samples, variant.channels);
  }
}

TEST(JxlDecoderTest, ShowsTheFirstFrameOfAnAnimation) {
  const std::vector<uint8_t> first = Pattern(20, 10, 3, 0);
  const std::vector<uint8_t> file = EncodeJxl(
      {.width = 20, .height = 10, .frames = {first, Pattern(20, 10, 3, 1)}});
  const auto picture = test::Collected<DecodeJxlRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  ExpectSamples(*picture, first, 3);
}

// Turned a quarter by its orientation, the picture keeps its stored sides
// and rows, as a JPEG's Exif orientation is not applied.
TEST(JxlDecoderTest, LeavesTheOrientationUnapplied) {
  const std::vector<uint8_t> samples = Pattern(30, 12, 3);
  const std::vector<uint8_t> file = EncodeJxl(
      {.width = 30, .height = 12, .orientation = 6, .frames = {samples}});
  const auto picture = test::Collected<DecodeJxlRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  ASSERT_EQ(picture->width(), 30);
  ExpectSamples(*picture, samples, 3);
}

// djxl's decode of `file` as PPM samples, or empty when it fails.
std::vector<uint8_t> DjxlDecode(const std::vector<uint8_t>& file) {
  const std::string stem =
      testing::TempDir() + "pelorine_jxl_reference_" + std::to_string(getpid());
  std::ofstream(stem + ".jxl", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()),
             static_cast<std::streamsize>(file.size()));
  const std::string command =
      "djxl " + stem + ".jxl " + stem + ".ppm >/dev/null 2>&1";
  std::vector<uint8_t> samples;
  if (std::system(command.c_str()) == 0) {
    std::ifstream ppm(stem + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    ppm >> magic >> width >> height >> maximum;
    ppm.get();
    samples.resize(size_t{3} * width * height);
    ppm.read(reinterpret_cast<char*>(samples.data()),
             static_cast<std::streamsize>(samples.size()));
    if (magic != "P6" || maximum != 255 || !ppm) samples.clear();
  }
  std::remove((stem + ".jxl").c_str());
  std::remove((stem + ".ppm").c_str());
  return samples;
}

// A lossy file gives the pixels djxl gives, within its rounding.
TEST(JxlDecoderTest, DecodesALossyFileAsDjxlDoes) {
  const std::vector<uint8_t> file = EncodeJxl({.width = 64,
                                               .height = 48,
                                               .distance = 2.0f,
                                               .frames = {Pattern(64, 48, 3)}});
  const std::vector<uint8_t> reference = DjxlDecode(file);
  ASSERT_FALSE(reference.empty()) << "djxl failed";
  const auto picture = test::Collected<DecodeJxlRows>(file);
  ASSERT_TRUE(picture) << picture.failure().reason;
  ASSERT_EQ(picture->image.pixels.size(), reference.size());
  for (size_t i = 0; i < reference.size(); ++i) {
    ASSERT_NEAR(picture->image.pixels[i], reference[i], 1) << "sample " << i;
  }
}

TEST(JxlDecoderTest, SaysWhyItRefusesAFile) {
  const std::vector<uint8_t> sound =
      EncodeJxl({.width = 40, .height = 30, .frames = {Pattern(40, 30, 3)}});
  ASSERT_TRUE(test::Collected<DecodeJxlRows>(sound));
  std::vector<uint8_t> garbage = {0xFF, 0x0A};
  garbage.resize(64, 0xFF);
  const struct {
    std::string name;
    std::vector<uint8_t> file;
    DecodeLimits limits;
    std::string reason;
  } kCases[] = {
      {"cut short",
       {sound.begin(), sound.begin() + sound.size() / 2},
       {},
       "JPEG XL data cut short"},
      {"the signature alone", {0xFF, 0x0A}, {}, "JPEG XL data cut short"},
      {"a damaged header", garbage, {}, "damaged JPEG XL data"},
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
        test::Collected<DecodeJxlRows>(test_case.file, test_case.limits);
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.failure().reason, test_case.reason);
  }
}

}  // namespace
}  // namespace pelorine
