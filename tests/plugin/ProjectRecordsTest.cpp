// The host's project and the instrument, record by record: only records the project holds go to
// the instrument (never an initial one, in a bank the project holds in part too); what a
// transmission did not get across stays the project's; a newer chunk does not send an older one's
// records; a received record travels with the project; edits made while a chunk waits stay;
// chunks of older and newer versions load by what they hold; a save while a preset's Retry
// question is up holds the preset; refusals are said.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "files/ByteOrder.h"
#include "link/SysExMessages.h"
#include "model/GlobalTable.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/plugin/WaitingChunkFixture.h"
#include "tests/support/ErrorLogCapture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

constexpr int32_t kBankA = 0, kBankB = 1, kBankD = 3, kProgram = 5;
constexpr int32_t kFlagStored = 2;
constexpr uint8_t kSequencerMode = 4;

std::string NameAt(const Bytes& image, int32_t offset) {
  return std::string(reinterpret_cast<const char*>(image.data() + offset), 24);
}
std::string ProgramName(const Bytes& image, int32_t bank, int32_t number) {
  return NameAt(image, img::ProgramOffset(bank, number));
}
Bytes ProgramIn(const Bytes& image, int32_t bank, int32_t number) {
  const int32_t at = img::ProgramOffset(bank, number);
  return Bytes(image.begin() + at, image.begin() + at + img::kProgramSize);
}
// The names of a bank's programs.
Names BankNames(const Bytes& image, int32_t bank) {
  Names out;
  for (int32_t n = 0; n < kBankSize; ++n) out.push_back(ProgramName(image, bank, n));
  return out;
}
std::string Padded(const std::string& name) {
  std::string out = name;
  out.resize(24, ' ');
  return out;
}

class ProjectRecordsTest : public WaitingChunkFixture {
 protected:
  // The sync selection of m: everything but program bank bank, or everything. The project a host
  // saves holds what the selection names when it saves.
  static void SyncWithout(CRemoteSynthImpl& m, int32_t bank) {
    m.SetupSection().SetValueEx(SetupId(kSetupAllSw), 0, kSetNotify | kSetForce, 0);
    m.SetupSection().SetValueEx(SetupProgBankId(bank), 0, kSetNotify | kSetForce, 0);
  }
  static void SyncEverything(CRemoteSynthImpl& m) {
    for (int32_t b = 0; b < 10; ++b) m.SetupSection().SetValueEx(SetupProgBankId(b), 1, kSetNotify | kSetForce, 0);
    m.SetupSection().SetValueEx(SetupId(kSetupAllSw), 1, kSetNotify | kSetForce, 0);
  }
  // Names every program of bank bank in m's image after stem.
  static void NameBank(CRemoteSynthImpl& m, int32_t bank, const std::string& stem) {
    for (int32_t n = 0; n < kBankSize; ++n)
      std::memcpy(m.GetImage() + img::ProgramOffset(bank, n), Padded(stem + " " + std::to_string(n)).data(), 24);
  }
  void RenameOnPanel(int32_t bank, int32_t number, const std::string& name) {
    sim.WithMemory([&](plimb2sim::SimMemory& memory) {
      std::memcpy(memory.Program(static_cast<size_t>(bank), static_cast<size_t>(number)).data(), Padded(name).data(), 24);
    });
  }
  // The project restored into a new instance beside the instrument, connected and settled.
  CRemoteSynthImpl& Restore(const Bytes& project) {
    CRemoteSynthImpl& m = Open();
    EXPECT_EQ(SetChunk(project, false), 1);
    Settle(m);
    return m;
  }
  // The bank chunk as it reads back.
  Bytes SavedImage(CRemoteSynthImpl& m) {
    const SavedChunk saved = ReadSavedChunk(m, GetChunk(false), Bytes(img::kImageSize, 0));
    EXPECT_TRUE(saved.read);
    return saved.image;
  }
  // Of bank D on the instrument now: program kProgram is expected, every other one as before.
  void ExpectBankDHoldsOnly(const Bytes& expected, const Bytes& before, const char* what) {
    const Bytes after = sim.Memory().ToImage();
    EXPECT_EQ(ProgramIn(after, kBankD, kProgram), expected) << what << ": D-005";
    for (int32_t n = 0; n < kBankSize; ++n)
      if (n != kProgram)
        EXPECT_EQ(ProgramName(after, kBankD, n), ProgramName(before, kBankD, n)) << what << ": D-" << n;
  }
};

