// The scenario harness's own parts, without an instrument: every step the search draws prints as
// text that reads back to the same step, the selections and targets name the records they
// should, and the oracle's checks find what breaks the rule and pass what keeps it.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

#include "link/RemoteSynth.h"
#include "model/ImageLayout.h"
#include "tests/synth/scenario/ScenarioDraw.h"
#include "tests/synth/scenario/ScenarioOracle.h"
#include "tests/synth/scenario/ScenarioRunner.h"
#include "tests/synth/scenario/ScenarioUtilities.h"
#include "tests/synth/scenario/StderrTee.h"

namespace scenario {
namespace {

namespace img = Q52730::image;

TEST(ScenarioSteps, EveryDrawnStepReadsBackFromItsText) {
  rc::detail::TestParams params;
  params.seed = 67;
  params.maxSuccess = 2000;
  const auto result = rc::detail::checkProperty(rc::detail::toProperty([] {
                                                  const Step step = *AnyStep();
                                                  std::string error;
                                                  const std::optional<Step> back = ParseStep(Describe(step), &error);
                                                  RC_LOG() << Describe(step) << " : " << error << "\n";
                                                  RC_ASSERT(back.has_value());
                                                  RC_ASSERT(*back == step);
                                                }),
                                                rc::detail::TestMetadata{"steps", "steps"}, params);
  std::ostringstream message;
  rc::detail::printResultMessage(result, message);
  EXPECT_TRUE(result.is<rc::detail::SuccessResult>()) << message.str();
}

TEST(ScenarioSteps, AListReadsBackAndAWrongStepIsNamed) {
  const std::string text =
      "new instance beside X, sync only programs[A,C] drum-kits; write current program to D-005; save; "
      "restore save 1 beside Y, chunk after connect; host gives save 1 cut short; refuse the next program bank dump; "
      "cancel at the next combination bank request; answer Retry; edit master tune -10; panel changes favorite 3";
  const std::optional<std::vector<Step>> steps = ParseSteps(text);
  ASSERT_TRUE(steps.has_value());
  ASSERT_EQ(steps->size(), 10u);
  EXPECT_EQ(Describe(*steps), text);
  EXPECT_EQ((*steps)[0].selection.programBanks, 0b101);
  EXPECT_EQ((*steps)[1].target, (Target{RecordKind::kProgram, 3, 5, false}));
  EXPECT_EQ((*steps)[3].beside, Instrument::kY);
  EXPECT_FALSE((*steps)[3].chunkFirst);
  EXPECT_EQ((*steps)[8].value, -10);

  std::string error;
  EXPECT_FALSE(ParseSteps("save; write current program to Q-005", &error).has_value());
  EXPECT_EQ(error, "not a step: \"write current program to Q-005\"");
  EXPECT_FALSE(ParseStep("receive all data").has_value());
}

// The musician's and the instrument's other doings read back with their fields; a utility's
// record of the wrong kind does not read.
TEST(ScenarioSteps, UtilitiesCommandsAndFaultsReadWithTheirFields) {
  struct Case {
    const char* text;
    StepKind kind;
    std::function<bool(const Step&)> fields;
  };
  const Case cases[] = {
      {"copy drum kit 3 to 44", StepKind::kUtility,
       [](const Step& s) {
         return s.utility == Utility::kCopyDrumKit && s.source == Target{RecordKind::kDrumKit, 0, 3, false} &&
                s.target == Target{RecordKind::kDrumKit, 0, 44, false};
       }},
      {"swap keys 36 and 38 of drum kit 44", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kSwapKeys && s.value == 36 && s.second == 38 && s.target.number == 44; }},
      {"copy keys 36-40 to 60 of drum kit 3", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kCopyKeys && s.value == 36 && s.second == 40 && s.source.number == 60; }},
      {"insert a step at 5 into arpeggio pattern 995", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kInsertStep && s.value == 5 && s.target.number == 995; }},
      {"copy oscillator from program D-010", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kCopyOscillator && s.source == Target{RecordKind::kProgram, 3, 10, false}; }},
      {"copy combination A-005 into the song", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kCopyCombinationIntoSong && s.source.kind == RecordKind::kCombination; }},
      {"copy program A-003 into track 2", StepKind::kUtility,
       [](const Step& s) { return s.utility == Utility::kCopyProgramIntoTrack && s.value == 2; }},
      {"transmit and write drum kits", StepKind::kTransmit,
       [](const Step& s) { return s.store && s.target == Target{RecordKind::kDrumKit, 0, -1, false}; }},
      {"transmit all", StepKind::kTransmit, [](const Step& s) { return s.target.allData && !s.store; }},
      {"change to sequencer mode", StepKind::kMode, [](const Step& s) { return s.value == 4; }},
      {"host selects the current program again", StepKind::kHostProgram, [](const Step& s) { return s.value == -1; }},
      {"host selects program 5", StepKind::kHostProgram, [](const Step& s) { return s.value == 5; }},
      {"host sends bank select 0 3 and program change 5", StepKind::kHostBankSelect,
       [](const Step& s) { return s.second == 0 && s.target.bank == 3 && s.value == 5; }},
      {"panel selects program B-010", StepKind::kPanelSelect,
       [](const Step& s) { return s.target == Target{RecordKind::kProgram, 1, 10, false}; }},
      {"answer the next program bank request late", StepKind::kFault,
       [](const Step& s) { return s.action == FaultAction::kLate && s.message == Message::kProgramBankRequest; }},
      {"refuse the second write request", StepKind::kFault,
       [](const Step& s) { return s.action == FaultAction::kRefuseSecond && s.message == Message::kWrite; }},
      {"cut short the reply to the next message", StepKind::kFault,
       [](const Step& s) { return s.action == FaultAction::kCutShort && s.message == Message::kAny; }},
      {"host gives save 2 with its origin record changed at byte 1234", StepKind::kGiveChunk,
       [](const Step& s) { return s.variant == ChunkVariant::kOriginByteChanged && s.value == 1234 && s.item == 2; }},
      {"edit drum kit 44 name 3", StepKind::kEdit,
       [](const Step& s) { return s.edit == EditKind::kDrumKitName && s.target.number == 44 && s.value == 3; }},
      {"edit favorite 3 channel 5", StepKind::kEdit,
       [](const Step& s) { return s.edit == EditKind::kFavoriteChannel && s.target.number == 3 && s.value == 5; }},
      {"edit song name 4", StepKind::kEdit, [](const Step& s) { return s.edit == EditKind::kSongName && s.value == 4; }},
  };
  for (const Case& c : cases) {
    const std::optional<Step> step = ParseStep(c.text);
    ASSERT_TRUE(step.has_value()) << c.text;
    EXPECT_EQ(step->kind, c.kind) << c.text;
    EXPECT_TRUE(c.fields(*step)) << c.text;
    EXPECT_EQ(Describe(*step), c.text);
  }
  for (const char* wrong : {"copy program A-003 to 44", "swap keys 36 and 38 of program A-000", "edit favorite 3 name 5",
                            "change to nowhere mode", "answer the next program bank request", "panel selects drum kit 3"})
    EXPECT_FALSE(ParseStep(wrong).has_value()) << wrong;
}

