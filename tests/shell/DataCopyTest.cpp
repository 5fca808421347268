// Writable copies of constant bytes: equal to them at first and after a reset, written without
// changing the source or another copy; a constant of the program's file on a page of its own is
// mapped from the file, and its copy owns only the pages it wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/DataCopy.h"

namespace {

constexpr size_t kSize = 3 * 4096 + 100;

constexpr std::array<uint8_t, kSize> MakeConstant() {
  std::array<uint8_t, kSize> bytes{};
  for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 4096 + 1);
  return bytes;
}

// In the program's read-only data, on a page of its own.
alignas(4096) const std::array<uint8_t, kSize> kConstant = MakeConstant();

bool Same(const CDataCopy& copy, const uint8_t* source, size_t size) {
  return copy.size() == size && std::memcmp(copy.get(), source, size) == 0;
}

// The memory of the process's own (not the file's) in the mapping that starts at address, in kB;
// -1 when no mapping starts there.
long AnonymousKb(const void* address) {
  FILE* smaps = std::fopen("/proc/self/smaps", "r");
  if (!smaps) return -1;
  char line[512];
  bool inside = false;
  long kb = -1;
  while (std::fgets(line, sizeof line, smaps)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2 && std::strchr(line, ':') > std::strchr(line, ' ')) {
      inside = from == reinterpret_cast<uintptr_t>(address);
      continue;
    }
    if (inside && std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) break;
  }
  std::fclose(smaps);
  return kb;
}

TEST(DataCopy, StartsAsItsSourceKeepsItsWritesToItselfAndResetsToTheSource) {
  const std::vector<uint8_t> inMemory(kConstant.begin(), kConstant.end());
  struct Case {
    const char* what;
    const uint8_t* source;
    size_t size;
    bool mapsFile;
  };
  const Case cases[] = {
      {"a constant of the program's file", kConstant.data(), kSize, true},
      {"the constant from its second byte, not on a page", kConstant.data() + 1, kSize - 1, false},
      {"bytes in memory", inMemory.data(), kSize, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDataCopy copy(c.source, c.size);
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(copy.MapsFile(), c.mapsFile);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.get()) % 4096, 0u);
    EXPECT_TRUE(Same(copy, c.source, c.size));
    const std::vector<uint8_t> before(c.source, c.source + c.size);
    for (size_t at : {size_t{0}, c.size / 2, c.size - 1}) copy[at] = static_cast<uint8_t>(~c.source[at]);
    EXPECT_EQ(copy[c.size / 2], static_cast<uint8_t>(~c.source[c.size / 2]));
    EXPECT_EQ(std::memcmp(c.source, before.data(), c.size), 0) << "the source changed";
    CDataCopy other(c.source, c.size);
    EXPECT_TRUE(Same(other, c.source, c.size)) << "a second copy sees the first one's writes";
    uint8_t* const address = copy.get();
    copy.Reset();
    EXPECT_EQ(copy.get(), address);
    EXPECT_TRUE(Same(copy, c.source, c.size)) << "after the reset";
    copy[7] = 0;
    EXPECT_EQ(copy[7], 0) << "written after the reset";
  }
}

TEST(DataCopy, AMappedCopyOwnsOnlyThePagesItWrote) {
  CDataCopy copy(kConstant.data(), kSize);
  ASSERT_TRUE(copy.MapsFile());
  unsigned sum = 0;
  for (size_t i = 0; i < kSize; ++i) sum += copy[i];
  EXPECT_NE(sum, 0u);
  EXPECT_EQ(AnonymousKb(copy.get()), 0) << "read, every page is the file's";
  copy[4096 + 5] = 1;
  copy[kSize - 1] = 1;
  EXPECT_EQ(AnonymousKb(copy.get()), 8) << "the two pages written";
  copy.Reset();
  EXPECT_EQ(AnonymousKb(copy.get()), 0) << "after the reset";
  EXPECT_TRUE(Same(copy, kConstant.data(), kSize));
}

TEST(DataCopy, ACopyOfNoBytesHasNone) {
  CDataCopy copy(kConstant.data(), 0);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_EQ(copy.size(), 0u);
  copy.Reset();
  EXPECT_FALSE(copy.MapsFile());
}

}  // namespace
