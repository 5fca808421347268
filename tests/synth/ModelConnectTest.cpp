// Connect, data sync and disconnect against the simulated instrument.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/DataFileService.h"
#include "tests/synth/SynthFixture.h"
#include "tools/plimb2-sim/SimCommands.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using Q52730::CRemoteSynthImpl;

// An index into the simulator's global block, not into the whole image: the tests write it through
// m.global to choose the Local Control setting that the instrument reports.
constexpr int32_t kLocalControlByte = 4946;

// Renders bytes as text so that a failed comparison prints readable messages. At most 20 bytes are
// written out; a message of 21 bytes shows the first 20 and then "... (21 bytes)". Texts of longer
// messages therefore compare by their first 20 bytes and their length.
std::string Hex(const Bytes& b) {
  std::string s;
  // Room for two hex digits, the space and the terminating zero.
  char t[4];
  for (size_t i = 0; i < b.size() && i < 20; ++i) {
    std::snprintf(t, sizeof t, "%02X ", b[i]);
    s += t;
  }
  if (b.size() > 20) s += "... (" + std::to_string(b.size()) + " bytes)";
  return s;
}

// Keeps one text per message in the order sent, so comparing two results checks the order and the
// number of messages as well as their bytes.
std::vector<std::string> Hexes(const std::vector<Bytes>& messages) {
  std::vector<std::string> out;
  for (const Bytes& m : messages) out.push_back(Hex(m));
  return out;
}

// The messages from the first that equals `from` on (empty when there is none).
std::vector<Bytes> From(const std::vector<Bytes>& messages, const Bytes& from, size_t which = 0) {
  // The count in `which` drops only on a match, because && skips the right side otherwise. With
  // which = 0 the first match starts the result; with which = 1 the first match is passed over and
  // the second starts it.
  for (size_t i = 0; i < messages.size(); ++i)
    if (messages[i] == from && which-- == 0) return std::vector<Bytes>(messages.begin() + static_cast<std::ptrdiff_t>(i), messages.end());
  return {};
}

// Counts whole-message matches, every byte and the length, unlike Requests, which looks at the
// kind and ignores the bytes after it.
size_t CountOf(const std::vector<Bytes>& messages, const Bytes& m) {
  return static_cast<size_t>(std::count(messages.begin(), messages.end(), m));
}

// Requests of a dump kind (72h, byte 7 the kind).
size_t Requests(const std::vector<Bytes>& messages, uint8_t kind) {
  // A comparison adds 1 or 0. The length test comes first, so the reads at 6 and 7 stay inside
  // shorter messages; replies and other functions of a different length do not count.
  size_t n = 0;
  for (const Bytes& m : messages) n += m.size() == 12 && m[6] == 0x72 && m[7] == kind;
  return n;
}