size_t Count(const std::vector<bool>& flags) { return static_cast<size_t>(std::count(flags.begin(), flags.end(), true)); }

TEST(ScenarioSteps, SelectionsAndTargetsNameTheirRecords) {
  struct Case {
    const char* selection;
    size_t records;
  };
  const size_t all = AllRecords().size();
  for (const Case c : {Case{"all", all}, Case{"only global", 1}, Case{"only programs[D]", 1 + 128 + 1},
                       Case{"only programs[]", 1 + 1}, Case{"only combinations[A,UD] favorites", 1 + 256 + 1 + 128},
                       Case{"only songs drum-kits arpeggio-patterns", 1 + 128 + 1 + 58 + 1280}}) {
    const std::optional<Step> step = ParseStep(std::string("select ") + c.selection);
    ASSERT_TRUE(step.has_value()) << c.selection;
    EXPECT_EQ(Count(RecordsOf(step->selection)), c.records) << c.selection;
  }
  const std::vector<bool> d = RecordsOf(ParseStep("select only programs[D]")->selection);
  EXPECT_TRUE(d[static_cast<size_t>(RecordIndex(RecordKind::kProgram, 3, 127))]);
  EXPECT_FALSE(d[static_cast<size_t>(RecordIndex(RecordKind::kProgram, 4, 0))]);

  struct Named {
    const char* target;
    size_t records;
    const char* first;
  };
  for (const Named n : {Named{"program D-005", 1, "program D-005"}, Named{"program bank UA", 128, "program UA-000"},
                        Named{"every combination bank", 7 * 128, "combination A-000"},
                        Named{"drum kits", 58, "drum kit 0"}, Named{"global", 1, "global"},
                        Named{"all data", all, "global"}}) {
    const std::optional<Step> step = ParseStep(std::string("receive ") + n.target);
    const std::optional<Step> file = ParseStep(std::string("save file ") + n.target);
    ASSERT_TRUE(file.has_value()) << n.target;
    const std::vector<int32_t> records = RecordsOf(file->target);
    ASSERT_EQ(records.size(), n.records) << n.target;
    EXPECT_EQ(RecordName(AllRecords()[static_cast<size_t>(records.front())]), n.first) << n.target;
    EXPECT_EQ(step.has_value(), std::string(n.target) != "all data") << n.target;
  }
}

