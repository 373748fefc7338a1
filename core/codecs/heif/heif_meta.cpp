/*
 * Reads a HEIF file's top-level boxes up to its meta box, then that box's children, into a
 * HeifMeta: handler, primary id, each item's type, extents and property indices, the property
 * boxes, item references and idat data. BodyReader does big-endian reads in one box body and
 * latches a failure instead of stopping, so each parser reads its fields and then checks failed()
 * once. FirstBox and Boxes split bytes into boxes and refuse any that runs past them. ReadMeta
 * hands each child box to its reader; iinf, iloc and ipma all write into the same items map by id,
 * so their order in the file does not matter. The HeifMeta accessors then answer lookups from that
 * state.
 */
#include "codecs/heif/heif_meta.h"

#include <string>

namespace pelorine {
namespace {

constexpr std::string_view kKind = "HEIF";

// No picture has more extents than this: a grid of 256 tiles has 256. It
// keeps a crafted iloc box, whose extents may take no bytes at all, from
// costing memory out of proportion to its size.
constexpr size_t kMostExtents = size_t{1} << 16;

// Big-endian reads in order through a box's body; a read beyond its end
// gives zeros and leaves the reader failed.
class BodyReader {
 public:
  explicit BodyReader(Bytes body) : body_(body) {}

  uint64_t Number(size_t size) {
    // at_ never passes body_.size(), so this cannot underflow. With 3 bytes and at_ at 2,
    // Number(4) fails and moves at_ to the end, so every later read fails too and Rest() is empty.
    if (size > body_.size() - at_) {
      failed_ = true;
      at_ = body_.size();
      return 0;
    }
    uint64_t value = 0;
    // A size of 0 reads nothing and gives 0; iloc relies on this for fields its header sizes at 0.
    for (size_t i = 0; i < size; ++i) value = value << 8 | body_[at_ + i];
    at_ += size;
    return value;
  }
  uint32_t U8() { return static_cast<uint32_t>(Number(1)); }
  uint32_t U16() { return static_cast<uint32_t>(Number(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
  // A full box's version; its flags go to `flags` when asked for.
  uint32_t Version(uint32_t* flags = nullptr) {
    const uint32_t word = U32();
    if (flags != nullptr) *flags = word & 0xFFFFFF;
    return word >> 24;
  }
  Bytes Rest() const { return body_.subspan(at_); }
  bool AtEnd() const { return at_ == body_.size(); }
  bool failed() const { return failed_; }

 private:
  Bytes body_;
  // Stays within 0..body_.size().
  size_t at_ = 0;
  bool failed_ = false;
};

struct Box {
  uint32_t type = 0;
  Bytes body;
};

enum class BoxFit { kFits, kBeyondEnd, kMalformed };

// The box at the start of `bytes`, and the bytes it takes, when it fits.
BoxFit FirstBox(Bytes bytes, Box& box, size_t& size) {
  BodyReader header(bytes);
  uint64_t declared = header.U32();
  box.type = header.U32();
  size_t header_size = 8;
  // A size of 1 means a 64-bit size follows the type; 0 means the box runs to the end of `bytes`.
  if (declared == 1) {
    declared = header.Number(8);
    header_size = 16;
  } else if (declared == 0) {
    declared = bytes.size();
  }
  // Fewer than 8 header bytes also fail the reader and land here.
  if (header.failed() || declared > bytes.size()) return BoxFit::kBeyondEnd;
  // A declared size of 4, below the 8-byte header, would make size - header_size underflow.
  if (declared < header_size) return BoxFit::kMalformed;
  size = static_cast<size_t>(declared);
  box.body = bytes.subspan(header_size, size - header_size);
  return BoxFit::kFits;
}

// The boxes that fill `bytes`, or nothing when one does not fit.
std::optional<std::vector<Box>> Boxes(Bytes bytes) {
  std::vector<Box> boxes;
  while (!bytes.empty()) {
    Box box;
    size_t size = 0;
    if (FirstBox(bytes, box, size) != BoxFit::kFits) return std::nullopt;
    boxes.push_back(box);
    // Each box takes at least its 8-byte header, so the loop always advances.
    bytes = bytes.subspan(size);
  }
  return boxes;
}

DecodeFailure DamagedMeta(std::string_view detail) {
  return Damaged(kKind, detail);
}

bool ReadItemInfo(Bytes body, HeifMeta& meta) {
  BodyReader iinf(body);
  const uint32_t version = iinf.Version();
  // The entry count is skipped; the entries are whatever boxes follow it.
  iinf.Number(version == 0 ? 2 : 4);
  const auto entries = Boxes(iinf.Rest());
  if (iinf.failed() || !entries) return false;
  for (const Box& entry : *entries) {
    if (entry.type != FourCc("infe")) continue;
    BodyReader infe(entry.body);
    const uint32_t entry_version = infe.Version();
    // Versions 0 and 1 name no type; such items are none that is shown.
    if (entry_version < 2) continue;
    const uint32_t id = entry_version == 2 ? infe.U16() : infe.U32();
    infe.U16();
    const uint32_t type = infe.U32();
    if (infe.failed()) return false;
    // A repeated id keeps the type of its last entry.
    meta.items[id].type = type;
  }
  return true;
}

bool ReadItemLocations(Bytes body, HeifMeta& meta) {
  BodyReader iloc(body);
  const uint32_t version = iloc.Version();
  if (version > 2) return false;
  const uint32_t sizes = iloc.U16();
  // Four nibbles: 0x4400 gives 4-byte offsets and lengths, with no base offset and no index.
  const size_t offset_size = sizes >> 12;
  const size_t length_size = sizes >> 8 & 15;
  const size_t base_size = sizes >> 4 & 15;
  const size_t index_size = version == 0 ? 0 : sizes & 15;
  for (const size_t size : {offset_size, length_size, base_size, index_size}) {
    // Only 0, 4 or 8 bytes, so Number never reads more than fits in 64 bits.
    if (size != 0 && size != 4 && size != 8) return false;
  }
  const uint32_t count = version < 2 ? iloc.U16() : iloc.U32();
  size_t extents = 0;
  // Once the reads fail, the loop stops, so a huge count over a short body costs no more than the
  // body's bytes.
  for (uint32_t i = 0; i < count && !iloc.failed(); ++i) {
    const uint32_t id = version < 2 ? iloc.U16() : iloc.U32();
    const uint32_t method = version == 0 ? 0 : iloc.U16() & 15;
    iloc.U16();  // the data reference: this file
    const uint64_t base = iloc.Number(base_size);
    const uint32_t extent_count = iloc.U16();
    extents += extent_count;
    // The total is counted across all items before any extents are added.
    if (extents > kMostExtents) return false;
    HeifItem& item = meta.items[id];
    item.located = true;
    item.construction_method = method;
    // A repeated id takes the extents of its last entry.
    item.extents.clear();
    for (uint32_t e = 0; e < extent_count; ++e) {
      iloc.Number(index_size);
      const uint64_t offset = iloc.Number(offset_size);
      const uint64_t length = iloc.Number(length_size);
      // Refuses a base and offset whose sum would wrap past 64 bits.
      if (offset > UINT64_MAX - base) return false;
      item.extents.push_back({base + offset, length});
    }
  }
  return !iloc.failed();
}

bool ReadPropertyAssociations(Bytes body, HeifMeta& meta) {
  BodyReader ipma(body);
  uint32_t flags = 0;
  const uint32_t version = ipma.Version(&flags);
  const uint32_t count = ipma.U32();
  for (uint32_t i = 0; i < count && !ipma.failed(); ++i) {
    const uint32_t id = version < 1 ? ipma.U16() : ipma.U32();
    const uint32_t associations = ipma.U8();
    HeifItem& item = meta.items[id];
    for (uint32_t a = 0; a < associations; ++a) {
      // The top bit marks the property essential; index 0 is none.
      const uint32_t index =
          (flags & 1) != 0 ? ipma.U16() & 0x7FFF : ipma.U8() & 0x7F;
      if (index == 0) continue;
      // Indices start at 1. With two properties, index 3 is refused. Index 2 is stored as 1, so
      // PropertyOf can index directly.
      if (index > meta.properties.size()) return false;
      item.properties.push_back(index - 1);
    }
  }
  return !ipma.failed();
}

bool ReadItemProperties(Bytes body, HeifMeta& meta) {
  const auto boxes = Boxes(body);
  if (!boxes) return false;
  // The properties first: associations point into them.
  for (const Box& box : *boxes) {
    if (box.type != FourCc("ipco")) continue;
    const auto properties = Boxes(box.body);
    if (!properties) return false;
    for (const Box& property : *properties) {
      meta.properties.push_back({property.type, property.body});
    }
  }
  // This is a second pass, so an ipma placed before its ipco still sees every property. Several
  // ipco boxes append to one list, so indices count across them.
  for (const Box& box : *boxes) {
    if (box.type == FourCc("ipma") && !ReadPropertyAssociations(box.body, meta))
      return false;
  }
  return true;
}

bool ReadItemReferences(Bytes body, HeifMeta& meta) {
  BodyReader iref(body);
  const uint32_t version = iref.Version();
  const auto references = Boxes(iref.Rest());
  if (iref.failed() || !references) return false;
  for (const Box& reference : *references) {
    BodyReader ids(reference.body);
    const size_t id_size = version == 0 ? 2 : 4;
    const uint32_t from = static_cast<uint32_t>(ids.Number(id_size));
    const uint32_t count = ids.U16();
    // References of the same type from the same item, across boxes, append to one list.
    std::vector<uint32_t>& to = meta.references[{from, reference.type}];
    for (uint32_t i = 0; i < count && !ids.failed(); ++i) {
      to.push_back(static_cast<uint32_t>(ids.Number(id_size)));
    }
    if (ids.failed()) return false;
  }
  return true;
}

Decoded<HeifMeta> ReadMeta(Bytes body) {
  HeifMeta meta;
  BodyReader header(body);
  // The meta box is a full box; its version and flags are not used.
  header.Version();
  const auto boxes = Boxes(header.Rest());
  if (header.failed() || !boxes)
    return DamagedMeta("a box beyond its meta box");
  for (const Box& box : *boxes) {
    bool read = true;
    if (box.type == FourCc("hdlr")) {
      BodyReader hdlr(box.body);
      hdlr.Version();
      // This skips the field before the handler type.
      hdlr.U32();
      meta.handler = hdlr.U32();
      read = !hdlr.failed();
    } else if (box.type == FourCc("pitm")) {
      BodyReader pitm(box.body);
      meta.primary = pitm.Version() == 0 ? pitm.U16() : pitm.U32();
      read = !pitm.failed();
    } else if (box.type == FourCc("iinf")) {
      read = ReadItemInfo(box.body, meta);
    } else if (box.type == FourCc("iloc")) {
      read = ReadItemLocations(box.body, meta);
    } else if (box.type == FourCc("iprp")) {
      read = ReadItemProperties(box.body, meta);
    } else if (box.type == FourCc("iref")) {
      read = ReadItemReferences(box.body, meta);
    } else if (box.type == FourCc("idat")) {
      // A later idat box replaces an earlier one.
      meta.item_data = box.body;
    }
    // Reading ends at the first malformed child box.
    if (!read) {
      return DamagedMeta("a malformed " + FourCcName(box.type) + " box");
    }
  }
  return meta;
}

}  // namespace

std::string FourCcName(uint32_t type) {
  std::string name;
  for (const int shift : {24, 16, 8, 0}) {
    const char c = static_cast<char>(type >> shift);
    // A crafted type may hold any byte; a reason is printed.
    name += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return name;
}

const HeifItem* HeifMeta::Item(uint32_t id) const {
  const auto item = items.find(id);
  return item == items.end() ? nullptr : &item->second;
}

const HeifProperty* HeifMeta::PropertyOf(const HeifItem& item,
                                         uint32_t type) const {
  for (const uint32_t index : item.properties) {
    // Every stored index was checked against properties.size() when it was read, and properties
    // only grows, so the index stays in range.
    if (properties[index].type == type) return &properties[index];
  }
  return nullptr;
}

const std::vector<uint32_t>& HeifMeta::ReferencedBy(uint32_t from,
                                                    uint32_t type) const {
  // A static empty vector, so the reference returned for an unknown pair stays valid.
  static const std::vector<uint32_t> kNone;
  const auto found = references.find({from, type});
  return found == references.end() ? kNone : found->second;
}

std::optional<HeifImageSize> HeifMeta::SizeOf(const HeifItem& item) const {
  const HeifProperty* ispe = PropertyOf(item, FourCc("ispe"));
  if (ispe == nullptr) return std::nullopt;
  BodyReader sides(ispe->body);
  sides.Version();
  // A braced initialiser evaluates in order, so the width is read before the height.
  const HeifImageSize size{sides.U32(), sides.U32()};
  if (sides.failed()) return std::nullopt;
  return size;
}

std::optional<std::vector<uint8_t>> HeifMeta::DataOf(const HeifItem& item,
                                                     Bytes file) const {
  // Method 2 (data in another item), any higher method and an item iloc does not place give
  // nothing.
  if (!item.located || item.construction_method > 1) return std::nullopt;
  const Bytes source = item.construction_method == 1 ? item_data : file;
  std::vector<uint8_t> data;
  for (const HeifExtent& extent : item.extents) {
    if (extent.offset > source.size()) return std::nullopt;
    const uint64_t length =
        extent.length == 0 ? source.size() - extent.offset : extent.length;
    if (length > source.size() - extent.offset) return std::nullopt;
    const Bytes part = source.subspan(extent.offset, length);
    // An item with no extents gives an empty vector, not nothing.
    data.insert(data.end(), part.begin(), part.end());
  }
  return data;
}

Decoded<HeifMeta> ReadHeifMeta(Bytes file) {
  // The top-level boxes up to meta; what lies beyond it libheif reads.
  Bytes file_type;
  while (!file.empty()) {
    Box box;
    size_t size = 0;
    switch (FirstBox(file, box, size)) {
      case BoxFit::kBeyondEnd:
        return CutShort(kKind);
      case BoxFit::kMalformed:
        return DamagedMeta("a box shorter than its header");
      case BoxFit::kFits:
        break;
    }
    // Only the first ftyp box is kept, header included.
    if (box.type == FourCc("ftyp") && file_type.empty()) {
      file_type = file.first(size);
    }
    if (box.type == FourCc("meta")) {
      Decoded<HeifMeta> meta = ReadMeta(box.body);
      // The ftyp box is attached only when the meta box was read without failure.
      if (meta) meta->file_type = file_type;
      return meta;
    }
    file = file.subspan(size);
  }
  // An image sequence alone, or no HEIF at all: nothing names a primary.
  return HeifMeta{};
}

}  // namespace pelorine
