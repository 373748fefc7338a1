#pragma once

#include <cstdint>

#include "errors/decode_failure.h"
#include "image/decoded_picture.h"

namespace pelorine {

// How much of a picture a sink has a use for, so that a decoder that can
// make less than the whole picture cheaply need not make the rest.
struct PictureNeed {
  enum class Kind {
    kWhole,    // every pixel at full size
    kTopLeft,  // the top-left width x height pixels at full size
    kShrunk,   // the whole picture, shrunk to at least width x height
  };
  Kind kind = Kind::kWhole;
  int width = 0;
  int height = 0;
};

// Takes a picture row by row, top row first, as a decoder delivers it. A
// decode that fails after some rows leaves the sink with a partial picture,
// which the caller throws away.
class PictureRowSink {
 public:
  virtual ~PictureRowSink() = default;
  // A decoder that can make less than the whole picture asks once, with the
  // picture's full size, before Start. It may deliver the whole picture all
  // the same, which every sink takes.
  virtual PictureNeed Need(int /*width*/, int /*height*/) { return {}; }
  // Called once, before the rows, with the size of what is delivered: the
  // whole picture, or for a need met, its top-left part of at least the
  // needed size or the picture shrunk to at least that size. Sizes are within
  // the decode limits. False stops the decode: the memory for the picture
  // cannot be had.
  virtual bool Start(int width, int height, bool with_alpha) = 0;
  // Start for an opaque picture that the decoder shrank while decoding, as a
  // need asked: each delivered pixel stands for a factor x factor square of
  // the picture, those of the last column and row for what is left of its
  // full size. Sinks that do not place by the full size take it as it comes.
  virtual bool StartShrunk(int width, int height, int factor) {
    (void)factor;
    return Start(width, height, /*with_alpha=*/false);
  }
  // `rgb` holds the row's width pixels, `alpha` their coverage (0 shows the
  // background, 255 the picture) or is null when the picture is opaque.
  virtual void TakeRow(const uint8_t* rgb, const uint8_t* alpha) = 0;
  // Called after the last row when the decoder made up part of a damaged
  // picture (a JPEG cut short is grey below the cut): the rows are all the
  // picture shows, and whoever asked for them may want to say so.
  virtual void NoteDamage(const DecodeFailure& /*damage*/) {}
};

// A decoder that hands its rows to a sink; it says why when the bytes give no
// whole picture.
using RowDecoder = DecodeStatus (*)(Bytes bytes, const DecodeLimits& limits,
                                    PictureRowSink& sink);

// Delivers a whole decoded picture to `sink`; out of memory when the sink
// cannot take it.
DecodeStatus SendRows(const DecodedPicture& picture, PictureRowSink& sink);

// Delivers the top-left width x height pixels of interleaved 8-bit RGB, or
// RGBA with straight alpha, whose rows lie `stride` bytes apart; out of
// memory when the sink cannot take them.
DecodeStatus SendInterleavedRows(const uint8_t* pixels, size_t stride,
                                 int width, int height, bool with_alpha,
                                 PictureRowSink& sink);

// Keeps every row it is given, for callers that need the whole picture.
class PictureCollector : public PictureRowSink {
 public:
  explicit PictureCollector(const DecodeLimits& limits) : limits_(limits) {}
  bool Start(int width, int height, bool with_alpha) override;
  void TakeRow(const uint8_t* rgb, const uint8_t* alpha) override;
  // The picture once every row has arrived.
  DecodedPicture Take();

 private:
  DecodeLimits limits_;
  DecodedPicture picture_;
  int rows_taken_ = 0;
};

// What a row decoder gives, kept whole.
Decoded<DecodedPicture> CollectRows(RowDecoder decode_rows, Bytes bytes,
                                    const DecodeLimits& limits);

}  // namespace pelorine