// Two images that differ only where a case writes.
struct Images {
  Bytes before = Bytes(img::kImageSize, 0x11);
  Bytes after = before;
  void Write(Bytes& image, int32_t record, uint8_t value) {
    const Record& r = AllRecords()[static_cast<size_t>(record)];
    std::memset(image.data() + r.offset, value, static_cast<size_t>(r.size));
  }
};

TEST(ScenarioOracle, TheInstrumentGetsOnlyWhatTheMusicianHas) {
  const int32_t d005 = RecordIndex(RecordKind::kProgram, 3, 5);
  const int32_t current = RecordIndex(RecordKind::kCurrentProgram, 0, 0);
  struct Case {
    const char* what;
    bool had;        // the musician has D-005 as 0x22
    bool offered;    // the step offered 0x22 for D-005
    uint8_t sent;    // what D-005 becomes on the instrument
    size_t breaks;
  };
  for (const Case c : {Case{"a record the musician never had", false, false, 0x22, 1},
                       Case{"the musician's record", true, false, 0x22, 0},
                       Case{"another content than the musician's", true, false, 0x33, 1},
                       Case{"what the step offered", false, true, 0x22, 0},
                       Case{"nothing changed", false, false, 0x11, 0}}) {
    Images images;
    Oracle oracle;
    images.Write(images.after, d005, c.sent);
    images.Write(images.after, current, 0x44);  // the instrument's own edit buffer: not judged
    Bytes musicians = images.after;
    images.Write(musicians, d005, 0x22);
    if (c.had) oracle.Take(static_cast<size_t>(d005), musicians);
    Offered offered(AllRecords().size());
    if (c.offered) offered[static_cast<size_t>(d005)] = {ContentOf(musicians, AllRecords()[static_cast<size_t>(d005)])};
    const std::vector<std::string> breaks = oracle.CheckSent(images.before, images.after, offered);
    ASSERT_EQ(breaks.size(), c.breaks) << c.what;
    if (!breaks.empty()) EXPECT_EQ(breaks[0].rfind("program D-005: the instrument's", 0), 0u) << breaks[0];
  }
  // Many records at once: a few are named, the rest counted.
  Images images;
  for (int32_t n = 0; n < 128; ++n) images.Write(images.after, RecordIndex(RecordKind::kProgram, 3, n), 0x55);
  const std::vector<std::string> breaks = Oracle().CheckSent(images.before, images.after, {});
  ASSERT_EQ(breaks.size(), 7u);
  EXPECT_EQ(breaks.back(), "... and 122 more records");
}

