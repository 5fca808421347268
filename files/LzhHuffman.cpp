/*
 * Turns symbol counts into canonical Huffman codes of at most 16 bits. BuildCodeLengths builds a
 * tree from the nonzero counts, limits its depth and gives out lengths; AssignCodes then derives
 * the codes from those lengths alone, which is why sending the lengths is enough for a decoder.
 */
#include "files/LzhHuffman.h"

#include <algorithm>
#include <array>
#include <queue>
#include <utility>
#include <vector>

#include "files/LzhFormat.h"

namespace Q52730::lzh {

int BuildCodeLengths(const uint32_t* frequencies, int n, uint8_t* lengths, int* single) {
  std::fill(lengths, lengths + n, 0);
  *single = 0;
  std::array<int, kNC> used{};
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (frequencies[i] != 0) used[count++] = i;
  // With fewer than two symbols all lengths stay 0, so the caller must act on the returned count
  // and on single.
  if (count <= 1) {
    if (count == 1) *single = used[0];
    return count;
  }

  // Huffman tree: leaves 0..count-1, inner nodes after them; a node's parent is always younger.
  const int nodes = 2 * count - 1;
  std::array<int, 2 * kNC> parent{};
  using Entry = std::pair<uint64_t, int>;  // weight, node; ties go to the older node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  for (int k = 0; k < count; ++k) heap.push({frequencies[used[k]], k});
  for (int next = count; next < nodes; ++next) {
    const Entry a = heap.top();
    heap.pop();
    const Entry b = heap.top();
    heap.pop();
    parent[a.second] = parent[b.second] = next;
    heap.push({a.first + b.first, next});
  }
  std::array<int, 2 * kNC> depth{};
  depth[nodes - 1] = 0;
  // Parents have higher numbers than their children, so going down finds each parent's depth
  // already set.
  for (int k = nodes - 2; k >= 0; --k) depth[k] = depth[parent[k]] + 1;

  // Lengths per bit count, deeper codes folded into 16 bits and the sum of 2^-length made 1 again.
  std::array<uint32_t, kMaxCodeBits + 1> perLength{};
  for (int k = 0; k < count; ++k) ++perLength[std::min(depth[k], kMaxCodeBits)];
  uint32_t sum = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) sum += perLength[bits] << (kMaxCodeBits - bits);
  // Each round drops one 16-bit code and splits a shorter one into two a bit longer. The number of
  // codes stays the same and the sum falls by exactly 1.
  while (sum != (1u << kMaxCodeBits)) {
    --perLength[kMaxCodeBits];
    for (int bits = kMaxCodeBits - 1; bits > 0; --bits) {
      if (perLength[bits] != 0) {
        --perLength[bits];
        perLength[bits + 1] += 2;
        break;
      }
    }
    --sum;
  }

  // The shortest codes to the most frequent symbols.
  std::sort(used.begin(), used.begin() + count, [&](int a, int b) {
    return frequencies[a] != frequencies[b] ? frequencies[a] > frequencies[b] : a < b;
  });
  int k = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits)
    for (uint32_t j = 0; j < perLength[bits]; ++j) lengths[used[k++]] = static_cast<uint8_t>(bits);
  return count;
}

void AssignCodes(const uint8_t* lengths, int n, uint16_t* codes) {
  std::array<uint32_t, kMaxCodeBits + 2> perLength{};
  for (int i = 0; i < n; ++i) ++perLength[lengths[i]];
  // Unused symbols must not count, or they would shift every code. Lengths 1, 2, 2 give 0, 10 and
  // 11.
  perLength[0] = 0;
  std::array<uint32_t, kMaxCodeBits + 2> next{};
  uint32_t code = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int i = 0; i < n; ++i) codes[i] = lengths[i] ? static_cast<uint16_t>(next[lengths[i]]++) : 0;
}

}  // namespace Q52730::lzh
