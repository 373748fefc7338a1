/*
 * HeifGridCorner first checks that the primary item is an untransformed grid whose tiles are
 * equal-sized hvc1 or av01 items. It then picks the top-left rows and columns of tiles that cover
 * the requested size and collects their data and property indices into a Corner. Write serializes
 * that Corner as the input's file_type bytes followed by a meta box: a new grid item with id
 * kGridId, then the tiles with the ids after it, and all item data inside idat. BoxWriter appends
 * big-endian values and patches each box's size on Close, so every Open needs its Close after its
 * contents, in nesting order.
 */
#include "codecs/heif/heif_grid_corner.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace pelorine {
namespace {

// Item ids of the file written: the grid, then its tiles in reading order.
constexpr uint32_t kGridId = 1;
// Ids and property indices are written in 16 bits.
constexpr size_t kMostIds = 0xFFFF;
// With flag 1, ipma spends the top bit of each 16-bit entry on the essential flag, so indices fit
// in 15 bits.
constexpr size_t kMostProperties = 0x7FFF;
// An item's associations are counted in 8 bits.
constexpr size_t kMostAssociations = 0xFF;

struct GridLayout {
  uint32_t rows = 0;
  uint32_t columns = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The grid's description in its item data (ISO/IEC 23008-12, ImageGrid).
std::optional<GridLayout> ReadGrid(const std::vector<uint8_t>& data) {
  // Version byte 0 only. Bit 0 of the flags byte selects 32-bit sides over 16-bit ones: for
  // example, {0, 1, 1, 2, …} needs 12 bytes and gives 2 rows and 3 columns.
  if (data.size() < 4 || data[0] != 0) return std::nullopt;
  const size_t field = (data[1] & 1) != 0 ? 4 : 2;
  if (data.size() < 4 + 2 * field) return std::nullopt;
  const auto number = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < field; ++i) value = value << 8 | data[at + i];
    return value;
  };
  // Rows and columns are stored minus one, so each lies in 1 to 256.
  return GridLayout{data[2] + 1u, data[3] + 1u, number(4), number(4 + field)};
}

