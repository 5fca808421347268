// The initial memory image made when the project is built: the bytes the templates make now, zeros
// to the end of its last page, in memory that a write cannot change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "link/synth/InitialImageBytes.h"
#include "model/ImageLayout.h"

namespace {

namespace img = Q52730::image;
namespace tpl = Q52730::templates;

TEST(InitialImageBytesTest, TheBuiltImageIsTheImageTheTemplatesMake) {
  std::vector<uint8_t> made(img::kImageSize, 0xA5);
  tpl::BuildInitialImage(made.data());
  const uint8_t* built = tpl::InitialImage();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(built) % 4096, 0u) << "a page of its own";
  // Slice by slice first, for a message that names the block.
  for (int32_t at = 0; at < img::kImageSize; at += img::kProgramSize) {
    const int32_t n = std::min<int32_t>(img::kProgramSize, img::kImageSize - at);
    ASSERT_EQ(std::memcmp(built + at, made.data() + at, static_cast<size_t>(n)), 0) << "bytes from " << at;
  }
  size_t nonZero = 0;
  for (size_t i = img::kImageSize; i < tpl::kInitialImageArraySize; ++i) nonZero += built[i] != 0;
  EXPECT_EQ(nonZero, 0u) << "the rest of the last page";
}

TEST(InitialImageBytesDeathTest, AWriteIntoTheBuiltImageEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* image = const_cast<volatile uint8_t*>(tpl::InitialImage());
  EXPECT_DEATH(image[img::kModeByteOffset] = 0x55, "");
}

}  // namespace