// An edit buffer the editor sends: the instrument selects into its own, so what went out is judged.
TEST(ScenarioOracle, TheEditorSendsAnEditBufferOnlyAsTheMusicianHasIt) {
  const size_t current = static_cast<size_t>(RecordIndex(RecordKind::kCurrentCombination, 0, 0));
  const Record& r = AllRecords()[current];
  struct Case {
    const char* what;
    bool had;         // the musician has the buffer as 0x22
    bool offered;     // the step offered 0x33
    uint8_t sent;     // what the editor sent
    size_t size;      // of what it sent
    bool breaks;
  };
  const size_t n = static_cast<size_t>(r.size);
  for (const Case c : {Case{"the musician's", true, false, 0x22, n, false},
                       Case{"another than the musician's", true, false, 0x44, n, true},
                       Case{"a buffer the musician never had", false, false, 0x44, n, true},
                       Case{"what the step offered", false, true, 0x33, n, false},
                       Case{"what the instrument held", false, false, 0x11, n, false},
                       Case{"the musician's, cut short", true, false, 0x22, n - 1, true}}) {
    Images images;  // the instrument held 0x11
    Oracle oracle;
    Bytes musicians = images.before;
    images.Write(musicians, static_cast<int32_t>(current), 0x22);
    if (c.had) oracle.Take(current, musicians);
    Offered offered(AllRecords().size());
    if (c.offered) offered[current] = {std::make_shared<const Bytes>(n, 0x33)};
    const std::vector<std::string> breaks = oracle.CheckSentBuffer(current, Bytes(c.size, c.sent), images.before, offered);
    EXPECT_EQ(!breaks.empty(), c.breaks) << c.what;
    if (!breaks.empty()) EXPECT_EQ(breaks[0].rfind("current combination: the editor sent", 0), 0u) << breaks[0];
  }
}

// Rule 3 asks for the model's own words of what was not done, on a line of its own.
TEST(ScenarioSaid, OnlyTheModelsOwnWordsOfAFailureCount) {
  struct Case {
    const char* said;
    bool chunk;  // a chunk was refused or read as newer, else a transmission stopped
    bool counts;
  };
  for (const Case c : {
           Case{"PLIMB2 Plug-In Editor: The project's sounds did not all reach the instrument (cancelled): 3 records "
                "differ from the instrument's. The editor and the host's project keep them.\n",
                false, true},
           Case{"PLIMB2 Plug-In Editor: The instrument did not take the host's preset; the editor holds it, the "
                "instrument does not.\n",
                false, true},
           Case{"PLIMB2 Plug-In Editor: Late reply dropped: dump 73 0F 03 00 00 after its request timed out\n", false,
                false},
           Case{"PLIMB2 Plug-In Editor: the instrument answers on MIDI channel 2: the editor sends there\n", false,
                false},
           Case{"GsvMessageBox: no display; not shown: \"PLIMB2 Plug-In Editor\": The instrument answered: write "
                "protected.\nRetry?\n",
                false, false},
           Case{"PLIMB2 Plug-In Editor: Host chunk refused: it is damaged\n", false, false},
           Case{"PLIMB2 Plug-In Editor: Host chunk refused: it is damaged\n", true, true},
           Case{"PLIMB2 Plug-In Editor: the host's chunk carries an origin record of version 127 that this version "
                "does not read\n",
                true, true},
           Case{"PLIMB2 Plug-In Editor: Host chunk dropped before it loaded: a newer one came\n", true, false},
           Case{"PLIMB2 Plug-In Editor: the host's chunk's origin record is damaged: it loads as a chunk without one\n",
                true, true},
           Case{"PLIMB2 Plug-In Editor: the host's chunk's origin record is damaged: it loads as a chunk without one\n",
                false, false},
           Case{"a line that quotes the origin record is damaged\n", true, false},
           Case{"a line that quotes Host chunk refused\n", true, false},
           Case{"", true, false},
       })
    EXPECT_EQ(SaysAFailure(c.said, c.chunk), c.counts) << c.said;
}

// A dump shorter than its kind, or cut inside its packing, ended early (a Cancel ends the dump under
// way); any other malformed message did not.
TEST(ScenarioSaid, OnlyADumpCutShortEndedEarly) {
  struct Case {
    const char* violation;
    bool early;
  };
  for (const Case c : {
           Case{"dump of kind 1B with 1781 data bytes, not 2048", true},
           Case{"kind-09 dump of 12 data bytes, not 1984", true},
           Case{"current-buffer dump of 100 data bytes, not 2140", true},
           Case{"dump of kind 00 with 1871 packed bytes, not a whole packing", true},
           Case{"dump of kind 1B with 2049 data bytes, not 2048", false},
           Case{"dump of kind 1B with 2048 data bytes, not 2048", false},
           Case{"a message of 3 bytes without its end", false},
           Case{"dump of kind 1B with many data bytes, not 2048", false},
       })
    EXPECT_EQ(EndedEarly(c.violation), c.early) << c.violation;
}

