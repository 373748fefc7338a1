#include "codecs/heif/heif_coded_size.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/heif/av1_sequence_size.h"
#include "codecs/heif/byte_chain.h"
#include "codecs/heif/hevc_sps_size.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "HEIF";

// The item's data in its extents' order, as libheif joins them; `cut_short`
// when one lies beyond its source, whose bytes up to there are kept. Data in
// other items (construction method 2) libheif 1.15 does not read.
std::vector<Bytes> DataOf(const HeifMeta& meta, const HeifItem& item,
                          Bytes file, bool& cut_short) {
  std::vector<Bytes> pieces;
  if (item.construction_method > 1) return pieces;
  const Bytes source = item.construction_method == 1 ? meta.item_data : file;
  for (const HeifExtent& extent : item.extents) {
    if (extent.offset > source.size()) {
      cut_short = true;
      break;
    }
    const uint64_t room = source.size() - extent.offset;
    const uint64_t length = extent.length == 0 ? room : extent.length;
    pieces.push_back(source.subspan(extent.offset, std::min(length, room)));
    if (length > room) {
      cut_short = true;
      break;
    }
  }
  return pieces;
}

// The sizes of the headers found so far, side by side the largest.
class HeaderSizes {
 public:
  void Add(ImageSize frame, ImageSize overriding) {
    found_ = true;
    Widen(size_.frame, frame);
    Widen(size_.overriding, overriding);
  }
  bool found() const { return found_; }
  const CodedSize& size() const { return size_; }

 private:
  static void Widen(ImageSize& size, ImageSize other) {
    size.width = std::max(size.width, other.width);
    size.height = std::max(size.height, other.height);
  }

  bool found_ = false;
  CodedSize size_;
};

DecodeFailure TooManyUnits() {
  return Damaged(kKind, "far more coded units than a picture has");
}

