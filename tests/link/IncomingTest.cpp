#include <gtest/gtest.h>

#include <thread>

#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using linktest::Own;
using plimb2sim::Fault;
using plimb2sim::Match;

class IncomingTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }
  // Hands bytes to the link as its input port would, on this thread. The port's input thread
  // may still be inside the link with the last reply it delivered (a request completes before
  // the thread has finished that message), so the test waits until that thread is idle: one
  // thread assembles at a time, as with a real port.
  void Feed(const Bytes& piece) {
    ASSERT_TRUE(backend.Flush());
    link->OnSysEx(link->Input(), 0, piece.data(), piece.size());
  }
  void Short(const Bytes& m) {
    sim.SendShort(m);
    ASSERT_TRUE(backend.Flush());
  }
  std::vector<std::vector<int32_t>> Args(const std::string& name) {
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : model.Named(name)) out.push_back(c.args);
    return out;
  }
  // Pumps the main loop until the model got a call of that name.
  bool PumpUntil(const std::string& name, size_t count = 1) {
    const int64_t end = plimb2::MonotonicClock::Now() + 10000;
    while (model.Named(name).size() < count) {
      if (plimb2::MonotonicClock::Now() > end) return false;
      loop.Pump(10);
    }
    return true;
  }
};

TEST_F(IncomingTest, PiecesAssembleAndSeveralMessagesInOnePieceDecodeInTurn) {
  Bytes program(2140);
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(i * 7);
  const Bytes dump = sysex::BuildDump(0, 0x00, 3, 0, 5, program);
  Feed(Bytes(dump.begin(), dump.begin() + 7));
  Feed(Bytes(dump.begin() + 7, dump.begin() + 1500));
  Feed(Bytes(dump.begin() + 1500, dump.end()));
  auto calls = model.Named("OnPrograms");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(calls[0].data, program);

  Bytes two = {0x11, 0x22};  // bytes before an F0 are dropped
  for (uint8_t mode : {4, 2}) {
    const Bytes m = sysex::BuildModeChange(0, mode);
    two.insert(two.end(), m.begin(), m.end());
  }
  Feed(two);
  EXPECT_EQ(Args("OnModeChanged"), (std::vector<std::vector<int32_t>>{{4}, {2}}));
  EXPECT_EQ(link->GetMode(), 2);

  // A new F0 before the F7 breaks the first message off.
  Bytes broken = Own(0, {0x4E});
  const Bytes six = sysex::BuildModeChange(0, 6);
  broken.insert(broken.end(), six.begin(), six.end());
  Feed(broken);
  EXPECT_EQ(Args("OnModeChanged").back(), (std::vector<int32_t>{6}));
  EXPECT_EQ(Args("OnModeChanged").size(), 3u);

  // Another port's data, another channel's and another model's are not the instrument's.
  const Bytes other = sysex::BuildModeChange(0, 0);
  link->OnSysEx(nullptr, 0, other.data(), other.size());
  Feed(sysex::BuildModeChange(1, 0));
  Feed({0xF0, 0x42, 0x30, 0x00, 0x01, 0x48, 0x4E, 0x00, 0xF7});
  EXPECT_EQ(Args("OnModeChanged").size(), 3u);
}

TEST_F(IncomingTest, MessagesThatOutgrowTheirBoundsAreDiscardedToTheirEnd) {
  // Not a dump: at most 64 KiB are held; this one is never decoded.
  Bytes huge = Own(0, {0x4E});
  huge.insert(huge.end(), 70000, 0x01);
  huge.push_back(0xF7);
  for (size_t at = 0; at < huge.size(); at += 4096)
    Feed(Bytes(huge.begin() + static_cast<std::ptrdiff_t>(at),
               huge.begin() + static_cast<std::ptrdiff_t>(std::min(huge.size(), at + 4096))));
  // A dump that carries as much as two of its kind's blocks.
  Feed(sysex::BuildDump(0, 0x00, 1, 0, 1, Bytes(2 * 2140, 0x40)));
  EXPECT_TRUE(model.Named("OnModeChanged").empty());
  EXPECT_TRUE(model.Named("OnPrograms").empty());
  EXPECT_LE(link->ReceiveBufferForTesting().RawCapacity(), CReceiveBuffer::kMaxRaw * 2);
  // The next message is taken as usual.
  Feed(sysex::BuildModeChange(0, 4));
  EXPECT_EQ(Args("OnModeChanged"), (std::vector<std::vector<int32_t>>{{4}}));
}