// What was written to standard error is in the copy as soon as it is asked for, whichever thread
// wrote it and however the reading thread is scheduled; the mark that makes sure of it is not.
TEST(ScenarioStderr, WhatWasWrittenIsKeptBeforeItIsAskedFor) {
  StderrTee& tee = StderrTee::Get();
  for (int i = 0; i < 2000; ++i) {
    const size_t mark = tee.Mark();
    const std::string line = "tee check " + std::to_string(i) + "\n";
    if (i % 2) {
      std::fputs(line.c_str(), stderr);
    } else {
      std::thread([&] { std::fputs(line.c_str(), stderr); }).join();
    }
    ASSERT_EQ(tee.Since(mark), line) << "after " << i << " lines";
  }
}

TEST(ScenarioOracle, TwoEmptySongsAreTheSameWhateverTheirSettingsHold) {
  const Record& song = AllRecords()[static_cast<size_t>(RecordIndex(RecordKind::kSong, 0, 9))];
  const Record& program = AllRecords()[static_cast<size_t>(RecordIndex(RecordKind::kProgram, 0, 9))];
  struct Case {
    const char* what;
    const Record& record;
    uint8_t firstA, firstB;  // the records' first bytes
    uint8_t emptyA, emptyB;  // their empty flags (songs) or a byte there (programs)
    bool same;
  };
  for (const Case c : {Case{"two empty songs", song, 'S', 'Y', 1, 1, true},
                       Case{"an empty song and a song", song, 'S', 'S', 1, 0, false},
                       Case{"two songs that differ", song, 'S', 'Y', 0, 0, false},
                       Case{"two programs that differ", program, 'S', 'Y', 1, 1, false},
                       Case{"two equal programs", program, 'S', 'S', 1, 1, true}}) {
    Bytes a(static_cast<size_t>(c.record.size), 0), b = a;
    a[0] = c.firstA;
    b[0] = c.firstB;
    a[img::kMultiEmptyFlagByte] = c.emptyA;
    b[img::kMultiEmptyFlagByte] = c.emptyB;
    EXPECT_EQ(Same(c.record, a.data(), b.data()), c.same) << c.what;
  }
}

TEST(ScenarioOracle, TheProjectHoldsWhatTheMusicianHas) {
  const int32_t global = RecordIndex(RecordKind::kGlobal, 0, 0), kit = RecordIndex(RecordKind::kDrumKit, 0, 3);
  Images images;
  Oracle oracle;
  images.Write(images.after, global, 0x22);
  oracle.Take(static_cast<size_t>(global), images.after);
  oracle.Take(static_cast<size_t>(kit), images.after);
  Decoded chunk;
  chunk.ok = true;
  chunk.image = images.before;  // holds 0x11 everywhere
  chunk.carried.assign(AllRecords().size(), false);
  // Not carried: nothing to judge.
  EXPECT_TRUE(oracle.CheckProject(chunk).empty());
  chunk.carried[static_cast<size_t>(global)] = chunk.carried[static_cast<size_t>(kit)] = true;
  const std::vector<std::string> breaks = oracle.CheckProject(chunk);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0], "global: the project holds 11 11 11 11 11 11 11 11 ..., but the musician has 22 22 22 22 22 22 22 22 ...");
  // A record a step is changing is left alone while a question is up.
  std::vector<bool> skip(AllRecords().size(), false);
  skip[static_cast<size_t>(global)] = true;
  EXPECT_TRUE(oracle.CheckProject(chunk, {}, skip).empty());
  // Nothing the musician has: a project that does not read is still a break.
  Decoded broken;
  broken.error = "load native failed";
  EXPECT_EQ(Oracle().CheckProject(broken), std::vector<std::string>{"the chunk does not read: load native failed"});
}

