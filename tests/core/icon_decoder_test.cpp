/*
 * Tests the icon and cursor decoder on files assembled by BuildIconFile, often with single fields
 * overwritten at fixed offsets. DecodeIcon picks one directory entry and decodes it as a bitmap
 * with its AND mask or as an embedded PNG. DecodeAllIconEntries decodes every entry in order and
 * skips the ones that fail. Pictures are checked through ColoursOf as 0xRRGGBB values and through
 * the separate alpha plane, where an empty plane means an opaque picture.
 */
#include "codecs/icon/icon_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "dib_builder.h"
#include "icon_builder.h"
#include "little_endian_writer.h"
#include "pixel_values.h"
#include "png_builder.h"

namespace pelorine {
namespace {

using test::BuildIconDib;
using test::BuildIconFile;
using test::ColoursOf;
using test::IconDibFields;
using test::IconEntry;
using test::kCursor;
using test::kIcon;
using test::OpaqueIconEntry;
using test::PutLe;
using test::RgbOf;

// Offsets inside a file of one entry, as BuildIconFile lays it out.
constexpr size_t kFirstEntrySize = 6 + 8;
// A 6-byte header comes before the first 16-byte directory entry. Within that entry, width,
// height, colour count and a reserved byte take 4 bytes and the two 16-bit fields take 4 more, so
// the size is at 8 and the offset at 12. With one entry, its data starts at 6 + 16 = 22.
constexpr size_t kFirstEntryOffset = 6 + 12;
constexpr size_t kFirstEntryData = 6 + 16;

// Each pair gives one entry's width byte, which is also used as its height byte, and its colour
// count byte. expected is the index of the entry the decoder should show.
struct SelectionCase {
  const char* name;
  std::vector<std::pair<uint8_t, uint8_t>> width_and_colours;
  size_t expected;
};

// Rule under test: the first entry 32 wide with a colour count of at least 16 is chosen, and the
// last entry is chosen when none qualifies. A count byte of 0 does not qualify.
const SelectionCase kSelections[] = {
    {"32 wide with 16 colours", {{16, 16}, {32, 16}, {48, 16}}, 1},
    {"a colour count of 0 is not 16 or more", {{32, 0}, {32, 255}, {48, 0}}, 1},
    {"first of two matches", {{32, 16}, {32, 255}}, 0},
    {"32 wide with 8 colours is not enough, so the last",
     {{32, 8}, {48, 0}},
     1},
    {"no 32 wide entry, so the last", {{16, 16}, {64, 16}, {48, 0}}, 2},
    {"a single entry", {{16, 0}}, 0},
};

// Entry i carries a bitmap i + 1 pixels wide, so the decoded width shows which entry was chosen.
// For example, expected 2 gives width 3. Both 16-bit fields are 0xFFFF, so the choice cannot
// depend on them.
TEST(IconDecoderTest, ShowsTheFirst32WideEntryWith16ColoursElseTheLast) {
  for (uint16_t type : {kIcon, kCursor}) {
    for (const auto& example : kSelections) {
      SCOPED_TRACE(testing::Message()
                   << "type " << type << ": " << example.name);
      std::vector<IconEntry> entries;
      for (const auto& [width, colours] : example.width_and_colours) {
        // Cursors keep their hotspot where icons keep planes and depth.
        entries.push_back({.width_byte = width,
                           .height_byte = width,
                           .colour_count = colours,
                           .data = OpaqueIconEntry(entries.size() + 1),
                           .field4 = 0xFFFF,
                           .field6 = 0xFFFF});
      }
      const auto picture = DecodeIcon(BuildIconFile(type, entries), {});
      ASSERT_TRUE(picture.has_value());
      EXPECT_EQ(picture->width(), static_cast<int>(example.expected) + 1);
    }
  }
}

// The 10 bytes in the chosen entry are neither a valid bitmap nor a PNG. DecodeIcon fails outright
// instead of trying another entry, while DecodeAllIconEntries drops that entry and keeps the 1-
// and 3-wide ones in order.
TEST(IconDecoderTest, DoesNotFallBackWhenTheShownEntryFails) {
  const auto bytes =
      BuildIconFile(kIcon, {{.width_byte = 16, .data = OpaqueIconEntry(1)},
                            {.width_byte = 32,
                             .colour_count = 16,
                             .data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                            {.width_byte = 48, .data = OpaqueIconEntry(3)}});
  EXPECT_FALSE(DecodeIcon(bytes, {}).has_value());

  const auto all = DecodeAllIconEntries(bytes, {});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].width(), 1);
  EXPECT_EQ(all[1].width(), 3);
}

// Each entry is 3 x 1, so 3 pixels. With max_pixels 7, two entries use 6 pixels and a third would
// reach 9, so the limit applies to the running total across entries.
TEST(IconDecoderTest, AllEntriesTogetherStayWithinThePixelLimit) {
  const auto bytes = BuildIconFile(kIcon, {{.data = OpaqueIconEntry(3)},
                                           {.data = OpaqueIconEntry(3)},
                                           {.data = OpaqueIconEntry(3)}});
  EXPECT_EQ(DecodeAllIconEntries(bytes, {}).size(), 3u);
  EXPECT_EQ(DecodeAllIconEntries(bytes, {.max_pixels = 7}).size(), 2u);
}

// colours and alpha list the expected pixels in the order ColoursOf and the picture's alpha plane
// give them.
struct DibEntryCase {
  const char* name;
  IconDibFields fields;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> alpha;
};

// In the mask cases a transparent flag of 1 gives alpha 0 and a flag of 0 gives 255. In 32-bit
// entries any nonzero alpha byte means the alpha channel is used as stored, for example 0x80
// becoming 128, and the mask is ignored.
const DibEntryCase kDibEntries[] = {
    {"1 bit through the mask",
     {.width = 3,
      .height = 2,
      .bits = 1,
      .palette = {RgbOf(0x000000), RgbOf(0xFFFFFF)},
      .pixels = {1, 0, 1, 0, 1, 0},
      .transparent = {0, 1, 0, 1, 0, 0}},
     {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000},
     {255, 0, 255, 0, 255, 255}},
    {"4 bit",
     {.width = 3,
      .height = 2,
      .bits = 4,
      .palette = {RgbOf(0xFF0000), RgbOf(0x00FF00), RgbOf(0x0000FF)},
      .pixels = {0, 1, 2, 2, 1, 0},
      .transparent = {1, 1, 0, 0, 0, 0}},
     {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000},
     {0, 0, 255, 255, 255, 255}},
    {"8 bit, indexes beyond the table read as black",
     {.width = 3,
      .height = 2,
      .bits = 8,
      .palette = {RgbOf(0x123456), RgbOf(0x654321)},
      .pixels = {0, 1, 7, 1, 0, 200},
      .transparent = {0, 0, 0, 0, 0, 1}},
     {0x123456, 0x654321, 0x000000, 0x654321, 0x123456, 0x000000},
     {255, 255, 255, 255, 255, 0}},
    {"24 bit",
     {.width = 3,
      .height = 2,
      .bits = 24,
      .pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112},
      .transparent = {0, 1, 1, 0, 0, 1}},
     {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112},
     {255, 0, 0, 255, 255, 0}},
    {"32 bit: the alpha channel wins over the mask",
     {.width = 2,
      .height = 2,
      .bits = 32,
      .pixels = {0xFF112233, 0x80445566, 0x00778899, 0x01AABBCC},
      .transparent = {1, 1, 0, 0}},
     {0x112233, 0x445566, 0x778899, 0xAABBCC},
     {255, 128, 0, 1}},
    {"32 bit with all alpha 0 goes through the mask",
     {.width = 2,
      .height = 2,
      .bits = 32,
      .pixels = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC},
      .transparent = {0, 1, 1, 0}},
     {0x112233, 0x445566, 0x778899, 0xAABBCC},
     {255, 0, 0, 255}},
    {"32 bit with alpha needs no mask",
     {.width = 2, .height = 1, .bits = 32, .pixels = {0xFF112233, 0x40445566}},
     {0x112233, 0x445566},
     {255, 64}},
};