// A dump a few bytes longer than its block reaches the model whole, which takes the block.
TEST_F(IncomingTest, ADumpALittleLongerThanItsBlockReachesTheModel) {
  Feed(sysex::BuildDump(0, 0x00, 3, 0, 5, Bytes(2140 + 3, 0x21)));
  Feed(sysex::BuildCurrentBufferDump(0, sysex::kCurrentProgram, Bytes(2140 + 3, 0x22)));
  const auto programs = model.Named("OnPrograms");
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].data.size(), 2140u + 3);
  const auto current = model.Named("OnCurrentProgram");
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0].data.size(), 2140u + 3);
}

TEST_F(IncomingTest, ParameterMessagesAndMasterVolumeReachTheModel) {
  Feed(sysex::BuildParameterChange(0, 3, 0x8000, 0xFFFFFFFF));
  Feed(sysex::BuildGlobalArrayParameter(0, 13, 99));
  Feed(sysex::BuildDrumKitParameter(0, 60, 50, 7, 1234));
  Feed(sysex::BuildArpPatternParameter(0, 2, 1279, 5, 6, 77));
  Feed(sysex::BuildArpPatternParameter(0, 2, 10, 9, 8, 78));
  Feed({0xF0, 0x7F, 0x00, 0x04, 0x01, 0x01, 0x00, 0xF7});
  Feed({0xF0, 0x7F, 0x05, 0x04, 0x01, 0x01, 0x00, 0xF7});  // another device
  EXPECT_EQ(Args("OnParameterChange"), (std::vector<std::vector<int32_t>>{{3, 0x8000, -1}}));
  EXPECT_EQ(Args("OnGlobalArrayParameter"), (std::vector<std::vector<int32_t>>{{13, 99}}));
  EXPECT_EQ(Args("OnDrumKitParameter"), (std::vector<std::vector<int32_t>>{{50, 60, 7, 1234}}));
  EXPECT_EQ(Args("OnArpPatternParameter"), (std::vector<std::vector<int32_t>>{{1279, 6, 5, 77}, {10, 8, 9, 78}}));
  EXPECT_EQ(Args("OnMasterVolume"), (std::vector<std::vector<int32_t>>{{128}}));
}

TEST_F(IncomingTest, ABankArrivingInPiecesCompletesItsRequestWithTheModelsStatus) {
  EXPECT_EQ(link->RequestPrograms(6, -1), 0u);
  auto calls = model.Named("OnPrograms");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<int32_t>{6, -1}));
  plimb2sim::SimMemory memory = sim.Memory();
  const auto bank = memory.ProgramBank(6);
  EXPECT_EQ(calls[0].data, Bytes(bank.begin(), bank.end()));
  // A short dump is refused by the model, and the request fails with its status.
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kTruncate, 1000});
  EXPECT_EQ(link->RequestPrograms(6, -1), linkstatus::kError);
  // A dump broken off by a stray status byte is never handed on: the request times out.
  sim.AddFault({Match::Function(0x72, 0x00), Fault::Action::kCorrupt});
  EXPECT_EQ(link->RequestPrograms(6, 1), linkstatus::kTimeOut);
  EXPECT_EQ(model.Named("OnPrograms").size(), 2u);
  EXPECT_EQ(link->RequestPrograms(6, 1), 0u);
}

TEST_F(IncomingTest, NotificationsAreHandledOnTheNotificationThread) {
  Short({0x90, 60, 100});
  ASSERT_TRUE(model.WaitFor("OnShortMessage"));
  const std::thread::id input = model.Named("OnShortMessage")[0].thread;
  sim.SendNotification(5, 1);
  sim.SendNotification(0, 2);
  ASSERT_TRUE(model.WaitFor("OnExBankChanged"));
  ASSERT_TRUE(backend.Flush());
  auto calls = model.Named("OnExBankChanged");
  ASSERT_EQ(calls.size(), 1u);  // code 5 calls nothing
  EXPECT_NE(calls[0].thread, input);
  EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST_F(IncomingTest, ProgramChangesFollowTheModeAndTheBankSelect) {
  struct Case {
    uint8_t mode;
    int bankSelectMode;
    uint8_t cc0, cc32, program;
    std::vector<int32_t> change;  // empty: no call
  } cases[] = {
      {2, 0, 0, 3, 10, {3, 10}},    {2, 0, 121, 2, 10, {13, 10}},  {2, 0, 63, 4, 10, {0, 10}},
      {2, 1, 63, 4, 10, {4, 10}},   {2, 0, 120, 0, 1, {21, 1}},    {3, 0, 0, 9, 127, {9, 127}},
      {0, 0, 0, 2, 5, {2, 5}},      {0, 0, 0, 9, 5, {8, 5}},       {8, 0, 0, 0, 7, {}},
  };
  for (const Case& c : cases) {
    sim.SendModeChange(c.mode);
    ASSERT_TRUE(backend.Flush());
    link->SetBankSelectMode(c.bankSelectMode);
    model.Clear();
    Short({0xB0, 0x00, c.cc0});
    Short({0xB0, 0x20, c.cc32});
    Short({0xC1, c.program});  // another channel: nothing
    Short({0xC0, c.program});
    const auto calls = Args("OnProgramChange");
    if (c.change.empty()) {
      EXPECT_TRUE(calls.empty()) << int(c.mode);
    } else {
      EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{c.change})) << int(c.mode) << " " << int(c.cc0);
    }
    EXPECT_EQ(model.Named("OnShortMessage").size(), 4u);  // every message is passed on too
  }
  EXPECT_EQ(link->GetCurrentSound(), 7 << 8 | 0);  // mode 8 remembered (0, 7)
  sim.SendModeChange(2);
  ASSERT_TRUE(backend.Flush());
  EXPECT_EQ(link->GetCurrentSound(), 1 << 8 | 21);  // mode 2 kept its last (21, 1); mode 3 remembers nothing
}

