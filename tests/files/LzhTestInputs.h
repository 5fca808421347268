#pragma once
// Inputs for the codec tests and benchmarks: a table of compressible and incompressible data.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lzhtest {

struct Input {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Records like a bank: a template repeated with a name and a few values changed per record.
inline std::vector<uint8_t> Records(size_t recordSize, size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> base(recordSize);
  for (size_t i = 0; i < recordSize; ++i) base[i] = static_cast<uint8_t>(rng() % 5 == 0 ? rng() : i % 7);
  std::vector<uint8_t> v;
  v.reserve(recordSize * count);
  for (size_t r = 0; r < count; ++r) {
    std::vector<uint8_t> rec = base;
    const std::string name = "Sound " + std::to_string(r) + "          ";
    for (size_t i = 0; i < 16 && i < recordSize; ++i) rec[i] = static_cast<uint8_t>(name[i]);
    for (int k = 0; k < 40; ++k) rec[rng() % recordSize] = static_cast<uint8_t>(rng());
    v.insert(v.end(), rec.begin(), rec.end());
  }
  return v;
}

inline std::vector<uint8_t> Text(size_t n) {
  static const char kWords[] = "the quick brown fox jumps over the lazy dog while a string pad plays ";
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(kWords[(i * 7 + i / 13) % (sizeof kWords - 1)]);
  return v;
}

// The compressible inputs: every one must become a coded block.
inline std::vector<Input> CompressibleInputs() {
  std::vector<Input> in;
  in.push_back({"zeros, a program bank", std::vector<uint8_t>(273920, 0)});
  in.push_back({"one repeated byte, 100000", std::vector<uint8_t>(100000, 0x5A)});
  in.push_back({"exactly one window", Records(64, 128, 1)});
  in.push_back({"one window plus one", Records(8193, 1, 2)});
  in.push_back({"longer than one window", Records(2140, 12, 3)});
  in.push_back({"text, 20000", Text(20000)});
  in.push_back({"program-like bank", Records(2140, 128, 4)});
  in.push_back({"combination-like bank", Records(1980, 128, 5)});
  in.push_back({"drum kits", Records(8728, 58, 6)});
  in.push_back({"arpeggio patterns", Records(552, 1280, 7)});
  // Matches that reach back exactly the whole window.
  std::vector<uint8_t> far = Random(8192, 8);
  far.insert(far.end(), far.begin(), far.begin() + 8192);
  in.push_back({"repeat at distance 8192", far});
  // Many blocks: long enough to fill the code buffer several times with literals and matches.
  std::vector<uint8_t> mixed = Random(60000, 9);
  for (size_t i = 0; i < mixed.size(); i += 5) mixed[i] = 0;
  in.push_back({"mixed, several Huffman blocks", mixed});
  in.push_back({"two symbols", std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1}});
  return in;
}

}  // namespace lzhtest
