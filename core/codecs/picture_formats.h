#pragma once

#include <span>
#include <string>
#include <string_view>

#include "codecs/decode_memory.h"
#include "codecs/picture_row_sink.h"
#include "image/bytes.h"

namespace pelorine {

// One kind of picture file Pelorine reads. Everything that lists, recognises
// or decodes pictures does so from the table of these.
struct PictureFormat {
  // What people call it; failures say "damaged NAME data".
  std::string_view name;
  // True when a file's first bytes are of this kind; the shortest header any
  // kind is recognised by is six bytes, and fewer is no picture.
  bool (*recognise)(Bytes header);
  RowDecoder decode_rows;
  // What decode_rows holds at most for a picture, from its header.
  DecodeMemoryReckoner decode_memory;
  // File name extensions, lower case, without the dot; the first is the
  // customary one.
  std::span<const std::string_view> extensions;
  std::span<const std::string_view> mime_types;
};

// Every kind, in the order they are tested: the first that recognises a
// file's bytes decodes it. No two kinds recognise the same bytes.
std::span<const PictureFormat> PictureFormats();

// The kind of the bytes, or null when they are of no kind Pelorine reads.
const PictureFormat* RecognisePicture(Bytes bytes);

// The kinds' names for people: "JPEG, Windows bitmap, ... and WebP".
std::string PictureFormatList();

}  // namespace pelorine
