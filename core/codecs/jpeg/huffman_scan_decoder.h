#pragma once

#include "codecs/jpeg/libjpeg_errors.h"

namespace pelorine {

// Hands the entropy decoding of a file of one interleaved baseline scan to
// our own Huffman decoder, which takes a coefficient's code and extra bits,
// and often the next coefficient's too, in one lookup where the library
// reads a code and then its extra bits. It gives the
// library's coefficients bit for bit, damaged data included: the same zero
// bits after a marker, the same grey for the rest of a segment that ran
// dry, the same restart markers through the library's own reader. Call it
// after jpeg_start_decompress and before the first row; any other file keeps
// the library's decoder. Returns whether it took over.
bool DecodeHuffmanScanOurselves(jpeg_decompress_struct& decompressor);

}  // namespace pelorine
