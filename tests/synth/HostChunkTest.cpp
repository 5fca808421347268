// The host's project and the instrument against the simulated instrument, through the plug-in on
// the fake host: a project saved before any sounds came in leaves the instrument as it was, a
// chunk set during the start-up sync goes out once the sync has ended, a transmission the
// instrument refuses part-way resumes there on Retry and keeps the project's banks on Cancel, the
// host's setChunk answers before anything is sent, and a mode the instrument announces during the
// sync is the image's afterwards. Every case compares the instrument's memory and the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "files/ByteOrder.h"
#include "files/ChunkOrigins.h"
#include "tests/synth/PluginChunkFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;

constexpr const char kRetryText[] =
    "- If you're using a USB hub, try connecting the PLIMB directly to a USB port on the computer.\n\n"
    "- Don't touch the keyboard or the mouse while data dump.\n\n"
    "When you lose synchronization, perform \"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";

struct Stored {
  std::string what;
  int32_t offset, size;
};

// The slices the instrument keeps in its memory.
std::vector<Stored> StoredSlices() {
  std::vector<Stored> out;
  for (int32_t b = 0; b < 10; ++b)
    out.push_back({"program bank " + std::to_string(b), img::ProgramOffset(b, 0), img::kProgramBankSize});
  for (int32_t b = 0; b < 7; ++b)
    out.push_back({"combination bank " + std::to_string(b), img::CombinationOffset(b, 0), img::kCombinationBankSize});
  out.push_back({"drum kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize});
  out.push_back({"arpeggio patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize});
  out.push_back({"favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize});
  return out;
}

bool Same(const Bytes& a, const Bytes& b, const Stored& s) {
  return std::memcmp(a.data() + s.offset, b.data() + s.offset, static_cast<size_t>(s.size)) == 0;
}

class HostChunkTest : public PluginChunkFixture {
 protected:
  HostChunkTest() {
    sim.SetTranscriptSink([this](const plimb2sim::TranscriptEntry&) { messages_.fetch_add(1); });
  }
  ~HostChunkTest() override { sim.SetTranscriptSink(nullptr); }

  // Pumps until the instance's connect, and any chunk it has to send, are over: for as long as
  // messages keep passing between the instance and the instrument, however slow the machine,
  // and no longer than kQuiet after the last one (the link's own silence watch ends a request
  // after 10 s, so a longer silence is a stuck connect).
  void Settle(CRemoteSynthImpl& m) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kQuiet = std::chrono::seconds(30);
    constexpr auto kLongest = std::chrono::minutes(5);
    Use();
    const auto busy = [&m] {
      return !m.IsConnected() || m.IsTransferring() || m.HasWaitingChunk() || m.Link()->IsProgressOpen();
    };
    const Clock::time_point start = Clock::now();
    Clock::time_point lastMessage = start;
    uint64_t seen = messages_.load();
    while (busy()) {
      loop.Pump(5);
      const Clock::time_point now = Clock::now();
      if (const uint64_t count = messages_.load(); count != seen) {
        seen = count;
        lastMessage = now;
      }
      if (now - lastMessage > kQuiet || now - start > kLongest) break;
    }
    loop.RunFor(50);
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    ASSERT_TRUE(m.IsConnected()) << "not connected after " << duration_cast<seconds>(Clock::now() - start).count()
                                 << " s, the last message "
                                 << duration_cast<seconds>(Clock::now() - lastMessage).count() << " s ago";
    ASSERT_FALSE(m.IsTransferring());
  }
  // Messages of function fn (and dump kind, unless -1) the editor sent.
  size_t Sent(uint8_t fn, int kind = -1) {
    size_t n = 0;
    for (const Bytes& m : FromEditor(sim)) n += m.size() > 8 && m[6] == fn && (kind < 0 || m[7] == kind);
    return n;
  }
  bool Seen(uint8_t fn, uint8_t kind) {
    return Eventually([&] { return Sent(fn, kind) > 0; }, 20000);
  }
  // Every stored slice of the image equals the instrument's.
  void ExpectImageIsTheInstruments(CRemoteSynthImpl& m) {
    const Bytes theirs = sim.Memory().ToImage(), ours = ImageOf(m);
    for (const Stored& s : StoredSlices()) EXPECT_TRUE(Same(theirs, ours, s)) << s.what;
  }
  // Writes a pattern of its own into [offset, offset + size) of the image.
  static void Paint(CRemoteSynthImpl& m, int32_t offset, int32_t size, uint8_t seed) {
    for (int32_t i = 0; i < size; ++i) m.GetImage()[offset + i] = static_cast<uint8_t>((i * 11 + seed) & 0x7F);
  }

 private:
  std::atomic<uint64_t> messages_{0};  // passed between the instance and the instrument
};

TEST_F(HostChunkTest, AProjectSavedBeforeAnySoundsCameInLeavesTheInstrumentAsItWas) {
  struct Case {
    const char* what;
    bool syncRefused;  // the first sync refused at bank A and cancelled; else saved before it
  };
  for (const Case c : {Case{"saved before the first sync", false}, Case{"saved after a cancelled sync", true}}) {
    gsv::MessageBoxScript script;
    script.Press("Cancel");
    CRemoteSynthImpl& first = Open();
    if (c.syncRefused) {
      sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kStatus, 0x01, 1});
      Settle(first);
    }
    const Bytes chunk = GetChunk(false);
    ASSERT_FALSE(chunk.empty()) << c.what;
    const Bytes before = sim.Memory().ToImage();

    CRemoteSynthImpl& next = Open();
    ASSERT_EQ(SetChunk(chunk, false), 1) << c.what;
    // Nothing came in yet: the host gets its own bytes back.
    EXPECT_TRUE(GetChunk(false) == chunk) << c.what;
    sim.ClearTranscript();
    Settle(next);
    EXPECT_EQ(Sent(0x73, 0x0F) + Sent(0x73, 0x11) + Sent(0x73, 0x12), 0u) << c.what << ": banks were sent";
    const Bytes after = sim.Memory().ToImage();
    for (const Stored& s : StoredSlices()) EXPECT_TRUE(Same(before, after, s)) << c.what << ": " << s.what;
    ExpectImageIsTheInstruments(next);
    EXPECT_TRUE(sim.Violations().empty()) << c.what;
  }
}

// A chunk of a version that wrote no origin record, or a record this version cannot read: a
// record that equals the initial image's counts as never had, any other as the project's.
TEST_F(HostChunkTest, AChunkWithoutARecordThisVersionReadsIsJudgedRecordByRecordByItsBytes) {
  CRemoteSynthImpl& first = Open();
  constexpr int32_t kBankD = 3, kProgram = 5;
  Paint(first, img::ProgramOffset(kBankD, kProgram), img::kProgramSize, 9);
  const Bytes painted = ImageOf(first);
  const Bytes saved = GetChunk(false);
  const size_t native = 8 + Q52730::bytes::GetBE32(saved.data() + 4);
  ASSERT_LT(native, saved.size()) << "the chunk carries a record";
  // No record; a record of a later version (its last nine bytes: the version and the tag).
  const Bytes none(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(native));
  Bytes later = none;
  later.insert(later.end(), {5, 5, 5, 0x7F});
  later.insert(later.end(), saved.end() - 8, saved.end());
  later[later.size() - 9] = 9;
  for (const auto& [what, chunk] : {std::pair<const char*, Bytes>{"no record", none}, {"a later version's", later}}) {
    CRemoteSynthImpl& next = Open();
    ASSERT_EQ(SetChunk(chunk, false), 1) << what;
    EXPECT_TRUE(next.IsTransferring()) << what;
    const auto bankD = static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + kBankD);
    EXPECT_EQ(next.OriginOf(Q52730::RecordOf(bankD, kProgram)), Q52730::RecordOrigin::kChunk) << what;
    EXPECT_EQ(next.OriginOf(Q52730::RecordOf(bankD, kProgram + 1)), Q52730::RecordOrigin::kInitial) << what;
    EXPECT_EQ(next.OriginOf(Q52730::RecordOf(Q52730::kSliceFavorites, 0)), Q52730::RecordOrigin::kInitial) << what;
    const Bytes image = ImageOf(next);
    EXPECT_TRUE(std::equal(image.begin() + img::ProgramOffset(kBankD, kProgram),
                           image.begin() + img::ProgramOffset(kBankD, kProgram + 1),
                           painted.begin() + img::ProgramOffset(kBankD, kProgram)))
        << what;
  }
  // A record that was cut short is damage, not an old chunk.
  Bytes cut = saved;
  cut.pop_back();
  CRemoteSynthImpl& third = Open();
  EXPECT_EQ(SetChunk(cut, false), 0);
  EXPECT_FALSE(third.IsTransferring());
}

TEST_F(HostChunkTest, AChunkSetWhileTheSyncWaitsForBankAGoesOutWhenTheSyncEnds) {
  CRemoteSynthImpl& first = Open();
  Settle(first);
  Paint(first, img::ProgramOffset(2, 0), img::kProgramBankSize, 5);
  const Bytes project = ImageOf(first);
  const Bytes chunk = GetChunk(false);

  gsv::MessageBoxScript script;
  script.Press("OK");  // the retry after bank A's silence
  CRemoteSynthImpl& next = Open();
  sim.ClearTranscript();
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent, 0, 1});
  std::atomic<bool> answered{false};
  VstIntPtr answer = -1;
  size_t dumpsWhenAnswered = 99;
  Bytes savedMeanwhile;
  std::thread hostThread([&] {
    if (!Seen(0x72, 0x0F)) return;
    answer = SetChunk(chunk, false);
    dumpsWhenAnswered = Sent(0x73, 0x0F);
    // A save meanwhile keeps the project's sounds.
    savedMeanwhile = GetChunk(false);
    answered = true;
  });
  Use();
  for (int i = 0; i < 4000 && !answered; ++i) loop.Pump(5);
  hostThread.join();
  Settle(next);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(dumpsWhenAnswered, 0u);
  EXPECT_TRUE(savedMeanwhile == chunk);
  const Bytes theirs = sim.Memory().ToImage();
  for (const Stored& s : StoredSlices()) EXPECT_TRUE(Same(project, theirs, s)) << s.what;
  ExpectImageIsTheInstruments(next);
  EXPECT_TRUE(sim.Violations().empty());
}