// The directory's size bytes say 0 (256) throughout: the picture takes its
// size from the bitmap header.
TEST(IconDecoderTest, DecodesBitmapEntriesWithTheirMaskOrAlpha) {
  // Each file holds one entry whose directory width and height bytes are left at 0.
  for (const auto& example : kDibEntries) {
    SCOPED_TRACE(example.name);
    const auto picture = DecodeIcon(
        BuildIconFile(kIcon, {{.data = BuildIconDib(example.fields)}}), {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), example.fields.width);
    EXPECT_EQ(picture->height(), example.fields.height);
    EXPECT_EQ(ColoursOf(picture->image), example.colours);
    EXPECT_EQ(picture->alpha, example.alpha);
  }
}

// A 2 x 1 PNG entry.
std::vector<uint8_t> Png2x1(uint8_t colour_type, uint8_t depth,
                            std::vector<uint16_t> samples,
                            std::vector<uint8_t> palette = {},
                            std::vector<uint8_t> transparency = {}) {
  // Colour type and depth are passed through, so one helper covers every PNG layout tested below.
  return test::EncodePng({.width = 2,
                          .height = 1,
                          .bit_depth = depth,
                          .colour_type = colour_type,
                          .samples = std::move(samples),
                          .palette = std::move(palette),
                          .transparency = std::move(transparency)});
}

