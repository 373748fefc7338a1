#include "codecs/heif/hevc_sps_size.h"

#include <array>

#include "image/bit_reader.h"

namespace pelorine {
namespace {

constexpr int kMostSubLayers = 7;

// The bytes of a sequence parameter set that hold its picture size, and
// more: the fields up to the size take at most 105 bytes, and emulation
// prevention bytes add at most half as many again.
constexpr size_t kHeadBytes = 256;

// Skips profile_tier_level(1, max_sub_layers_minus1): the general profile
// and level, then those each sub-layer says it has.
void SkipProfileTierLevel(BitReader& sps, uint32_t sub_layers_minus1) {
  sps.Skip(96);
  std::array<bool, kMostSubLayers> profile_present{};
  std::array<bool, kMostSubLayers> level_present{};
  for (uint32_t i = 0; i < sub_layers_minus1; ++i) {
    profile_present[i] = sps.Bit() != 0;
    level_present[i] = sps.Bit() != 0;
  }
  if (sub_layers_minus1 > 0) sps.Skip(2 * (8 - sub_layers_minus1));
  for (uint32_t i = 0; i < sub_layers_minus1; ++i) {
    if (profile_present[i]) sps.Skip(88);
    if (level_present[i]) sps.Skip(8);
  }
}

}  // namespace

std::optional<HeifImageSize> HevcSpsSize(Bytes nal_unit) {
  if (nal_unit.size() < 2) return std::nullopt;
  // The payload after the header, each 00 00 03 read as 00 00.
  std::array<uint8_t, kHeadBytes> payload{};
  size_t size = 0;
  int zeros = 0;
  for (size_t i = 2; i < nal_unit.size() && i < kHeadBytes; ++i) {
    if (zeros >= 2 && nal_unit[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal_unit[i] == 0 ? zeros + 1 : 0;
    payload[size++] = nal_unit[i];
  }
  BitReader sps(Bytes(payload.data(), size));
  sps.Skip(4);  // sps_video_parameter_set_id
  const uint32_t sub_layers_minus1 = sps.Bits(3);
  if (sub_layers_minus1 >= kMostSubLayers) return std::nullopt;
  sps.Skip(1);  // sps_temporal_id_nesting_flag
  SkipProfileTierLevel(sps, sub_layers_minus1);
  sps.ExpGolomb();  // sps_seq_parameter_set_id
  const uint32_t chroma_format = sps.ExpGolomb();
  if (chroma_format > 3) return std::nullopt;
  if (chroma_format == 3) sps.Skip(1);  // separate_colour_plane_flag
  const uint32_t width = sps.ExpGolomb();
  const uint32_t height = sps.ExpGolomb();
  if (sps.failed()) return std::nullopt;
  return HeifImageSize{width, height};
}

}  // namespace pelorine
