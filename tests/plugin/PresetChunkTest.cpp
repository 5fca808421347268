// A preset chunk the host gives outside a sync: to a connected, idle instance it sends the
// current sound it changed, once, and nothing else; given before the connect, it is what the
// instance and the instrument hold once the connect's sync has ended.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/plugin/WaitingChunkFixture.h"
#include "tests/support/ErrorLogCapture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {



constexpr char kPresetName[] = "The host's preset       ";
constexpr uint8_t kCurrentBufferDump = 0x75, kBankDump = 0x73;

int32_t EditOffset(uint8_t mode) { return mode == 0 ? img::kCurrentCombinationOffset : img::kCurrentProgramOffset; }

std::string EditName(const Bytes& image, uint8_t mode) {
  return std::string(reinterpret_cast<const char*>(image.data() + EditOffset(mode)), 24);
}

struct ModeCase {
  const char* what;
  uint8_t mode;
  uint8_t buffer;  // the current buffer the mode's sound lives in
};
constexpr ModeCase kModes[] = {{"program mode", 2, 0}, {"combination mode", 0, 1}};

class PresetChunkTest : public WaitingChunkFixture {
 protected:
  CRemoteSynthImpl& Current() {
    return *dynamic_cast<CRemoteSynthImpl*>(static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect))->Model());
  }
  // A preset of the connected project's current sound, renamed; the instance keeps its own.
  Bytes RenamedPreset(uint8_t mode, std::string& before) {
    Names names;
    EXPECT_FALSE(Project(mode, "Bank", names).empty());
    CRemoteSynthImpl& m = Current();
    before = EditName(ImageOf(m), mode);
    EXPECT_NE(before, kPresetName);
    std::memcpy(m.GetImage() + EditOffset(mode), kPresetName, 24);
    Bytes preset = GetChunk(true);
    std::memcpy(m.GetImage() + EditOffset(mode), before.data(), 24);
    return preset;
  }
  size_t Sent(uint8_t fn, int buffer = -1) {
    size_t n = 0;
    for (const Bytes& m : FromEditor(sim)) n += m.size() > 8 && m[6] == fn && (buffer < 0 || m[7] == buffer);
    return n;
  }
};

TEST_F(PresetChunkTest, APresetGivenToAConnectedIdleInstanceSendsTheCurrentSoundOnce) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.what);
    std::string before;
    const Bytes preset = RenamedPreset(c.mode, before);
    ASSERT_FALSE(preset.empty());
    CRemoteSynthImpl& m = Current();
    ASSERT_EQ(EditName(sim.Memory().ToImage(), c.mode), before);
    const Q52730::SoundRef current = m.GetCurrentBankIndex();
    sim.ClearTranscript();

    EXPECT_EQ(SetChunk(preset, true), 1);
    Settle(m);
    EXPECT_EQ(EditName(ImageOf(m), c.mode), kPresetName);
    EXPECT_EQ(EditName(sim.Memory().ToImage(), c.mode), kPresetName) << "the instrument's edit";
    EXPECT_EQ(Sent(kCurrentBufferDump, c.buffer), 1u) << "the current sound's dump";
    EXPECT_EQ(Sent(kCurrentBufferDump), 1u) << "another current buffer";
    EXPECT_EQ(Sent(kBankDump), 0u) << "a bank";
    EXPECT_EQ(m.GetCurrentBankIndex().bank, current.bank);
    EXPECT_EQ(m.GetCurrentBankIndex().number, current.number);
    EXPECT_FALSE(m.IsTransferring());
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// The instrument refuses the sound once: Retry sends it again; Cancel leaves the instrument as it
// was and the instance with what the host gave.
TEST_F(PresetChunkTest, APresetTheInstrumentRefusesIsOfferedAgainAndKeptWhenCancelled) {
  struct Case {
    const char* what;
    const char* press;
    bool reaches;  // the instrument ends with the preset
  };
  for (const ModeCase& mode : kModes) {
    for (const Case& c : {Case{"retried", "OK", true}, Case{"cancelled", "Cancel", false}}) {
      SCOPED_TRACE(std::string(mode.what) + ", " + c.what);
      std::string before;
      const Bytes preset = RenamedPreset(mode.mode, before);
      ASSERT_FALSE(preset.empty());
      CRemoteSynthImpl& m = Current();
      sim.ClearTranscript();
      sim.AddFault({Match::Function(kCurrentBufferDump, mode.buffer), Fault::Action::kStatus, 0x01, 1});
      gsv::MessageBoxScript script;
      script.Press(c.press);
      testsupport::ErrorLogCapture log;

      EXPECT_EQ(SetChunk(preset, true), 1);
      Settle(m);
      sim.ClearFaults();
      EXPECT_EQ(script.calls().size(), 1u) << "the retry question";
      // What is said names the refusal and the Cancel.
      const std::vector<std::string> told = log.Lines("The instrument did not take the host's preset");
      EXPECT_EQ(told, c.reaches ? std::vector<std::string>{}
                                : std::vector<std::string>{
                                      "The instrument did not take the host's preset; the editor holds it, the "
                                      "instrument does not. The instrument answered with status 01h. Cancel was "
                                      "chosen at the question to retry."});
      EXPECT_EQ(Sent(kCurrentBufferDump, mode.buffer), c.reaches ? 2u : 1u);
      EXPECT_EQ(EditName(ImageOf(m), mode.mode), kPresetName) << "the instance's edit";
      EXPECT_EQ(EditName(sim.Memory().ToImage(), mode.mode), c.reaches ? std::string(kPresetName) : before)
          << "the instrument's edit";
    }
  }
}