// One record of a bank the project never held otherwise goes back alone: the bank's other
// programs stay the instrument's, however the project came to lack them.
TEST_F(ProjectRecordsTest, ARecordOfABankTheProjectOtherwiseNeverHeldIsTheOnlyOneOfItThatGoesBack) {
  enum class Start { kSyncWithoutD, kSyncCancelled };
  enum class Record { kWritten, kReceivedAndRenamed };
  struct Case {
    const char* what;
    Start start;
    Record record;
  };
  const Case cases[] = {
      {"written into a bank the sync left out", Start::kSyncWithoutD, Record::kWritten},
      {"written after the sync was cancelled at its Retry question", Start::kSyncCancelled, Record::kWritten},
      {"received into a bank the sync left out, then renamed", Start::kSyncWithoutD, Record::kReceivedAndRenamed},
  };
  for (const Case& c : cases) {
    gsv::MessageBoxScript script;
    CRemoteSynthImpl& first = Open();
    if (c.start == Start::kSyncWithoutD) {
      SyncWithout(first, kBankD);
    } else {
      sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kStatus, 0x01, 1});
      script.Press("Cancel");
    }
    Settle(first);
    sim.ClearFaults();
    LinkStatus status = 0;
    if (c.record == Record::kWritten) {
      ASSERT_TRUE(first.ExecuteCommand(Q52730::kCmdWriteSound, 2, kBankD, kProgram, 0, &status)) << c.what;
    } else {
      ASSERT_TRUE(first.ExecuteCommand(Q52730::kCmdReceiveSounds, 2, kBankD, kProgram, kFlagStored, &status))
          << c.what;
      loop.RunFor(50);
      std::memcpy(first.GetImage() + img::ProgramOffset(kBankD, kProgram), Padded("Renamed D-005").data(), 24);
    }
    const Bytes record = ProgramIn(ImageOf(first), kBankD, kProgram);
    SyncEverything(first);
    const Bytes project = GetChunk(false);
    ASSERT_FALSE(project.empty()) << c.what;
    const Bytes before = sim.Memory().ToImage();

    CRemoteSynthImpl& next = Restore(project);
    ExpectBankDHoldsOnly(record, before, c.what);
    EXPECT_EQ(BankNames(ImageOf(next), kBankD), BankNames(sim.Memory().ToImage(), kBankD)) << c.what;
    EXPECT_TRUE(sim.Violations().empty()) << c.what;
  }
}

