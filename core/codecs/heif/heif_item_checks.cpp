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

// The side of an item from its ispe property; none when it has none.
struct ItemSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
std::optional<ItemSize> SizeOf(const HeifMeta& meta, const HeifItem& item) {
  const HeifProperty* ispe = meta.PropertyOf(item, FourCc("ispe"));
  if (ispe == nullptr || ispe->body.size() < 12) return std::nullopt;
  const auto word = [&](size_t at) {
    return static_cast<uint32_t>(ispe->body[at]) << 24 |
           static_cast<uint32_t>(ispe->body[at + 1]) << 16 |
           static_cast<uint32_t>(ispe->body[at + 2]) << 8 | ispe->body[at + 3];
  };
  return ItemSize{word(4), word(8)};
}

// Every image the primary one is derived from, through grids, identities
// and overlays, each once: the items libheif decodes for it.
DecodeStatus CheckDerivation(const HeifMeta& meta, uint32_t primary,
                             const DecodeLimits& limits) {
  std::set<uint32_t> seen = {primary};
  std::vector<uint32_t> waiting = {primary};
  uint64_t pixels = 0;
  while (!waiting.empty()) {
    const uint32_t id = waiting.back();
    waiting.pop_back();
    const HeifItem* item = meta.Item(id);
    if (item == nullptr) return Damaged(kKind, "a tile that is not there");
    if (item->type == FourCc("iovl")) {
      return NotSupported("HEIF overlay image");
    }
    // Each use of a tile is a decode of it.
    for (const uint32_t source : meta.ReferencedBy(id, FourCc("dimg"))) {
      if (const HeifItem* tile = meta.Item(source); tile != nullptr) {
        if (const auto size = SizeOf(meta, *tile)) {
          pixels += uint64_t{size->width} * size->height;
        }
      }
      if (pixels > 2 * limits.max_pixels) {
        return Damaged(kKind, "tiles of far more pixels than the limits");
      }
      if (seen.insert(source).second) waiting.push_back(source);
    }
  }
  return {};
}

// The Exif item's bytes begin with the offset of its TIFF header past
// those four bytes, which must lie within the item.
DecodeStatus CheckExif(const HeifMeta& meta, const HeifItem& item, Bytes file) {
  const Bytes source = item.in_item_data ? meta.item_data : file;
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
  if (primary == nullptr || !IsImage(primary->type)) {
    return WithoutPrimaryImage();
  }
  for (const auto& [id, item] : meta.items) {
    if (const auto size = SizeOf(meta, item);
        size && IsImage(item.type) &&
        !FitsLimits(size->width, size->height, limits)) {
      return CheckPictureSize(kKind, size->width, size->height, limits);
    }
    if (item.type == FourCc("Exif") && item.located) {
      if (DecodeStatus exif = CheckExif(meta, item, file); !exif) return exif;
    }
  }
  if (!SizeOf(meta, *primary)) {
    return Damaged(kKind, "no size for the primary image");
  }
  return CheckDerivation(meta, *meta.primary, limits);
}

}  // namespace pelorine