// Retry resumes at the bank the instrument refused; Cancel leaves the banks that did not go out
// the project's in the image (the instrument keeps its own).
TEST_F(HostChunkTest, ATransmissionRefusedAtTheFirstCombinationBankResumesThereOrKeepsTheRestTheProjects) {
  struct Case {
    const char* answer;
    bool combinationsSent;
  };
  for (const Case c : {Case{"Cancel", false}, Case{"OK", true}}) {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.FillPattern();
      m.global[img::kGlobalMidiChannelByte] = 0;
    });
    CRemoteSynthImpl& first = Open();
    Settle(first);
    for (int32_t b = 0; b < 10; ++b) Paint(first, img::ProgramOffset(b, 0), img::kProgramBankSize, static_cast<uint8_t>(b));
    for (int32_t b = 0; b < 7; ++b)
      Paint(first, img::CombinationOffset(b, 0), img::kCombinationBankSize, static_cast<uint8_t>(40 + b));
    const Bytes project = ImageOf(first);
    const Bytes chunk = GetChunk(false);

    CRemoteSynthImpl& next = Open();
    Settle(next);
    const Bytes before = sim.Memory().ToImage();
    sim.ClearTranscript();
    sim.AddFault({Match::Function(0x73, 0x11), Fault::Action::kStatus, 0x02, 1});  // write protected
    gsv::MessageBoxScript script;
    script.Press(c.answer);
    ASSERT_EQ(SetChunk(chunk, false), 1) << c.answer;
    Settle(next);
    ASSERT_EQ(script.calls().size(), 1u) << c.answer;
    EXPECT_EQ(script.calls()[0].text, std::string("The instrument answered: write protected.\n\n") + kRetryText);
    // Retry resumes at the refused bank: the program banks go out once.
    EXPECT_EQ(Sent(0x73, 0x0F), 10u) << c.answer;
    const Bytes theirs = sim.Memory().ToImage();
    for (const Stored& s : StoredSlices()) {
      const bool combination = s.what.rfind("combination", 0) == 0;
      const bool program = s.what.rfind("program", 0) == 0;
      const Bytes& expected = program || (combination && c.combinationsSent) ? project : before;
      EXPECT_TRUE(Same(expected, theirs, s)) << c.answer << ": " << s.what;
      EXPECT_TRUE(Same(program || combination ? project : theirs, ImageOf(next), s)) << c.answer << ": " << s.what;
    }
    EXPECT_TRUE(sim.Violations().empty()) << c.answer;
  }
}

