// What may follow the native file of a host chunk: nothing, a host's zero padding, or the origins
// record (with or without padding); anything else, a record cut short among it, is damage.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkOrigins.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Q52730::datafile::AppendOrigins;
using Q52730::datafile::ReadChunkTail;

// A stand-in native file: a tag, its size behind the first 8 bytes, a body.
Bytes NativeFile() {
  Bytes file(64, 0x11);
  file[0] = 't', file[1] = 'r', file[2] = 'x', file[3] = ' ';
  Q52730::bytes::PutBE32(file.data() + 4, static_cast<uint32_t>(file.size() - 8));
  return file;
}

TEST(ChunkOrigins, TheTailBehindTheNativeFileIsReadOrRefused) {
  const Bytes origins = {0, 1, 2, 3, 4, 0, 1};
  Bytes record;
  AppendOrigins(record, origins.data(), origins.size());
  struct Case {
    const char* what;
    Bytes tail;
    bool accepted;
    Bytes found;
  };
  Bytes cut = record;
  cut.pop_back();
  Bytes padded = record;
  padded.insert(padded.end(), 16, 0);
  Bytes wrongCount = record;
  wrongCount[origins.size()] = 3;
  const Case cases[] = {
      {"nothing", {}, true, {}},
      {"zero padding", Bytes(12, 0), true, {}},
      {"the record", record, true, origins},
      {"the record and padding", padded, true, origins},
      {"the record cut short", cut, false, {}},
      {"a count that is not the record's", wrongCount, false, {}},
      {"foreign bytes", Bytes{1, 2, 3}, false, {}},
  };
  for (const Case& c : cases) {
    Bytes chunk = NativeFile();
    chunk.insert(chunk.end(), c.tail.begin(), c.tail.end());
    Bytes got = {9};
    EXPECT_EQ(ReadChunkTail(chunk.data(), chunk.size(), got), c.accepted) << c.what;
    EXPECT_EQ(got, c.found) << c.what;
  }
}

}  // namespace