// An empty alpha means the decoder reports the picture as opaque, with no alpha plane.
struct PngEntryCase {
  const char* name;
  std::vector<uint8_t> png;
  std::vector<uint32_t> colours;
  std::vector<uint8_t> alpha;
};

// In the palette case, index 1 maps to (40, 50, 60) = 0x28323C and takes transparency entry 1,
// which is 64. Index 0 takes 255. In the 16-bit case, 65535 comes out as 0xFF and 0 as 0x00.
std::vector<PngEntryCase> PngEntryCases() {
  return {
      {"RGBA",
       Png2x1(test::kPngRgba, 8, {10, 20, 30, 255, 40, 50, 60, 0}),
       {0x0A141E, 0x28323C},
       {255, 0}},
      {"RGB is opaque",
       Png2x1(test::kPngRgb, 8, {10, 20, 30, 40, 50, 60}),
       {0x0A141E, 0x28323C},
       {}},
      {"grey", Png2x1(test::kPngGrey, 8, {0, 200}), {0x000000, 0xC8C8C8}, {}},
      {"grey with alpha",
       Png2x1(test::kPngGreyAlpha, 8, {200, 128, 50, 0}),
       {0xC8C8C8, 0x323232},
       {128, 0}},
      {"palette with transparency",
       Png2x1(test::kPngPalette, 8, {1, 0}, {10, 20, 30, 40, 50, 60},
              {255, 64}),
       {0x28323C, 0x0A141E},
       {64, 255}},
      {"16 bits per channel",
       Png2x1(test::kPngRgb, 16, {0, 65535, 0, 65535, 65535, 65535}),
       {0x00FF00, 0xFFFFFF},
       {}},
  };
}

TEST(IconDecoderTest, DecodesPngEntriesWithTheirAlpha) {
  for (const auto& example : PngEntryCases()) {
    SCOPED_TRACE(example.name);
    const auto picture =
        DecodeIcon(BuildIconFile(kIcon, {{.data = example.png}}), {});
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->height(), 1);
    EXPECT_EQ(ColoursOf(picture->image), example.colours);
    EXPECT_EQ(picture->alpha, example.alpha);
  }
}