// A transmission the instrument refuses, or that is cancelled, leaves the project's banks in the
// image and in the host's next save; the instrument is not made to look as if it had them.
TEST_F(ProjectRecordsTest, WhatATransmissionDidNotGetAcrossStaysTheProjects) {
  enum class Stop { kRefusedThenCancelAtRetry, kCancelInTheProgressWindow };
  for (const Stop stop : {Stop::kRefusedThenCancelAtRetry, Stop::kCancelInTheProgressWindow}) {
    const char* what = stop == Stop::kRefusedThenCancelAtRetry ? "refused, Cancel at Retry" : "Cancel in the window";
    CRemoteSynthImpl& first = Open();
    Settle(first);
    NameBank(first, kBankA, "Project A");
    NameBank(first, kBankB, "Project B");
    const Bytes project = GetChunk(false);
    const Names projectA = BankNames(ImageOf(first), kBankA), projectB = BankNames(ImageOf(first), kBankB);
    const Bytes before = sim.Memory().ToImage();

    testsupport::ErrorLogCapture log;
    gsv::MessageBoxScript script;
    const plimb2::RunLoop::TargetId target = loop.NewTarget();
    if (stop == Stop::kRefusedThenCancelAtRetry) {
      sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kStatus, 0x01, 1});
      script.Press("Cancel");
    } else {
      // The first bank's answer is late; the window's Cancel is pressed meanwhile.
      sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kDelay, 60000, 1});
      sim.SetTranscriptSink([&](const plimb2sim::TranscriptEntry& e) {
        if (e.fromEditor && e.bytes.size() > 8 && e.bytes[6] == 0x73 && e.bytes[7] == 0x0F)
          loop.Post(target, [&] { progress.Last()->PressCancel(); });
      });
    }
    CRemoteSynthImpl& next = Restore(project);
    sim.SetTranscriptSink(nullptr);
    sim.ClearFaults();
    loop.Purge(target);
    EXPECT_EQ(BankNames(ImageOf(next), kBankA), projectA) << what;
    EXPECT_EQ(BankNames(ImageOf(next), kBankB), projectB) << what;
    const Bytes saved = SavedImage(next);
    EXPECT_EQ(BankNames(saved, kBankA), projectA) << what << ": the host's next save";
    EXPECT_EQ(BankNames(saved, kBankB), projectB) << what << ": the host's next save";
    EXPECT_EQ(BankNames(sim.Memory().ToImage(), kBankB), BankNames(before, kBankB)) << what << ": nothing of B went out";
    EXPECT_EQ(log.Lines("The project's sounds did not all reach the instrument").size(), 1u) << what;
  }
}

// One Cancel ends a restore, in its progress window or at its Retry question: no question
// follows it (neither for the transmission nor for the receive of what the project never held,
// whose request a late status from the instrument would fail), and what is said names the Cancel
// and what it left undone.
TEST_F(ProjectRecordsTest, OneCancelEndsTheRestoreAndIsNamedInWhatIsSaid) {
  enum class Stop { kWindow, kQuestionAfterTimeOut, kQuestionAfterRefusal };
  struct Case {
    const char* what;
    Stop stop;
    const char* said;  // what the line says of the stop
  };
  const Case cases[] = {
      {"Cancel in the progress window", Stop::kWindow, " Cancel was pressed in the progress window. "},
      {"Cancel at the question after a time-out", Stop::kQuestionAfterTimeOut,
       " The instrument did not answer in time (time-out). Cancel was chosen at the question to retry. "},
      {"Cancel at the question after a refusal", Stop::kQuestionAfterRefusal,
       " The instrument answered: write protected. Cancel was chosen at the question to retry. "},
  };
  // The project: D-005 written into bank D, which the sync left out; the rest of bank D is the
  // instrument's, received after the transmission.
  CRemoteSynthImpl& first = Open();
  SyncWithout(first, kBankD);
  Settle(first);
  LinkStatus status = 0;
  ASSERT_TRUE(first.ExecuteCommand(Q52730::kCmdWriteSound, 2, kBankD, kProgram, 0, &status));
  SyncEverything(first);
  const Bytes project = GetChunk(false);
  ASSERT_FALSE(project.empty());
  const Bytes written = ProgramIn(ImageOf(first), kBankD, kProgram);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenameOnPanel(kBankD, kProgram, "Panel D-005");
    testsupport::ErrorLogCapture log;
    gsv::MessageBoxScript script;
    const plimb2::RunLoop::TargetId target = loop.NewTarget();
    std::atomic<bool> answered{false}, lateSent{false};
    const auto lateStatus = [&](const plimb2sim::TranscriptEntry& e) {
      // The instrument's "done" for the dump, late: it comes as the next request goes out.
      if (e.fromEditor && e.bytes.size() > 8 && e.bytes[6] == 0x72 && answered && !lateSent.exchange(true))
        sim.SendMessage(sysex::BuildStatusReply(sim.Channel(), 0x00));
    };
    if (c.stop == Stop::kWindow) {
      sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kSilent, 0, 1});
      sim.SetTranscriptSink([&](const plimb2sim::TranscriptEntry& e) {
        if (e.fromEditor && e.bytes.size() > 8 && e.bytes[6] == 0x73 && e.bytes[7] == 0x0F && !answered.exchange(true))
          loop.Post(target, [&] { progress.Last()->PressCancel(); });
        lateStatus(e);
      });
    } else {
      if (c.stop == Stop::kQuestionAfterTimeOut)
        sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kSilent, 0, 1});
      else
        sim.AddFault({Match::Function(0x73, 0x0F), Fault::Action::kStatus, 0x02, 1});
      script.WhileUp([&] { answered = true; }).Press("Cancel");
      sim.SetTranscriptSink(lateStatus);
    }
    CRemoteSynthImpl& next = Restore(project);
    sim.SetTranscriptSink(nullptr);
    sim.ClearFaults();
    loop.Purge(target);

    std::vector<std::string> questions;
    for (const gsv::MessageBoxCall& call : script.calls())
      if (call.text.find("Retry?") != std::string::npos) questions.push_back(call.text.substr(0, call.text.find('\n')));
    EXPECT_EQ(questions.size(), c.stop == Stop::kWindow ? 0u : 1u) << testing::PrintToString(questions);
    const std::vector<std::string> lines = log.Lines("The project's sounds did not all reach the instrument");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("The sounds the project does not hold were not received from the instrument."),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find("failed"), std::string::npos) << lines[0];
    // D-005 did not get across; the project keeps it.
    EXPECT_EQ(ProgramName(sim.Memory().ToImage(), kBankD, kProgram), Padded("Panel D-005"));
    EXPECT_EQ(ProgramIn(ImageOf(next), kBankD, kProgram), written);
  }
}

