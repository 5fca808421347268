// The preset program area made when the project is built: the same bytes the GM tables make
// now, in memory that a write cannot change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"

namespace {

namespace img = Q52730::image;
namespace tpl = Q52730::templates;

// Records lie bank after bank, so bank 1, program 2 starts at kProgramBankSize + 2 * kProgramSize;
// neither index is checked.
const uint8_t* Program(const uint8_t* area, int32_t bank, int32_t n) {
  return area + static_cast<size_t>(bank) * img::kProgramBankSize + static_cast<size_t>(n) * img::kProgramSize;
}

TEST(PresetProgramBytesTest, TheBuiltAreaIsTheAreaTheTablesMake) {
  // The nonzero fill makes a byte that MakePresetArea leaves unwritten show up as a difference
  // instead of passing for a zero.
  std::vector<uint8_t> made(tpl::kPresetAreaSize, 0xA5);
  tpl::MakePresetArea(made.data());
  const uint8_t* built = tpl::PresetPrograms();
  ASSERT_NE(built, nullptr);
  for (int32_t bank = 0; bank < img::kPresetProgramBankCount; ++bank)
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
      ASSERT_EQ(std::memcmp(Program(built, bank, n), Program(made.data(), bank, n), img::kProgramSize), 0)
          << "bank " << bank << " program " << n;
}

TEST(PresetProgramBytesTest, TheGmBankHoldsTheGmNames) {
  for (int32_t n : {0, 1, 63, 127}) {
    std::string name(tpl::GmProgramName(n));
    // Pads a short name with spaces to the record's 24-byte name field, and would cut a longer
    // one.
    name.resize(24, ' ');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Program(tpl::PresetPrograms(), 0, n)), 24), name) << n;
  }
}

TEST(PresetProgramBytesDeathTest, AWriteIntoTheAreaEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Volatile keeps the compiler from dropping a store whose result nobody reads.
  auto* area = const_cast<volatile uint8_t*>(tpl::PresetPrograms());
  // The write runs in a child process, so the test program itself survives it.
  EXPECT_DEATH(area[img::kProgramSize] = 0x55, "");
}

}  // namespace
