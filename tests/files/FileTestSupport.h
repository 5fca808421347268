#pragma once
// Saving and loading through the data-file entry points with plain records, for the tests.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "files/DataFileApi.h"
#include "tests/files/ImageBufferModel.h"
#include "tests/files/SyntheticImage.h"

namespace filetest {

// A file's bytes as a stream's text and back, copied as one block (a copy through iterators of
// another type goes byte by byte, which costs seconds for whole images in unoptimised builds).
inline std::string StreamText(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
inline std::vector<uint8_t> TextBytes(const std::string& text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  return std::vector<uint8_t>(p, p + text.size());
}

struct Saved {
  bool ok = false;
  std::string message;
  std::vector<uint8_t> bytes;
};

inline Saved Save(std::vector<uint8_t>& image, int32_t type, int32_t index, const uint8_t* selection = kAllSelected,
                  uint8_t rtcSeed = 7) {
  CDataFileRecord r;
  r.fileType = type;
  r.bankOrIndex = index;
  r.image = image.data();
  std::memcpy(r.transferSelection, selection, 12);
  for (int i = 0; i < 128; ++i) r.rtcValues[i] = static_cast<uint8_t>(rtcSeed * i);
  Saved s;
  std::ostringstream out(std::ios::binary);
  s.ok = SaveDataFile(out, 0, r, &s.message);
  const std::string text = out.str();
  s.bytes = TextBytes(text);
  return s;
}

struct Loaded {
  bool ok = false;
  CDataFileRecord record;
  CModifiedFlags flags;
  CDataFileLoadInfo info;
};

// rtc: the real-time control values the caller holds before the load (zeros when null).
inline Loaded Load(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, int32_t index,
                   const uint8_t* wanted = kAllSelected, const uint8_t* rtc = nullptr) {
  Loaded l;
  l.record.bankOrIndex = index;
  if (rtc) std::memcpy(l.record.rtcValues, rtc, 128);
  l.record.image = image.data();
  std::memcpy(l.record.transferSelection, wanted, 12);
  std::istringstream in(StreamText(file), std::ios::binary);
  l.ok = LoadDataFile(in, 0, l.record, l.flags, l.info);
  return l;
}

inline CModifiedFlags Flags(uint32_t programs, uint8_t combis, bool multi, uint8_t flagByte) {
  CModifiedFlags f;
  f.programBanks = programs;
  f.combiBanks = combis;
  f.multiBank = multi;
  f.flagByte = flagByte;
  return f;
}

inline bool SameFlags(const CModifiedFlags& a, const CModifiedFlags& b) {
  return a.programBanks == b.programBanks && a.combiBanks == b.combiBanks && a.multiBank == b.multiBank &&
         a.flagByte == b.flagByte && a.flags == b.flags;
}

inline std::string Describe(const CModifiedFlags& f) {
  return "programs " + std::to_string(f.programBanks) + " combis " + std::to_string(f.combiBanks) + " multi " +
         std::to_string(f.multiBank) + " flags " + std::to_string(f.flagByte);
}

// The size field of the native header at offset.
inline uint32_t SizeField(const std::vector<uint8_t>& file, size_t offset = 0) {
  return Q52730::bytes::GetBE32(file.data() + offset + 4);
}

}  // namespace filetest
