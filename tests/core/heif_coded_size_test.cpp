/*
 * Checks three readers of coded sizes: HevcSpsSize takes width and height from an HEVC sequence
 * parameter set, Av1SequenceFrameSizes takes the largest and overriding frame sizes from an AV1
 * sequence header, and CheckHeifItems refuses a primary image whose coded size is larger than its
 * ispe. The builders write the syntax bit by bit with BitWriter, and SpsNalUnit, HvcC, Av1C,
 * SequenceHeaderObu and NalStream wrap the result as NAL units, configuration bodies or item data.
 * CheckCodedImage builds a HeifMeta with one primary item whose extents point into a synthetic
 * file. Each table case then compares the result, or the failure reason, with what it expects.
 */
#include "codecs/heif/heif_coded_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "bit_writer.h"
#include "codecs/heif/av1_sequence_size.h"
#include "codecs/heif/heif_item_checks.h"
#include "codecs/heif/heif_meta.h"
#include "codecs/heif/hevc_sps_size.h"

namespace pelorine {
namespace {

using test::BitWriter;

// Syntax values that SpsNalUnit writes; the defaults give a 64 x 64 picture with chroma_format_idc
// 1 (4:2:0) and one sub-layer.
struct SpsFields {
  // 7 means eight sub-layers, the most the three-bit field holds, and the table below expects that
  // SPS to be refused.
  uint32_t sub_layers_minus1 = 0;
  // 0, with no compatible profiles, makes runs of zero bytes that need
  // emulation prevention bytes.
  uint32_t profile = 1;
  uint32_t chroma_format = 1;
  uint32_t width = 64;
  uint32_t height = 64;
};

// A sequence parameter set NAL unit as stored: its header, then its payload
// with emulation prevention bytes.
std::vector<uint8_t> SpsNalUnit(const SpsFields& fields) {
  BitWriter sps;
  // Video parameter set id (4 bits), sps_max_sub_layers_minus1 (3 bits), then the temporal id
  // nesting flag.
  sps.Put(0, 4).Put(fields.sub_layers_minus1, 3).Put(1, 1);
  // The general profile, its compatible profiles and flags, its level.
  sps.Put(fields.profile, 8)
      .Put(fields.profile == 0 ? 0 : 0x60000000, 32)
      .Put(0, 48)
      .Put(93, 8);
  // Sub-layers: every other one with its own profile, each with a level.
  for (uint32_t i = 0; i < fields.sub_layers_minus1; ++i) {
    // A profile present flag set only for even i, and a level present flag always set, so the loop
    // below writes 88 profile bits for even i and a level byte for every i.
    sps.Put(i % 2 == 0, 1).Put(1, 1);
  }
  // Two reserved zero bits for each slot from sub_layers_minus1 up to seven: sub_layers_minus1 = 3
  // pads 2 * (8 - 3) = 10 bits, and with no sub-layers nothing is written.
  if (fields.sub_layers_minus1 > 0) {
    sps.Put(0, 2 * (8 - static_cast<int>(fields.sub_layers_minus1)));
  }
  for (uint32_t i = 0; i < fields.sub_layers_minus1; ++i) {
    if (i % 2 == 0) sps.Put(0x1, 88);
    sps.Put(90, 8);
  }
  // sps_seq_parameter_set_id 0, then chroma_format_idc, as Exp-Golomb codes; 4:4:4 (3) adds
  // separate_colour_plane_flag.
  sps.ExpGolomb(0).ExpGolomb(fields.chroma_format);
  if (fields.chroma_format == 3) sps.Put(0, 1);
  // Width and height in luma samples, then conformance_window_flag 0.
  sps.ExpGolomb(fields.width).ExpGolomb(fields.height).Put(0, 1);
  // The two-byte NAL unit header goes in unescaped; only the payload gets emulation prevention.
  std::vector<uint8_t> nal_unit = {0x42, 0x01};
  int zeros = 0;
  for (const uint8_t byte : sps.Finished()) {
    // After two zero bytes, any byte from 0 to 3 gets a 3 before it and the count restarts: 00 00
    // 00 00 becomes 00 00 03 00 00.
    if (zeros >= 2 && byte <= 3) {
      nal_unit.push_back(3);
      zeros = 0;
    }
    zeros = byte == 0 ? zeros + 1 : 0;
    nal_unit.push_back(byte);
  }
  return nal_unit;
}

TEST(HeifCodedSizeTest, ReadsThePictureSizeOfASequenceParameterSet) {
  const std::vector<uint8_t> whole = SpsNalUnit({});
  // A case's size is nullopt when HevcSpsSize must refuse the unit.
  const struct {
    const char* name;
    std::vector<uint8_t> nal_unit;
    std::optional<std::pair<uint32_t, uint32_t>> size;
  } kCases[] = {
      {"as x265 writes it", whole, {{64, 64}}},
      {"with sub-layers, 4:4:4",
       SpsNalUnit({.sub_layers_minus1 = 3,
                   .chroma_format = 3,
                   .width = 1920,
                   .height = 1080}),
       {{1920, 1080}}},
      {"with emulation prevention bytes",
       SpsNalUnit({.sub_layers_minus1 = 2,
                   .profile = 0,
                   .width = 4096,
                   .height = 2160}),
       {{4096, 2160}}},
      {"ending before its height",
       {whole.begin(), whole.begin() + 16},
       std::nullopt},
      {"with eight sub-layers", SpsNalUnit({.sub_layers_minus1 = 7}),
       std::nullopt},
      {"of chroma format 4", SpsNalUnit({.chroma_format = 4}), std::nullopt},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const auto size = HevcSpsSize(test_case.nal_unit);
    // ASSERT ends the test on a mismatch, so test_case.size is dereferenced only when both hold a
    // size.
    ASSERT_EQ(size.has_value(), test_case.size.has_value());
    if (!size) continue;
    EXPECT_EQ(size->width, test_case.size->first);
    EXPECT_EQ(size->height, test_case.size->second);
  }
}

// The defaults give a 32 x 24 header whose size fields are 6 bits each, so the stored values are
// 31 and 23.
struct Av1HeaderFields {
  bool reduced = false;
  bool timing = false;
  bool decoder_model = false;
  uint32_t operating_points = 1;
  int width_bits = 6;
  int height_bits = 6;
  uint32_t width = 32;
  uint32_t height = 24;
};

// A sequence header OBU's payload, up to its frame sizes and a little more.
std::vector<uint8_t> Av1SequenceHeader(const Av1HeaderFields& fields) {
  BitWriter header;
  // seq_profile 1 and still_picture set, then reduced_still_picture_header.
  header.Put(1, 3).Put(1, 1).Put(fields.reduced, 1);
  if (fields.reduced) {
    // The reduced header has only seq_level_idx (5 bits) before the frame size fields.
    header.Put(8, 5);
  } else {
    header.Put(fields.timing, 1);
    if (fields.timing) {
      // Timing info: display tick, time scale, the equal picture interval flag and an
      // Exp-Golomb-coded ticks per picture minus one.
      header.Put(1, 32).Put(25, 32).Put(1, 1).ExpGolomb(4);
      header.Put(fields.decoder_model, 1);
      // Buffer delays of 10 bits.
      if (fields.decoder_model) header.Put(9, 5).Put(1, 32).Put(4, 5).Put(4, 5);
    }
    // initial_display_delay_present_flag set, then the operating point count minus one in five
    // bits.
    header.Put(1, 1).Put(fields.operating_points - 1, 5);
    for (uint32_t i = 0; i < fields.operating_points; ++i) {
      // The first of level 12 (with its tier), the others of level 5.
      header.Put(i == 0 ? 0 : 0x101, 12).Put(i == 0 ? 12 : 5, 5);
      // The tier bit is written only for levels above 7: for the first point's level 12, but not
      // for the others' level 5.
      if (i == 0) header.Put(1, 1);
      if (fields.decoder_model) {
        // Only the first point carries a decoder model, with two buffer delays of 10 bits and a
        // low delay flag.
        header.Put(i == 0, 1);
        if (i == 0) header.Put(100, 10).Put(200, 10).Put(0, 1);
      }
      // Only the second point has an initial display delay, a four-bit value, so three points
      // cover both the present and the absent branch.
      header.Put(i == 1, 1);
      if (i == 1) header.Put(3, 4);
    }
  }
  // The bit widths less one, then the largest width and height less one, then 20 zero bits so the
  // data goes on past the sizes.
  header.Put(fields.width_bits - 1, 4)
      .Put(fields.height_bits - 1, 4)
      .Put(fields.width - 1, fields.width_bits)
      .Put(fields.height - 1, fields.height_bits)
      .Put(0, 20);
  return header.Finished();
}

TEST(HeifCodedSizeTest, ReadsTheFrameSizesOfAnAv1SequenceHeader) {
  const std::vector<uint8_t> timed =
      Av1SequenceHeader({.timing = true, .decoder_model = true});
  // largest is nullopt where Av1SequenceFrameSizes must refuse, and overriding is then unused. The
  // expected overriding side is 2^bits (7 bits give 128, 16 give 65536), except for the reduced
  // header, where it equals the largest.
  const struct {
    const char* name;
    std::vector<uint8_t> payload;
    std::optional<std::pair<uint32_t, uint32_t>> largest;
    std::pair<uint32_t, uint32_t> overriding;
  } kCases[] = {
      {"a reduced still picture header",
       Av1SequenceHeader({.reduced = true}),
       {{32, 24}},
       {32, 24}},
      {"with timing, decoder model and operating points",
       Av1SequenceHeader({.timing = true,
                          .decoder_model = true,
                          .operating_points = 3,
                          .width_bits = 7,
                          .height_bits = 7,
                          .width = 100,
                          .height = 80}),
       {{100, 80}},
       {128, 128}},
      {"with sixteen-bit size fields",
       Av1SequenceHeader({.width_bits = 16, .height_bits = 16}),
       {{32, 24}},
       {65536, 65536}},
      {"ending before its sizes",
       {timed.begin(), timed.begin() + 12},
       std::nullopt,
       {}},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const auto sizes = Av1SequenceFrameSizes(test_case.payload);
    ASSERT_EQ(sizes.has_value(), test_case.largest.has_value());
    if (!sizes) continue;
    EXPECT_EQ(sizes->largest.width, test_case.largest->first);
    EXPECT_EQ(sizes->largest.height, test_case.largest->second);
    EXPECT_EQ(sizes->overriding.width, test_case.overriding.first);
    EXPECT_EQ(sizes->overriding.height, test_case.overriding.second);
  }
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> joined;
  for (const auto& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// An hvcC property's body: its configuration, then one array of the NAL
// units behind two-byte lengths.
std::vector<uint8_t> HvcC(const std::vector<std::vector<uint8_t>>& nal_units) {
  // 22 zero bytes for the fixed configuration, then one array: its header byte and a two-byte
  // count whose high byte is always 0.
  std::vector<uint8_t> body(22, 0);
  body.insert(body.end(), {1, 0x21, 0, static_cast<uint8_t>(nal_units.size())});
  for (const auto& nal_unit : nal_units) {
    // Big-endian length: a 300-byte unit gives 0x01 0x2C.
    body.push_back(static_cast<uint8_t>(nal_unit.size() >> 8));
    body.push_back(static_cast<uint8_t>(nal_unit.size()));
    body.insert(body.end(), nal_unit.begin(), nal_unit.end());
  }
  return body;
}

// An av1C property's body: its four bytes, then the configuration OBUs.
std::vector<uint8_t> Av1C(const std::vector<uint8_t>& obus) {
  // Four fixed configuration bytes, then the OBUs, which may be none.
  return Joined({{0x81, 0x20, 0, 0}, obus});
}

std::vector<uint8_t> SequenceHeaderObu(const std::vector<uint8_t>& payload) {
  // Header byte, then the payload size in one byte, which as a leb128 value holds only sizes up to
  // 127.
  return Joined({{0x0A, static_cast<uint8_t>(payload.size())}, payload});
}

// NAL units behind four-byte lengths, as an item's data holds them.
std::vector<uint8_t> NalStream(const std::vector<std::vector<uint8_t>>& units) {
  std::vector<uint8_t> stream;
  for (const auto& unit : units) {
    // Four-byte big-endian length: the four-byte slice below is preceded by 00 00 00 04.
    const uint32_t size = static_cast<uint32_t>(unit.size());
    stream.insert(
        stream.end(),
        {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
         static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    stream.insert(stream.end(), unit.begin(), unit.end());
  }
  return stream;
}

// A file whose primary image is one coded image: its ispe, its
// configuration property and its data in pieces, a byte of padding between
// them in the file so that no unit runs on from one to the next by
// accident. An extent of `beyond` bytes past the file's end comes last.
struct CodedImageCase {
  std::string name;
  const char* type;  // "hvc1" or "av01"
  uint32_t width;
  uint32_t height;
  std::vector<uint8_t> configuration;
  std::vector<std::vector<uint8_t>> data;
  std::string reason;  // empty when it passes
  // Passed to CheckHeifItems; the max_side case shows it applies to the coded size as well as the
  // declared one.
  DecodeLimits limits = {};
  uint64_t beyond = 0;
};

DecodeStatus CheckCodedImage(const CodedImageCase& test_case) {
  // ispe body: four zero bytes of version and flags, then width and height as big-endian 32-bit
  // values.
  std::vector<uint8_t> ispe(4, 0);
  for (const uint32_t side : {test_case.width, test_case.height}) {
    for (const int shift : {24, 16, 8, 0})
      ispe.push_back(static_cast<uint8_t>(side >> shift));
  }
  std::vector<uint8_t> file;
  HeifMeta meta;
  meta.handler = FourCc("pict");
  meta.primary = 1;
  HeifItem& item = meta.items[1];
  item.type = FourCc(test_case.type);
  item.located = true;
  for (const auto& piece : test_case.data) {
    // Because of the padding byte before each piece, a unit split across two pieces is whole only
    // when the extents are joined.
    file.push_back(0xFF);
    item.extents.push_back({file.size(), piece.size()});
    file.insert(file.end(), piece.begin(), piece.end());
  }
  // This extent starts at the file's end, so all of its bytes lie beyond the file.
  if (test_case.beyond > 0)
    item.extents.push_back({file.size(), test_case.beyond});
  // Any type other than hvc1 gets an av1C property; the comparison with std::string compares
  // contents, not pointers.
  const bool hevc = test_case.type == std::string("hvc1");
  meta.properties = {{FourCc("ispe"), ispe},
                     {FourCc(hevc ? "hvcC" : "av1C"), test_case.configuration}};
  // Indices into meta.properties: 0 is the ispe and 1 the configuration.
  item.properties = {0, 1};
  return CheckHeifItems(meta, file, test_case.limits);
}

TEST(HeifCodedSizeTest, RefusesCodedImagesLargerThanTheyDeclare) {
  // 104 x 104 passes against an ispe of 100 x 100 but fails against 100 x 50, so the check allows
  // a small excess, not a large one.
  const std::vector<uint8_t> sps = SpsNalUnit({.width = 104, .height = 104});
  // The second case splits it after 9 bytes, the four-byte length and five bytes of the unit, so
  // the SPS spans both extents.
  const std::vector<uint8_t> sps_stream = NalStream({sps});
  const std::vector<uint8_t> slice = {0x26, 0x01, 0xAF, 0x13};
  // Each empty unit is only a zero four-byte length, and there is one more unit than
  // kMostCodedUnits.
  std::vector<std::vector<uint8_t>> empty_units(kMostCodedUnits + 1);
  // Its 16-bit size fields let frames override up to 65536 a side, so it is refused against an
  // ispe of 32 x 24 even though its largest size is 32 x 24.
  const std::vector<uint8_t> sixteen_bit_fields =
      Av1SequenceHeader({.width_bits = 16, .height_bits = 16});
  const CodedImageCase kCases[] = {
      {"HEVC, the SPS in hvcC",
       "hvc1",
       64,
       64,
       HvcC({SpsNalUnit({})}),
       {NalStream({slice})},
       ""},
      {"HEVC, the SPS in the data across two extents, coded a block larger",
       "hvc1",
       100,
       100,
       HvcC({}),
       {{sps_stream.begin(), sps_stream.begin() + 9},
        {sps_stream.begin() + 9, sps_stream.end()}},
       ""},
      {"HEVC coded larger than a block beyond its ispe",
       "hvc1",
       100,
       50,
       HvcC({sps}),
       {},
       "HEIF whose coded image (104 x 104) is larger than it declares (100 x "
       "50)"},
      {"HEVC whose second SPS, in the data, is a bomb",
       "hvc1",
       64,
       64,
       HvcC({SpsNalUnit({})}),
       {NalStream({SpsNalUnit({.width = 16384, .height = 16384}), slice})},
       "HEIF whose coded image (16384 x 16384) is larger than it declares (64 "
       "x 64)"},
      {"HEVC without an SPS",
       "hvc1",
       64,
       64,
       HvcC({}),
       {NalStream({slice})},
       "damaged HEIF data (an HEVC image without its sequence parameter set)"},
      {"HEVC with a malformed SPS",
       "hvc1",
       64,
       64,
       HvcC({SpsNalUnit({.sub_layers_minus1 = 7})}),
       {},
       "damaged HEIF data (a malformed HEVC sequence parameter set)"},
      {"HEVC without an SPS, its data beyond the file",
       "hvc1",
       64,
       64,
       HvcC({}),
       {NalStream({slice})},
       "HEIF data cut short",
       {},
       100},
      {"HEVC coded beyond the limits",
       "hvc1",
       64,
       64,
       HvcC({sps}),
       {},
       "104 x 104 pixels is beyond the limits (100 a side, 268,435,456 pixels)",
       {.max_side = 100}},
      {"HEVC of more units than any picture has",
       "hvc1",
       64,
       64,
       HvcC({SpsNalUnit({})}),
       {NalStream(empty_units)},
       "damaged HEIF data (far more coded units than a picture has)"},
      {"AV1, the header in av1C",
       "av01",
       32,
       24,
       Av1C(SequenceHeaderObu(Av1SequenceHeader({.reduced = true}))),
       {},
       ""},
      {"AV1, the header in the data after a temporal delimiter",
       "av01",
       100,
       80,
       Av1C({}),
       {Joined({{0x12, 0},
                SequenceHeaderObu(Av1SequenceHeader({.width_bits = 7,
                                                     .height_bits = 7,
                                                     .width = 100,
                                                     .height = 80}))})},
       ""},
      {"AV1 whose frames may give sizes far beyond its ispe",
       "av01",
       32,
       24,
       Av1C(SequenceHeaderObu(sixteen_bit_fields)),
       {},
       "HEIF whose coded image (65536 x 65536) is larger than it declares (32 "
       "x 24)"},
      {"AV1 without a sequence header",
       "av01",
       32,
       24,
       Av1C({}),
       {{0x12, 0, 0x32, 2, 0, 0}},
       "damaged HEIF data (an AV1 image without its sequence header)"},
      {"AV1 with a malformed sequence header",
       "av01",
       32,
       24,
       Av1C(SequenceHeaderObu({0x20})),
       {},
       "damaged HEIF data (a malformed AV1 sequence header)"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    const DecodeStatus status = CheckCodedImage(test_case);
    // An empty reason expects success; on failure the reason is printed.
    if (test_case.reason.empty()) {
      EXPECT_TRUE(status) << status.failure().reason;
    } else {
      // ASSERT_FALSE ends the test before failure() would be read on a passing status.
      ASSERT_FALSE(status);
      EXPECT_EQ(status.failure().reason, test_case.reason);
    }
  }
}

}  // namespace
}  // namespace pelorine