TEST_F(IncomingTest, TheSequencerTracksProgramChangesOnlyWhileRunning) {
  sim.SendModeChange(4);
  ASSERT_TRUE(backend.Flush());
  model.trackChannels = {2, 5, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  Short({0xB2, 0x00, 121});
  Short({0xB2, 0x20, 4});
  Short({0xC2, 9});
  EXPECT_TRUE(model.Named("OnTrackProgramChange").empty());  // stopped: only passed on
  Short({0xFA});
  Short({0xB2, 0x00, 121});
  Short({0xB2, 0x20, 4});
  Short({0xC2, 9});
  Short({0xB5, 0x00, 0});
  Short({0xB5, 0x20, 7});  // bank 7 is no user bank of a track
  Short({0xC5, 1});
  Short({0xF8});
  Short({0xFE});
  Short({0xFC});
  Short({0xF3, 12});
  EXPECT_EQ(Args("OnTrackProgramChange"),
            (std::vector<std::vector<int32_t>>{{4, 0, 15, 9}, {4, 2, 15, 9}, {4, 1, -1, 1}}));
  EXPECT_EQ(Args("OnSequencerRunning"), (std::vector<std::vector<int32_t>>{{0xFA, 1, 0}, {0xFC, 0, 1}}));
  EXPECT_EQ(Args("OnProgramChange"), (std::vector<std::vector<int32_t>>{{0, 12}}));
  EXPECT_FALSE(link->IsSequencerRunning());
  for (const auto& c : model.Named("OnShortMessage")) {
    EXPECT_NE(c.data[0], 0xF8);
    EXPECT_NE(c.data[0], 0xFE);
  }
  link->ResetTrackBanks();
  Short({0xFB});
  Short({0xC2, 3});
  EXPECT_EQ(Args("OnTrackProgramChange").back(), (std::vector<int32_t>{4, 2, -1, 3}));
}

TEST_F(IncomingTest, AnUnsolicitedLargeDumpOpensItsProgressAndIsDeliveredOnce) {
  sim.SendProgramBankDump(4, 1024, 200000);  // about 1.5 s
  ASSERT_TRUE(PumpUntil("OnPrograms"));
  ASSERT_FALSE(progress.logs.empty());
  auto log = progress.Last();
  EXPECT_EQ(log->modalRuns, 1);
  EXPECT_EQ(log->text.rfind("Receiving...\n", 0), 0u) << log->text;
  EXPECT_GT(log->refreshes, 2);
  sim.WaitIdle(5000);
  ASSERT_TRUE(backend.Flush());
  loop.RunFor(200);
  EXPECT_EQ(model.Named("OnPrograms").size(), 1u);
  EXPECT_EQ(model.Named("OnPrograms")[0].data.size(), 273920u);
  EXPECT_FALSE(log->open);
  EXPECT_FALSE(link->Request().IsActive());
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(IncomingTest, ADumpThatEndedBeforeTheMainThreadLookedOpensNothing) {
  const size_t windows = progress.logs.size();
  sim.SendProgramBankDump(2);
  ASSERT_TRUE(model.WaitFor("OnPrograms"));
  ASSERT_TRUE(backend.Flush());
  loop.RunFor(300);  // the posted look runs now
  EXPECT_EQ(progress.logs.size(), windows);
  EXPECT_EQ(model.Named("OnPrograms").size(), 1u);
  EXPECT_FALSE(link->Request().IsActive());
}

TEST_F(IncomingTest, CancelDiscardsTheRestOfTheDumpBeingReceived) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kRate, 150000});
  auto id = loop.AddTimer(loop.NewTarget(), [this] { progress.Last()->PressCancel(); });
  loop.StartTimer(id, 300, 0);
  EXPECT_EQ(link->RequestPrograms(1, -1), linkstatus::kCancelled);
  loop.RemoveTimer(id);
  sim.WaitIdle(5000);
  ASSERT_TRUE(backend.Flush());
  EXPECT_TRUE(model.Named("OnPrograms").empty());
  EXPECT_EQ(link->RequestPrograms(1, 0), 0u);
  EXPECT_EQ(model.Named("OnPrograms").size(), 1u);
}