// The tests share one pattern: prepare the simulator's memory or the editor's setup, connect, then
// check the recorded messages and compare the editor's image with the instrument's. Model() builds
// a model when none exists, so model.reset() followed by Model() stands for restarting the editor,
// and only stored state survives it.
class ModelConnectTest : public SynthFixture {
 protected:
  // Gives the instrument songs that are not in a fresh memory, so that the sync has both present
  // and empty song records to deal with. The tests on pending chunks rely on songs 5 and 127 being
  // there.
  ModelConnectTest() {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.global[kLocalControlByte] = 0x01;  // the instrument's Local Control on
      // A few songs beside song 0.
      for (size_t s : {5, 127}) {
        // Zero marks the song as present. ExpectImageEqualsInstrument compares the contents of a
        // song only where this flag is 0.
        m.multis[s].emptyFlag = 0;
        // Keeps the low four bits of the song number: 5 stays 5, 127 becomes 15.
        m.multis[s].trackByte = static_cast<uint8_t>(s & 0x0F);
        m.multis[s].song = plimb2sim::SimMemory::DefaultSong(m.multis[s]);
        m.multis[s].kind9 = Bytes(24, 0);
      }
    });
  }

  // Every block that data sync receives equals the instrument's.
  void ExpectImageEqualsInstrument() {
    // A snapshot of the instrument taken now, so the call belongs after the sync has finished.
    // Both sides use the same image layout, which lets one offset serve for both.
    const Bytes theirs = sim.Memory().ToImage();
    const uint8_t* ours = Model().GetImage();
    // Compares with memcmp and names the block on failure, since printing a whole differing bank
    // would help nobody.
    const auto same = [&](const char* what, int32_t offset, int32_t size) {
      EXPECT_EQ(0, std::memcmp(ours + offset, theirs.data() + offset, static_cast<size_t>(size))) << what;
    };
    same("global", img::kGlobalOffset, img::kGlobalSize);
    same("favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize);
    for (int32_t k = 0; k < img::kUserDrumKitCount; ++k) same("drum kit", img::UserDrumKitOffset(k), img::kDrumKitSize);
    same("arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize);
    for (int32_t b = 0; b < 10; ++b) same("program bank", img::ProgramOffset(b, 0), img::kProgramBankSize);
    for (int32_t b = 0; b < 7; ++b) same("combination bank", img::CombinationOffset(b, 0), img::kCombinationBankSize);
    // The empty flag must agree for every record, but the contents count only where the instrument
    // has a song. Whatever bytes lie in an empty record may differ without failing the test.
    for (int32_t m = 0; m < img::kMultiRecordCount; ++m) {
      const int32_t at = img::MultiRecordOffset(m);
      EXPECT_EQ(ours[at + img::kMultiEmptyFlagByte], theirs[at + img::kMultiEmptyFlagByte]) << "song " << m;
      if (theirs[at + img::kMultiEmptyFlagByte] == 0) same("song", at, img::kMultiRecordSize);
    }
    same("current program", img::kCurrentProgramOffset, img::kProgramSize);
    same("current combination", img::kCurrentCombinationOffset, img::kCombinationSize);
    same("current multi", img::kCurrentMultiOffset, img::kMultiSize);
  }
};

TEST_F(ModelConnectTest, FromNothingTheWarmUpPlaysItsSequenceAndTheImageEqualsTheInstrument) {
  gsv::MessageBoxScript script;  // no box may be shown
  // The first argument says whether the editor runs standalone (false: in a host), the second
  // whether the data sync follows the warm-up.
  EXPECT_TRUE(Model().Connect(false, true));
  EXPECT_TRUE(Model().IsConnected());
  EXPECT_TRUE(script.calls().empty());
  const std::vector<Bytes> sent = FromEditor(sim);
  // The search: identity, state query and set, mode request.
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(Hexes({sent.begin(), sent.begin() + 4}),
            Hexes({{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, Own({0x55, 0x00, 0x00}), Own({0x55, 0x02, 0x01}),
                   Own({0x12})}));
  // The order matters as much as the bytes. The global data request 72h 03h occurs twice, once
  // inside the warm-up and once as the first request of the sync; the selective sync test relies
  // on this to find where the sync begins.
  const std::vector<Bytes> warmUp = {
      Own({0x79, 0x02}),
      Own({0x4E, 0x06}),
      Own({0x53, 0x3C, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F}),
      Own({0x79, 0x00}),
      Own({0x72, 0x03, 0x00, 0x00, 0x00}),
      Own({0x4E, 0x04}),
      {0xF3, 0x00},
      Own({0x4E, 0x02}),
      {0xB0, 0x00, 0x00},
      {0xB0, 0x20, 0x00},
      {0xC0, 0x00},
      Own({0x4E, 0x00}),
      {0xB0, 0x00, 0x00},
      {0xB0, 0x20, 0x00},
      {0xC0, 0x00},
      Own({0x4E, 0x08}),
      Own({0x41, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
      Own({0x4E, 0x02}),
      Own({0x79, 0x02}),
      {0xB0, 0x7A, 0x00},  // Local Control off in a host
      Own({0x72, 0x03, 0x00, 0x00, 0x00}),  // the data sync begins
  };
  // Skips the four search messages and takes as many as the list holds, so the rest of the sync is
  // left to the image comparison below.
  const std::vector<Bytes> after(sent.begin() + 4, sent.begin() + 4 + static_cast<std::ptrdiff_t>(warmUp.size()));
  EXPECT_EQ(Hexes(after), Hexes(warmUp));
  EXPECT_TRUE(sim.Violations().empty());
  ExpectImageEqualsInstrument();
  // The found ports are stored at once.
  EXPECT_EQ(std::string(ValueTextLong(Model().SetupSection().GetValueText(SetupId(kSetupMidiInName)))), kSimIn);
  EXPECT_EQ(std::string(ValueTextLong(Model().SetupSection().GetValueText(SetupId(kSetupMidiOutName)))), kSimOut);
  // Dropping the model makes the next Model() call build a new one, so the name read below must
  // come from storage and not from the old model's memory.
  model.reset();
  EXPECT_EQ(std::string(ValueTextLong(Model().SetupSection().GetValueText(SetupId(kSetupMidiInName)))), kSimIn);
}

TEST_F(ModelConnectTest, AStoredPairThatAnswersIsUsedWithoutASearch) {
  // A second instrument on the same backend under another device name. A search over the ports
  // would send it an identity request, so its empty transcript shows that only the stored pair was
  // tried.
  plimb2sim::CSimInstrument decoy;
  plimb2sim::DeviceNames names;
  names.device = "Another Synth";
  plimb2sim::CSimLoopbackDevice decoyDevice(backend, decoy, names);
  SetSetupText(SetupId(kSetupMidiInName), kSimIn);
  SetSetupText(SetupId(kSetupMidiOutName), kSimOut);
  gsv::MessageBoxScript script;
  EXPECT_TRUE(Model().Connect(false, false));
  EXPECT_TRUE(script.calls().empty());
  EXPECT_TRUE(FromEditor(decoy).empty());
  // The model belongs to the fixture and would outlive the decoy, which is local to this test.
  // Releasing it here ends its use of the backend while both devices still exist.
  model.reset();
}

TEST_F(ModelConnectTest, AStalePairAsksBeforeTheSearch) {
  struct Case {
    const char* answer;
    bool found;
  };
  // Both answers run through the same steps; the names and the transcript are set anew in each
  // pass because the OK pass stores the found ports and sends messages.
  for (const Case& c : {Case{"Cancel", false}, Case{"OK", true}}) {
    SetSetupText(SetupId(kSetupMidiInName), "Gone Device:MIDI Out");
    SetSetupText(SetupId(kSetupMidiOutName), "Gone Device:MIDI In");
    sim.ClearTranscript();
    RecordingSink sink;
    Model().AddSink(&sink);
    gsv::MessageBoxScript script;
    // The answer has to be queued before Connect, which shows the box and waits for the button
    // within the call.
    script.Press(c.answer);
    EXPECT_EQ(Model().Connect(false, false), c.found) << c.answer;
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              "PLIMB2 Hardware is not found, or may be in very busy.\nRescan all the MIDI devices?");
    EXPECT_EQ(script.calls()[0].caption, "PLIMB2 Plug-In Editor");
    EXPECT_EQ(script.calls()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // Yes: the search over every pair; no: nothing goes out at all.
    EXPECT_EQ(CountOf(FromEditor(sim), {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), c.found ? 1u : 0u) << c.answer;
    if (!c.found) {
      EXPECT_TRUE(FromEditor(sim).empty());
      // Even the cancelled attempt tells the sinks about the connection, exactly once.
      EXPECT_EQ(sink.Of("connection"), (std::vector<std::vector<int32_t>>{{0, 1}}));
    } else {
      EXPECT_EQ(std::string(ValueTextLong(Model().SetupSection().GetValueText(SetupId(kSetupMidiInName)))), kSimIn);
    }
    // The sink lives only for this pass of the loop, and the model holds its address, so it must
    // be removed before the pass ends.
    Model().RemoveSink(&sink);
    model.reset();
  }
}

TEST_F(ModelConnectTest, AFailedStageResumesThereOnRetryAndEndsWithTheSameImage) {
  // The current combination (stage 18) fails once with an error status.
  sim.AddFault({Match::Function(0x74, 0x01), Fault::Action::kStatus, 0x01, 1});
  gsv::MessageBoxScript script;
  script.Press("OK");
  EXPECT_TRUE(Model().Connect(false, true));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text,
            "The instrument answered with status 01h.\n\n"
            "- If you're using a USB hub, try connecting the PLIMB directly to a USB port on the computer.\n\n"
            "- Don't touch the keyboard or the mouse while data dump.\n\n"
            "When you lose synchronization, perform \"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?");
  const std::vector<Bytes> sent = FromEditor(sim);
  const Bytes currentCombination = Own({0x74, 0x01});
  // Once for the request that fails and once for the retry; the fault is set to act a single time,
  // so the second one succeeds.
  ASSERT_EQ(CountOf(sent, currentCombination), 2u);
  // The second run: global data, then the failed stage and what follows, nothing before it.
  const std::vector<Bytes> retry = From(sent, currentCombination, 0);
  // Drops the failed request itself. What remains begins with the first message sent after Retry
  // was accepted.
  const std::vector<Bytes> second(retry.begin() + 1, retry.end());
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(Hex(second[0]), Hex(Own({0x72, 0x03, 0x00, 0x00, 0x00})));
  EXPECT_EQ(Hex(second[1]), Hex(currentCombination));
  EXPECT_EQ(Requests(second, 0x0F), 0u);  // no program bank again
  EXPECT_EQ(Requests(second, 0x11), 0u);  // no combination bank again
  // Ten over the whole connect, one for each program bank, which together with the zero above
  // shows that all of them came before the failure.
  EXPECT_EQ(Requests(sent, 0x0F), 10u);
  EXPECT_EQ(Requests(second, 0x12), 1u);  // the drum kits after it
  ExpectImageEqualsInstrument();
}

// Giving up the sync is not a failed connection: Connect still returns true. The stage order
// decides what the image holds, with program banks before the failing current combination and drum
// kits after it.
TEST_F(ModelConnectTest, CancelInTheRetryBoxKeepsWhatArrivedAndStillConnects) {
  sim.AddFault({Match::Function(0x74, 0x01), Fault::Action::kStatus, 0x01, 1});
  gsv::MessageBoxScript script;
  script.Press("Cancel");
  EXPECT_TRUE(Model().Connect(false, true));
  EXPECT_TRUE(Model().IsConnected());
  EXPECT_EQ(Slice(img::ProgramOffset(9, 0), img::kProgramBankSize), SimSlice(img::ProgramOffset(9, 0), img::kProgramBankSize));
  // The drum kits come after the stage that failed, so they were not requested and the editor
  // still has its own first kit.
  EXPECT_NE(Slice(img::kDrumKitsOffset, img::kDrumKitSize), SimSlice(img::kDrumKitsOffset, img::kDrumKitSize));
  EXPECT_EQ(Requests(FromEditor(sim), 0x12), 0u);
}

// With the second argument false the global data is asked for once instead of twice, and no
// program bank is requested. The expansion check, kind 13h, runs all the same.
TEST_F(ModelConnectTest, WithoutSynchronizeOnlyTheWarmUpAndTheExpansionCheckRun) {
  EXPECT_TRUE(Model().Connect(false, false));
  const std::vector<Bytes> sent = FromEditor(sim);
  EXPECT_EQ(Requests(sent, 0x0F), 0u);
  EXPECT_EQ(Requests(sent, 0x03), 1u);  // the warm-up's own
  EXPECT_EQ(Requests(sent, 0x13), 1u);
  // The warm-up's global reply is in the image.
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), SimSlice(img::kGlobalOffset, img::kGlobalSize));
}

TEST_F(ModelConnectTest, LocalControlIsRestoredBeforeThePortsClose) {
  const Bytes on = {0xB0, 0x7A, 0x7F}, off = {0xB0, 0x7A, 0x00};
  struct Case {
    const char* what;
    bool standalone;
    bool autoLocal;
    uint8_t instrumentSetting;
    std::vector<Bytes> atConnect, atDisconnect;
  };
  // At connect a standalone editor sends on and a host sends off, whatever the instrument's
  // setting. At disconnect the setting is sent back only if it differs from that: standalone with
  // the instrument off sends on, then off; standalone with it on sends on, then nothing. Without
  // AutoLocalCtrl neither message goes out.
  const Case cases[] = {
      {"standalone, instrument off", true, true, 0, {on}, {off}},
      {"standalone, instrument on", true, true, 1, {on}, {}},
      {"host, instrument on", false, true, 1, {off}, {on}},
      {"host, instrument off", false, true, 0, {off}, {}},
      {"host without AutoLocalCtrl", false, false, 1, {}, {}},
  };
  for (const Case& c : cases) {
    // Must be in place before Connect, because the editor learns the setting to restore from the
    // global data it receives there.
    sim.WithMemory([&](plimb2sim::SimMemory& m) { m.global[kLocalControlByte] = c.instrumentSetting; });
    SetSetup(SetupId(kSetupAutoLocalCtrl), c.autoLocal ? 1 : 0);
    sim.ClearTranscript();
    ASSERT_TRUE(Model().Connect(c.standalone, false)) << c.what;
    // Reads the transcript again on each call, so it can be polled below. Testing for controller
    // 7Ah leaves out the bank select messages of the warm-up, which have the same status byte.
    const auto localControl = [&] {
      std::vector<Bytes> out;
      for (const Bytes& m : FromEditor(sim))
        if (m.size() == 3 && m[0] == 0xB0 && m[1] == 0x7A) out.push_back(m);
      return out;
    };
    // The connect's message goes out through the timed output, on its own thread.
    Eventually([&] { return localControl().size() >= c.atConnect.size(); });
    EXPECT_EQ(Hexes(localControl()), Hexes(c.atConnect)) << c.what;
    // Leaves only what Disconnect sends. No wait follows it: the restoring message must have
    // arrived by the time Disconnect returns.
    sim.ClearTranscript();
    Model().Disconnect();
    // Reached the instrument, though the ports are closed now.
    EXPECT_EQ(Hexes(localControl()), Hexes(c.atDisconnect)) << c.what;
    EXPECT_FALSE(Model().IsConnected());
  }
}

TEST_F(ModelConnectTest, TheLinkModeStaysFoldedAfterADisconnect) {
  ASSERT_TRUE(Model().Connect(false, false));
  struct Case {
    int32_t mode, sound, link;
  };
  // The sound mode keeps the value that was applied, while the link mode is folded for some: 3
  // becomes 2 and 1 becomes 0, but 4 and 8 stay. Reconnecting at the end of each pass lets the
  // next case, and the check after the loop, start connected.
  for (const Case& c : {Case{3, 3, 2}, Case{1, 1, 0}, Case{4, 4, 4}, Case{8, 8, 8}}) {
    Model().ApplyModeChanged(c.mode);
    Model().Disconnect();
    EXPECT_EQ(Model().GetSoundMode(), c.sound) << c.mode;
    EXPECT_EQ(Model().GetLinkMode(), c.link) << c.mode;
    ASSERT_TRUE(Model().Connect(false, false));
  }
  // In global mode the modes stay as they were.
  Model().ApplyModeChanged(2);
  // Mode 6 leaves the link mode at the 2 applied just before, and the disconnect does not alter it
  // either.
  Model().ApplyModeChanged(6);
  Model().Disconnect();
  EXPECT_EQ(Model().GetLinkMode(), 2);
}

TEST_F(ModelConnectTest, TheSyncFollowsTheChannelTheInstrumentsGlobalDataHolds) {
  // Takes the 24 bytes at the start of a program record as its name, padding included, which is
  // why the check below cuts it to 15 characters.
  const auto name = [](const Bytes& image, int32_t bank, int32_t number) {
    const auto at = image.begin() + img::ProgramOffset(bank, number);
    return std::string(at, at + 24);
  };
  for (int channel : {-1, 6, 15}) {  // -1: the memory the instrument starts with
    SCOPED_TRACE(channel);
    // Each pass starts from an untouched memory, so neither the channel of the pass before nor the
    // constructor's changes carry over.
    plimb2sim::CSimInstrument fresh;
    sim.SetMemory(fresh.Memory());
    if (channel >= 0) {
      std::string reply;
      ASSERT_TRUE(plimb2sim::RunCommand(sim, "channel " + std::to_string(channel), reply)) << reply;
    }
    const uint8_t expected = channel < 0 ? 0 : static_cast<uint8_t>(channel);
    EXPECT_EQ(sim.Channel(), expected);
    gsv::MessageBoxScript boxes;  // a time-out would ask "Retry?"
    ASSERT_TRUE(Model().Connect(false, true));
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(Link().GetGlobalChannel(), expected);
    // The channel is in the low four bits of the byte; the upper bits are masked out so that they
    // cannot affect the comparison.
    EXPECT_EQ(Model().GetImage()[img::kGlobalOffset + img::kGlobalMidiChannelByte] & 0x0F, expected);
    const Bytes theirs = sim.Memory().ToImage();
    const Bytes ours = Slice(0, img::kImageSize);
    EXPECT_EQ(name(ours, 9, 127), name(theirs, 9, 127));
    // The number 127 in bank 9 is the last program of the last bank, so its arrival shows the
    // banks came through to the end. Checking the text as well rules out two images that agree
    // only because both are blank.
    EXPECT_EQ(name(ours, 9, 127).substr(0, 15), "Sim Prog UD-127");
    EXPECT_TRUE(sim.Violations().empty());
    Model().Disconnect();
  }
}

TEST_F(ModelConnectTest, AnInstrumentWithoutExpansionBanksIsNoFailure) {
  ASSERT_TRUE(Model().Connect(false, false));
  // Connect has already run the check once; clearing the transcript makes the counts below belong
  // to the explicit call alone.
  sim.ClearTranscript();
  EXPECT_EQ(Model().ExPcmCheck(), 0u);
  const std::vector<Bytes> sent = FromEditor(sim);
  EXPECT_EQ(Requests(sent, 0x13), 1u);
  // Nothing was reported in the answer to kind 13h, so the follow-up requests are skipped and the
  // check still returns 0.
  EXPECT_EQ(Requests(sent, 0x14), 0u);
}

TEST_F(ModelConnectTest, ExpansionBanksAndTheirSampleNamesArrive) {
  // The first list holds the multisample banks, the second the drum sample banks. Each entry gives
  // a bank id, a short name, a name and the number of samples.
  sim.SetExBanks({{2, "EXA", "Expansion A", 3}, {5, "EXB", "Expansion B", 1}}, {{7, "DRM", "Drums", 2}});
  ASSERT_TRUE(Model().Connect(false, false));
  const auto& multis = Model().ExBankLists().List(CExBankSampleNameLists::kMultisamples);
  const auto& drums = Model().ExBankLists().List(CExBankSampleNameLists::kDrumSamples);
  ASSERT_EQ(multis.size(), 2u);
  ASSERT_EQ(drums.size(), 1u);
  // Short names come back padded to four characters.
  EXPECT_EQ(multis[0]->ShortName(), "EXA ");
  EXPECT_EQ(multis[0]->SampleCount(), 3u);
  EXPECT_EQ(multis[1]->SampleCount(), 1u);
  EXPECT_EQ(drums[0]->SampleCount(), 2u);
  const std::vector<Bytes> sent = FromEditor(sim);
  // Two requests of kind 14h match the two kinds of list, and three of kind 15h match the three
  // banks: two with multisamples and one with drum samples.
  EXPECT_EQ(Requests(sent, 0x14), 2u);
  EXPECT_EQ(Requests(sent, 0x15), 3u);
  EXPECT_TRUE(sim.Violations().empty());
}

// A check that fails part way (here the instrument refuses the names of a bank it announced)
// leaves the lists and names from before; one that succeeds replaces them.
TEST_F(ModelConnectTest, AFailedExpansionCheckKeepsTheListsItHad) {
  sim.SetExBanks({{2, "EXA", "Expansion A", 3}, {5, "EXB", "Expansion B", 1}}, {{7, "DRM", "Drums", 2}});
  ASSERT_TRUE(Model().Connect(false, false));
  const auto& lists = Model().ExBankLists();
  // Flattens both lists into text, each bank as "EXA :3" followed by its sample names, so one
  // comparison covers the banks, their order, the counts and the names. It reads the lists afresh
  // on every call.
  const auto shown = [&] {
    std::vector<std::string> names;
    for (const auto kind : {CExBankSampleNameLists::kMultisamples, CExBankSampleNameLists::kDrumSamples})
      for (const auto& bank : lists.List(kind)) {
        names.push_back(bank->ShortName() + ":" + std::to_string(bank->SampleCount()));
        for (size_t i = 0; i < bank->SampleCount(); ++i) names.push_back(bank->GetSample(i)->name);
      }
    return names;
  };
  const std::vector<std::string> before = shown();
  // Three bank entries, then 3 and 1 multisample names and 2 drum sample names: 9 in all.
  ASSERT_EQ(before.size(), 3u + 3 + 1 + 2);
  // Bank 300 is announced, but its names are asked for under an id the instrument does not know.
  sim.SetExBanks({{2, "EXA", "Expansion A", 3}, {300, "BAD", "Broken", 2}}, {{7, "DRM", "Drums", 2}});
  EXPECT_TRUE(linkstatus::IsFailure(Model().ExPcmCheck()));
  EXPECT_EQ(shown(), before);
  sim.SetExBanks({{4, "NEW", "New", 1}}, {});
  EXPECT_EQ(Model().ExPcmCheck(), 0u);
  // One bank and its single sample. The old multisample banks are gone and the drum list is empty,
  // so a successful check replaces both lists instead of adding to them.
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0], "NEW :1");
  Model().Disconnect();
}

