/*
 * Checks RecognisePicture, which returns a PictureFormat entry or null, against the first bytes of
 * many inputs. These include signatures one byte off and inputs cut short. For every input of six
 * bytes or more, the test also asks each entry of PictureFormats() to recognise it. No two entries
 * may claim the same bytes.
 */
#include "codecs/picture_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelorine {
namespace {

// An empty name stands for "not recognised", matching the table's empty kinds.
std::string_view RecognisedName(Bytes bytes) {
  const PictureFormat* format = RecognisePicture(bytes);
  return format != nullptr ? format->name : "";
}

// An ftyp box of the size it says, its brands as given.
std::vector<uint8_t> Ftyp(uint8_t size, std::string_view major,
                          std::vector<std::string_view> compatible,
                          std::string_view minor = {"\0\0\0\0", 4}) {
  // The minor version's default has an explicit length of 4, because a plain "\0\0\0\0" view would
  // be empty and begin() + 4 would run past it.
  std::vector<uint8_t> box = {0, 0, 0, size, 'f', 't', 'y', 'p'};
  box.insert(box.end(), major.begin(), major.end());
  // A major brand shorter than four bytes ends the box there, so the box is cut before any brand
  // can be read.
  if (major.size() < 4) return box;
  box.insert(box.end(), minor.begin(), minor.begin() + 4);
  for (const std::string_view brand : compatible) {
    box.insert(box.end(), brand.begin(), brand.end());
  }
  return box;
}

// The first bytes decide; every case names the one kind that reads them, so
// the order of the table cannot change what is recognised.
TEST(PictureFormatsTest, RecogniseTheFirstBytes) {
  // The icon count is a little-endian word, so 0, 1 in bytes 4 and 5 is 256 and counts as
  // non-zero. "II" pairs with 42 0 and "MM" with 0 42; the swapped order is refused. The HEIF
  // cases accept a matching major brand or a compatible one inside the stated size.
  const struct {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string_view kind;
  } kCases[] = {
      {"bitmap", {'B', 'M', 0, 0, 0, 0}, "Windows bitmap"},
      {"bitmap before everything else",
       {'B', 'M', 'G', 'I', 'F', '8'},
       "Windows bitmap"},
      {"bitmap, lower case", {'b', 'm', 0, 0, 0, 0}, ""},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, "JPEG"},
      {"JPEG start followed by garbage", {0xFF, 0xD8, 1, 2, 3, 4}, "JPEG"},
      {"JPEG bytes swapped", {0xD8, 0xFF, 0xFF, 0xE0, 0, 0}, ""},
      {"icon", {0, 0, 1, 0, 1, 0}, "icon"},
      {"icon, count in the high byte", {0, 0, 1, 0, 0, 1}, "icon"},
      {"icon without images", {0, 0, 1, 0, 0, 0}, ""},
      {"icon, reserved word not 0", {1, 0, 1, 0, 1, 0}, ""},
      {"cursor", {0, 0, 2, 0, 3, 0}, "cursor"},
      {"cursor without images", {0, 0, 2, 0, 0, 0}, ""},
      {"resource type 3", {0, 0, 3, 0, 1, 0}, ""},
      {"resource type 0x0101", {0, 0, 1, 1, 1, 0}, ""},
      {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, "GIF"},
      {"GIF89a", {'G', 'I', 'F', '8', '9', 'a'}, "GIF"},
      {"GIF88a", {'G', 'I', 'F', '8', '8', 'a'}, ""},
      {"GIF87b", {'G', 'I', 'F', '8', '7', 'b'}, ""},
      {"GIF89A", {'G', 'I', 'F', '8', '9', 'A'}, ""},
      {"GIF97a", {'G', 'I', 'F', '9', '7', 'a'}, ""},
      {"PCX version 0, 8 bits", {0x0A, 0, 1, 8, 0, 0}, "PCX"},
      {"PCX version 5, 8 bits", {0x0A, 5, 1, 8, 0, 0}, "PCX"},
      {"PCX version 6, 8 bits", {0x0A, 6, 1, 8, 0, 0}, ""},
      {"PCX uncompressed, 8 bits", {0x0A, 5, 0, 8, 0, 0}, ""},
      {"PCX version 3, 8 bits", {0x0A, 3, 1, 8, 0, 0}, "PCX"},
      {"PCX version 3, 1 bit", {0x0A, 3, 1, 1, 0, 0}, "PCX"},
      {"PCX version 3, 2 bits", {0x0A, 3, 1, 2, 0, 0}, "PCX"},
      {"PCX version 2, 1 bit", {0x0A, 2, 1, 1, 0, 0}, "PCX"},
      {"PCX version 5, 1 bit", {0x0A, 5, 1, 1, 0, 0}, "PCX"},
      {"PCX version 0, 4 bits", {0x0A, 0, 1, 4, 0, 0}, "PCX"},
      {"PCX version 6, 1 bit", {0x0A, 6, 1, 1, 0, 0}, ""},
      {"PCX version 5, 3 bits", {0x0A, 5, 1, 3, 0, 0}, ""},
      {"PCX uncompressed, 1 bit", {0x0A, 5, 0, 1, 0, 0}, ""},
      {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "PNG"},
      {"PNG, six bytes are enough", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}, "PNG"},
      {"PNG without the high bit", {0x09, 'P', 'N', 'G', 0x0D, 0x0A}, ""},
      {"PNG with a Unix line end", {0x89, 'P', 'N', 'G', 0x0A, 0x1A}, ""},
      {"WebP", {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'E', 'B', 'P'}, "WebP"},
      {"WebP cut to 11 bytes",
       {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'E', 'B'},
       ""},
      {"a RIFF file of another kind",
       {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E'},
       ""},
      {"TIFF, little-endian", {'I', 'I', 42, 0, 8, 0}, "TIFF"},
      {"TIFF, big-endian", {'M', 'M', 0, 42, 0, 0}, "TIFF"},
      {"BigTIFF, little-endian", {'I', 'I', 43, 0, 8, 0}, "TIFF"},
      {"BigTIFF, big-endian", {'M', 'M', 0, 43, 0, 8}, "TIFF"},
      {"TIFF, version in the other byte order", {'I', 'I', 0, 42, 0, 0}, ""},
      {"TIFF, version 44", {'I', 'I', 44, 0, 8, 0}, ""},
      {"JPEG XL codestream", {0xFF, 0x0A, 0xFA, 0x7F, 0, 0}, "JPEG XL"},
      {"JPEG XL container",
       {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A},
       "JPEG XL"},
      {"a box of another size", {0, 0, 0, 0x0D, 'J', 'X', 'L', ' '}, ""},
      {"HEIC", Ftyp(24, "heic", {"mif1", "heic"}), "HEIF"},
      {"AVIF", Ftyp(24, "avif", {"mif1", "miaf"}), "HEIF"},
      {"AVIF sequence", Ftyp(20, "avis", {"msf1"}), "HEIF"},
      {"HEIF by a compatible brand", Ftyp(24, "isom", {"mp41", "mif1"}),
       "HEIF"},
      {"an MP4 video", Ftyp(24, "isom", {"iso2", "mp41"}), ""},
      {"a brand beyond the box", Ftyp(16, "isom", {"heic"}), ""},
      {"the minor version is no brand", Ftyp(16, "isom", {}, "heic"), ""},
      {"ftyp cut before its major brand", Ftyp(24, "he", {}), ""},
      {"plain text", {'h', 'e', 'l', 'l', 'o', '\n'}, ""},
      {"empty", {}, ""},
      {"one byte", {'B'}, ""},
      {"bitmap in 2 bytes", {'B', 'M'}, ""},
      {"JPEG in 3 bytes", {0xFF, 0xD8, 0xFF}, ""},
      {"icon in 4 bytes", {0, 0, 1, 0}, ""},
      {"GIF89a cut to 5 bytes", {'G', 'I', 'F', '8', '9'}, ""},
      {"PCX in 5 bytes", {0x0A, 5, 1, 8, 0}, ""},
      {"longer input, only six bytes count",
       {'G', 'I', 'F', '8', '9', 'a', 'B', 'M'},
       "GIF"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    EXPECT_EQ(RecognisedName(test_case.bytes), test_case.kind);
    // Inputs under six bytes are left out of the count, so recognise is never called on them.
    const size_t recognising =
        std::count_if(PictureFormats().begin(), PictureFormats().end(),
                      [&](const PictureFormat& format) {
                        return test_case.bytes.size() >= 6 &&
                               format.recognise(test_case.bytes);
                      });
    // At most one entry may accept, so the order of PictureFormats() cannot change which format
    // wins.
    EXPECT_LE(recognising, 1u);
  }
}

}  // namespace
}  // namespace pelorine
