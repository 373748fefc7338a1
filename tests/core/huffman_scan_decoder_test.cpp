#include "codecs/jpeg/huffman_scan_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bit_writer.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "collected_rows.h"
#include "jpeg_builder.h"

namespace pelorine {
namespace {

using test::JpegRecipe;
using test::LibraryDecode;
using test::NoiseJpeg;
using test::ShrunkCollector;

// What the library alone makes of a CMYK file, as the decoder shows it.
std::vector<uint8_t> InkAsLight(const std::vector<uint8_t>& cmyk) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i + 3 < cmyk.size(); i += 4) {
    for (int channel = 0; channel < 3; ++channel) {
      rgb.push_back(
          static_cast<uint8_t>((cmyk[i + channel] * cmyk[i + 3] + 127) / 255));
    }
  }
  return rgb;
}

// The decoder's picture must be the library's own, pixel for pixel, with the
// same word on data that ran dry; or both give up.
void ExpectLibrarysPicture(const std::vector<uint8_t>& file, int scale) {
  SCOPED_TRACE("at 1/" + std::to_string(scale));
  const std::optional<test::LibraryPicture> library =
      LibraryDecode(file, static_cast<unsigned>(scale));
  ShrunkCollector ours(scale);
  const DecodeStatus status = DecodeJpegRows(file, {}, ours);
  ASSERT_EQ(static_cast<bool>(status), library.has_value());
  if (!library) return;
  const DecodedPicture picture = ours.Take();
  ASSERT_EQ(picture.width(), library->width);
  ASSERT_EQ(picture.height(), library->height);
  const bool cmyk = library->pixels.size() ==
                    size_t{4} * static_cast<size_t>(library->width) *
                        static_cast<size_t>(library->height);
  EXPECT_TRUE(picture.image.pixels ==
              (cmyk ? InkAsLight(library->pixels) : library->pixels));
  EXPECT_EQ(ours.damaged(), library->ran_dry);
}

// Whether the decoder takes over the file's entropy decoding.
bool TakesOver(const std::vector<uint8_t>& file) {
  LibjpegErrors errors;
  jpeg_decompress_struct decompressor{};
  decompressor.err = UseLibjpegErrors(errors);
  jpeg_create_decompress(&decompressor);
  jpeg_mem_src(&decompressor, file.data(), file.size());
  jpeg_read_header(&decompressor, TRUE);
  jpeg_start_decompress(&decompressor);
  const bool took_over = DecodeHuffmanScanOurselves(decompressor);
  jpeg_destroy_decompress(&decompressor);
  return took_over;
}

constexpr int kWidth = 203;
constexpr int kHeight = 141;

const struct {
  std::string name;
  JpegRecipe recipe;
} kSoundFiles[] = {
    {"4:2:0, quality 90", {.quality = 90}},
    // Large coefficients: extra bits beyond the lookup, codes of 16 bits.
    {"4:4:4, quality 100", {.full_chroma = true, .quality = 100}},
    {"greyscale", {.components = 1, .input_space = JCS_GRAYSCALE}},
    {"CMYK", {.components = 4, .input_space = JCS_CMYK, .quality = 80}},
    {"tables made for the picture", {.quality = 95, .optimize_coding = true}},
    {"a restart marker every MCU", {.quality = 85, .restart_interval = 1}},
    {"a restart marker every 7 MCUs", {.quality = 85, .restart_interval = 7}},
};

JpegRecipe Sized(JpegRecipe recipe) {
  recipe.width = kWidth;
  recipe.height = kHeight;
  return recipe;
}

TEST(HuffmanScanDecoderTest, GivesTheLibrarysPicturesAtEveryScale) {
  for (const auto& file_case : kSoundFiles) {
    SCOPED_TRACE(file_case.name);
    const std::vector<uint8_t> file = NoiseJpeg(Sized(file_case.recipe));
    ASSERT_TRUE(TakesOver(file));
    for (const int scale : {1, 2, 4, 8}) {
      ExpectLibrarysPicture(file, scale);
    }
  }
}

TEST(HuffmanScanDecoderTest, LeavesFilesOfSeveralScansToTheLibrary) {
  EXPECT_FALSE(
      TakesOver(NoiseJpeg({.width = 64, .height = 64, .progressive = true})));
}