// A newer chunk that does not carry bank D does not send the older chunk's bank D, whether it comes
// before the older one's transmission or after it (then the instrument has it: it stays).
TEST_F(ProjectRecordsTest, ANewerChunkDoesNotSendAnOlderOnesRecords) {
  CRemoteSynthImpl& a = Open();
  NameBank(a, kBankD, "Older D");
  NameBank(a, kBankA, "Older A");
  const Bytes older = GetChunk(false);
  const Names olderD = BankNames(ImageOf(a), kBankD);
  CRemoteSynthImpl& b = Open();
  NameBank(b, kBankA, "Newer A");
  const Bytes newer = GetChunk(false);
  const Names newerA = BankNames(ImageOf(b), kBankA);

  for (const bool olderSent : {false, true}) {
    const char* what = olderSent ? "after the older one went out" : "before the older one went out";
    CRemoteSynthImpl& m = Open();
    Settle(m);
    const Bytes before = sim.Memory().ToImage();
    ASSERT_EQ(SetChunk(older, false), 1) << what;
    if (olderSent) Settle(m);
    ASSERT_EQ(SetChunk(newer, false), 1) << what;
    Settle(m);
    const Bytes after = sim.Memory().ToImage();
    EXPECT_EQ(BankNames(after, kBankA), newerA) << what;
    EXPECT_EQ(BankNames(ImageOf(m), kBankA), newerA) << what;
    const Names expectedD = olderSent ? olderD : BankNames(before, kBankD);
    EXPECT_EQ(BankNames(after, kBankD), expectedD) << what << ": the instrument's bank D";
    EXPECT_EQ(BankNames(ImageOf(m), kBankD), expectedD) << what << ": the image's bank D";
    EXPECT_EQ(BankNames(SavedImage(m), kBankD), expectedD) << what << ": the host's next save";
    // The instrument's bank D as it is after the older chunk, restored beside an instrument that
    // changed it meanwhile: it is the project's now, and goes back.
    if (olderSent) {
      RenameOnPanel(kBankD, 0, "Panel D-0");
      const Bytes project = GetChunk(false);
      CRemoteSynthImpl& reopened = Restore(project);
      EXPECT_EQ(BankNames(sim.Memory().ToImage(), kBankD), olderD) << what << ": reopened";
      EXPECT_EQ(BankNames(ImageOf(reopened), kBankD), olderD) << what << ": reopened";
    }
  }
}

