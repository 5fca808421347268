#pragma once
// Huffman code lengths (at most 16 bits) and canonical codes for the -lh5- encoder.
#include <cstdint>

namespace Q52730::lzh {

// Fills lengths[0..n) from the frequencies. Returns the number of symbols used; when it is 0 or
// 1 every length is 0 and *single is the one symbol used (0 when none): such a table is sent as
// a single symbol.
int BuildCodeLengths(const uint32_t* frequencies, int n, uint8_t* lengths, int* single);

// Canonical codes in order of length, then symbol.
void AssignCodes(const uint8_t* lengths, int n, uint16_t* codes);

}  // namespace Q52730::lzh
