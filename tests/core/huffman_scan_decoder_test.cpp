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

// Where the entropy-coded data of the only scan starts and ends.
struct ScanData {
  size_t begin;
  size_t end;
};

ScanData FindScanData(const std::vector<uint8_t>& file) {
  const size_t scan = test::FindSegment(file, 0xDA);
  const size_t begin = scan + 2 + (file[scan + 2] << 8 | file[scan + 3]);
  size_t end = begin;
  while (end + 1 < file.size() && !(file[end] == 0xFF && file[end + 1] != 0 &&
                                    (file[end + 1] & 0xF8) != 0xD0)) {
    ++end;
  }
  return {begin, end};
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
    const ScanData data = FindScanData(sound);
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

// A greyscale file whose every block adds 32,767 to the DC coefficient:
// after 65,538 blocks the sum leaves the range of an int.
std::vector<uint8_t> DcOverflowFile() {
  constexpr int kSide = 2048;  // 65,536 blocks
  constexpr int kRows = kSide + 16;
  std::vector<uint8_t> file = {0xFF, 0xD8,
                               // quantisation table 0: all 1
                               0xFF, 0xDB, 0x00, 0x43, 0x00};
  file.insert(file.end(), 64, 1);
  file.insert(file.end(),
              {// 8-bit greyscale frame, kSide x kRows
               0xFF, 0xC0, 0x00, 0x0B, 0x08, kRows >> 8, kRows & 0xFF,
               kSide >> 8, kSide & 0xFF, 0x01, 0x01, 0x11, 0x00,
               // DC table 0: one code, "0", for 15 extra bits
               0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 15,
               // AC table 0: one code, "0", for the end of the block
               0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0x00,
               // the scan of the one component
               0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  test::BitWriter bits;
  for (int block = 0; block < (kSide / 8) * (kRows / 8); ++block) {
    bits.Put(0, 1).Put(0x7FFF, 15).Put(0, 1);
  }
  for (const uint8_t byte : bits.Finished()) {
    file.push_back(byte);
    if (byte == 0xFF) file.push_back(0x00);
  }
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

TEST(HuffmanScanDecoderTest, GoesOnPastSumsBeyondTheRangeOfAnInt) {
  const std::vector<uint8_t> file = DcOverflowFile();
  ASSERT_TRUE(TakesOver(file));
  ExpectLibrarysPicture(file, 8);
}

}  // namespace
}  // namespace pelorine
