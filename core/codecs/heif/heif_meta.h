#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/decode_failure.h"
#include "image/bytes.h"

namespace pelorine {

// A box or item type, its four characters big-endian: FourCc("ispe").
constexpr uint32_t FourCc(std::string_view code) {
  return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

struct HeifExtent {
  uint64_t offset = 0;  // from the file's start, or the idat box's data
  uint64_t length = 0;  // 0: up to the end of the file or the idat data
};

struct HeifItem {
  uint32_t type = 0;  // 0 for entries of the old versions, which have none
  // Where its data lies; none when iloc does not place it.
  bool located = false;
  // 0: in the file; 1: in the idat box's data; 2: in another item.
  uint32_t construction_method = 0;
  std::vector<HeifExtent> extents;
  // Indices into HeifMeta::properties of the properties associated with it.
  std::vector<uint32_t> properties;
};

struct HeifProperty {
  uint32_t type = 0;
  Bytes body;  // after the box header
};

// An image's sides as its ispe property gives them.
struct HeifImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The four characters of a type, for people: "iovl".
std::string FourCcName(uint32_t type);

// What a HEIF file's meta box says about its items, read without libheif so
// that files libheif would mishandle can be refused before it sees them.
struct HeifMeta {
  Bytes file_type;  // the ftyp box, header and all; empty when there is none
  uint32_t handler = 0;
  std::optional<uint32_t> primary;
  std::map<uint32_t, HeifItem> items;  // by id
  std::vector<HeifProperty> properties;
  // The items each item refers to, by the item's id and the reference type.
  std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> references;
  Bytes item_data;  // the idat box's data

  const HeifItem* Item(uint32_t id) const;
  // The item's first property of `type`, or null.
  const HeifProperty* PropertyOf(const HeifItem& item, uint32_t type) const;
  // The items `from` refers to by references of `type`, in their order.
  const std::vector<uint32_t>& ReferencedBy(uint32_t from, uint32_t type) const;
  // From the item's ispe property; none when it has none.
  std::optional<HeifImageSize> SizeOf(const HeifItem& item) const;
  // The item's bytes, its extents one after another, when they lie in
  // `file` or the idat box and within it.
  std::optional<std::vector<uint8_t>> DataOf(const HeifItem& item,
                                             Bytes file) const;
};

// Reads the meta box of a HEIF file. Every length is checked against the box
// that holds it, and the counts of items, properties and references are
// bounded by the bytes they take, so a hostile file costs memory in
// proportion to its size. A meta box that ends beyond the file is data cut
// short; one whose parts contradict each other is damaged; a file without
// one gives no items.
Decoded<HeifMeta> ReadHeifMeta(Bytes file);

}  // namespace pelorine
