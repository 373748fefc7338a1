#include "codecs/heif/heif_item_checks.h"

#include <set>
#include <string>
#include <vector>

#include "codecs/heif/heif_coded_size.h"

namespace pelorine {
namespace {

constexpr std::string_view kKind = "HEIF";

DecodeFailure WithoutPrimaryImage() {
  return {DecodeFailure::Problem::kDamaged, "HEIF without a primary image"};
}

bool IsImage(uint32_t type) {
  for (const char* image : {"hvc1", "av01", "grid", "iden", "iovl"}) {
    if (type == FourCc(image)) return true;
  }
  return false;
}

std::string SizeText(HeifImageSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// A declared side rounded up as far as a codec may pad it: HEVC to its
// smallest coding block (64 at most), AV1 to 8. A coded image larger than
// that is a decompression bomb: the decoder allocates and decodes what its
// header says before libheif compares the sizes.
uint64_t CodingAligned(uint32_t side) {
  return (uint64_t{side} + 63) / 64 * 64;
}

// A coded image of `coded` size whose ispe says `declared` is refused
// beyond the limits or beyond the declared size so rounded. An AV1 frame
// that gives its own size may say it is as large as the sequence header's
// size fields hold, which encoders make just wide enough for its largest
// frame: allowed up to twice the rounded size.
DecodeStatus CheckCodedSize(const CodedSize& coded, HeifImageSize declared,
                            const DecodeLimits& limits) {
  if (DecodeStatus fits = CheckPictureSize(kKind, coded.frame.width,
                                           coded.frame.height, limits);
      !fits) {
    return fits;
  }
  const uint64_t width = CodingAligned(declared.width);
  const uint64_t height = CodingAligned(declared.height);
  HeifImageSize beyond = coded.frame;
  if (coded.frame.width <= width && coded.frame.height <= height) {
    if (coded.overriding.width <= 2 * width &&
        coded.overriding.height <= 2 * height) {
      return {};
    }
    beyond = coded.overriding;
  }
  return DecodeFailure{DecodeFailure::Problem::kDamaged,
                       "HEIF whose coded image (" + SizeText(beyond) +
                           ") is larger than it declares (" +
                           SizeText(declared) + ")"};
}

// Walks every image libheif decodes for the primary one: the images it is
// derived from through grids, identities and overlays, and its auxiliary
// images (alpha) with theirs. Each use of a coded image is a decode of it;
// each coded image's size is read from its headers once.
class DerivationCheck {
 public:
  DerivationCheck(const HeifMeta& meta, Bytes file, const DecodeLimits& limits)
      : meta_(meta), file_(file), limits_(limits) {}

  DecodeStatus Run(uint32_t primary) {
    if (DecodeStatus walked = Walk(primary); !walked) return walked;
    const std::set<uint32_t> shown = seen_;
    for (const auto& [key, targets] : meta_.references) {
      const auto& [from, type] = key;
      if (type != FourCc("auxl") || seen_.count(from) != 0) continue;
      for (const uint32_t target : targets) {
        if (shown.count(target) == 0) continue;
        if (DecodeStatus walked = Walk(from); !walked) return walked;
        break;
      }
    }
    return {};
  }

 private:
  DecodeStatus Walk(uint32_t root) {
    std::vector<uint32_t> waiting;
    if (DecodeStatus used = Use(root, waiting); !used) return used;
    while (!waiting.empty()) {
      const uint32_t id = waiting.back();
      waiting.pop_back();
      for (const uint32_t source : meta_.ReferencedBy(id, FourCc("dimg"))) {
        if (DecodeStatus used = Use(source, waiting); !used) return used;
      }
    }
    return {};
  }

  DecodeStatus Use(uint32_t id, std::vector<uint32_t>& waiting) {
    const HeifItem* item = meta_.Item(id);
    if (item == nullptr) return Damaged(kKind, "an image that is not there");
    if (item->type == FourCc("iovl")) {
      return NotSupported("HEIF overlay image");
    }
    const bool coded = meta_.ReferencedBy(id, FourCc("dimg")).empty();
    const auto size = meta_.SizeOf(*item);
    if (size && coded) {
      pixels_ += uint64_t{size->width} * size->height;
      if (pixels_ > 2 * limits_.max_pixels) {
        return Damaged(kKind, "images of far more pixels than the limits");
      }
    }
    if (!seen_.insert(id).second) return {};
    waiting.push_back(id);
    if (!coded ||
        (item->type != FourCc("hvc1") && item->type != FourCc("av01"))) {
      return {};
    }
    if (!size) return Damaged(kKind, "no size for a coded image");
    const Decoded<CodedSize> coded_size =
        ReadCodedSize(meta_, *item, file_, units_left_);
    if (!coded_size) return coded_size.failure();
    return CheckCodedSize(*coded_size, *size, limits_);
  }

  const HeifMeta& meta_;
  Bytes file_;
  const DecodeLimits& limits_;
  std::set<uint32_t> seen_;
  uint64_t pixels_ = 0;
  uint64_t units_left_ = kMostCodedUnits;
};

// The Exif item's bytes begin with the offset of its TIFF header past
// those four bytes, which must lie within the item.
DecodeStatus CheckExif(const HeifMeta& meta, const HeifItem& item, Bytes file) {
  // Exif in another item is no place libheif's tools look for it.
  if (item.construction_method > 1) return {};
  const Bytes source = item.construction_method == 1 ? meta.item_data : file;
  uint64_t size = 0;
  uint64_t offset_word = 0;
  size_t offset_bytes = 0;
  for (const HeifExtent& extent : item.extents) {
    // Extents outside their source are libheif's to refuse.
    if (extent.offset > source.size()) return {};
    const uint64_t length =
        extent.length == 0 ? source.size() - extent.offset : extent.length;
    if (length > source.size() - extent.offset) return {};
    for (uint64_t i = 0; i < length && offset_bytes < 4; ++i, ++offset_bytes) {
      offset_word = offset_word << 8 | source[extent.offset + i];
    }
    size += length;
  }
  if (size < 4 || offset_word > size - 4) {
    return Damaged(kKind, "an Exif item whose header lies beyond it");
  }
  return {};
}

}  // namespace

DecodeStatus CheckHeifItems(const HeifMeta& meta, Bytes file,
                            const DecodeLimits& limits) {
  if (meta.handler != FourCc("pict") || !meta.primary) {
    return WithoutPrimaryImage();
  }
  const HeifItem* primary = meta.Item(*meta.primary);
  if (primary == nullptr || primary->type == 0) return WithoutPrimaryImage();
  if (!IsImage(primary->type)) {
    return NotSupported("HEIF image of type " + FourCcName(primary->type));
  }
  const auto size = meta.SizeOf(*primary);
  if (!size) return Damaged(kKind, "no size for the primary image");
  if (DecodeStatus fits =
          CheckPictureSize(kKind, size->width, size->height, limits);
      !fits) {
    return fits;
  }
  for (const auto& [id, item] : meta.items) {
    if (item.type == FourCc("Exif") && item.located) {
      if (DecodeStatus exif = CheckExif(meta, item, file); !exif) return exif;
    }
  }
  return DerivationCheck(meta, file, limits).Run(*meta.primary);
}

}  // namespace pelorine