// A program received into a bank the sync left out travels with the project: the instrument
// gets it back when the project reopens, whatever its panel did to it meanwhile.
TEST_F(ProjectRecordsTest, AReceivedRecordOfABankTheSyncLeftOutTravelsWithTheProject) {
  CRemoteSynthImpl& first = Open();
  SyncWithout(first, kBankD);
  Settle(first);
  LinkStatus status = 0;
  ASSERT_TRUE(first.ExecuteCommand(Q52730::kCmdReceiveSounds, 2, kBankD, kProgram, kFlagStored, &status));
  loop.RunFor(50);
  const Bytes received = ProgramIn(ImageOf(first), kBankD, kProgram);
  ASSERT_EQ(received, ProgramIn(sim.Memory().ToImage(), kBankD, kProgram));
  SyncEverything(first);
  const Bytes project = GetChunk(false);

  RenameOnPanel(kBankD, kProgram, "Panel D-005");
  const Bytes before = sim.Memory().ToImage();
  CRemoteSynthImpl& next = Restore(project);
  ExpectBankDHoldsOnly(received, before, "reopened");
  EXPECT_EQ(ProgramIn(ImageOf(next), kBankD, kProgram), received);
  EXPECT_EQ(ProgramIn(SavedImage(next), kBankD, kProgram), received) << "the host's next save";
}

// A chunk given while the sequencer plays waits for its stop; an edit made meanwhile is newer,
// and stays (in the instance and on the instrument).
TEST_F(ProjectRecordsTest, AnEditMadeWhileAChunkWaitsForTheSequencersStopStays) {
  Names names;
  const Bytes project = Project(2, "Project", names);
  CRemoteSynthImpl& m = Connected(kSequencerMode);
  sim.SendShort({0xFA});
  ASSERT_TRUE(Eventually([&] { return m.IsSequencerRunning(); }));
  loop.RunFor(50);
  Q52730::ISection* global = m.GetGlobalSection();
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(global->GetValue(global_id::kMasterTune), 0);
  ASSERT_EQ(SetChunk(project, false), 1);
  global->SetValueEx(global_id::kMasterTune, 10, kSetEdit, 0);
  loop.RunFor(50);
  sim.SendShort({0xFC});
  Settle(m);
  EXPECT_EQ(global->GetValue(global_id::kMasterTune), 10) << "the instance";
  ExpectBothHold(m, names);
  // The instrument holds the edit too: its global data, as a fresh instance receives it.
  const Bytes instrument = sim.Memory().ToImage();
  EXPECT_TRUE(std::equal(instrument.begin() + img::kGlobalOffset, instrument.begin() + img::kGlobalOffset + 4900,
                         ImageOf(m).begin() + img::kGlobalOffset))
      << "the instrument's global data";
}

