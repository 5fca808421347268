// What the pages call on the model, through the interface they hold, over the simulator.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/NamingHelpers.h"
#include "model/StoredSoundCategory.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

class ModelPageOpsTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_EQ(Model().GetLinkMode(), 2);
    loop.RunUntilIdle();
    sim.ClearTranscript();
  }
  // The pages see the model only as this.
  Q52730::IRemoteSynth& Pages() { return Model(); }
  std::vector<Bytes> SysExSent() {
    std::vector<Bytes> out;
    for (const Bytes& m : FromEditor(sim))
      if (!m.empty() && m[0] == 0xF0) out.push_back(m);
    return out;
  }
};

// The frame ends a preview when the user clicks elsewhere; through the interface the model must
// see both the question and the end.
TEST_F(ModelPageOpsTest, APreviewStartedAndEndedThroughTheInterface) {
  const Bytes saved = Slice(img::kCurrentProgramOffset, img::kProgramSize);
  EXPECT_FALSE(Pages().IsPreviewActive());
  ASSERT_TRUE(Pages().BeginPreview(1));
  EXPECT_TRUE(Pages().IsPreviewActive());
  Model().GetImage()[img::kCurrentProgramOffset + 3] ^= 0x01;  // what the preview tried
  EXPECT_TRUE(Pages().EndPreview(0));
  EXPECT_FALSE(Pages().IsPreviewActive());
  EXPECT_EQ(Slice(img::kCurrentProgramOffset, img::kProgramSize), saved);
  EXPECT_EQ(sim.Memory().currentProgram, saved);
}

TEST_F(ModelPageOpsTest, SystemRealtimeControlsAreAskedForWhileConnectedOnly) {
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.systemRTC[3] = 100; });
  Pages().RequestSystemRTC();
  std::vector<Bytes> sent = SysExSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 8), (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x72, 0x1C}));
  Q52730::ISection* rtc = Pages().GetSystemRTCSection();
  ASSERT_NE(rtc, nullptr);
  EXPECT_EQ(rtc->GetValue(static_cast<int32_t>(0xB0000003u)), 100);

  Model().Disconnect();
  loop.RunUntilIdle();
  sim.ClearTranscript();
  Pages().RequestSystemRTC();
  EXPECT_TRUE(FromEditor(sim).empty());
}

TEST_F(ModelPageOpsTest, TheArpeggioStepIsClampedToThePattern) {
  auto* arp = dynamic_cast<Q52730::IGlobalArraySection*>(Pages().GetArpPatternSection());
  ASSERT_NE(arp, nullptr);
  const struct {
    int32_t step, stored;
  } cases[] = {{17, 17}, {63, 63}, {64, 63}, {5000, 63}, {-1, 0}, {0, 0}};
  for (const auto& c : cases) {
    Pages().SetArpPatternStep(c.step);
    EXPECT_EQ(arp->GetCurrentStep(), c.stored) << c.step;
  }
}

TEST_F(ModelPageOpsTest, MessagesThePagesSend) {
  ASSERT_TRUE(Pages().SendFixedDrumKitMessage());
  EXPECT_EQ(SysExSent(), (std::vector<Bytes>{Own({0x53, 0x3C, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F})}));
  sim.ClearTranscript();
  Pages().ReenterGlobalMode();
  // Two mode changes: the link's mode (program), then global.
  const std::vector<Bytes> sent = SysExSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], Own({0x4E, 0x02}));
  EXPECT_EQ(sent[1], Own({0x4E, 0x06}));
}