TEST_F(HostChunkTest, SetChunkAnswersWhileTheInstrumentStallsAndTheTransmissionShowsItsProgress) {
  CRemoteSynthImpl& first = Open();
  Settle(first);
  Paint(first, img::ProgramOffset(4, 0), img::kProgramBankSize, 9);
  const Bytes project = ImageOf(first);
  const Bytes chunk = GetChunk(false);
  CRemoteSynthImpl& next = Open();
  Settle(next);
  sim.ClearTranscript();
  // The first program bank is never answered: the transmission waits for it, then offers Retry.
  sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kSilent, 0, 1});
  gsv::MessageBoxScript script;
  script.Press("OK");
  const size_t windows = progress.logs.size();
  std::atomic<bool> answered{false};
  VstIntPtr answer = -1;
  bool stillToSend = false;
  std::thread hostThread([&] {
    answer = SetChunk(chunk, false);
    stillToSend = next.IsTransferring();  // the stalled bank has not even timed out
    answered = true;
  });
  for (int i = 0; i < 4000 && !answered; ++i) loop.Pump(5);
  hostThread.join();
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(stillToSend);
  Settle(next);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, std::string("The instrument did not answer in time (time-out).\n\n") + kRetryText);
  std::vector<std::string> stages;  // what each window the transmission opened showed last
  for (size_t w = windows; w < progress.logs.size(); ++w)
    stages.push_back(progress.logs[w]->text);
  EXPECT_NE(std::find_if(stages.begin(), stages.end(),
                         [](const std::string& t) { return t.find("Transmitting...") != std::string::npos; }),
            stages.end())
      << testing::PrintToString(stages) << " of " << progress.logs.size() - windows << " windows";
  const Bytes theirs = sim.Memory().ToImage();
  for (const Stored& s : StoredSlices()) EXPECT_TRUE(Same(project, theirs, s)) << s.what;
  ExpectImageIsTheInstruments(next);
}