// Big-endian boxes, each opened and then closed once its contents are in.
class BoxWriter {
 public:
  void U8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  void U16(uint32_t value) {
    U8(value >> 8);
    U8(value);
  }
  void U32(uint32_t value) {
    U16(value >> 16);
    U16(value);
  }
  void Type(std::string_view type) { U32(FourCc(type)); }
  void Append(Bytes bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  // The size word is a zero placeholder until Close writes the real one over it.
  size_t Open(uint32_t type) {
    const size_t start = bytes_.size();
    U32(0);
    U32(type);
    return start;
  }
  size_t Open(std::string_view type) { return Open(FourCc(type)); }
  size_t OpenFull(std::string_view type, uint32_t version, uint32_t flags) {
    const size_t start = Open(type);
    U32(version << 24 | flags);
    return start;
  }
  // The size counts from the box's start, header included: an 8-byte header plus 4 bytes of
  // content patches in 00 00 00 0C. Sizes past 32 bits lose their high bits here, which the
  // caller's final check refuses.
  void Close(size_t start) {
    const size_t size = bytes_.size() - start;
    for (int i = 0; i < 4; ++i) {
      bytes_[start + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    }
  }

  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

struct CornerTile {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  std::vector<uint32_t> properties;  // indices into HeifMeta::properties
};

// What the written file holds beyond its boxes' framing.
struct Corner {
  GridLayout grid;
  std::vector<uint32_t> grid_properties;  // all but its size
  std::vector<CornerTile> tiles;
};

std::vector<uint8_t> Write(const HeifMeta& meta, const Corner& corner) {
  // Each property used, in order of first use, at its index in the new
  // ipco box; the grid's new size comes first.
  std::map<uint32_t, uint32_t> new_index;
  std::vector<uint32_t> used;
  // ipco indices start at 1, and index 1 is the new ispe, so the first property used gets 2. For
  // example, grid properties {7, 3} and one tile's {3, 9} map to 2, 3 and 4, giving used = {7, 3,
  // 9}, grid associations {1, 2, 3} and tile associations {3, 4}.
  const auto index_of = [&](uint32_t property) {
    const auto [at, added] = new_index.try_emplace(property, used.size() + 2);
    if (added) used.push_back(property);
    return at->second;
  };
  std::vector<std::vector<uint32_t>> associations;
  // The grid's list begins with the ispe written first in ipco.
  associations.push_back({1});
  for (const uint32_t property : corner.grid_properties) {
    associations.back().push_back(index_of(property));
  }
  for (const CornerTile& tile : corner.tiles) {
    associations.emplace_back();
    for (const uint32_t property : tile.properties) {
      associations.back().push_back(index_of(property));
    }
  }

  BoxWriter out;
  out.Append(meta.file_type);
  const size_t meta_box = out.OpenFull("meta", 0, 0);

  // The handler body holds pre_defined 0, the handler type, three reserved words and an empty,
  // zero-terminated name.
  const size_t handler = out.OpenFull("hdlr", 0, 0);
  out.U32(0);
  out.Type("pict");
  for (int i = 0; i < 3; ++i) out.U32(0);
  out.U8(0);
  out.Close(handler);

  const size_t primary = out.OpenFull("pitm", 0, 0);
  out.U16(kGridId);
  out.Close(primary);

  const size_t item_info = out.OpenFull("iinf", 0, 0);
  out.U16(static_cast<uint32_t>(1 + corner.tiles.size()));
  const auto entry = [&](uint32_t id, uint32_t type) {
    // Version 2 entry: item id, protection index 0, item type, empty name.
    const size_t infe = out.OpenFull("infe", 2, 0);
    out.U16(id);
    out.U16(0);
    out.U32(type);
    out.U8(0);
    out.Close(infe);
  };
  entry(kGridId, FourCc("grid"));
  for (size_t i = 0; i < corner.tiles.size(); ++i) {
    entry(static_cast<uint32_t>(kGridId + 1 + i), corner.tiles[i].type);
  }
  out.Close(item_info);

  const size_t references = out.OpenFull("iref", 0, 0);
  // The grid derives from its tiles in this order, which libheif lays out row by row.
  const size_t derived = out.Open("dimg");
  out.U16(kGridId);
  out.U16(static_cast<uint32_t>(corner.tiles.size()));
  for (size_t i = 0; i < corner.tiles.size(); ++i) {
    out.U16(static_cast<uint32_t>(kGridId + 1 + i));
  }
  out.Close(derived);
  out.Close(references);

  const size_t properties = out.Open("iprp");
  const size_t container = out.Open("ipco");
  // The new ispe carries the corner's cropped sides, not the whole grid's.
  const size_t size = out.OpenFull("ispe", 0, 0);
  out.U32(corner.grid.width);
  out.U32(corner.grid.height);
  out.Close(size);
  for (const uint32_t property : used) {
    // Each property is copied under its own type with its body as stored.
    const size_t box = out.Open(meta.properties[property].type);
    out.Append(meta.properties[property].body);
    out.Close(box);
  }
  out.Close(container);
  // Flag 1: indices in 16 bits.
  const size_t association = out.OpenFull("ipma", 0, 1);
  out.U32(static_cast<uint32_t>(associations.size()));
  for (size_t i = 0; i < associations.size(); ++i) {
    out.U16(static_cast<uint32_t>(kGridId + i));
    // The count is one byte, which the kMostAssociations checks keep it within.
    out.U8(static_cast<uint32_t>(associations[i].size()));
    for (const uint32_t index : associations[i]) out.U16(index);
  }
  out.Close(association);
  out.Close(properties);

  // Every item's data in the idat box: offsets and lengths of 4 bytes,
  // construction method 1.
  constexpr uint32_t kGridDataSize = 12;
  const size_t locations = out.OpenFull("iloc", 1, 0);
  // Offsets and lengths in 4 bytes each, no base offset and no index field.
  out.U16(0x4400);
  out.U16(static_cast<uint32_t>(1 + corner.tiles.size()));
  uint32_t offset = 0;
  // Each item gets construction method 1, data reference 0 and one extent, placed back to back
  // from offset 0. For example, the 12-byte grid description sits at 0, a 500-byte tile at 12 and
  // the next tile at 512.
  const auto location = [&](uint32_t id, uint32_t length) {
    out.U16(id);
    out.U16(1);
    out.U16(0);
    out.U16(1);
    out.U32(offset);
    out.U32(length);
    offset += length;
  };
  location(kGridId, kGridDataSize);
  for (size_t i = 0; i < corner.tiles.size(); ++i) {
    location(static_cast<uint32_t>(kGridId + 1 + i),
             static_cast<uint32_t>(corner.tiles[i].data.size()));
  }
  out.Close(locations);

  // Contents must follow the same order as the iloc offsets: the grid description first, then the
  // tiles.
  const size_t item_data = out.Open("idat");
  out.U8(0);
  out.U8(1);  // sides in 32 bits
  // The corner's rows and columns never exceed the source grid's, so they fit the byte after
  // subtracting one.
  out.U8(corner.grid.rows - 1);
  out.U8(corner.grid.columns - 1);
  out.U32(corner.grid.width);
  out.U32(corner.grid.height);
  for (const CornerTile& tile : corner.tiles) out.Append(tile.data);
  out.Close(item_data);

  out.Close(meta_box);
  return out.Take();
}

// This avoids the overflow that value + by - 1 could reach: 1000 by 512 gives 1 + 1 = 2.
uint32_t CeilDiv(uint32_t value, uint32_t by) {
  return value / by + (value % by != 0 ? 1 : 0);
}

}  // namespace

std::optional<std::vector<uint8_t>> HeifGridCorner(const HeifMeta& meta,
                                                   Bytes file, int width,
                                                   int height) {
  if (!meta.primary || width <= 0 || height <= 0) return std::nullopt;
  const HeifItem* grid_item = meta.Item(*meta.primary);
  if (grid_item == nullptr || grid_item->type != FourCc("grid")) {
    return std::nullopt;
  }
  // A rotation, mirror or crop would move other tiles into the shown corner.
  for (const char* transform : {"irot", "imir", "clap"}) {
    if (meta.PropertyOf(*grid_item, FourCc(transform)) != nullptr) {
      return std::nullopt;
    }
  }
  const auto grid_data = meta.DataOf(*grid_item, file);
  // Without file_type bytes, the written file would have nothing to open with.
  if (meta.file_type.empty() || !grid_data) return std::nullopt;
  const auto grid = ReadGrid(*grid_data);
  const std::vector<uint32_t>& tile_ids =
      meta.ReferencedBy(*meta.primary, FourCc("dimg"));
  // The tile count must equal rows × columns for the row-by-row indexing below to stay in range.
  if (!grid || grid->width == 0 || grid->height == 0 ||
      tile_ids.size() != size_t{grid->rows} * grid->columns) {
    return std::nullopt;
  }
  const HeifItem* first_tile = meta.Item(tile_ids.front());
  const auto tile_size =
      first_tile != nullptr ? meta.SizeOf(*first_tile) : std::nullopt;
  // The first tile's size stands for every tile, which is checked below, and the tiles together
  // must cover the grid's sides.
  if (!tile_size || tile_size->width == 0 || tile_size->height == 0 ||
      uint64_t{tile_size->width} * grid->columns < grid->width ||
      uint64_t{tile_size->height} * grid->rows < grid->height) {
    return std::nullopt;
  }

  Corner corner;
  // For example, a 4000 × 3000 grid of 512-pixel tiles shown at 1000 × 700 needs 2 columns and 2
  // rows, giving a 1024 × 1024 corner.
  const uint32_t shown_width =
      std::min(grid->width, static_cast<uint32_t>(width));
  const uint32_t shown_height =
      std::min(grid->height, static_cast<uint32_t>(height));
  corner.grid.columns = CeilDiv(shown_width, tile_size->width);
  corner.grid.rows = CeilDiv(shown_height, tile_size->height);
  // When every tile is needed, the corner would cost as much as the whole grid.
  if (corner.grid.columns >= grid->columns && corner.grid.rows >= grid->rows) {
    return std::nullopt;
  }
  corner.grid.width = static_cast<uint32_t>(std::min<uint64_t>(
      grid->width, uint64_t{corner.grid.columns} * tile_size->width));
  corner.grid.height = static_cast<uint32_t>(std::min<uint64_t>(
      grid->height, uint64_t{corner.grid.rows} * tile_size->height));
  // The old ispe is dropped, since Write puts in one for the corner's size.
  for (const uint32_t property : grid_item->properties) {
    if (meta.properties[property].type != FourCc("ispe")) {
      corner.grid_properties.push_back(property);
    }
  }
  // The grid's new size joins its other properties.
  if (corner.grid_properties.size() + 1 > kMostAssociations) {
    return std::nullopt;
  }

  uint64_t data_size = 0;
  for (uint32_t row = 0; row < corner.grid.rows; ++row) {
    for (uint32_t column = 0; column < corner.grid.columns; ++column) {
      // The source grid's column count strides the original tile list, not the corner's count.
      const HeifItem* tile =
          meta.Item(tile_ids[size_t{row} * grid->columns + column]);
      if (tile == nullptr) return std::nullopt;
      const auto size = meta.SizeOf(*tile);
      // Every tile must match the first one's size and be a coded image libheif decodes directly.
      if (!size || size->width != tile_size->width ||
          size->height != tile_size->height ||
          (tile->type != FourCc("hvc1") && tile->type != FourCc("av01"))) {
        return std::nullopt;
      }
      auto data = meta.DataOf(*tile, file);
      // An empty extent of length 0 would run to the end of the idat box.
      if (!data || data->empty()) return std::nullopt;
      data_size += data->size();
      // Tiles that are one item used again could make a corner larger
      // than the file, and cost memory out of proportion to it.
      if (data_size > file.size() ||
          tile->properties.size() > kMostAssociations) {
        return std::nullopt;
      }
      corner.tiles.push_back({tile->type, std::move(*data), tile->properties});
    }
  }
  // The grid and its tiles need 16-bit ids, and every property plus the new ispe must fit the
  // 15-bit indices.
  if (corner.tiles.size() + 1 > kMostIds ||
      meta.properties.size() + 1 > kMostProperties) {
    return std::nullopt;
  }
  std::vector<uint8_t> written = Write(meta, corner);
  // Box sizes and offsets are written in 32 bits.
  if (written.size() > UINT32_MAX) return std::nullopt;
  return written;
}

}  // namespace pelorine
