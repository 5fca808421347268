// The plug-in with its own model on the fake host, beside the simulated instrument: a host's scan
// (created, asked, closed, the loop running meanwhile) sends nothing to the instrument and asks
// for no pause; a used instance connects, and its close pauses to undo what it set; a session
// syncs, shows the host the instrument's program names, saves, and reopens with the instrument's
// memory unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "model/NamingHelpers.h"
#include "plugin/Q52730Vst.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;

std::atomic<int> gPauses{0};
void CountPause(uint32_t) { ++gPauses; }

class PluginUseTest : public SynthFixture {
 protected:
  PluginUseTest() {
    fakehost::UseTempLockDir();
    current_ = this;
    Q52730Vst::SetModelFactoryForTesting(&MakeModel);
    gPauses = 0;
    linkpause::SetObserverForTesting(&CountPause);
  }
  ~PluginUseTest() override {
    linkpause::SetObserverForTesting(nullptr);
    if (effect) host.Close(effect);
    Q52730Vst::SetModelFactoryForTesting(nullptr);
    current_ = nullptr;
  }
  static Q52730::IRemoteSynth* MakeModel(AudioEffectX* effect) { return current_->NewModel(effect).release(); }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  void PumpAWhile() {
    for (int i = 0; i < 50; ++i) loop.Pump(5);
  }
  // A new instance, used; returns once its connect (which runs inside one pump) is over.
  CRemoteSynthImpl& OpenAndConnect(const Bytes* chunk = nullptr) {
    if (effect) host.Close(effect);
    effect = host.Load(&Q52730VstMain);
    EXPECT_NE(effect, nullptr);
    auto* model = dynamic_cast<CRemoteSynthImpl*>(Plugin()->Model());
    if (chunk) {
      Bytes copy = *chunk;
      EXPECT_EQ(host.Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 1);
    }
    host.Dispatch(effect, effMainsChanged, 0, 1);
    for (int i = 0; i < 2000 && !model->IsConnected(); ++i) loop.Pump(5);
    EXPECT_TRUE(model->IsConnected());
    PumpAWhile();  // the model's notifications
    return *model;
  }
  std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) {
      char text[256] = {};
      host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text);
      names.emplace_back(text);
    }
    return names;
  }

  static inline PluginUseTest* current_ = nullptr;
  fakehost::FakeHost host;
  AEffect* effect = nullptr;
};

TEST_F(PluginUseTest, AScanSendsNothingToTheInstrumentAndClosesWithoutAPause) {
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  PumpAWhile();  // a host that idles between its calls
  char text[256] = {};
  host.Dispatch(effect, effGetEffectName, 0, 0, text);
  host.Dispatch(effect, effGetPlugCategory);
  // Names make the model (the host asked for them) but connect nothing.
  for (int i = 0; i < 8; ++i) host.Dispatch(effect, effGetParamName, i, 0, text);
  for (int i = 0; i < 128; ++i) host.Dispatch(effect, effGetProgramNameIndexed, i, 0, text);
  ASSERT_NE(Plugin()->GetModel(), nullptr);
  PumpAWhile();
  host.Close(effect);
  PumpAWhile();
  EXPECT_TRUE(FromEditor(sim).empty()) << FromEditor(sim).size() << " messages reached the instrument";
  EXPECT_EQ(gPauses, 0) << "the close paused";
}

TEST_F(PluginUseTest, AUsedInstanceConnectsAndItsClosePausesToUndoIt) {
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  host.Dispatch(effect, effMainsChanged, 0, 1);
  auto* model = dynamic_cast<CRemoteSynthImpl*>(Plugin()->Model());
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 2000 && !model->IsConnected(); ++i) loop.Pump(5);
  ASSERT_TRUE(model->IsConnected());
  EXPECT_FALSE(FromEditor(sim).empty());
  gPauses = 0;
  host.Close(effect);
  EXPECT_GT(gPauses, 0);
}

