#pragma once
// A small PCG writer for the tests: file header, chunks and bank chunks put together field by
// field, so that a case can give any size, version word, id or product it needs.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "files/DataFileApi.h"

namespace pcgtest {

using Bytes = std::vector<uint8_t>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes BE32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

inline uint32_t GetBE32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline uint8_t Sum(const uint8_t* p, size_t n) {
  unsigned s = 0;
  for (size_t i = 0; i < n; ++i) s += p[i];
  return static_cast<uint8_t>(s);
}

struct FileHeaderFields {
  const char* magic = "DAVU";
  uint8_t product = 201;
  uint8_t byte5 = 0;
  uint8_t version6 = 2;
  uint8_t version7 = 1;
};

inline Bytes FileHeader(const FileHeaderFields& f = {}) {
  Bytes h(16, 0);
  std::memcpy(h.data(), f.magic, 4);
  h[4] = f.product;
  h[5] = f.byte5;
  h[6] = f.version6;
  h[7] = f.version7;
  h[9] = 1;
  return h;
}

// A chunk: 12-byte header (tag, size of body, version word, kind byte, checksum byte) and body.
inline Bytes Chunk(const char* tag, uint16_t version, const Bytes& body, uint8_t kind = 0, uint8_t checksum = 0) {
  Bytes c(12, 0);
  std::memcpy(c.data(), tag, 4);
  const Bytes size = BE32(static_cast<uint32_t>(body.size()));
  std::copy(size.begin(), size.end(), c.begin() + 4);
  c[8] = static_cast<uint8_t>(version >> 8);
  c[9] = static_cast<uint8_t>(version);
  c[10] = kind;
  c[11] = checksum;
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

// A chunk holding bank chunks ("PRG1" and the like): kind byte 4.
inline Bytes Outer(const char* tag, uint16_t version, std::initializer_list<Bytes> banks) {
  return Chunk(tag, version, Join(banks), 4);
}

// A bank chunk: bank header (count, record size, id) then the records, with its checksum.
inline Bytes Bank(const char* tag, uint16_t version, uint32_t count, uint32_t recordSize, uint32_t bankId,
                  const Bytes& records) {
  const Bytes body = Join({BE32(count), BE32(recordSize), BE32(bankId), records});
  return Chunk(tag, version, body, 0, Sum(body.data(), body.size()));
}

// The chunk with another size field.
inline Bytes WithSize(Bytes chunk, uint32_t size) {
  const Bytes s = BE32(size);
  std::copy(s.begin(), s.end(), chunk.begin() + 4);
  return chunk;
}

// A whole file: the header and "PCG1" around the chunks.
inline Bytes Pcg(const Bytes& inside, const FileHeaderFields& header = {}) {
  return Join({FileHeader(header), Chunk("PCG1", 0, inside, 4)});
}
inline Bytes Pcg(const Bytes& inside, uint8_t product) {
  FileHeaderFields h;
  h.product = product;
  return Pcg(inside, h);
}

// count records of size bytes, each different from the others and from other seeds.
inline Bytes Records(uint32_t count, uint32_t size, uint32_t seed) {
  Bytes r(static_cast<size_t>(count) * size);
  uint32_t x = seed * 2654435761u + 12345u;
  for (auto& b : r) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return r;
}

struct Imported {
  bool ok = false;
  CDataFileRecord record;
  CModifiedFlags flags;
  CDataFileLoadInfo info;
};

// Loads file into image through LoadDataFile.
inline Imported Import(const Bytes& file, std::vector<uint8_t>& image) {
  Imported r;
  r.record.fileType = 77;
  r.record.image = image.data();
  std::istringstream in(std::string(file.begin(), file.end()), std::ios::binary);
  r.ok = LoadDataFile(in, 0, r.record, r.flags, r.info);
  return r;
}

inline Bytes Export(std::vector<uint8_t>& image, std::string* message = nullptr) {
  CDataFileRecord r;
  r.fileType = 23;
  r.image = image.data();
  Bytes out;
  SaveDataFile(out, 0, r, message);
  return out;
}

}  // namespace pcgtest
