#include "codecs/jpeg/huffman_scan_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// jerror.h names the library's messages, jpegint.h its modules: the entropy
// decoder we stand in for and the marker reader that takes restart markers.
// Both need jpeglib.h first.
// clang-format off
#include <jerror.h>
extern "C" {
#include <jpegint.h>
}
// clang-format on

namespace pelorine {
namespace {

// Bits looked up at once. Most coefficients of a photo take a short code and
// a few extra bits, within these. The four tables of a colour photo take
// 32 KiB, within the L1 cache of today's cores.
constexpr int kLookupBits = 10;
constexpr int kLongestCode = 16;
// A refill leaves at least this many bits: a code of up to 17 (a damaged
// one), then up to 15 extra bits.
constexpr int kBitsPerCoefficient = 32;

// What a lookup entry says about the bits that start with its index: a
// coefficient with its extra bits, complete, and often the next one too; or
// a code whose extra bits are still to be read; or the end of the block; or
// the start of a longer code. The bits it takes come first, in the six bits
// that x86 takes a shift's count from, so that dropping them needs no mask.
constexpr uint64_t kDropMask = 0x3f;  // both coefficients of a pair
constexpr int kFirstDropShift = 6;    // the first coefficient's alone
constexpr int kRunShift = 12;         // zeros before the first
constexpr int kExtraShift = 16;       // extra bits still to read
constexpr uint64_t kEndOfBlock = uint64_t{1} << 20;
constexpr uint64_t kLongerCode = uint64_t{1} << 21;  // beyond kLookupBits
constexpr uint64_t kNotComplete =
    kEndOfBlock | kLongerCode | (uint64_t{0xf} << kExtraShift);
// How far the second of a pair lies after the first (one more than its
// run), and how far it moves the position on: 0 without a second, which then
// writes a zero to the next place, where nothing has been written yet.
constexpr int kAdvanceShift = 22;
constexpr int kSecondAtShift = 27;
constexpr int kValueShift = 32;
constexpr int kSecondValueShift = 48;

// Block position of the k-th coefficient in zigzag order. Damaged data can
// run past the block; the library then writes the last coefficient, and so
// do the spare entries, which a pair's second can reach as well.
constexpr std::array<uint8_t, 96> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// The signed value that `size` extra bits stand for.
constexpr int Extend(int bits, int size) {
  return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
}

struct HuffmanLookup {
  std::array<uint64_t, 1 << kLookupBits> entries;
  // Per code length, the largest code (-1 for none) and what to add to a
  // code to find its symbol; length 17 stands for a code that is none.
  std::array<int32_t, kLongestCode + 2> largest_code;
  std::array<int32_t, kLongestCode + 2> symbol_offset;
  std::array<uint8_t, 256> symbols;
};

// The entry of a coefficient whose code and extra bits, `drop` bits in all,
// lie within the lookup; alone, until PairCoefficients gives it a second.
uint64_t CompleteEntry(int drop, int run, int value) {
  return uint64_t{static_cast<uint16_t>(value)} << kValueShift |
         uint64_t{1} << kSecondAtShift | uint64_t(run) << kRunShift |
         uint64_t(drop) << kFirstDropShift | uint64_t(drop);
}

// The entries of every index that starts with `code`.
void FillEntries(HuffmanLookup& lookup, uint32_t code, int length, int symbol,
                 bool is_dc) {
  const int run = is_dc ? 0 : symbol >> 4;
  const int size = is_dc ? symbol : symbol & 0xf;
  const int free_bits = kLookupBits - length;
  const uint32_t first = code << free_bits;
  for (uint32_t tail = 0; tail < (1u << free_bits); ++tail) {
    uint64_t entry;
    if (!is_dc && size == 0 && run != 15) {
      entry = kEndOfBlock | uint64_t(length);
    } else if (size == 0) {  // a DC difference of 0, or 16 zeros
      entry = CompleteEntry(length, run, 0);
    } else if (length + size <= kLookupBits) {
      const int extra = static_cast<int>(tail >> (free_bits - size));
      entry = CompleteEntry(length + size, run, Extend(extra, size));
    } else {
      entry = uint64_t(size) << kExtraShift | uint64_t(run) << kRunShift |
              uint64_t(length);
    }
    lookup.entries[first + tail] = entry;
  }
}

// Joins each complete AC coefficient to the next where that one is complete
// within the same bits too.
void PairCoefficients(HuffmanLookup& lookup) {
  const std::array<uint64_t, 1 << kLookupBits> singles = lookup.entries;
  for (uint32_t index = 0; index < singles.size(); ++index) {
    const uint64_t first = singles[index];
    if (first & kNotComplete) continue;
    const int taken = static_cast<int>(first & kDropMask);
    const uint64_t second =
        singles[(index << taken) & ((1u << kLookupBits) - 1)];
    if ((second & kNotComplete) ||
        static_cast<int>(second & kDropMask) > kLookupBits - taken) {
      continue;
    }
    const uint64_t second_at = 1 + ((second >> kRunShift) & 0xf);
    lookup.entries[index] =
        (first & ~(kDropMask | uint64_t{0x1f} << kSecondAtShift)) |
        uint64_t(taken + (second & kDropMask)) | second_at << kAdvanceShift |
        second_at << kSecondAtShift |
        ((second >> kValueShift) & 0xffff) << kSecondValueShift;
  }
}

// The codes are given as counts per length (the library has checked that
// they form a code); their symbols follow in the same order.
void BuildLookup(const JHUFF_TBL& table, bool is_dc, HuffmanLookup& lookup) {
  lookup.entries.fill(kLongerCode);
  std::memcpy(lookup.symbols.data(), table.huffval, lookup.symbols.size());
  int index = 0;
  uint32_t code = 0;
  for (int length = 1; length <= kLongestCode; ++length) {
    const int count = table.bits[length];
    lookup.largest_code[length] =
        count == 0 ? -1 : static_cast<int32_t>(code) + count - 1;
    lookup.symbol_offset[length] = index - static_cast<int32_t>(code);
    for (int i = 0; i < count && index < 256; ++i, ++index, ++code) {
      if (length <= kLookupBits) {
        FillEntries(lookup, code, length, table.huffval[index], is_dc);
      }
    }
    code <<= 1;
  }
  lookup.largest_code[kLongestCode + 1] = INT32_MAX;
  lookup.symbol_offset[kLongestCode + 1] = 0;
  if (!is_dc) PairCoefficients(lookup);
}

// The bits not yet decoded, first bit at the top, zeros below `count`. The
// last `padding` of `count` are zeros standing in for data after a marker.
struct PendingBits {
  uint64_t bits;
  int count;
  int padding;
};

struct OwnEntropyDecoder {
  jpeg_entropy_decoder pub;  // first, so that the library's pointer finds us
  jpeg_entropy_decoder* library_decoder;
  PendingBits pending;  // between MCUs
  int last_dc[MAX_COMPS_IN_SCAN];
  unsigned restarts_to_go;
  const HuffmanLookup* dc_table[D_MAX_BLOCKS_IN_MCU];
  const HuffmanLookup* ac_table[D_MAX_BLOCKS_IN_MCU];
  int component[D_MAX_BLOCKS_IN_MCU];
  bool dc_needed[D_MAX_BLOCKS_IN_MCU];
  bool ac_needed[D_MAX_BLOCKS_IN_MCU];
  HuffmanLookup dc_lookups[NUM_HUFF_TBLS];
  HuffmanLookup ac_lookups[NUM_HUFF_TBLS];
};

OwnEntropyDecoder& DecoderOf(j_decompress_ptr decompressor) {
  return *reinterpret_cast<OwnEntropyDecoder*>(decompressor->entropy);
}

// The decoder's bits and the source's position for one MCU. It is only ever
// passed by value to what is not inlined, so that it stays in registers.
struct BitReader : PendingBits {
  const JOCTET* next;
  size_t left;

