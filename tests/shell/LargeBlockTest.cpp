// Large blocks: zeroed, writable to their last byte whatever their size beside the huge page,
// and, once read-only, a write ends the process instead of changing what every reader shares.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/base/LargeBlock.h"

namespace {

constexpr size_t kHuge = size_t{2} << 20;

TEST(LargeBlock, IsZeroedAndWritableToItsLastByte) {
  for (size_t size : {size_t{1}, size_t{4097}, kHuge - 1, kHuge, kHuge + 1, 3 * kHuge + 12345}) {
    CLargeBlock block(size);
    ASSERT_NE(block.get(), nullptr) << size;
    EXPECT_EQ(block.size(), size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % 4096, 0u) << size;
    size_t nonZero = 0;
    for (size_t i = 0; i < size; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u) << size;
    for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 7);
    size_t wrong = 0;
    for (size_t i = 0; i < size; ++i) wrong += block[i] != static_cast<uint8_t>(i * 7);
    EXPECT_EQ(wrong, 0u) << size;
  }
}

TEST(LargeBlock, AnEmptyBlockHasNoBytes) {
  CLargeBlock block(0);
  EXPECT_EQ(block.get(), nullptr);
  EXPECT_FALSE(block.MakeReadOnly());
}

TEST(LargeBlockDeathTest, AWriteAfterMakeReadOnlyEndsTheProcess) {
  CLargeBlock block(kHuge + 100);
  block[kHuge + 99] = 5;
  ASSERT_TRUE(block.MakeReadOnly());
  EXPECT_EQ(block[kHuge + 99], 5);
  EXPECT_DEATH(block[3] = 1, "");
  EXPECT_DEATH(block[kHuge + 99] = 1, "");
}

}  // namespace