TEST(ScenarioOracle, ARestoreLeavesTheProjectOnTheInstrumentAndInTheImage) {
  const int32_t a = RecordIndex(RecordKind::kProgram, 0, 0), b = RecordIndex(RecordKind::kProgram, 0, 1);
  Images images;
  Bytes project = images.before;
  images.Write(project, a, 0x22);
  images.Write(project, b, 0x33);
  Oracle oracle;
  oracle.Take(static_cast<size_t>(a), project);
  oracle.Take(static_cast<size_t>(b), project);
  const Holdings restored = oracle.Had();
  Bytes edited = project;  // b edited since the restore: only the image must hold the edit
  images.Write(edited, b, 0x44);
  oracle.Take(static_cast<size_t>(b), edited);
  EXPECT_TRUE(oracle.CheckRestored(edited, &project, restored).empty());
  // The instrument kept its own a, and the image lost the edit.
  const std::vector<std::string> breaks = oracle.CheckRestored(project, &images.before, restored);
  ASSERT_EQ(breaks.size(), 2u);
  EXPECT_EQ(breaks[0].rfind("program A-000: the instrument holds", 0), 0u) << breaks[0];
  EXPECT_EQ(breaks[1].rfind("program A-001: the image holds", 0), 0u) << breaks[1];
  // Without the instrument (a disturbed restore) only the image is judged.
  EXPECT_EQ(oracle.CheckRestored(edited, nullptr, restored).size(), 0u);
}

// A chunk given to a running instance: what it held is the musician's; of what it carries but
// never held, the musician keeps their own, but not what an earlier chunk brought that never
// reached the instrument. A chunk that replaces a waiting one leaves what was there before it.
TEST(ScenarioOracle, AChunkKeepsTheMusiciansOwnButNotAnEarlierChunksUnsentRecords) {
  const auto at = [](int32_t n) { return static_cast<size_t>(RecordIndex(RecordKind::kProgram, 3, n)); };
  const auto holds = [](const Oracle& o, size_t r, const Bytes& image) { return Holds(image, AllRecords()[r], o.Had(r)); };
  Images images;
  Bytes mine = images.before, first = images.before, second = images.before, theirs = images.before;
  images.Write(mine, static_cast<int32_t>(at(0)), 0x21);
  images.Write(first, static_cast<int32_t>(at(1)), 0x31);
  images.Write(first, static_cast<int32_t>(at(2)), 0x32);
  images.Write(theirs, static_cast<int32_t>(at(2)), 0x32);  // the instrument took only program 2
  images.Write(second, static_cast<int32_t>(at(3)), 0x43);
  const auto project = [](const Bytes& image, std::vector<size_t> held) {
    Holdings out(AllRecords().size());
    for (size_t r : held) out[r] = Holding::Sure(ContentOf(image, AllRecords()[r]));
    return out;
  };
  const std::vector<bool> all(AllRecords().size(), true);
  Oracle oracle;
  oracle.Take(at(0), mine);  // an edit of the musician's
  const Oracle beforeFirst = oracle;
  oracle.GiveChunk(project(first, {at(1), at(2)}), all);
  EXPECT_TRUE(holds(oracle, at(1), first));
  const Oracle waiting = oracle;
  oracle.SeenOn(theirs);
  oracle.GiveChunk(project(second, {at(3)}), all);
  EXPECT_TRUE(holds(oracle, at(0), mine)) << "the musician's own edit stays";
  EXPECT_FALSE(oracle.Had(at(1))) << "the earlier chunk's record that never reached the instrument";
  EXPECT_TRUE(holds(oracle, at(2), first)) << "the earlier chunk's record the instrument took";
  EXPECT_TRUE(holds(oracle, at(3), second));
  // The second chunk replaces the first while the first waits: what was there before the first.
  Oracle replacing = waiting;
  replacing.GiveChunk(project(second, {at(3)}), all, &beforeFirst);
  EXPECT_TRUE(holds(replacing, at(0), mine));
  EXPECT_FALSE(replacing.Had(at(1)));
  EXPECT_FALSE(replacing.Had(at(2)));
  EXPECT_TRUE(holds(replacing, at(3), second));
}

