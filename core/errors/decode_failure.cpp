/*
 * Builds the failures that decoders return, each pairing a Problem with the wording the command
 * prints, joined from string_view parts.
 */
#include "errors/decode_failure.h"

namespace pelorine {
namespace {

std::string Concatenated(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// Thousands grouped with commas, as people write big numbers.
std::string Grouped(uint64_t number) {
  // A comma goes before each digit that has a multiple of three digits from it to the end.
  // 268435456 has nine digits, so commas come before the fourth and seventh, giving 268,435,456.
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

DecodeFailure NotAPicture() {
  return {DecodeFailure::Problem::kNotAPicture,
          "not a picture of a kind Pelorine reads"};
}

DecodeFailure Damaged(std::string_view kind, std::string_view detail) {
  std::string reason = Concatenated({"damaged ", kind, " data"});
  // An empty detail leaves just "damaged KIND data".
  if (!detail.empty()) reason.append(Concatenated({" (", detail, ")"}));
  return {DecodeFailure::Problem::kDamaged, std::move(reason)};
}

DecodeFailure CutShort(std::string_view kind) {
  return {DecodeFailure::Problem::kCutShort,
          Concatenated({kind, " data cut short"})};
}

DecodeFailure BeyondLimits(int64_t width, int64_t height,
                           const DecodeLimits& limits) {
  // Sides print as plain numbers and the limits grouped: 70000 x 10 under the default limits reads
  // "70000 x 10 pixels is beyond the limits (65,535 a side, 268,435,456 pixels)".
  return {
      DecodeFailure::Problem::kBeyondLimits,
      Concatenated({std::to_string(width), " x ", std::to_string(height),
                    " pixels is beyond the limits (", Grouped(limits.max_side),
                    " a side, ", Grouped(limits.max_pixels), " pixels)"})};
}

DecodeFailure OutOfMemory() {
  return {DecodeFailure::Problem::kOutOfMemory,
          "out of memory for the picture"};
}

DecodeFailure NotSupported(std::string_view variant) {
  return {DecodeFailure::Problem::kNotSupported,
          Concatenated({variant, " is not read"})};
}

DecodeStatus CheckPictureSize(std::string_view kind, int64_t width,
                              int64_t height, const DecodeLimits& limits) {
  if (FitsLimits(width, height, limits)) return {};
  // FitsLimits refuses both a side that is not positive and a size that is too large, so this test
  // picks which failure: 0 x 10 from "PNG" gives "damaged PNG data (a side of no pixels: 0 x 10)".
  if (width <= 0 || height <= 0) {
    return Damaged(kind,
                   Concatenated({"a side of no pixels: ", std::to_string(width),
                                 " x ", std::to_string(height)}));
  }
  return BeyondLimits(width, height, limits);
}

}  // namespace pelorine