// damage edits, in place, a copy of a file that decodes.
struct MalformedIconCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> damage;
};

// Writes a 32-bit little-endian value over existing bytes; the file size does not change.
void SetU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  PutLe(bytes, offset, value, 4);
}

// Cuts the only entry to `size` bytes, in the directory and in the file.
void ShrinkEntry(std::vector<uint8_t>& bytes, size_t size) {
  // Both the directory size and the file length shrink. This keeps the directory consistent, so
  // any failure comes from the truncated bitmap itself.
  SetU32(bytes, kFirstEntrySize, size);
  bytes.resize(kFirstEntryData + size);
}

// field is an offset inside the bitmap header. size is 4 bytes for most fields and 2 for the bit
// count.
void SetDib(std::vector<uint8_t>& bytes, size_t field, uint32_t value,
            int size = 4) {
  PutLe(bytes, kFirstEntryData + field, value, size);
}

// Offsets of the colour image and the mask of a 3 x 2 24-bit entry.
constexpr size_t kColourImage = 40;
// The 40-byte header is followed by the colour image. Each 3-pixel row is 9 bytes padded to 12,
// and there are two rows. The 1-bit mask rows that follow are padded to 4 bytes each.
constexpr size_t kMask = kColourImage + 2 * 12;

// An icon bitmap's height counts the colour rows and the mask rows together. So height 2 means one
// image row, and height 1 halves to none.
const MalformedIconCase kMalformedIcons[] = {
    {"empty", [](auto& b) { b.clear(); }},
    {"directory header only", [](auto& b) { b.resize(6); }},
    {"reserved word not 0", [](auto& b) { PutLe(b, 0, 1, 2); }},
    {"type 0", [](auto& b) { PutLe(b, 2, 0, 2); }},
    {"type 3", [](auto& b) { PutLe(b, 2, 3, 2); }},
    {"no entries", [](auto& b) { PutLe(b, 4, 0, 2); }},
    {"directory cut short", [](auto& b) { b.resize(6 + 12); }},
    {"entry offset beyond the file",
     [](auto& b) { SetU32(b, kFirstEntryOffset, b.size() + 1); }},
    {"entry size beyond the file",
     [](auto& b) { SetU32(b, kFirstEntrySize, b.size()); }},
    {"entry offset plus size overflows",
     [](auto& b) {
       // In 32 bits, 0xFFFFFFFF + 2 wraps round to 1, an offset inside the file. The entry must
       // still be refused.
       SetU32(b, kFirstEntryOffset, 0xFFFFFFFF);
       SetU32(b, kFirstEntrySize, 2);
     }},
    {"core header of 12 bytes",
     [](auto& b) { SetDib(b, test::kDibHeaderSize, 12); }},
    {"header beyond the entry",
     [](auto& b) { SetDib(b, test::kDibHeaderSize, 1000); }},
    {"2 bits", [](auto& b) { SetDib(b, test::kDibBits, 2, 2); }},
    {"16 bits", [](auto& b) { SetDib(b, test::kDibBits, 16, 2); }},
    {"RLE compression", [](auto& b) { SetDib(b, test::kDibCompression, 1); }},
    {"bit fields", [](auto& b) { SetDib(b, test::kDibCompression, 3); }},
    {"width 0", [](auto& b) { SetDib(b, test::kDibWidth, 0); }},
    {"width -1", [](auto& b) { SetDib(b, test::kDibWidth, 0xFFFFFFFF); }},
    {"height 0", [](auto& b) { SetDib(b, test::kDibHeight, 0); }},
    {"height 1 leaves no image rows",
     [](auto& b) { SetDib(b, test::kDibHeight, 1); }},
    {"negative height", [](auto& b) { SetDib(b, test::kDibHeight, -4); }},
    {"height INT32_MIN",
     [](auto& b) { SetDib(b, test::kDibHeight, 0x80000000); }},
    {"65536 x 1",
     [](auto& b) {
       // Height 2 gives a single image row, so only the width of 65536 is at fault.
       SetDib(b, test::kDibWidth, 65536);
       SetDib(b, test::kDibHeight, 2);
     }},
    {"20000 x 20000 without the pixels",
     [](auto& b) {
       // Height 40000 halves to 20000 rows. The entry holds only the few bytes of a 3 x 2 picture.
       SetDib(b, test::kDibWidth, 20000);
       SetDib(b, test::kDibHeight, 40000);
     }},
    {"colour table beyond the entry",
     [](auto& b) {
       // 256 colours at 4 bytes each need 1024 bytes of table, more than the whole 3 x 2 entry.
       SetDib(b, test::kDibBits, 8, 2);
       SetDib(b, test::kDibColoursUsed, 256);
     }},
    {"colour image cut short", [](auto& b) { ShrinkEntry(b, kMask - 4); }},
    {"mask missing", [](auto& b) { ShrinkEntry(b, kMask); }},
    {"mask one byte short", [](auto& b) { ShrinkEntry(b, kMask + 4); }},
};

