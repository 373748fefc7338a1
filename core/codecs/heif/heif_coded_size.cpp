#include "codecs/heif/heif_coded_size.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/heif/av1_sequence_size.h"
#include "codecs/heif/hevc_sps_size.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "HEIF";

// The sizes of the headers found so far, side by side the largest, and the
// units read, counted down.
class HeaderSizes {
 public:
  explicit HeaderSizes(uint64_t& units_left) : units_left_(units_left) {}

  // Counts a unit read; false when the count has run out.
  bool CountUnit() {
    if (units_left_ == 0) return false;
    --units_left_;
    return true;
  }
  void Add(HeifImageSize frame, HeifImageSize overriding) {
    found_ = true;
    Widen(size_.frame, frame);
    Widen(size_.overriding, overriding);
  }
  bool found() const { return found_; }
  const CodedSize& size() const { return size_; }

 private:
  static void Widen(HeifImageSize& size, HeifImageSize other) {
    size.width = std::max(size.width, other.width);
    size.height = std::max(size.height, other.height);
  }

  uint64_t& units_left_;
  bool found_ = false;
  CodedSize size_;
};

DecodeFailure TooManyUnits() {
  return Damaged(kKind, "far more coded units than a picture has");
}

// Reads big-endian numbers and runs of bytes in order; nothing once one
// would run past the end.
class UnitReader {
 public:
  explicit UnitReader(Bytes bytes) : bytes_(bytes) {}

  std::optional<uint64_t> Number(size_t size) {
    const std::optional<Bytes> bytes = Run(size);
    if (!bytes) return std::nullopt;
    uint64_t value = 0;
    for (const uint8_t byte : *bytes) value = value << 8 | byte;
    return value;
  }
  std::optional<Bytes> Run(uint64_t size) {
    if (size > bytes_.size() - at_) return std::nullopt;
    const Bytes run = bytes_.subspan(at_, static_cast<size_t>(size));
    at_ += static_cast<size_t>(size);
    return run;
  }
  // leb128: seven bits a byte, low first, in at most eight bytes.
  std::optional<uint64_t> Leb128() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      const std::optional<uint64_t> byte = Number(1);
      if (!byte) return std::nullopt;
      value |= (*byte & 0x7F) << (7 * i);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  uint64_t Rest() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  Bytes bytes_;
  size_t at_ = 0;
};

DecodeStatus AddIfSps(Bytes nal_unit, HeaderSizes& sizes) {
  if (nal_unit.size() < 2 || HevcNalType(nal_unit[0]) != kHevcSpsType) {
    return {};
  }
  const auto sps = HevcSpsSize(nal_unit);
  if (!sps) return Damaged(kKind, "a malformed HEVC sequence parameter set");
  sizes.Add(*sps, *sps);
  return {};
}

// NAL units behind four-byte lengths, up to one that does not fit (libheif
// gives the decoder none of them then).
DecodeStatus ReadNalUnits(Bytes data, HeaderSizes& sizes) {
  UnitReader units(data);
  while (!units.AtEnd()) {
    if (!sizes.CountUnit()) return TooManyUnits();
    const std::optional<uint64_t> size = units.Number(4);
    const std::optional<Bytes> unit = size ? units.Run(*size) : std::nullopt;
    if (!unit) break;
    if (DecodeStatus added = AddIfSps(*unit, sizes); !added) return added;
  }
  return {};
}

// The hvcC property: 22 bytes of configuration, the number of arrays, then
// arrays of NAL units behind two-byte lengths.
DecodeStatus ReadHevcConfiguration(Bytes hvcc, HeaderSizes& sizes) {
  const DecodeFailure malformed = Damaged(kKind, "a malformed hvcC property");
  UnitReader configuration(hvcc);
  const bool fixed = configuration.Run(22).has_value();
  const std::optional<uint64_t> arrays = configuration.Number(1);
  if (!fixed || !arrays) return malformed;
  for (uint64_t array = 0; array < *arrays; ++array) {
    const bool type = configuration.Number(1).has_value();
    const std::optional<uint64_t> count = configuration.Number(2);
    if (!type || !count) return malformed;
    for (uint64_t i = 0; i < *count; ++i) {
      if (!sizes.CountUnit()) return TooManyUnits();
      const std::optional<uint64_t> size = configuration.Number(2);
      const std::optional<Bytes> unit =
          size ? configuration.Run(*size) : std::nullopt;
      if (!unit) return malformed;
      if (DecodeStatus added = AddIfSps(*unit, sizes); !added) return added;
    }
  }
  return {};
}

// OBUs in the low-overhead format, up to one that does not fit (libdav1d
// reads no further); one without its size runs to the end.
DecodeStatus ReadObus(Bytes data, HeaderSizes& sizes) {
  UnitReader obus(data);
  while (!obus.AtEnd()) {
    if (!sizes.CountUnit()) return TooManyUnits();
    const uint64_t header = *obus.Number(1);
    const bool extension = (header & 4) != 0;
    const bool has_size = (header & 2) != 0;
    if (extension && !obus.Number(1)) break;
    const std::optional<uint64_t> size = has_size ? obus.Leb128() : obus.Rest();
    const std::optional<Bytes> payload = size ? obus.Run(*size) : std::nullopt;
    if (!payload) break;
    if ((header >> 3 & 15) != kAv1SequenceHeaderObu) continue;
    const auto frames = Av1SequenceFrameSizes(*payload);
    if (!frames) return Damaged(kKind, "a malformed AV1 sequence header");
    sizes.Add(frames->largest, frames->overriding);
  }
  return {};
}

}  // namespace

Decoded<CodedSize> ReadCodedSize(const HeifMeta& meta, const HeifItem& item,
                                 Bytes file, uint64_t& units_left) {
  const bool hevc = item.type == FourCc("hvc1");
  HeaderSizes sizes(units_left);
  // libheif hands the decoder the property's headers, then the data.
  const HeifProperty* configuration =
      meta.PropertyOf(item, FourCc(hevc ? "hvcC" : "av1C"));
  if (configuration != nullptr) {
    // av1C: four bytes of its own, then the configuration OBUs.
    const DecodeStatus read =
        hevc ? ReadHevcConfiguration(configuration->body, sizes)
        : configuration->body.size() > 4
            ? ReadObus(configuration->body.subspan(4), sizes)
            : DecodeStatus();
    if (!read) return read.failure();
  }
  // libheif reads NAL units behind four-byte lengths, whatever the hvcC
  // property says.
  const std::optional<std::vector<uint8_t>> data = meta.DataOf(item, file);
  if (data) {
    const DecodeStatus read =
        hevc ? ReadNalUnits(*data, sizes) : ReadObus(*data, sizes);
    if (!read) return read.failure();
  }
  if (sizes.found()) return sizes.size();
  // Data that libheif cannot have either, when it lies beyond the file.
  if (!data && item.located && item.construction_method <= 1) {
    return CutShort(kKind);
  }
  return Damaged(kKind, hevc
                            ? "an HEVC image without its sequence parameter set"
                            : "an AV1 image without its sequence header");
}

}  // namespace pelorine
