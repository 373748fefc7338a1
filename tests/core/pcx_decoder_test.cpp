/*
 * Builds PCX files from PcxFields with BuildPcx and checks DecodePcx on them in three ways. The
 * first compares every supported layout pixel for pixel as 0xRRGGBB. The second damages files
 * whose intact form is first shown to decode, and expects each damaged file to be refused. The
 * third checks the caller's side and pixel limits. The header offsets let the damage address
 * single fields of a built file.
 */
#include "codecs/pcx/pcx_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "little_endian_writer.h"
#include "pcx_builder.h"
#include "pixel_values.h"

namespace pelorine {
namespace {

using test::BuildPcx;
using test::ColoursOf;
using test::PcxFields;
using test::PutLe;

// Header offsets.
constexpr size_t kVersion = 1;
// These offsets follow BuildPcx's layout, with 16-bit little-endian words from kXmin on. Width is
// xmax − xmin + 1 and height is ymax − ymin + 1.
constexpr size_t kEncoding = 2;
constexpr size_t kBits = 3;
constexpr size_t kXmin = 4;
constexpr size_t kYmin = 6;
constexpr size_t kXmax = 8;
constexpr size_t kYmax = 10;
constexpr size_t kPlanes = 65;
constexpr size_t kBytesPerLine = 66;
// This is the 0x0C marker plus the 768 palette bytes, so size − 769 is the marker's offset in a
// file that ends with the palette.
constexpr size_t kTrailingPaletteSize = 769;

// A trailing 256-colour palette, black but for the given entries.
std::vector<uint8_t> Palette256(
    std::initializer_list<std::pair<uint8_t, uint32_t>> entries) {
  // Index × 3 stays inside the 768 bytes, since index 255 reaches 767. Each 0xRRGGBB is split into
  // bytes, so 0x102030 becomes 0x10, 0x20, 0x30.
  std::vector<uint8_t> palette(768, 0);
  for (const auto& [index, colour] : entries) {
    palette[index * 3] = colour >> 16;
    palette[index * 3 + 1] = (colour >> 8) & 0xFF;
    palette[index * 3 + 2] = colour & 0xFF;
  }
  return palette;
}

// 3 x 2 at (10, 5), one padding byte per line that must not show.
PcxFields Palette8Fields() {
  // Width is 12 − 10 + 1 = 3 and height is 6 − 5 + 1 = 2. The fourth byte of each line is padding,
  // and index 0xEE is white so it would be seen if decoded as a pixel.
  return {.xmin = 10,
          .ymin = 5,
          .xmax = 12,
          .ymax = 6,
          .bytes_per_line = 4,
          .scanlines = {0, 1, 2, 0xEE, 3, 2, 1, 0xEE},
          .trailing_palette = Palette256({{0, 0x102030},
                                          {1, 0x405060},
                                          {2, 0x708090},
                                          {3, 0xA0B0C0},
                                          {0xEE, 0xFFFFFF}})};
}

PcxFields Rgb24Fields() {
  // Each scanline is a red, a green and a blue line of two bytes, so row 0 gives 0x112233 and
  // 0x445566.
  return {.planes = 3,
          .xmax = 1,
          .ymax = 1,
          .bytes_per_line = 2,
          .scanlines = {0x11, 0x44, 0x22, 0x55, 0x33, 0x66,  //
                        0x77, 0xAA, 0x88, 0xBB, 0x99, 0xCC}};
}

PcxFields MonochromeFields() {
  // The ten pixels use 10 of the 16 bits per line, highest bit first. The second line's six
  // padding bits are all set and must not appear.
  return {.version = 3,
          .bits = 1,
          .xmax = 9,
          .ymax = 1,
          .bytes_per_line = 2,
          .scanlines = {0b10110001, 0b01000000, 0b01001110, 0b10111111}};
}

std::vector<uint8_t> HeaderPaletteRamp() {
  std::vector<uint8_t> palette;
  // Entry i is 16i, 16i + 1, 16i + 2, so entry 5 reads 0x505152, and the 16 entries fill 48 bytes.
  for (uint8_t i = 0; i < 16; ++i) {
    palette.insert(palette.end(), {static_cast<uint8_t>(i * 16),
                                   static_cast<uint8_t>(i * 16 + 1),
                                   static_cast<uint8_t>(i * 16 + 2)});
  }
  return palette;
}

// Indexes 5, 10 and 15 in four planes of 1 bit, plane 0 holding bit 0 of
// each index, with a ramp in the header palette.
PcxFields SixteenColourFields(uint8_t version) {
  // Reading from bit 7, planes 0 to 3 give pixel 0 the bits 1, 0, 1, 0, which is 5, and give pixel
  // 2 all ones, which is 15.
  return {.version = version,
          .bits = 1,
          .planes = 4,
          .xmax = 2,
          .bytes_per_line = 2,
          .header_palette = HeaderPaletteRamp(),
          .scanlines = {0xA0, 0, 0x60, 0, 0xA0, 0, 0x60, 0}};
}

// Indexes 1, 2 and 3 (two planes) or 5, 2 and 7 (three planes), plane 0
// holding bit 0 of each index.
PcxFields FewPlanesFields(uint8_t planes) {
  // Only the first 2 × planes bytes are kept, one 2-byte line per plane, so planes can be at most
  // 3.
  const std::vector<uint8_t> planes_data = {0xA0, 0, 0x60, 0, 0xA0, 0};
  return {.bits = 1,
          .planes = planes,
          .xmax = 2,
          .bytes_per_line = 2,
          .header_palette = HeaderPaletteRamp(),
          .scanlines = {planes_data.begin(), planes_data.begin() + 2 * planes}};
}

// Indexes 5, 10 and 15 as 4-bit pixels in one plane.
PcxFields FourBitFields(uint8_t version) {
  // 0x5A holds 5 and 10 with the high nibble first; 0xF0 holds 15 and a padding nibble.
  return {.version = version,
          .bits = 4,
          .xmax = 2,
          .bytes_per_line = 2,
          .header_palette = HeaderPaletteRamp(),
          .scanlines = {0x5A, 0xF0}};
}

// Indexes 0 to 3 as 2-bit pixels; the header names the background colour
// and the CGA foreground palette.
PcxFields CgaFields(uint8_t background, uint8_t foreground_flags) {
  // 0x1B is 00 01 10 11, giving indexes 0 to 3. The background sits in the top nibble of the first
  // header-palette byte and the flags in its fourth byte.
  return {.bits = 2,
          .xmax = 3,
          .bytes_per_line = 2,
          .header_palette = {static_cast<uint8_t>(background << 4), 0x11, 0x22,
                             foreground_flags},
          .scanlines = {0x1B, 0}};
}

struct ValidPcxCase {
  const char* name;
  PcxFields fields;
  int width;
  int height;
  std::vector<uint32_t> expected;
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Colours are listed row by row, top to bottom. In the run case, 0xC0 is a run of zero 9s, and 9
// is white, so it would show if counted. 0xCC is twelve 5s spanning all three 4-byte lines.
const ValidPcxCase kValidPcx[] = {
    {"8 bits through the trailing palette",
     Palette8Fields(),
     3,
     2,
     {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0x708090, 0x405060}},
    {"24 bits in three planes",
     Rgb24Fields(),
     2,
     2,
     {0x112233, 0x445566, 0x778899, 0xAABBCC}},
    {"1 bit monochrome, set bits white",
     MonochromeFields(),
     10,
     2,
     {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kWhite, kBlack,
      kWhite,  //
      kBlack, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack, kWhite,
      kBlack}},
    {"1 bit monochrome of version 5, as in most files",
     [] {
       // A version 5 monochrome file with a full header palette must still come out black and
       // white.
       PcxFields fields = MonochromeFields();
       fields.version = 5;
       fields.header_palette = HeaderPaletteRamp();  // must not show
       return fields;
     }(),
     10,
     2,
     {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kWhite, kBlack,
      kWhite,  //
      kBlack, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack, kWhite,
      kBlack}},
    {"1 bit in two planes through the header palette",
     FewPlanesFields(2),
     3,
     1,
     {0x101112, 0x202122, 0x303132}},
    {"1 bit in three planes through the header palette",
     FewPlanesFields(3),
     3,
     1,
     {0x505152, 0x202122, 0x707172}},
    {"4 bits in one plane through the header palette",
     FourBitFields(5),
     3,
     1,
     {0x505152, 0xA0A1A2, 0xF0F1F2}},
    {"4 bits in one plane of version 3 through the EGA colours",
     FourBitFields(3),
     3,
     1,
     {0xAA00AA, 0x55FF55, 0xFFFFFF}},
    {"2 bits: blue background, CGA palette 0 dim",
     CgaFields(1, 0x00),
     4,
     1,
     {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500}},
    {"2 bits: dark grey background, CGA palette 1 bright",
     CgaFields(8, 0x60),
     4,
     1,
     {0x555555, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
    {"1 bit in four planes through the header palette",
     SixteenColourFields(2),
     3,
     1,
     {0x505152, 0xA0A1A2, 0xF0F1F2}},
    {"1 bit in four planes of version 3 through the EGA colours",
     // Version 3 means no palette: the header's bytes must not show.
     SixteenColourFields(3),
     3,
     1,
     {0xAA00AA, 0x55FF55, 0xFFFFFF}},
    {"a run goes on across scanlines, an empty run adds nothing",
     {.xmax = 3,
      .ymax = 2,
      .bytes_per_line = 4,
      .encoded = {0xC0, 9, 0xCC, 5},
      .trailing_palette = Palette256({{5, 0x556677}, {9, 0xFFFFFF}})},
     4,
     3,
     std::vector<uint32_t>(12, 0x556677)},
    {"bytes from 0xC0 up come as runs of one",
     {.xmax = 1,
      .bytes_per_line = 2,
      .encoded = {0xC1, 0xC5, 0x07},
      .trailing_palette = Palette256({{0xC5, 0xC5C5C5}, {7, 0x070707}})},
     2,
     1,
     {0xC5C5C5, 0x070707}},
};

TEST(PcxDecoderTest, DecodesEveryLayoutPixelForPixel) {
  for (const auto& example : kValidPcx) {
    SCOPED_TRACE(example.name);
    // Empty braces pass the default limits. ASSERT_TRUE leaves the whole test on failure, so the
    // optional is never read empty.
    const auto picture = DecodePcx(BuildPcx(example.fields), {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), example.width);
    EXPECT_EQ(picture->height(), example.height);
    EXPECT_TRUE(picture->opaque());
    EXPECT_EQ(ColoursOf(picture->image), example.expected);
  }
}

struct MalformedPcxCase {
  const char* name;
  PcxFields fields;
  std::function<void(std::vector<uint8_t>&)> damage;
};

void SetU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  PutLe(bytes, offset, value, 2);
}

// In the Rgb24 file, the last byte 0xCC is stored as 0xC1 0xCC, so pop_back leaves a lone count
// byte. The monochrome file's last byte, 0xBF, is a plain literal.
const MalformedPcxCase kMalformedPcx[] = {
    {"empty", Palette8Fields(), [](auto& b) { b.clear(); }},
    {"header cut short", Palette8Fields(), [](auto& b) { b.resize(127); }},
    {"manufacturer not 0x0A", Palette8Fields(), [](auto& b) { b[0] = 0x0B; }},
    {"version 6", Palette8Fields(), [](auto& b) { b[kVersion] = 6; }},
    {"not run-length encoded", Palette8Fields(),
     [](auto& b) { b[kEncoding] = 0; }},
    {"xmax below xmin", Palette8Fields(),
     [](auto& b) { SetU16(b, kXmin, 13); }},
    {"ymax below ymin", Palette8Fields(), [](auto& b) { SetU16(b, kYmin, 7); }},
    {"bytes per line below one row", Palette8Fields(),
     [](auto& b) { SetU16(b, kBytesPerLine, 2); }},
    {"bytes per line 0", Palette8Fields(),
     [](auto& b) { SetU16(b, kBytesPerLine, 0); }},
    {"2 planes of 8 bits", Palette8Fields(), [](auto& b) { b[kPlanes] = 2; }},
    {"4 planes of 8 bits", Palette8Fields(), [](auto& b) { b[kPlanes] = 4; }},
    {"5 planes of 1 bit", MonochromeFields(), [](auto& b) { b[kPlanes] = 5; }},
    {"3 bits per pixel", MonochromeFields(), [](auto& b) { b[kBits] = 3; }},
    {"2 planes of 2 bits", CgaFields(0, 0), [](auto& b) { b[kPlanes] = 2; }},
    {"2 planes of 4 bits", Palette8Fields(),
     [](auto& b) {
       b[kBits] = 4;
       b[kPlanes] = 2;
     }},
    {"palette marker missing", Palette8Fields(),
     [](auto& b) { b[b.size() - kTrailingPaletteSize] = 0x0B; }},
    {"file shorter than the trailing palette", Palette8Fields(),
     [](auto& b) { b.resize(128 + 500); }},
    {"8-bit data cut short before the palette", Palette8Fields(),
     [](auto& b) { b.erase(b.end() - kTrailingPaletteSize - 1); }},
    {"24-bit data cut short", Rgb24Fields(),
     [](auto& b) { b.resize(b.size() - 2); }},
    {"ends on a count byte without its value", Rgb24Fields(),
     [](auto& b) { b.pop_back(); }},
    {"monochrome data cut short", MonochromeFields(),
     [](auto& b) { b.pop_back(); }},
    {"65536 x 1", Palette8Fields(),
     [](auto& b) {
       // Width is 65535 − 0 + 1 = 65536, one pixel more than 65535 bytes per line can hold at 8
       // bits.
       SetU16(b, kXmin, 0);
       SetU16(b, kXmax, 65535);
       SetU16(b, kYmin, 0);
       SetU16(b, kYmax, 0);
       SetU16(b, kBytesPerLine, 65535);
     }},
    {"20000 x 20000 with a few bytes of data", Palette8Fields(),
     [](auto& b) {
       // This asks for 400 million pixels from the few encoded bytes of Palette8Fields.
       SetU16(b, kXmin, 0);
       SetU16(b, kXmax, 19999);
       SetU16(b, kYmin, 0);
       SetU16(b, kYmax, 19999);
       SetU16(b, kBytesPerLine, 20000);
     }},
};

TEST(PcxDecoderTest, RefusesMalformedFiles) {
  for (const auto& example : kMalformedPcx) {
    SCOPED_TRACE(example.name);
    auto bytes = BuildPcx(example.fields);
    // Checking the intact file first means a refusal can only come from the damage.
    ASSERT_TRUE(DecodePcx(bytes, {}).has_value());
    example.damage(bytes);
    EXPECT_FALSE(DecodePcx(bytes, {}).has_value());
  }
}

TEST(PcxDecoderTest, HonoursTheCallersLimits) {
  const auto bytes = BuildPcx(Palette8Fields());
  // The picture is 3 × 2, or 6 pixels. Limits of 2 per side or 5 pixels refuse it, while limits
  // equal to its size accept it, so both limits are inclusive.
  EXPECT_FALSE(DecodePcx(bytes, {.max_side = 2}).has_value());
  EXPECT_FALSE(DecodePcx(bytes, {.max_pixels = 5}).has_value());
  EXPECT_TRUE(DecodePcx(bytes, {.max_side = 3, .max_pixels = 6}).has_value());
}

}  // namespace
}  // namespace pelorine