// The untouched file is checked first, so each refusal below is caused by its damage alone. Both
// entry points must reject every case.
TEST(IconDecoderTest, RefusesMalformedFiles) {
  const auto valid = BuildIconFile(
      kIcon, {{.data = BuildIconDib({.width = 3,
                                     .height = 2,
                                     .bits = 24,
                                     .pixels = std::vector<uint32_t>(6, 1),
                                     .transparent = {0, 1, 0, 1, 0, 1}})}});
  ASSERT_TRUE(DecodeIcon(valid, {}).has_value());
  for (const auto& example : kMalformedIcons) {
    SCOPED_TRACE(example.name);
    auto bytes = valid;
    example.damage(bytes);
    EXPECT_FALSE(DecodeIcon(bytes, {}).has_value());
    EXPECT_TRUE(DecodeAllIconEntries(bytes, {}).empty());
  }
}

// All alpha bytes are 0 and no mask is given, so the entry carries no transparency information at
// all, and the decoder must refuse it.
TEST(IconDecoderTest, RefusesA32BitEntryWithoutAlphaOrMask) {
  const auto bytes = BuildIconFile(
      kIcon, {{.data = BuildIconDib({.width = 2,
                                     .height = 1,
                                     .bits = 32,
                                     .pixels = {0x00112233, 0x00445566}})}});
  EXPECT_FALSE(DecodeIcon(bytes, {}).has_value());
}

TEST(IconDecoderTest, RefusesDamagedPngEntries) {
  const auto png =
      test::EncodePng({.width = 4,
                       .height = 4,
                       .colour_type = test::kPngRgba,
                       .samples = std::vector<uint16_t>(4 * 4 * 4, 0)});
  auto bad_checksum = png;
  // The 8-byte signature, IHDR's length and type (4 bytes each) and its 13 data bytes come first,
  // so the CRC begins at 29.
  bad_checksum[29] ^= 0x01;  // the first byte of IHDR's CRC
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged = {
      {"cut in half", {png.begin(), png.begin() + png.size() / 2}},
      {"signature only", {png.begin(), png.begin() + 8}},
      {"header checksum wrong", bad_checksum},
  };
  for (const auto& [name, data] : damaged) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(
        DecodeIcon(BuildIconFile(kIcon, {{.data = data}}), {}).has_value());
  }
  const auto whole = BuildIconFile(kIcon, {{.data = png}});
  EXPECT_TRUE(DecodeIcon(whole, {}).has_value());
  // The PNG is 4 x 4, so a side limit of 3 and a pixel limit of 15 (below 16) must each refuse it.
  EXPECT_FALSE(DecodeIcon(whole, {.max_side = 3}).has_value());
  EXPECT_FALSE(DecodeIcon(whole, {.max_pixels = 15}).has_value());
}

}  // namespace
}  // namespace pelorine
