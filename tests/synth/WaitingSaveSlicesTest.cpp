// A host's save while a bank and a preset wait for a stage list: the chunks are loaded over a copy
// of the instance's image, where the slices the bank's origins call initial (it carries no sounds
// there) stay the instance's own. The saved bank has the bank's sounds where it had any and the
// instance's everywhere else, up to the image's last slice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;

struct Part {
  const char* what;
  int32_t offset, size;
};

Bytes Pattern(const Part& part, uint8_t seed) {
  Bytes out(static_cast<size_t>(part.size));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>((i * 13 + seed) & 0x7F);
  return out;
}
void Paint(uint8_t* image, const Part& part, uint8_t seed) {
  const Bytes pattern = Pattern(part, seed);
  std::copy(pattern.begin(), pattern.end(), image + part.offset);
}
Bytes PartOf(const Bytes& image, const Part& part) {
  return Bytes(image.begin() + part.offset, image.begin() + part.offset + part.size);
}

class WaitingSaveSlicesTest : public SynthFixture {
 protected:
  Bytes Saved(int32_t type) {
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, type, 0));
    return out;
  }
  bool Given(const Bytes& chunk, bool preset) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, preset, false);
  }
};

TEST_F(WaitingSaveSlicesTest, TheSlicesAWaitingBankDoesNotCarryStayTheInstancesInTheSave) {
  const Part bankOwn[] = {{"program bank B", img::ProgramOffset(1, 0), img::kProgramBankSize},
                          {"combination bank UD", img::CombinationOffset(6, 0), img::kCombinationBankSize}};
  // The instance's own: the first slices a bank carries (favorites, drum kits), program banks on
  // either side of the bank's, and the last slice (the current multi).
  const Part instanceOwn[] = {{"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize},
                              {"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize},
                              {"program bank A", img::ProgramOffset(0, 0), img::kProgramBankSize},
                              {"program bank C", img::ProgramOffset(2, 0), img::kProgramBankSize},
                              {"the current multi", img::kCurrentMultiOffset, img::kMultiSize}};
  uint8_t* image = Model().GetImage();
  const Bytes initial(image, image + img::kImageSize);
  for (const Part& p : bankOwn) Paint(image, p, 3);
  const Bytes bank = Saved(ft::kSelectedParts), preset = Saved(ft::kProgram);
  ASSERT_FALSE(bank.empty());
  ASSERT_FALSE(preset.empty());
  std::copy(initial.begin(), initial.end(), image);
  for (const Part& p : instanceOwn) Paint(image, p, 5);
  // The instance's program bank B as well: the bank's replaces it.
  Paint(image, bankOwn[0], 9);
  const Bytes ours(image, image + img::kImageSize);

  Model().AddBusy(true);  // as while a stage list runs
  ASSERT_TRUE(Given(preset, true));
  ASSERT_TRUE(Given(bank, false));
  ASSERT_TRUE(Model().HasWaitingChunk());
  const Bytes saved = Saved(ft::kSelectedParts);
  Model().AddBusy(false);
  EXPECT_EQ(Bytes(image, image + img::kImageSize), ours) << "the image changed while the chunks wait";

  const SavedChunk s = ReadSavedChunk(Model(), saved, Bytes(img::kImageSize, 0));
  ASSERT_TRUE(s.read);
  for (const Part& p : bankOwn) EXPECT_TRUE(PartOf(s.image, p) == Pattern(p, 3)) << p.what << ": the bank's";
  for (const Part& p : instanceOwn) EXPECT_TRUE(PartOf(s.image, p) == PartOf(ours, p)) << p.what << ": the instance's";
}

}  // namespace
}  // namespace synthtest