TEST_F(IncomingTest, ADumpBeingReceivedTellsItsInputTheBytesStillToCome) {
  struct Case {
    const char* name;
    Bytes message;
    size_t least;  // the fewest bytes of its kind in all; 0: open
  };
  const std::vector<Case> cases = {
      {"a program bank", sysex::BuildDump(0, 0x0F, 1, 0, 0, Bytes(273920, 1)), sysex::DumpTotal(273920)},
      {"drum kits of one bank or all: the shortest kind counts", sysex::BuildDump(0, 0x12, 0x40, 0, 0, Bytes(139648, 1)),
       sysex::DumpTotal(139648)},
      {"the current program", sysex::BuildCurrentBufferDump(0, sysex::kCurrentProgram, Bytes(2140, 1)),
       sysex::CurrentBufferTotal(2140)},
      {"a song, whose length is open", sysex::BuildDump(0, 0x08, 0, 0, 3, Bytes(4000, 1)), 0},
  };
  constexpr size_t kHead = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(link->BytesToCome(link->Input()), 0u);
    Feed(Bytes(c.message.begin(), c.message.begin() + kHead));
    EXPECT_EQ(link->BytesToCome(link->Input()), c.least ? c.least - kHead : 0);
    EXPECT_EQ(link->BytesToCome(nullptr), 0u);  // another port's
    Feed(Bytes(c.message.begin() + kHead, c.message.end()));
    EXPECT_EQ(link->BytesToCome(link->Input()), 0u);
  }
  // The rest of a dump that is being discarded is not waited for.
  const Bytes bank = sysex::BuildDump(0, 0x0F, 1, 0, 0, Bytes(273920, 1));
  Feed(Bytes(bank.begin(), bank.begin() + kHead));
  link->ReceiveBufferForTesting().MarkDiscard();
  EXPECT_EQ(link->BytesToCome(link->Input()), 0u);
  Feed(Bytes(bank.begin() + kHead, bank.end()));
}

TEST_F(IncomingTest, ExpansionListsAreTakenOnlyWhenAnnounced) {
  sim.SetExBanks({{2, "EXA", "Expansion A", 3}, {5, "EXB", "Expansion B", 1}}, {{7, "DRM", "Drums", 2}});
  // Not announced: ignored.
  Feed(sysex::BuildDump(0, 0x14, 0x40, 0, 0, Bytes(240, 0)));
  EXPECT_TRUE(model.Named("OnExBankList").empty());
  EXPECT_EQ(link->RequestExBankInfo(), 0u);
  EXPECT_EQ(Args("OnExBankInfo"), (std::vector<std::vector<int32_t>>{{2}}));
  EXPECT_EQ(link->GetNextDumpRecord()->kind.load(), 0x14);
  EXPECT_EQ(link->GetNextDumpRecord()->size.load(), 275);
  EXPECT_EQ(link->RequestExBankList(1, 275), 0u);
  EXPECT_EQ(link->RequestExBankList(0, 275), 0u);
  auto lists = model.Named("OnExBankList");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].args, (std::vector<int32_t>{1}));
  ASSERT_EQ(lists[0].data.size(), 240u);
  EXPECT_EQ(lists[0].data[1], 2);
  EXPECT_EQ(std::string(lists[0].data.begin() + 2, lists[0].data.begin() + 6), "EXA ");
  EXPECT_EQ(lists[0].data[41], 5);
  EXPECT_EQ(lists[1].data[1], 7);
  // Sample names, announced by the model.
  link->GetNextDumpRecord()->kind = 0x15;
  link->GetNextDumpRecord()->size = static_cast<int32_t>(sysex::PackedLength(3 * 28));
  EXPECT_EQ(link->RequestExBankSampleList(1, 2, 96), 0u);
  auto samples = model.Named("OnExBankSampleList");
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].args, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(samples[0].data.size(), 84u);
}

}  // namespace
