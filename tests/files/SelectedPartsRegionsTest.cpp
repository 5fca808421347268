// The ranges a selected-parts file of a selection gives a load that asks for everything, as the
// writer tells them (a host chunk's save is judged by them), against what such a file, written
// and read back, does write.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "files/DataFileTypes.h"
#include "files/NativeWriter.h"
#include "tests/files/FileTestSupport.h"

namespace {

using namespace filetest;
namespace fl = Q52730::image;

using Sel = std::array<uint8_t, 12>;

std::string Describe(const std::vector<CImageRegion>& regions) {
  std::string out;
  for (const CImageRegion& r : regions) out += std::to_string(r.offset) + "+" + std::to_string(r.size) + " ";
  return out;
}

TEST(SelectedPartsRegions, AreWhatALoadOfTheFileWrites) {
  const struct {
    const char* what;
    Sel selection;
  } cases[] = {
      {"everything", {0xFF, 0x80, 0x80, 0xFF, 0x80, 0xFF, 0x87, 0x80, 58, 0xFF, 1, 0x80}},
      {"some banks, the first n of each", {0x05, 0, 7, 255, 0, 0x41, 0x04, 3, 0, 0, 0, 0}},
      {"programs only", {0, 0, 0, 255, 0, 0x80, 0x80, 128, 0, 0, 0, 0}},
      {"songs, favorites and global data", {0, 0, 0, 255, 128, 0, 0, 0, 0, 0, 1, 128}},
      {"drum kits and patterns", {0, 0, 0, 255, 0, 0, 0, 0, 58, 255, 0, 0}},
      {"nothing but the mode", {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  std::vector<uint8_t> source = MakeImage(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Saved s = Save(source, Q52730::datafile::kSelectedParts, 0, c.selection.data());
    ASSERT_TRUE(s.ok) << s.message;
    std::vector<uint8_t> target(fl::kImageSize);
    const Loaded l = Load(s.bytes, target, 0, Q52730::datafile::selection::kEverything);
    ASSERT_TRUE(l.ok) << l.info.message;
    const std::vector<CImageRegion> told = Q52730::datafile::SelectedPartsRegions(c.selection.data());
    EXPECT_EQ(Describe(told), Describe(l.info.regions));
  }
  const Sel invalid = {0, 0, 200, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(Q52730::datafile::SelectedPartsRegions(invalid.data()).empty()) << "a count beyond its bank";
}

}  // namespace
