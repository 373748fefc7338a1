/*
 * Reads an AV1 sequence header bit by bit just far enough to reach the frame size fields, skipping
 * the variable-length timing and operating point sections. BitReader keeps a failed state, so
 * running past the payload is caught by the failed() checks rather than after each field.
 */
#include "codecs/heif/av1_sequence_size.h"

#include "image/bit_reader.h"

namespace pelorine {
namespace {

// Skips timing_info(), decoder_model_info() and the operating points, whose
// decoder model parameters are as long as decoder_model_info() says.
bool SkipOperatingPoints(BitReader& header) {
  bool decoder_model = false;
  uint32_t buffer_delay_bits = 0;
  if (header.Bit() != 0) {  // timing_info_present_flag
    header.Skip(64);        // num_units_in_display_tick, time_scale
    if (header.Bit() != 0) header.Uvlc();  // num_ticks_per_picture_minus_1
    decoder_model = header.Bit() != 0;
    if (decoder_model) {
      // buffer_delay_length_minus_1 + 1 sets the width of the two delays each operating point may
      // carry below; the 42 skipped bits follow it.
      buffer_delay_bits = header.Bits(5) + 1;
      header.Skip(32 + 5 + 5);
    }
  }
  const bool initial_display_delay = header.Bit() != 0;
  const uint32_t points = header.Bits(5) + 1;
  for (uint32_t i = 0; i < points && !header.failed(); ++i) {
    header.Skip(12);                         // operating_point_idc
    if (header.Bits(5) > 7) header.Skip(1);  // seq_tier
    if (decoder_model && header.Bit() != 0) {
      // The decoder and encoder buffer delays, then the one-bit low delay flag.
      header.Skip(2 * buffer_delay_bits + 1);
    }
    if (initial_display_delay && header.Bit() != 0) header.Skip(4);
  }
  return !header.failed();
}

}  // namespace

std::optional<Av1FrameSizes> Av1SequenceFrameSizes(Bytes payload) {
  BitReader header(payload);
  header.Skip(3 + 1);  // seq_profile, still_picture
  const bool reduced = header.Bit() != 0;
  if (reduced) {
    header.Skip(5);  // seq_level_idx[0]
  } else if (!SkipOperatingPoints(header)) {
    return std::nullopt;
  }
  const int width_bits = static_cast<int>(header.Bits(4)) + 1;
  const int height_bits = static_cast<int>(header.Bits(4)) + 1;
  const uint32_t width = header.Bits(width_bits) + 1;
  const uint32_t height = header.Bits(height_bits) + 1;
  if (header.failed()) return std::nullopt;
  const HeifImageSize largest{width, height};
  if (reduced) return Av1FrameSizes{largest, largest};
  // Frames that override their size may use any value the size fields can hold: 16-bit width
  // fields allow up to 65,536.
  return Av1FrameSizes{largest,
                       {uint32_t{1} << width_bits, uint32_t{1} << height_bits}};
}

}  // namespace pelorine