TEST_F(ModelPageOpsTest, SoundsSongsPortsAndNames) {
  // The current program's oscillator mode comes from the edit buffer.
  uint8_t* image = Model().GetImage();
  const Q52730::SoundRef current = Pages().GetCurrentBankIndex();
  uint8_t& mode = image[img::kCurrentProgramOffset + img::kProgramOscModeByte];
  mode = static_cast<uint8_t>((mode & ~0x07) | 2);
  EXPECT_EQ(Pages().GetProgramOscMode(GetProgramBankId(current.bank), current.number), 2);
  mode = static_cast<uint8_t>(mode & ~0x07);
  EXPECT_EQ(Pages().GetProgramOscMode(GetProgramBankId(current.bank), current.number), 0);

  const int32_t song = 7;
  const int32_t at = img::MultiRecordOffset(song);
  ASSERT_GE(at, 0);
  image[at + img::kMultiEmptyFlagByte] = 1;
  Pages().MarkSongUsed(song);
  EXPECT_EQ(image[at + img::kMultiEmptyFlagByte], 0);
  Pages().SetSongName(song, "A song with a name longer than 24");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + at), 24), "A song with a name longe");
  Pages().SetSongName(song, "Short");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + at), 24), "Short                   ");

  const auto named = [](const std::vector<CMidiPortRecord>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const CMidiPortRecord& r) { return r.name == name; });
  };
  EXPECT_TRUE(named(Pages().GetInputPortList(), kSimIn));
  EXPECT_TRUE(named(Pages().GetOutputPortList(), kSimOut));
  EXPECT_NE(Pages().GetDrumKitConverter(), nullptr);
}

// The category pictures' lookup by bank and number: bits 0-4 and 5-7 of the stored category
// byte; -1 for no sound or a reference out of range.
TEST_F(ModelPageOpsTest, StoredCategoriesByBankAndNumber) {
  uint8_t* program = Model().GetProgramData(1, 9);
  ASSERT_NE(program, nullptr);
  program[1298] = static_cast<uint8_t>((5 << 5) | 7);
  int32_t sub = -1;
  EXPECT_EQ(GetStoredSoundCategoryAt(&Model(), 2, 1, 9, &sub), 7);
  EXPECT_EQ(sub, 5);
  EXPECT_EQ(GetStoredSoundSubCategoryAt(&Model(), 2, 1, 9), 5);
  for (const auto& [bank, number] : std::vector<std::pair<int, int>>{{255, 9}, {1, 255}, {-1, 9}, {1, 300}, {300, 1}}) {
    EXPECT_EQ(GetStoredSoundCategoryAt(&Model(), 2, bank, number, nullptr), -1) << bank << " " << number;
    EXPECT_EQ(GetStoredSoundSubCategoryAt(&Model(), 2, bank, number), -1);
  }
  EXPECT_EQ(GetStoredSoundCategoryAt(nullptr, 2, 1, 9, nullptr), -1);
}

// Only programs and combinations store a sub-category: the other modes answer 255 for a sound
// that is there, and -1 still for one that is not.
TEST_F(ModelPageOpsTest, ModesWithoutSubCategoriesAnswer255) {
  Model().GetProgramData(1, 9)[1298] = static_cast<uint8_t>((5 << 5) | 7);
  for (const int32_t mode : {1, 3, 4, 6, 8}) {
    EXPECT_EQ(GetStoredSoundSubCategoryAt(&Model(), mode, 1, 9), 255) << mode;
    EXPECT_EQ(GetStoredSoundSubCategoryAt(&Model(), mode, 255, 9), -1) << mode;
  }
  EXPECT_EQ(GetStoredSoundSubCategoryAt(&Model(), 2, 1, 9), 5);
}

// A preset bank by its id (GM 11 to g(d) 21): the category of that bank's program, not of the
// program one bank further on; the id 10 names no bank. (The simulator's GM and g(1) to g(8)
// programs share each number's category with the next bank; g(9) and g(d) do not.)
TEST_F(ModelPageOpsTest, StoredCategoriesOfPresetBanksByBankId) {
  const auto stored = [&](int32_t id, int32_t number) {
    const uint8_t* program = Model().GetProgramData(id, number);
    return program ? program[1298] & 0x1F : -1;
  };
  for (int32_t id : {20, 21}) {
    int32_t number = -1;
    for (int32_t n = 0; n < 128 && number < 0; ++n)
      if (stored(id, n) >= 0 && stored(id, n) != stored(id + 1, n)) number = n;
    ASSERT_GE(number, 0) << id;
    EXPECT_EQ(GetStoredSoundCategoryAt(&Model(), 2, id, number, nullptr), stored(id, number)) << id;
  }
  EXPECT_EQ(GetStoredSoundCategoryAt(&Model(), 2, 10, 0, nullptr), -1);
}

}  // namespace
}  // namespace synthtest