uint64_t BigEndian(std::span<const uint8_t> bytes) {
  uint64_t value = 0;
  for (const uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

using SpsHead = std::array<uint8_t, kHevcSpsHeadBytes>;

// Adds the picture size of a NAL unit of `size` bytes, `head` its first
// ones, when it is a sequence parameter set.
DecodeStatus AddIfSps(const SpsHead& head, uint64_t size, HeaderSizes& sizes) {
  if (size < 2 || HevcNalType(head[0]) != kHevcSpsType) return {};
  const auto sps = HevcSpsSize(Bytes(
      head.data(), static_cast<size_t>(std::min<uint64_t>(size, head.size()))));
  if (!sps) return Damaged(kKind, "a malformed HEVC sequence parameter set");
  sizes.Add(*sps, *sps);
  return {};
}

// NAL units behind four-byte lengths, up to one that does not fit (libheif
// gives the decoder none of them then).
DecodeStatus ReadNalUnits(ByteChain& units, HeaderSizes& sizes,
                          uint64_t& units_left) {
  std::array<uint8_t, 4> length{};
  SpsHead head{};
  while (!units.AtEnd()) {
    if (units_left == 0) return TooManyUnits();
    --units_left;
    if (!units.Next(length.size(), length)) break;
    const uint64_t size = BigEndian(length);
    if (!units.Next(size, head)) break;
    if (DecodeStatus added = AddIfSps(head, size, sizes); !added) return added;
  }
  return {};
}

// The hvcC property: 22 bytes of configuration, the number of arrays, then
// arrays of NAL units behind two-byte lengths.
DecodeStatus ReadHevcConfiguration(Bytes hvcc, HeaderSizes& sizes,
                                   uint64_t& units_left) {
  const DecodeFailure malformed = Damaged(kKind, "a malformed hvcC property");
  ByteChain configuration({hvcc});
  std::array<uint8_t, 23> fixed{};
  if (!configuration.Next(fixed.size(), fixed)) return malformed;
  for (uint32_t array = 0; array < fixed[22]; ++array) {
    std::array<uint8_t, 3> array_header{};
    if (!configuration.Next(array_header.size(), array_header)) {
      return malformed;
    }
    const uint64_t count = BigEndian(std::span(array_header).subspan(1));
    for (uint64_t unit = 0; unit < count; ++unit) {
      if (units_left == 0) return TooManyUnits();
      --units_left;
      std::array<uint8_t, 2> length{};
      SpsHead head{};
      if (!configuration.Next(length.size(), length) ||
          !configuration.Next(BigEndian(length), head)) {
        return malformed;
      }
      if (DecodeStatus added = AddIfSps(head, BigEndian(length), sizes);
          !added) {
        return added;
      }
    }
  }
  return {};
}

// leb128: seven bits a byte, low first, in at most eight bytes.
std::optional<uint64_t> ReadLeb128(ByteChain& bytes) {
  uint64_t value = 0;
  std::array<uint8_t, 1> byte{};
  for (int i = 0; i < 8; ++i) {
    if (!bytes.Next(1, byte)) return std::nullopt;
    value |= uint64_t{byte[0] & 0x7Fu} << (7 * i);
    if ((byte[0] & 0x80) == 0) return value;
  }
  return std::nullopt;
}

// OBUs in the low-overhead format, up to one that does not fit (libdav1d
// reads no further); one without its size runs to the end.
DecodeStatus ReadObus(ByteChain& obus, HeaderSizes& sizes,
                      uint64_t& units_left) {
  std::array<uint8_t, 1> header{};
  std::array<uint8_t, kAv1SequenceHeadBytes> head{};
  while (!obus.AtEnd()) {
    if (units_left == 0) return TooManyUnits();
    --units_left;
    obus.Next(1, header);
    const bool sequence_header = (header[0] >> 3 & 15) == kAv1SequenceHeaderObu;
    const bool extension = (header[0] & 4) != 0;
    const bool has_size = (header[0] & 2) != 0;
    if (extension && !obus.Next(1)) break;
    const std::optional<uint64_t> size =
        has_size ? ReadLeb128(obus) : obus.Rest();
    if (!size || !obus.Next(*size, sequence_header ? std::span<uint8_t>(head)
                                                   : std::span<uint8_t>())) {
      break;
    }
    if (!sequence_header) continue;
    const auto frames = Av1SequenceFrameSizes(
        Bytes(head.data(),
              static_cast<size_t>(std::min<uint64_t>(*size, head.size()))));
    if (!frames) return Damaged(kKind, "a malformed AV1 sequence header");
    sizes.Add(frames->largest, frames->overriding);
  }
  return {};
}

}  // namespace

Decoded<CodedSize> ReadCodedSize(const HeifMeta& meta, const HeifItem& item,
                                 Bytes file, uint64_t& units_left) {
  const bool hevc = item.type == FourCc("hvc1");
  HeaderSizes sizes;
  // libheif hands the decoder the property's headers, then the data.
  const HeifProperty* configuration =
      meta.PropertyOf(item, FourCc(hevc ? "hvcC" : "av1C"));
  if (configuration != nullptr) {
    if (hevc) {
      if (DecodeStatus read =
              ReadHevcConfiguration(configuration->body, sizes, units_left);
          !read) {
        return read.failure();
      }
    } else if (configuration->body.size() > 4) {
      ByteChain obus({configuration->body.subspan(4)});
      if (DecodeStatus read = ReadObus(obus, sizes, units_left); !read) {
        return read.failure();
      }
    }
  }
  bool cut_short = false;
  ByteChain data(DataOf(meta, item, file, cut_short));
  // libheif reads NAL units behind four-byte lengths, whatever the hvcC
  // property says.
  if (DecodeStatus read = hevc ? ReadNalUnits(data, sizes, units_left)
                               : ReadObus(data, sizes, units_left);
      !read) {
    return read.failure();
  }
  if (sizes.found()) return sizes.size();
  if (cut_short) return CutShort(kKind);
  return Damaged(kKind, hevc
                            ? "an HEVC image without its sequence parameter set"
                            : "an AV1 image without its sequence header");
}

}  // namespace pelorine