// Chunks of a version that wrote no origin record, and of a later version whose record this one
// cannot read, load by their bytes: the initial records among them are never sent.
TEST_F(ProjectRecordsTest, ChunksOfOtherVersionsSendNoInitialRecords) {
  CRemoteSynthImpl& first = Open();
  std::memcpy(first.GetImage() + img::ProgramOffset(kBankD, kProgram), Padded("Project D-005").data(), 24);
  const Bytes record = ProgramIn(ImageOf(first), kBankD, kProgram);
  const Bytes saved = GetChunk(false);
  const size_t native = 8 + Q52730::bytes::GetBE32(saved.data() + 4);
  ASSERT_LT(native, saved.size());
  const Bytes none(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(native));
  Bytes later = none;
  later.insert(later.end(), {1, 2, 3});
  later.insert(later.end(), saved.end() - 9, saved.end());
  later[later.size() - 9] = 7;
  for (const auto& [what, chunk] : {std::pair<const char*, Bytes>{"no origin record", none}, {"a later version's", later}}) {
    const Bytes before = sim.Memory().ToImage();
    testing::internal::CaptureStderr();
    CRemoteSynthImpl& next = Restore(chunk);
    const std::string told = testing::internal::GetCapturedStderr();
    ExpectBankDHoldsOnly(record, before, what);
    for (int32_t b : {kBankA, 9})
      EXPECT_EQ(BankNames(sim.Memory().ToImage(), b), BankNames(before, b)) << what << ": bank " << b;
    EXPECT_EQ(BankNames(ImageOf(next), kBankD), BankNames(sim.Memory().ToImage(), kBankD)) << what;
    EXPECT_EQ(told.find("origin record of version") != std::string::npos, chunk == later) << what << ": " << told;
    RenameOnPanel(kBankD, kProgram, "Panel D-005");  // the next case sends it again
  }
}

// The host saves while the question after the instrument refused a preset is up: the save holds
// the preset, which is still the host's newest.
TEST_F(ProjectRecordsTest, ASaveWhileAPresetsRetryQuestionIsUpHoldsThePreset) {
  CRemoteSynthImpl& m = Connected(2);
  const int32_t at = img::kCurrentProgramOffset;
  const Bytes original(m.GetImage() + at, m.GetImage() + at + img::kProgramSize);
  std::memcpy(m.GetImage() + at, Padded("Host preset").data(), 24);
  const Bytes preset = GetChunk(true);
  std::memcpy(m.GetImage() + at, original.data(), original.size());
  ASSERT_FALSE(preset.empty());

  sim.AddFault({Match::Function(0x75, 0x00), Fault::Action::kStatus, 0x01, 1});
  Bytes savedMeanwhile;
  gsv::MessageBoxScript script;
  script.WhileUp([&] { savedMeanwhile = GetChunk(true); }).Press("Cancel");
  ASSERT_EQ(SetChunk(preset, true), 1);
  Settle(m);
  ASSERT_EQ(script.calls().size(), 1u) << "the Retry question";
  EXPECT_EQ(script.calls()[0].text.rfind("The instrument answered with status 01h.\n\n", 0), 0u)
      << script.calls()[0].text;
  const SavedChunk saved = ReadSavedChunk(m, savedMeanwhile, Bytes(img::kImageSize, 0));
  ASSERT_TRUE(saved.read);
  EXPECT_EQ(NameAt(saved.image, at), Padded("Host preset"));
  EXPECT_EQ(NameAt(ImageOf(m), at), Padded("Host preset")) << "the image keeps what the host gave";
}

// A damaged chunk and a dump the editor refuses change nothing, and are said on standard error.
TEST_F(ProjectRecordsTest, RefusedChunksAndDumpsAreSaid) {
  CRemoteSynthImpl& m = Connected(2);
  Bytes damaged = GetChunk(false);
  damaged.insert(damaged.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const Bytes image = ImageOf(m);
  // What is told goes to standard error, then to the error log: a line in the log is on standard
  // error already.
  testsupport::ErrorLogCapture log;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SetChunk(damaged, false), 0);
  // A program bank dump from the panel, cut short.
  Bytes dump = Own({0x73, 0x0F, 0x01, 0x00, 0x00});
  dump.insert(dump.end() - 1, 100, 0x11);
  sim.SendMessage(dump);
  const bool refused = Eventually([&] { return !log.Lines("Received data refused").empty(); }, 20000);
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(refused) << told;
  EXPECT_EQ(ImageOf(m), image);
  EXPECT_NE(told.find("Host chunk refused"), std::string::npos) << told;
  EXPECT_NE(told.find("Received data refused"), std::string::npos) << told;
}

}  // namespace
}  // namespace synthtest