TEST_F(HostChunkTest, AModeTheInstrumentAnnouncesDuringAStageListIsWhereBothEnd) {
  struct Case {
    const char* what;
    bool transmission;  // during a chunk's transmission; else during the start-up sync
  };
  for (const Case c : {Case{"sync", false}, Case{"transmission", true}}) {
    sim.WithMemory([](plimb2sim::SimMemory& m) { m.mode = 2; });
    CRemoteSynthImpl& first = Open();
    Bytes chunk;
    if (c.transmission) {
      Settle(first);
      Paint(first, img::ProgramOffset(1, 0), img::kProgramBankSize, 3);
      chunk = GetChunk(false);
    }
    CRemoteSynthImpl& m = Open();
    if (c.transmission) Settle(m);
    sim.ClearTranscript();
    // Announced while the list waits for a bank.
    const uint8_t fn = c.transmission ? 0x73 : 0x72;
    sim.AddFault({Match::Function(fn, 0x0F), Fault::Action::kDelay, 300, 1});
    std::thread instrument([&] {
      if (Seen(fn, 0x0F)) sim.SendModeChange(6);
    });
    if (c.transmission) ASSERT_EQ(SetChunk(chunk, false), 1);
    Settle(m);
    instrument.join();
    EXPECT_EQ(sim.Mode(), 6) << c.what;
    EXPECT_EQ(m.GetMode(), 6) << c.what;
  }
}

}  // namespace
}  // namespace synthtest