// A record the musician may lack (a sync cut short) is not asked of a project or a restore, but
// may go to the instrument as they may have it; one they surely have must be in a bank project.
TEST(ScenarioOracle, ARecordTheMusicianMayLackIsNotAskedForButMayBeSent) {
  const size_t kit = static_cast<size_t>(RecordIndex(RecordKind::kDrumKit, 0, 3));
  const size_t favorite = static_cast<size_t>(RecordIndex(RecordKind::kFavorite, 0, 3));
  Images images;  // 0x11 everywhere
  images.Write(images.after, static_cast<int32_t>(kit), 0x22);
  Oracle oracle;
  oracle.Set(kit, Holding::Maybe(ContentOf(images.after, AllRecords()[kit])));
  Decoded chunk;
  chunk.ok = true;
  chunk.image = images.before;
  chunk.carried.assign(AllRecords().size(), true);
  EXPECT_TRUE(oracle.CheckProject(chunk).empty()) << "a placeholder where the musician may lack it";
  EXPECT_TRUE(oracle.CheckRestored(images.before, &images.before, oracle.Had()).empty());
  EXPECT_TRUE(oracle.CheckSent(images.before, images.after, {}).empty()) << "the content they may have";
  // Surely had, and left out of a bank project: a break; a preset need not carry it.
  oracle.Set(favorite, Holding::Sure(ContentOf(images.before, AllRecords()[favorite])));
  chunk.carried[favorite] = false;
  const std::vector<bool> bank(AllRecords().size(), true);
  const std::vector<std::string> breaks = oracle.CheckProject(chunk, bank);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].rfind("favorite 3: the project does not carry it", 0), 0u) << breaks[0];
  EXPECT_TRUE(oracle.CheckProject(chunk).empty());
  // Another way: either content is the musician's.
  Holding either = Holding::Sure(ContentOf(images.before, AllRecords()[kit]));
  either.Or(ContentOf(images.after, AllRecords()[kit]));
  oracle.Set(kit, either);
  EXPECT_TRUE(either.IsSure());
  EXPECT_TRUE(Holds(images.before, AllRecords()[kit], either) && Holds(images.after, AllRecords()[kit], either));
  chunk.carried[favorite] = true;
  EXPECT_TRUE(oracle.CheckProject(chunk).empty());
}

// A shape: the base, but its copies from another content (or its own) and anything in its free
// ranges.
TEST(ScenarioOracle, AShapeHoldsItsBaseItsCopiesAndAnythingInItsFreeRanges) {
  const Record& kit = AllRecords()[static_cast<size_t>(RecordIndex(RecordKind::kDrumKit, 0, 3))];
  const size_t n = static_cast<size_t>(kit.size);
  Bytes base(n), other(n, 0x77);
  for (size_t i = 0; i < n; ++i) base[i] = static_cast<uint8_t>(i & 0x7F);
  Shape shape(std::make_shared<const Bytes>(base));
  shape.copied = {{100, std::make_shared<const Bytes>(other), 200, 10}, {300, shape.base, 400, 4}};
  shape.free = {{1000, 2}};
  Bytes expected = base;
  std::fill_n(expected.begin() + 100, 10, 0x77);
  std::copy_n(base.begin() + 400, 4, expected.begin() + 300);
  struct Case {
    const char* what;
    size_t at;      // a byte changed from the expected (n: none)
    bool matches;
  };
  for (const Case c : {Case{"as expected", n, true}, Case{"a free byte", 1001, true}, Case{"a copied byte", 105, false},
                       Case{"a copy from its own base", 301, false}, Case{"a byte of the base", 0, false},
                       Case{"the byte after a free range", 1002, false}}) {
    Bytes bytes = expected;
    if (c.at < n) bytes[c.at] ^= 0x01;
    EXPECT_EQ(shape.Matches(kit, bytes.data()), c.matches) << c.what;
  }
  EXPECT_FALSE(shape.Matches(kit, base.data())) << "the copies not made";
  EXPECT_TRUE(Shape(std::make_shared<const Bytes>(base)).Matches(kit, base.data())) << "a content: itself";
}