  uint32_t Peek(int length) const {
    return static_cast<uint32_t>(bits >> (64 - length));
  }
  void Drop(int length) {
    bits <<= length;
    count -= length;
  }
  int Take(int length) {
    const int taken = static_cast<int>(Peek(length));
    Drop(length);
    return taken;
  }
  // Whether bits beyond the data were taken: the library's sign that the
  // segment ran dry.
  bool TookPadding() const { return count < padding; }
};

BitReader LoadReader(j_decompress_ptr decompressor,
                     const OwnEntropyDecoder& decoder) {
  return {{decoder.pending},
          decompressor->src->next_input_byte,
          decompressor->src->bytes_in_buffer};
}

void SaveReader(j_decompress_ptr decompressor, OwnEntropyDecoder& decoder,
                const BitReader& reader) {
  decoder.pending = reader;
  decompressor->src->next_input_byte = reader.next;
  decompressor->src->bytes_in_buffer = reader.left;
}

int NextByte(j_decompress_ptr decompressor, BitReader& reader) {
  if (reader.left == 0) {
    decompressor->src->next_input_byte = reader.next;
    decompressor->src->bytes_in_buffer = 0;
    (*decompressor->src->fill_input_buffer)(decompressor);
    reader.next = decompressor->src->next_input_byte;
    reader.left = decompressor->src->bytes_in_buffer;
  }
  --reader.left;
  return *reader.next++;
}

// Bytes one at a time, as the library reads them: FF 00 is a data byte FF
// (and so is FF FF ... 00), any other byte after FF ends the segment with a
// marker; after it come zero bits.
[[gnu::noinline]] BitReader RefillByByte(j_decompress_ptr decompressor,
                                         BitReader reader) {
  while (reader.count <= 56 && decompressor->unread_marker == 0) {
    int byte = NextByte(decompressor, reader);
    if (byte == 0xff) {
      do {
        byte = NextByte(decompressor, reader);
      } while (byte == 0xff);
      if (byte != 0) {
        decompressor->unread_marker = byte;
        break;
      }
      byte = 0xff;
    }
    reader.bits |= uint64_t{static_cast<uint8_t>(byte)} << (56 - reader.count);
    reader.count += 8;
  }
  if (reader.count <= 56) {
    reader.padding += 64 - reader.count;
    reader.count = 64;
  }
  return reader;
}

bool HasMarkerByte(uint64_t word) {
  const uint64_t inverted = ~word;
  return ((inverted - 0x0101010101010101ull) & word & 0x8080808080808080ull) !=
         0;
}

// Most refills take whole bytes from eight without an FF among them.
[[gnu::always_inline]] inline void MakeRoom(j_decompress_ptr decompressor,
                                            BitReader& reader) {
  if (reader.count >= kBitsPerCoefficient) [[likely]] {
    return;
  }
  if (reader.left >= 8 && decompressor->unread_marker == 0) {
    uint64_t word;
    std::memcpy(&word, reader.next, 8);
    if constexpr (std::endian::native == std::endian::little) {
      word = __builtin_bswap64(word);
    }
    if (!HasMarkerByte(word)) [[likely]] {
      const int bytes = (64 - reader.count) / 8;
      reader.bits |=
          (word & (~uint64_t{0} << (64 - 8 * bytes))) >> reader.count;
      reader.count += 8 * bytes;
      reader.next += bytes;
      reader.left -= bytes;
      return;
    }
  }
  reader = RefillByByte(decompressor, reader);
}

struct LongCode {
  int symbol;
  int length;
};

// A code beyond the lookup, found by its length as the library finds it.
// No code at all reads as the library's: symbol 0 after 17 bits.
LongCode DecodeLongCode(const HuffmanLookup& lookup, const BitReader& reader) {
  int length = kLookupBits + 1;
  while (static_cast<int32_t>(reader.Peek(length)) >
         lookup.largest_code[length]) {
    ++length;
  }
  if (length > kLongestCode) return {0, length};
  const int code = static_cast<int>(reader.Peek(length));
  return {lookup.symbols[(code + lookup.symbol_offset[length]) & 0xff], length};
}

// `block` may be null: the library then only needs the data skipped.
template <bool kKeepAc>
BitReader DecodeBlock(j_decompress_ptr decompressor, BitReader reader,
                      OwnEntropyDecoder& decoder, int index, JCOEF* block) {
  const HuffmanLookup& dc = *decoder.dc_table[index];
  MakeRoom(decompressor, reader);
  uint64_t entry = dc.entries[reader.Peek(kLookupBits)];
  int difference;
  if (entry & kLongerCode) {
    const LongCode code = DecodeLongCode(dc, reader);
    reader.Drop(code.length);
    difference =
        code.symbol == 0 ? 0 : Extend(reader.Take(code.symbol), code.symbol);
  } else {
    reader.Drop(static_cast<int>(entry & kDropMask));
    const int extra = static_cast<int>((entry >> kExtraShift) & 0xf);
    difference = extra == 0 ? static_cast<int16_t>(entry >> kValueShift)
                            : Extend(reader.Take(extra), extra);
  }
  if (decoder.dc_needed[index]) {
    int& last = decoder.last_dc[decoder.component[index]];
    // A run of extreme differences leaves the range of an int. The library
    // goes on regardless, and as a coefficient keeps only the low 16 bits,
    // wrapping around gives its values.
    const int sum = static_cast<int>(static_cast<unsigned>(last) +
                                     static_cast<unsigned>(difference));
    last = sum;
    if (block != nullptr) block[0] = static_cast<JCOEF>(sum);
  }

  const HuffmanLookup& ac = *decoder.ac_table[index];
  for (int k = 1; k < DCTSIZE2; ++k) {
    MakeRoom(decompressor, reader);
    entry = ac.entries[reader.Peek(kLookupBits)];
    if (!(entry & kNotComplete)) [[likely]] {
      const int first = k + static_cast<int>((entry >> kRunShift) & 0xf);
      if constexpr (kKeepAc) {
        const int second =
            first + static_cast<int>((entry >> kSecondAtShift) & 0x1f);
        block[kZigzag[second]] = static_cast<JCOEF>(entry >> kSecondValueShift);
        block[kZigzag[first]] = static_cast<JCOEF>(entry >> kValueShift);
      }
      // The block ends with the first; the second belongs to the next.
      if (first >= DCTSIZE2 - 1) [[unlikely]] {
        reader.Drop(static_cast<int>((entry >> kFirstDropShift) & kDropMask));
        break;
      }
      reader.Drop(static_cast<int>(entry & kDropMask));
      k = first + static_cast<int>((entry >> kAdvanceShift) & 0x1f);
      continue;
    }
    int run;
    int size;
    if (entry & kLongerCode) {
      const LongCode code = DecodeLongCode(ac, reader);
      reader.Drop(code.length);
      run = code.symbol >> 4;
      size = code.symbol & 0xf;
      if (size == 0) {
        if (run != 15) break;
        k += 15;
        continue;
      }
    } else {
      reader.Drop(static_cast<int>(entry & kDropMask));
      if (entry & kEndOfBlock) break;
      run = static_cast<int>((entry >> kRunShift) & 0xf);
      size = static_cast<int>((entry >> kExtraShift) & 0xf);
    }
    k += run;
    const int value = Extend(reader.Take(size), size);
    if constexpr (kKeepAc) block[kZigzag[k]] = static_cast<JCOEF>(value);
  }
  return reader;
}

// A scan and every restart interval start with no bits and DC sums of 0.
void StartSegment(j_decompress_ptr decompressor, OwnEntropyDecoder& decoder) {
  decoder.pending = {};
  std::fill(std::begin(decoder.last_dc), std::end(decoder.last_dc), 0);
  decoder.restarts_to_go = decompressor->restart_interval;
}

// Between restart intervals, as the library's own decoder does it.
void TakeRestartMarker(j_decompress_ptr decompressor,
                       OwnEntropyDecoder& decoder) {
  decompressor->marker->discarded_bytes +=
      static_cast<unsigned>(decoder.pending.count / 8);
  (*decompressor->marker->read_restart_marker)(decompressor);
  StartSegment(decompressor, decoder);
  // Right up against another marker, the next segment is empty: it stays
  // grey.
  if (decompressor->unread_marker == 0) decoder.pub.insufficient_data = FALSE;
}

boolean DecodeMcu(j_decompress_ptr decompressor, JBLOCKROW* mcu) {
  OwnEntropyDecoder& decoder = DecoderOf(decompressor);
  if (decompressor->restart_interval != 0 && decoder.restarts_to_go == 0) {
    TakeRestartMarker(decompressor, decoder);
  }
  // Once a segment has run dry, its remaining MCUs stay zero, that is grey.
  if (!decoder.pub.insufficient_data) {
    BitReader reader = LoadReader(decompressor, decoder);
    for (int i = 0; i < decompressor->blocks_in_MCU; ++i) {
      JCOEF* block = mcu != nullptr ? mcu[i][0] : nullptr;
      if (decoder.ac_needed[i] && block != nullptr) {
        reader = DecodeBlock<true>(decompressor, reader, decoder, i, block);
      } else {
        reader = DecodeBlock<false>(decompressor, reader, decoder, i, block);
      }
    }
    if (reader.TookPadding()) {
      WARNMS(decompressor, JWRN_HIT_MARKER);
      decoder.pub.insufficient_data = TRUE;
    }
    SaveReader(decompressor, decoder, reader);
  }
  if (decompressor->restart_interval != 0) --decoder.restarts_to_go;
  return TRUE;
}

// Called only for a scan after the first. In a file that began with a scan of
// every component, the library stops with an error before it starts another;
// should it ever start one, its own decoder takes that scan.
void HandBackToLibrary(j_decompress_ptr decompressor) {
  decompressor->entropy = DecoderOf(decompressor).library_decoder;
  (*decompressor->entropy->start_pass)(decompressor);
}

}  // namespace

bool DecodeHuffmanScanOurselves(jpeg_decompress_struct& decompressor) {
  if (decompressor.progressive_mode || decompressor.arith_code ||
      decompressor.data_precision != 8 ||
      jpeg_has_multiple_scans(&decompressor) ||
      decompressor.blocks_in_MCU > D_MAX_BLOCKS_IN_MCU ||
      decompressor.comps_in_scan > MAX_COMPS_IN_SCAN) {
    return false;
  }
  auto* decoder = static_cast<OwnEntropyDecoder*>(decompressor.mem->alloc_large(
      reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
      sizeof(OwnEntropyDecoder)));
  decoder->pub.start_pass = HandBackToLibrary;
  decoder->pub.decode_mcu = DecodeMcu;
  decoder->pub.insufficient_data = FALSE;
  decoder->library_decoder = decompressor.entropy;
  StartSegment(&decompressor, *decoder);
  // The library has already checked every table this scan uses.
  for (int i = 0; i < decompressor.comps_in_scan; ++i) {
    const jpeg_component_info& component = *decompressor.cur_comp_info[i];
    BuildLookup(*decompressor.dc_huff_tbl_ptrs[component.dc_tbl_no], true,
                decoder->dc_lookups[component.dc_tbl_no]);
    BuildLookup(*decompressor.ac_huff_tbl_ptrs[component.ac_tbl_no], false,
                decoder->ac_lookups[component.ac_tbl_no]);
  }
  for (int i = 0; i < decompressor.blocks_in_MCU; ++i) {
    const int in_scan = decompressor.MCU_membership[i];
    const jpeg_component_info& component = *decompressor.cur_comp_info[in_scan];
    decoder->component[i] = in_scan;
    decoder->dc_table[i] = &decoder->dc_lookups[component.dc_tbl_no];
    decoder->ac_table[i] = &decoder->ac_lookups[component.ac_tbl_no];
    decoder->dc_needed[i] = component.component_needed;
    // A picture shrunk to an eighth needs only the average of each block.
    decoder->ac_needed[i] =
        component.component_needed && component.DCT_scaled_size > 1;
  }
  decompressor.entropy = &decoder->pub;
  return true;
}

}  // namespace pelorine