// Damaged data is decoded as the library decodes it: bytes changed at
// random, with markers among them, and files cut short anywhere in their
// data. (Among the changes are bits that no code begins with, runs past the
// end of a block, restart markers out of turn and end markers in the middle.)
TEST(HuffmanScanDecoderTest, DecodesDamagedDataAsTheLibraryDoes) {
  constexpr uint8_t kLikelyBytes[] = {0xFF, 0x00, 0xD0, 0xD1, 0xD3, 0xD9, 0xC4};
  for (const auto& file_case :
       {kSoundFiles[0], kSoundFiles[1], kSoundFiles[6]}) {
    SCOPED_TRACE(file_case.name);
    const std::vector<uint8_t> sound = NoiseJpeg(Sized(file_case.recipe));
    const test::ScanData data = test::FindScanData(sound);
    uint32_t state = 2024;
    auto random = [&state](uint32_t below) {
      state = state * 1664525 + 1013904223;
      return (state >> 8) % below;
    };
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      std::vector<uint8_t> file = sound;
      const uint32_t changes = 1 + random(4);
      for (uint32_t i = 0; i < changes; ++i) {
        const size_t at = data.begin + random(data.end - data.begin);
        file[at] = random(2) ? kLikelyBytes[random(std::size(kLikelyBytes))]
                             : static_cast<uint8_t>(random(256));
      }
      ExpectLibrarysPicture(file, 1 << random(4));
    }
    for (int cut = 1; cut < 12; ++cut) {
      SCOPED_TRACE("cut " + std::to_string(cut));
      std::vector<uint8_t> file = sound;
      file.resize(data.begin + (data.end - data.begin) * cut / 12);
      ExpectLibrarysPicture(file, 1 << (cut % 4));
    }
  }
}

// A greyscale file of its own Huffman codes: one code of each length, 0, 10,
// 110 and so on, for the DC symbols `dc` and the AC symbols `ac` in turn.
// Every coefficient is multiplied by `quantiser`, and every block is made of
// the same bits.
std::vector<uint8_t> HandCodedGreyJpeg(int width, int height,
                                       const std::vector<uint8_t>& dc,
                                       const std::vector<uint8_t>& ac,
                                       uint8_t quantiser,
                                       void (*put_block)(test::BitWriter&)) {
  std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  file.insert(file.end(), 64, quantiser);
  const auto high = [](int value) { return static_cast<uint8_t>(value >> 8); };
  const auto low = [](int value) { return static_cast<uint8_t>(value); };
  file.insert(file.end(),
              {0xFF, 0xC0, 0x00, 0x0B, 0x08, high(height), low(height),
               high(width), low(width), 0x01, 0x01, 0x11, 0x00});
  for (const auto& [table_class, symbols] : {std::pair{0x00, dc}, {0x10, ac}}) {
    const int length = 2 + 1 + 16 + static_cast<int>(symbols.size());
    file.insert(file.end(), {0xFF, 0xC4, high(length), low(length),
                             static_cast<uint8_t>(table_class)});
    for (size_t code_length = 1; code_length <= 16; ++code_length) {
      file.push_back(code_length <= symbols.size() ? 1 : 0);
    }
    file.insert(file.end(), symbols.begin(), symbols.end());
  }
  file.insert(file.end(),
              {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  test::BitWriter bits;
  const int blocks = (width + 7) / 8 * ((height + 7) / 8);
  for (int block = 0; block < blocks; ++block) put_block(bits);
  for (const uint8_t byte : bits.Finished()) {
    file.push_back(byte);
    if (byte == 0xFF) file.push_back(0x00);
  }
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

// Every block adds 32,767 to the DC coefficient: after 65,538 blocks the sum
// leaves the range of an int.
TEST(HuffmanScanDecoderTest, GoesOnPastSumsBeyondTheRangeOfAnInt) {
  const std::vector<uint8_t> file =
      HandCodedGreyJpeg(2048, 2064, {15}, {0x00}, 1, [](test::BitWriter& bits) {
        bits.Put(0, 1).Put(0x7FFF, 15).Put(0, 1);  // DC +32,767, end of block
      });
  ASSERT_TRUE(TakesOver(file));
  ExpectLibrarysPicture(file, 8);
}

// A block whose last coefficient comes from a short code, right before the
// next block's DC code: the block ends there, and the last coefficient keeps
// its value.
TEST(HuffmanScanDecoderTest, EndsTheBlockAtTheLastCoefficient) {
  const std::vector<uint8_t> file = HandCodedGreyJpeg(
      64, 32, {0}, {0xE4, 0x24}, 16, [](test::BitWriter& bits) {
        bits.Put(0, 1);  // DC difference 0
        // 14 zeros, then 15, four times: on to coefficient 61
        for (int i = 0; i < 4; ++i) bits.Put(0b0, 1).Put(15, 4);
        bits.Put(0b10, 2).Put(15, 4);  // 2 zeros, then 15 in the last place
      });
  ASSERT_TRUE(TakesOver(file));
  for (const int scale : {1, 4}) ExpectLibrarysPicture(file, scale);
}

}  // namespace
}  // namespace pelorine