// A chunk damaged behind its native file: the native file stays, the origin record changes as
// the variant says.
TEST(ScenarioChunks, ADamagedOriginRecordChangesOnlyTheRecord) {
  // A native file of 20 bytes behind its header, then a record of 6 origins, a count, a version
  // and a tag.
  Bytes chunk = {'F', 'I', 'L', 'E', 0, 0, 0, 20};
  chunk.resize(28, 0x55);
  const size_t native = chunk.size();
  const Bytes record = {3, 3, 0, 1, 3, 0, 0, 0, 0, 6, 2, 'P', 'M', 'B', '2', 'o', 'r', 'g', 'n'};
  chunk.insert(chunk.end(), record.begin(), record.end());
  const auto origins = [&](const Bytes& c) { return Bytes(c.begin() + static_cast<std::ptrdiff_t>(native), c.begin() + static_cast<std::ptrdiff_t>(native) + 6); };
  const auto rest = [&](const Bytes& c) { return Bytes(c.begin() + static_cast<std::ptrdiff_t>(native) + 6, c.end()); };
  const Bytes head(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(native));
  for (const ChunkVariant v : {ChunkVariant::kOriginByteChanged, ChunkVariant::kOriginsAllInitial, ChunkVariant::kOriginsAllHeld}) {
    const Bytes damaged = ChunkVariantOf(chunk, v, 2);
    ASSERT_EQ(damaged.size(), chunk.size());
    EXPECT_EQ(Bytes(damaged.begin(), damaged.begin() + static_cast<std::ptrdiff_t>(native)), head);
    EXPECT_EQ(rest(damaged), rest(chunk)) << "the count, version and tag stay";
  }
  EXPECT_EQ(origins(ChunkVariantOf(chunk, ChunkVariant::kOriginByteChanged, 2)), (Bytes{3, 3, 3, 1, 3, 0}));
  EXPECT_EQ(origins(ChunkVariantOf(chunk, ChunkVariant::kOriginsAllInitial, 0)), Bytes(6, 0));
  EXPECT_EQ(origins(ChunkVariantOf(chunk, ChunkVariant::kOriginsAllHeld, 0)), Bytes(6, 3));
  EXPECT_EQ(ChunkVariantOf(chunk, ChunkVariant::kOldVersion, 0), head);
}

// What a utility may leave starts from the musician's record, or the instrument's where they
// lack it: a result built from another (the editor's initial record) fits none of its shapes.
TEST(ScenarioUtilities, AUtilitysResultStartsFromWhatTheMusicianOrTheInstrumentHas) {
  const size_t k3 = static_cast<size_t>(RecordIndex(RecordKind::kDrumKit, 0, 3));
  const size_t k44 = static_cast<size_t>(RecordIndex(RecordKind::kDrumKit, 0, 44));
  const Record& kit = AllRecords()[k44];
  const auto filled = [&](uint8_t first) {
    Bytes b(static_cast<size_t>(kit.size));
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((first + i) & 0x7F);
    return std::make_shared<const Bytes>(b);
  };
  const Content theirs3 = filled(1), theirs44 = filled(2), initial = filled(9);
  const ContentsOf contents = [&](size_t r) { return std::vector<Content>{r == k3 ? theirs3 : theirs44}; };
  const auto fits = [&](const Step& step, const Bytes& bytes) {
    for (const UtilityResult& u : ResultsOf(step, contents, -1, 0))
      if (u.record == k44)
        return std::any_of(u.shapes.begin(), u.shapes.end(), [&](const Shape& s) { return s.Matches(kit, bytes.data()); });
    return false;
  };
  const auto swapped = [&](Bytes b) {
    std::swap_ranges(b.begin() + img::DrumKitKeyOffset(36), b.begin() + img::DrumKitKeyOffset(37), b.begin() + img::DrumKitKeyOffset(38));
    return b;
  };
  const Step copy = *ParseStep("copy drum kit 3 to 44"), swap = *ParseStep("swap keys 36 and 38 of drum kit 44");
  EXPECT_TRUE(fits(copy, *theirs3));
  EXPECT_FALSE(fits(copy, *initial));
  EXPECT_TRUE(fits(swap, swapped(*theirs44)));
  EXPECT_FALSE(fits(swap, swapped(*initial))) << "the editor's initial kit with two keys swapped";
  EXPECT_FALSE(fits(swap, *theirs44)) << "not swapped";
  EXPECT_EQ(CallOf(swap).kit, 44);
  EXPECT_EQ(CallOf(swap).command, Q52730::kCmdSwapKeySetup);
}

}  // namespace
}  // namespace scenario