TEST_F(PluginUseTest, ASessionSyncsShowsTheInstrumentsNamesSavesAndReopensWithTheMemoryUnchanged) {
  // The global byte that mirrors the fourth mode-data byte, as on the instrument (the
  // simulator's pattern fills it, its mode data say 0); a transmission writes it from the latter.
  sim.WithMemory([](plimb2sim::SimMemory& m) { m.global[4949] = 0; });
  const Bytes memoryBefore = sim.Memory().ToImage();
  // What the host shows: the names it reads when told to update its display.
  std::vector<std::string> shown;
  host.onCallback = [&](AEffect*, VstInt32 opcode) {
    if (opcode == audioMasterUpdateDisplay) shown = ProgramNames();
  };
  OpenAndConnect();
  host.onCallback = nullptr;
  ASSERT_EQ(shown.size(), 128u) << "the host was never told to update";
  EXPECT_EQ(shown, ProgramNames()) << "the host's last update came before the names it shows now";
  for (const std::string& name : shown) EXPECT_EQ(name.rfind("Sim ", 0), 0u) << name;

  void* data = nullptr;
  const VstIntPtr size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
  ASSERT_GT(size, 0);
  const Bytes project(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  host.Close(effect);

  // The project reopened: the chunk goes back to the instrument, which keeps its memory (once
  // closed, which gives back the Local Control that a host's connect takes).
  OpenAndConnect(&project);
  const std::vector<std::string> reopened = ProgramNames();
  host.Close(effect);
  const Bytes memoryAfter = sim.Memory().ToImage();
  ASSERT_EQ(memoryAfter.size(), memoryBefore.size());
  size_t differing = 0, first = memoryAfter.size();
  for (size_t i = 0; i < memoryAfter.size(); ++i)
    if (memoryAfter[i] != memoryBefore[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at offset " << first << ": "
                           << (first < memoryAfter.size() ? int{memoryBefore[first]} : -1) << " became "
                           << (first < memoryAfter.size() ? int{memoryAfter[first]} : -1);
  EXPECT_EQ(reopened, shown);
  EXPECT_TRUE(sim.Violations().empty());
}

// The host's bank select and program change on the global channel in program mode select, on the
// instrument and in the editor, the program that the instrument itself selects for the same three
// messages: one bank of each kind.
TEST_F(PluginUseTest, TheHostsBankSelectInProgramModeSelectsTheProgramTheInstrumentWould) {
  CRemoteSynthImpl& model = OpenAndConnect();
  if (model.GetMode() != 2) model.SetMode(2);
  PumpAWhile();
  ASSERT_EQ(model.GetMode(), 2);
  const uint8_t channel = static_cast<uint8_t>(model.GetGlobalChannel());
  const uint8_t userMsb = model.GetBankSelectMode() == 1 ? 63 : 0;
  struct Case {
    const char* bank;
    uint8_t msb, lsb, program;
  };
  const Case cases[] = {
      {"A", userMsb, 0, 5},  {"UB", userMsb, 7, 9}, {"GM", 121, 0, 5},
      {"g(1)", 121, 1, 6},   {"g(9)", 121, 9, 125}, {"g(d)", 120, 0, 16},
  };
  // The instrument's own choice, on an instrument of its own with the same memory.
  plimb2sim::CSimInstrument reference;
  const auto name = [](const Bytes& program) { return std::string(program.begin(), program.begin() + 24); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank);
    const Bytes messages = {static_cast<uint8_t>(0xB0 | channel), 0,    c.msb, static_cast<uint8_t>(0xB0 | channel),
                            32,                                   c.lsb, static_cast<uint8_t>(0xC0 | channel), c.program};
    reference.SetMemory(sim.Memory());
    reference.Receive(messages.data(), messages.size());
    const std::string wanted = name(reference.Memory().currentProgram);
    ASSERT_NE(wanted, name(sim.Memory().currentProgram)) << "the instrument plays it already";

    sim.ClearTranscript();
    host.SendMidi(effect, {{0, 0, {messages[0], messages[1], messages[2]}},
                           {0, 0, {messages[3], messages[4], messages[5]}},
                           {0, 0, {messages[6], messages[7], 0}}});
    // One block each: a bank select ends its block.
    for (int block = 0; block < 3; ++block) host.Process(effect, 64);
    loop.RunUntilIdle();
    const auto programChangeSent = [&] {
      for (const Bytes& m : FromEditor(sim))
        if (m.size() == 2 && m[0] == (0xC0 | channel) && m[1] == c.program) return true;
      return false;
    };
    EXPECT_TRUE(Eventually(programChangeSent)) << "no program change reached the instrument";
    EXPECT_EQ(name(sim.Memory().currentProgram), wanted);
    // The editor names the same program as current and has it in its edit buffer.
    const Q52730::SoundRef current = model.GetCurrentBankIndex();
    const uint8_t* stored = model.GetProgramData(GetProgramBankId(current.bank), current.number);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored, stored + 24), wanted);
    const uint8_t* editBuffer = model.GetImage() + img::kCurrentProgramOffset;
    EXPECT_EQ(std::string(editBuffer, editBuffer + 24), wanted);
  }
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
}  // namespace synthtest