// The host gives a bank while the retry question about a refused preset is up (a host's own
// timer, a project reopened): the bank is the newer state and stays, whatever the answer, in the
// instance and on the instrument; the refused preset neither loads over it nor goes out again.
TEST_F(PresetChunkTest, ABankGivenWhileTheRetryQuestionIsUpStaysWhateverTheAnswer) {
  constexpr char kBankName[] = "The host's newer bank   ";
  const ModeCase& mode = kModes[0];
  for (const char* press : {"OK", "Cancel"}) {
    SCOPED_TRACE(press);
    std::string before;
    const Bytes preset = RenamedPreset(mode.mode, before);
    ASSERT_FALSE(preset.empty());
    CRemoteSynthImpl& m = Current();
    std::memcpy(m.GetImage() + EditOffset(mode.mode), kBankName, 24);
    const Bytes bank = GetChunk(false);
    std::memcpy(m.GetImage() + EditOffset(mode.mode), before.data(), 24);
    ASSERT_FALSE(bank.empty());
    sim.ClearTranscript();
    sim.AddFault({Match::Function(kCurrentBufferDump, mode.buffer), Fault::Action::kStatus, 0x01, 1});
    gsv::MessageBoxScript script;
    int bankTaken = -1;
    script.WhileUp([&] { bankTaken = SetChunk(bank, false); }).Press(press);

    EXPECT_EQ(SetChunk(preset, true), 1);
    Settle(m);
    sim.ClearFaults();
    EXPECT_EQ(script.calls().size(), 1u) << "the retry question";
    EXPECT_EQ(bankTaken, 1);
    EXPECT_EQ(EditName(ImageOf(m), mode.mode), kBankName) << "the instance's edit";
    EXPECT_EQ(EditName(sim.Memory().ToImage(), mode.mode), kBankName) << "the instrument's edit";
  }
}

TEST_F(PresetChunkTest, APresetGivenBeforeTheConnectOutlivesItsSync) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.what);
    std::string before;
    const Bytes preset = RenamedPreset(c.mode, before);
    ASSERT_FALSE(preset.empty());
    ASSERT_EQ(EditName(sim.Memory().ToImage(), c.mode), before);

    CRemoteSynthImpl& next = Open();  // not used yet: not connected
    ASSERT_FALSE(next.IsConnected());
    EXPECT_EQ(SetChunk(preset, true), 1);
    EXPECT_EQ(EditName(ImageOf(next), c.mode), kPresetName) << "before the connect";
    sim.ClearTranscript();
    Settle(next);
    EXPECT_EQ(EditName(ImageOf(next), c.mode), kPresetName) << "the instance's edit";
    EXPECT_EQ(EditName(sim.Memory().ToImage(), c.mode), kPresetName) << "the instrument's edit";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
