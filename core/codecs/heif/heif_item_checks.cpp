#include "codecs/heif/heif_item_checks.h"

#include <set>
#include <vector>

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

// Walks every image libheif decodes for the primary one: the images it is
// derived from through grids, identities and overlays, and its auxiliary
// images (alpha) with theirs. Each use of a coded image is a decode of it.
class DerivationCheck {
 public:
  DerivationCheck(const HeifMeta& meta, const DecodeLimits& limits)
      : meta_(meta), limits_(limits) {}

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
    if (const auto size = meta_.SizeOf(*item); size && coded) {
      pixels_ += uint64_t{size->width} * size->height;
      if (pixels_ > 2 * limits_.max_pixels) {
        return Damaged(kKind, "images of far more pixels than the limits");
      }
    }
    if (seen_.insert(id).second) waiting.push_back(id);
    return {};
  }

  const HeifMeta& meta_;
  const DecodeLimits& limits_;
  std::set<uint32_t> seen_;
  uint64_t pixels_ = 0;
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
  return DerivationCheck(meta, limits).Run(*meta.primary);
}

}  // namespace pelorine