TEST_F(ModelConnectTest, APendingChunkTransmitsTheRecordsItCarriesAndReceivesWhatItDoesNotCarry) {
  auto& m = Model();
  uint8_t* image = m.GetImage();
  // The cast keeps the low byte, so the pattern runs through 0, 13, 26 and wraps after 255. The
  // three edits cover a whole bank, a single kit and a single favorite.
  for (int32_t i = 0; i < img::kProgramBankSize; ++i) image[img::ProgramOffset(3, 0) + i] = static_cast<uint8_t>(i * 13);
  for (int32_t i = 0; i < img::kDrumKitSize; ++i) image[img::UserDrumKitOffset(44) + i] = static_cast<uint8_t>(i * 5);
  // Copies the 16 characters without the terminating zero.
  std::memcpy(image + img::FavoriteOffset(9), "favorite record!", 16);
  // Both snapshots must be taken before Connect, which transmits in one direction and receives in
  // the other and so changes both sides.
  const Bytes expected = Slice(0, img::kImageSize);
  const Bytes before = sim.Memory().ToImage();
  m.SetChunkPending(true);
  ASSERT_TRUE(m.Connect(false, true));
  EXPECT_FALSE(m.IsTransferring());
  const std::vector<Bytes> sent = FromEditor(sim);
  EXPECT_EQ(Requests(sent, 0x0F), 9u);  // every program bank but the changed one
  const Bytes theirs = sim.Memory().ToImage();
  // Checks the direction and the result. A changed record must have reached the instrument as the
  // editor had it, any other must be as the instrument had it before, and in both cases the
  // editor's image has to match the instrument afterwards.
  const auto same = [&](const char* what, int32_t offset, int32_t size, bool changed) {
    const Bytes& want = changed ? expected : before;
    EXPECT_EQ(0, std::memcmp(want.data() + offset, theirs.data() + offset, static_cast<size_t>(size))) << what;
    EXPECT_EQ(0, std::memcmp(m.GetImage() + offset, theirs.data() + offset, static_cast<size_t>(size))) << what;
  };
  for (int32_t b = 0; b < 10; ++b) same("program bank", img::ProgramOffset(b, 0), img::kProgramBankSize, b == 3);
  for (int32_t b = 0; b < 7; ++b) same("combination bank", img::CombinationOffset(b, 0), img::kCombinationBankSize, false);
  // One kit and one favorite are the project's: they go out alone, the instrument keeps the rest.
  for (int32_t k = 0; k < img::kUserDrumKitCount; ++k) same("drum kit", img::UserDrumKitOffset(k), img::kDrumKitSize, k == 44);
  for (int32_t f = 0; f < img::kFavoriteCount; ++f) same("favorite", img::FavoriteOffset(f), img::kFavoriteSize, f == 9);
  same("arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize, false);
  // The multi bank carried no songs of the editor's: the instrument's songs are still there.
  EXPECT_TRUE(sim.Memory().multis[5].Exists());
  EXPECT_TRUE(sim.Memory().multis[127].Exists());
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(ModelConnectTest, ASingleKitOutsideTheInstrumentIsNeverAskedFor) {
  ASSERT_TRUE(Model().Connect(false, false));
  sim.ClearTranscript();
  // Kit 57 is the last one that can be requested. For 58 the link returns the error itself, before
  // any message goes out.
  EXPECT_EQ(Model().Link()->RequestDrumKits(0, 58), linkstatus::kError);
  EXPECT_TRUE(FromEditor(sim).empty());
  EXPECT_EQ(Model().Link()->RequestDrumKits(0, 57), 0u);
  // The request was made on the link directly and not through a sync, so the test applies the
  // received data before looking at the image.
  Model().ApplyReceived();
  EXPECT_EQ(Slice(img::UserDrumKitOffset(57), img::kDrumKitSize), SimSlice(img::UserDrumKitOffset(57), img::kDrumKitSize));
}

TEST_F(ModelConnectTest, ASelectiveSyncReceivesWhatTheFiltersChoose) {
  SetSetup(SetupId(kSetupAllSw), 0);
  // Only program banks 1 and 9 stay switched on. The drum kits have no switch set here, and their
  // request is still expected below.
  for (int32_t b = 0; b < 10; ++b) SetSetup(SetupProgBankId(b), b == 1 || b == 9);
  SetSetup(SetupId(kSetupCombiSw), 0);
  SetSetup(SetupId(kSetupMultiSw), 0);
  SetSetup(SetupId(kSetupFavoriteSw), 0);
  SetSetup(SetupId(kSetupArpPatSw), 0);
  ASSERT_TRUE(Model().Connect(false, true));
  // The first global data request belongs to the warm-up, so the second (which = 1) marks the
  // start of the sync.
  const std::vector<Bytes> sync = From(FromEditor(sim), Own({0x72, 0x03, 0x00, 0x00, 0x00}), 1);
  std::vector<Bytes> requests;
  for (const Bytes& m : sync)
    if (m.size() > 7 && m[0] == 0xF0 && (m[6] == 0x72 || m[6] == 0x74)) requests.push_back(m);
  // Banks 1 and 9 are the only program banks asked for, and the current combination, 74h 01h, is
  // absent along with the combination banks.
  EXPECT_EQ(Hexes(requests), Hexes({Own({0x72, 0x03, 0x00, 0x00, 0x00}), Own({0x72, 0x0F, 0x01, 0x00, 0x00}),
                                    Own({0x72, 0x0F, 0x09, 0x00, 0x00}), Own({0x74, 0x00}),
                                    Own({0x72, 0x12, 0x00, 0x00, 0x00}), Own({0x72, 0x13, 0x00, 0x00, 0x00})}));
  EXPECT_EQ(Slice(img::ProgramOffset(9, 0), img::kProgramBankSize), SimSlice(img::ProgramOffset(9, 0), img::kProgramBankSize));
  EXPECT_NE(Slice(img::ProgramOffset(2, 0), img::kProgramBankSize), SimSlice(img::ProgramOffset(2, 0), img::kProgramBankSize));
}

TEST_F(ModelConnectTest, AnAutoLoadedImageIsKeptAtConnect) {
  const std::string file = config.Path() + "/start.PMB2all";
  uint8_t* image = Model().GetImage();
  for (int32_t i = 0; i < img::kProgramBankSize; ++i) image[img::ProgramOffset(3, 0) + i] = static_cast<uint8_t>(i * 3);
  const Bytes loaded = Slice(img::ProgramOffset(3, 0), img::kProgramBankSize);
  ASSERT_TRUE(Q52730::datafile::SaveModelToFile(Model().DataFiles(), file, 1, 0));
  SetSetup(SetupId(kSetupAllSw), 0);
  SetSetup(SetupId(kSetupAutoLoadData), 1);
  SetSetupText(SetupId(kSetupAutoLoadFileName), file.c_str());
  // The next model reads its setup from the stored preferences, so they must be saved before this
  // one is released.
  ASSERT_TRUE(Model().SetupSection().SavePreferences());
  model.reset();
  // The next model starts from the file, and connect keeps it.
  EXPECT_EQ(Slice(img::ProgramOffset(3, 0), img::kProgramBankSize), loaded);
  ASSERT_TRUE(Model().Connect(false, false));
  EXPECT_EQ(Slice(img::ProgramOffset(3, 0), img::kProgramBankSize), loaded);
}

// At the start no box can be shown: an auto-load file that does not load is told on standard
// error, with its name and why, and the model starts without it.
TEST_F(ModelConnectTest, AnAutoLoadFileThatDoesNotLoadIsToldOnStandardError) {
  const std::string file = config.Path() + "/later.PMB2all";
  // Taken before the bank is overwritten. The file will hold the new pattern, so a later model
  // showing these bytes cannot have loaded it.
  const Bytes initial = Slice(img::ProgramOffset(3, 0), img::kProgramBankSize);
  uint8_t* image = Model().GetImage();
  for (int32_t i = 0; i < img::kProgramBankSize; ++i) image[img::ProgramOffset(3, 0) + i] = static_cast<uint8_t>(i * 3);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Q52730::datafile::SaveModel(Model().DataFiles(), bytes, 1, 0));
  bytes[11] = 7;  // the version's low byte
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
  // Closing flushes the buffered bytes, so the file is complete before a model tries to read it.
  std::fclose(out);
  SetSetup(SetupId(kSetupAllSw), 0);
  SetSetup(SetupId(kSetupAutoLoadData), 1);
  SetSetupText(SetupId(kSetupAutoLoadFileName), file.c_str());
  ASSERT_TRUE(Model().SetupSection().SavePreferences());
  model.reset();
  // The capture has to start before the Slice call, because that call builds the new model and the
  // auto-load happens while it starts.
  testing::internal::CaptureStderr();
  const Bytes started = Slice(img::ProgramOffset(3, 0), img::kProgramBankSize);
  const std::string told = testing::internal::GetCapturedStderr();
  // Compared as a plain condition, so a failure prints the short message and not the contents of
  // the banks.
  EXPECT_TRUE(started == initial) << "the file loaded";
  EXPECT_NE(told.find(": the auto-load file did not load: Cannot load \"" + file +
                      "\": its version 7 is unknown: this editor reads versions 0 and 1 (load native failed)\n"),
            std::string::npos)
      << told;
}

}  // namespace
}  // namespace synthtest
