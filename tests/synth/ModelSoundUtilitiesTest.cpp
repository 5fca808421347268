// The master-effect swap, the copies into a combination or multi, the song utilities and the
// controller reset against the simulated instrument: distinctive source and destination records,
// the destination's bytes after, the neighbours left alone, and exactly what the instrument got.
#include <algorithm>
#include <cstring>

#include "link/SysExMessages.h"
#include "model/RecordHelpers.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::Fault;
using plimb2sim::Match;
using namespace Q52730;
namespace rec = Q52730::records;

constexpr int32_t kMfx1 = rec::kMaster1Offset, kMfx2 = rec::kMaster2Offset;

int32_t Timbre(int32_t t) { return rec::kTimbreOffset + rec::kTimbreSize * t; }

// Every message from the editor but the real-time ones.
std::vector<Bytes> Sent(plimb2sim::CSimInstrument& sim) {
  std::vector<Bytes> out;
  for (const Bytes& m : FromEditor(sim))
    if (m[0] < 0xF8) out.push_back(m);
  return out;
}

// Equal blocks, or where they first differ and how many bytes do.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " bytes, not " << expected.size();
  size_t first = actual.size(), count = 0;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i]) first = std::min(first, i), ++count;
  return ::testing::AssertionFailure() << count << " bytes differ, the first at " << first << ": " << int{actual[first]}
                                       << " instead of " << int{expected[first]};
}

// Fills a block with bytes of its own (seed + 37 i: every eight bits used).
void Fill(uint8_t* at, int32_t size, uint8_t seed) {
  for (int32_t i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(seed + 37 * i);
}

class ModelSoundUtilitiesTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_TRUE(Model().IsConnected());
  }
  // Switches the model and the instrument to mode, then forgets what went out so far.
  void EnterMode(int32_t mode) {
    if (Model().GetMode() != mode) Model().SetMode(mode);
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_EQ(Model().GetMode(), mode);
    ASSERT_EQ(sim.Mode(), mode);
    sim.ClearTranscript();
  }
  bool Run(int32_t command, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0) {
    return Model().ExecuteCommand(command, a1, a2, a3, a4, nullptr);
  }
  uint8_t* Image() { return Model().GetImage(); }
  int32_t Song() { return Image()[img::CurrentSoundRecordOffset(2) + 1]; }
  Bytes Multi() { return Slice(img::kCurrentMultiOffset, img::kMultiSize); }
  Bytes Record(int32_t song) { return Slice(img::MultiRecordOffset(song), img::kMultiRecordSize); }
  ISection* MultiSection() { return Model().Sections().multi->Section(); }
};

// ---- 19: swap master effects ----

TEST_F(ModelSoundUtilitiesTest, SwapMasterEffectsExchangesTheFirst65BytesInEveryMode) {
  struct Case {
    const char* what;
    int32_t mode;
    int32_t offset;
    uint8_t buffer;
  };
  const Case cases[] = {
      {"program", 2, img::kCurrentProgramOffset, sysex::kCurrentProgram},
      {"combination", 0, img::kCurrentCombinationOffset, sysex::kCurrentCombination},
      {"multi", 4, img::kCurrentMultiOffset, sysex::kCurrentMulti},
  };
  for (const Case& c : cases) {
    EnterMode(c.mode);
    const int32_t size = c.mode == 2 ? img::kProgramSize : img::kCombinationSize;
    uint8_t* d = Image() + c.offset;
    Fill(d + kMfx1, 68, 0x11);
    Fill(d + kMfx2, 68, 0x85);
    d[kMfx1 + 64] = 120;  // the most MFX2 takes
    d[kMfx2 + 64] = 87;   // the most MFX1 takes
    const Bytes before = Slice(c.offset, size);
    ASSERT_TRUE(Run(kCmdSwapMasterEffects)) << c.what;

    Bytes expected = before;
    std::copy(before.begin() + kMfx2, before.begin() + kMfx2 + 65, expected.begin() + kMfx1);
    std::copy(before.begin() + kMfx1, before.begin() + kMfx1 + 65, expected.begin() + kMfx2);
    const Bytes after = Slice(c.offset, size);
    EXPECT_TRUE(SameBytes(after, expected)) << c.what;  // bytes 65-67 of each and all the rest as they were
    EXPECT_EQ(after[kMfx1 + 64], 87) << c.what;
    EXPECT_EQ(after[kMfx2 + 66], before[kMfx2 + 66]) << c.what;
    const std::vector<Bytes> sent = Sent(sim);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_TRUE(SameBytes(sent[0], sysex::BuildCurrentBufferDump(0, c.buffer, expected))) << c.what;
    EXPECT_TRUE(SameBytes(SimSlice(c.offset, size), expected)) << c.what;

    // A type the other slot refuses: nothing changes, nothing goes out.
    sim.ClearTranscript();
    for (const auto& [mfx1, mfx2] : {std::pair<uint8_t, uint8_t>{121, 10}, {10, 88}}) {
      d[kMfx1 + 64] = mfx1;
      d[kMfx2 + 64] = mfx2;
      const Bytes unchanged = Slice(c.offset, size);
      EXPECT_FALSE(Run(kCmdSwapMasterEffects)) << c.what << " " << int{mfx1} << " " << int{mfx2};
      EXPECT_TRUE(SameBytes(Slice(c.offset, size), unchanged)) << c.what;
    }
    EXPECT_TRUE(Sent(sim).empty()) << c.what;
  }
  EXPECT_TRUE(sim.Violations().empty());
}

// ---- 20: copy from combination into the current multi ----

TEST_F(ModelSoundUtilitiesTest, CopyFromCombinationBuildsTheMultiAndSendsItAfterTheStoredRecord) {
  EnterMode(4);
  const int32_t song = Song();
  uint8_t* source = Image() + img::CombinationOffset(2, 17);
  source[1236] = 0xB6;
  source[1237] = 0x35;                  // 137.50 BPM
  source[Timbre(3) + 2] = 5 << 5 | 16;  // the global channel, status 5
  source[Timbre(3) + 27] &= 0x7F;
  source[Timbre(6) + 2] = 0xE4;        // channel 4, status 7 ...
  source[Timbre(6) + 27] |= 0x80;      // ... cleared by bit 7 of byte 27
  source[Timbre(7) + 2] = 2 << 5 | 3;  // stays
  source[Timbre(7) + 27] &= 0x7F;
  for (int32_t t : {0, 1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}) {
    source[Timbre(t) + 2] = static_cast<uint8_t>(t);  // plain channels
    source[Timbre(t) + 27] &= 0x7F;
  }
  Model().SongData()[1] = 0xE9;  // channel 9 in the low five bits
  const Bytes sourceBefore(source, source + img::kCombinationSize);
  // Bit 0 takes the insert effects (24-403) from the source, bit 1 the master effects (404-555).
  for (int32_t parts : {1, 2, 3, 0}) {
    uint8_t* multi = Image() + img::kCurrentMultiOffset;
    std::memcpy(multi, "Kept Multi Name         ", 24);
    Fill(multi + 24, 556 - 24, static_cast<uint8_t>(0x5A + parts));
    Image()[img::MultiRecordOffset(song) + img::kMultiCurrentTrackByte] = 0x05;
    const Bytes multiBefore = Multi();
    const Bytes recordBefore = Record(song);
    ASSERT_NE(Bytes(multiBefore.begin(), multiBefore.begin() + 556), Bytes(source, source + 556));
    sim.ClearTranscript();

    ASSERT_TRUE(Run(kCmdCopyFromCombination, 2, 17, parts)) << parts;

    Bytes expected = sourceBefore;
    std::copy(multiBefore.begin(), multiBefore.begin() + 24, expected.begin());  // the name
    if (!(parts & 1)) std::copy(multiBefore.begin() + 24, multiBefore.begin() + 404, expected.begin() + 24);
    if (!(parts & 2)) std::copy(multiBefore.begin() + 404, multiBefore.begin() + 556, expected.begin() + 404);
    expected[Timbre(3) + 2] = 5 << 5 | 9;
    expected[Timbre(6) + 2] = 0x04;
    EXPECT_TRUE(SameBytes(Multi(), expected)) << parts;
    EXPECT_TRUE(SameBytes(Bytes(source, source + img::kCombinationSize), sourceBefore)) << parts;
    // The stored song is sent as it was; then the song's tempo and track follow the new multi.
    Bytes record = recordBefore;
    record[1236] = 0xB6;
    record[1237] = 0x35;
    record[img::kMultiCurrentTrackByte] = 0;  // track 1 selected
    EXPECT_TRUE(SameBytes(Record(song), record)) << parts;
    EXPECT_EQ(MultiSection()->GetValue(0x2301), 13750) << parts;
    EXPECT_EQ(MultiSection()->GetValue(0x2300), 0) << parts;

    // The stored record, the song select, the new multi, then its tempo and the first track.
    const std::vector<Bytes> sent = Sent(sim);
    ASSERT_EQ(sent.size(), 5u) << parts;
    const Bytes stored(recordBefore.begin(), recordBefore.begin() + img::kMultiSize);
    EXPECT_TRUE(SameBytes(sent[0], sysex::BuildDump(0, 0x02, 0, 0, static_cast<uint8_t>(song), stored))) << parts;
    EXPECT_EQ(sent[1], (Bytes{0xF3, static_cast<uint8_t>(song)})) << parts;
    EXPECT_TRUE(SameBytes(sent[2], sysex::BuildCurrentBufferDump(0, sysex::kCurrentMulti, expected))) << parts;
    EXPECT_EQ(sent[3], sysex::BuildParameterChange(0, 4, 0x2301, 13750)) << parts;
    EXPECT_EQ(sent[4], sysex::BuildParameterChange(0, 4, 0x2300, 0)) << parts;
    EXPECT_TRUE(SameBytes(sim.Memory().currentMulti, expected)) << parts;
    EXPECT_TRUE(SameBytes(SimSlice(img::MultiRecordOffset(song), img::kMultiSize), stored)) << parts;
  }
  EXPECT_TRUE(sim.Violations().empty());

  // A combination bank past the last or a negative index changes and sends nothing.
  sim.ClearTranscript();
  const Bytes unchanged = Multi();
  EXPECT_FALSE(Run(kCmdCopyFromCombination, 7, 0, 3));
  EXPECT_FALSE(Run(kCmdCopyFromCombination, 0, -1, 3));
  EXPECT_TRUE(SameBytes(Multi(), unchanged));
  EXPECT_TRUE(Sent(sim).empty());
}

// ---- 24: copy from program into the current combination or multi ----

TEST_F(ModelSoundUtilitiesTest, CopyFromProgramFillsOneTimbreAndTheChosenParts) {
  struct Case {
    const char* what;
    int32_t mode;
    int32_t offset;
  };
  const Case cases[] = {
      {"combination", 0, img::kCurrentCombinationOffset},
      {"multi", 4, img::kCurrentMultiOffset},
  };
  for (const Case& c : cases) {
    EnterMode(c.mode);
    uint8_t* p = Image() + img::ProgramOffset(3, 9);
    for (int k = 0; k < 5; ++k) p[24 + 76 * k + 64] = static_cast<uint8_t>(10 + k);
    p[24 + 76 * 4 + 64] = 62;  // IFX5 refuses it
    p[kMfx1 + 64] = 5;
    p[kMfx2 + 64] = 40;
    p[1236] = 0x70;
    p[1237] = 0x17;  // 60.00 BPM
    p[1295] = 0xA3;  // bus IFX3 in the low five bits
    Fill(p + 1256, 12, 0x40);
    p[1266] = 0x21;  // the drum program: index ...
    p[1267] = 0x03;  // ... and bank
    uint8_t* d = Image() + c.offset;
    const int32_t t = 2, dt = 9;
    d[Timbre(t) + 22] = 0xE7;
    d[Timbre(t) + 28] = 0xFF;
    d[Timbre(dt) + 2] = 0x6B;  // channel 11
    d[1270] = 0xFF;
    const Bytes program(p, p + img::kProgramSize);
    const int32_t size = img::kCombinationSize;
    const Bytes before = Slice(c.offset, size);
    const int32_t song = Song();
    Bytes record = Record(song);

    // Everything: insert and master effects, drum track, step sequencer, arpeggiator B.
    ASSERT_TRUE(Run(kCmdCopyFromProgram, 3 << 8 | 9, 0x0F, dt << 8 | t, 0x0101)) << c.what;

    Bytes expected = before;
    uint8_t* e = expected.data();
    e[Timbre(t) + 0] = 9;
    e[Timbre(t) + 1] = 3;
    std::memcpy(e + 24, p + 24, 4 * 76);  // IFX1-IFX4; IFX5 kept
    e[Timbre(t) + 22] = 0xE0 | 4;         // IFX3 on the timbre's bus
    std::memcpy(e + kMfx1, p + kMfx1, 68);
    std::memcpy(e + kMfx2, p + kMfx2, 68);
    std::memcpy(e + 652, p + 652, 12);  // drum track
    e[661] = 0x0B;
    if (c.mode == 4) e[662] = 16;
    e[Timbre(dt) + 0] = 0x21;
    e[Timbre(dt) + 1] = 0x03;
    e[Timbre(dt) + 22] = p[1263];
    std::memcpy(e + Timbre(dt) + 17, p + 1258, 4);
    e[Timbre(dt) + 21] = p[1262];
    std::memcpy(e + 1240, p + 1240, 4);   // arpeggiator common ...
    std::memcpy(e + 1256, p + 1244, 12);  // ... into arpeggiator B
    e[Timbre(t) + 28] = 0xFF & ~0x20;     // assigned to B
    std::memcpy(e + 664, p + 664, 572);   // step sequencer
    rec::ConvertStepSeqSettingsToTimbre(e + Timbre(15), p + 1272);
    e[1270] = 0xDF;
    e[1236] = 0x70;
    e[1237] = 0x17;  // the program's tempo
    const Bytes after = Slice(c.offset, size);
    EXPECT_TRUE(SameBytes(after, expected)) << c.what;
    EXPECT_TRUE(SameBytes(Slice(img::ProgramOffset(3, 9), img::kProgramSize), program)) << c.what;

    const std::vector<Bytes> sent = Sent(sim);
    if (c.mode == 0) {
      ASSERT_EQ(sent.size(), 1u) << c.what;
      EXPECT_TRUE(SameBytes(sent[0], sysex::BuildCurrentBufferDump(0, sysex::kCurrentCombination, expected)));
      EXPECT_TRUE(SameBytes(sim.Memory().currentCombination, expected));
    } else {
      ASSERT_EQ(sent.size(), 5u) << c.what;
      EXPECT_TRUE(SameBytes(sent[0], sysex::BuildDump(0, 0x02, 0, 0, static_cast<uint8_t>(song),
                                                      Bytes(record.begin(), record.begin() + img::kMultiSize))));
      EXPECT_EQ(sent[1], (Bytes{0xF3, static_cast<uint8_t>(song)}));
      EXPECT_TRUE(SameBytes(sent[2], sysex::BuildCurrentBufferDump(0, sysex::kCurrentMulti, expected)));
      EXPECT_EQ(sent[3], sysex::BuildParameterChange(0, 4, 0x2301, 6000));
      EXPECT_EQ(sent[4], sysex::BuildParameterChange(0, 4, 0x2300, t));
      EXPECT_TRUE(SameBytes(sim.Memory().currentMulti, expected));
      EXPECT_TRUE(SameBytes(SimSlice(img::MultiRecordOffset(song), img::kMultiSize),
                            Bytes(record.begin(), record.begin() + img::kMultiSize)));
      record[1236] = 0x70;
      record[1237] = 0x17;  // the song's tempo and selected track follow
      record[img::kMultiCurrentTrackByte] = static_cast<uint8_t>(t);
      EXPECT_TRUE(SameBytes(Record(song), record));
      EXPECT_EQ(MultiSection()->GetValue(0x2301), 6000);
      EXPECT_EQ(MultiSection()->GetValue(0x2300), t);
    }

    // Bank 10 holds no programs: nothing changes, nothing goes out.
    sim.ClearTranscript();
    EXPECT_FALSE(Run(kCmdCopyFromProgram, 10 << 8 | 9, 0x0F, t, 0x0101)) << c.what;
    EXPECT_TRUE(SameBytes(Slice(c.offset, size), expected)) << c.what;
    EXPECT_TRUE(Sent(sim).empty()) << c.what;
  }
  EXPECT_TRUE(sim.Violations().empty());
}

// ---- 27: delete song ----

TEST_F(ModelSoundUtilitiesTest, DeleteSongDeletesTheCurrentSongOnTheInstrument) {
  struct Case {
    const char* what;
    int32_t song;  // the current song
    bool refused;  // the instrument answers with a failure
    bool blanked;  // another song is left, so this one leaves the list
  };
  // Songs 0 and 5 exist; the cases run in order.
  const Case cases[] = {
      {"refused", 0, true, false},
      {"one of two songs", 0, false, true},
      {"the only song left", 5, false, false},
  };
  EnterMode(4);
  ASSERT_EQ(Song(), 0);
  ASSERT_TRUE(Run(kCmdCreateSong, 4, 5, 1, 2));
  Model().MarkSongUsed(5);  // as the song browser does after the command
  for (const Case& c : cases) {
    if (Song() != c.song) Model().SelectSound(SoundRef{0, static_cast<uint8_t>(c.song)});
    ASSERT_EQ(Song(), c.song) << c.what;
    const int32_t other = c.song == 0 ? 5 : 0;
    Model().SetSongName(c.song, "DOOMED SONG");
    sim.ClearTranscript();
    if (c.refused) sim.AddFault({Match::Function(0x73, 0x08), Fault::Action::kStatus, 0x02, 1});
    const Bytes before = Record(c.song);
    const Bytes otherBefore = Record(other);
    const Bytes multi = Multi();
    const uint8_t songByte0 = Model().SongData()[0];

    EXPECT_EQ(Run(kCmdDeleteSong), !c.refused) << c.what;

    Bytes expected = before;
    if (c.blanked) {
      std::memset(expected.data(), ' ', 24);
      expected[img::kMultiEmptyFlagByte] = 1;
    }
    EXPECT_TRUE(SameBytes(Record(c.song), expected)) << c.what;
    EXPECT_TRUE(SameBytes(Record(other), otherBefore)) << c.what;
    EXPECT_TRUE(SameBytes(Multi(), multi)) << c.what;
    // One song dump of a single byte: the instrument's "delete".
    const std::vector<Bytes> sent = Sent(sim);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0], sysex::BuildDump(0, 0x08, 0, 0, static_cast<uint8_t>(c.song), Bytes{songByte0})) << c.what;
    // The instrument keeps its only song (emptied of its tracks), as the image does.
    EXPECT_EQ(sim.Memory().multis[static_cast<size_t>(c.song)].Exists(), c.refused || !c.blanked) << c.what;
    EXPECT_EQ(sim.Memory().ToImage()[img::MultiRecordOffset(c.song) + img::kMultiEmptyFlagByte],
              Record(c.song)[img::kMultiEmptyFlagByte]) << c.what;
    sim.ClearFaults();
  }
  EXPECT_FALSE(sim.Memory().multis[0].Exists());
  EXPECT_TRUE(sim.Violations().empty());
}

// ---- 29: GM initialize ----

TEST_F(ModelSoundUtilitiesTest, GmInitializeTakesTheInstrumentsMultiAndStoresItWithTheGmEffects) {
  struct Case {
    const char* what;
    int fn;  // a function whose transmission the instrument refuses; 0: none
    int sub;
    bool ok;
  };
  const Case cases[] = {
      {"accepted", 0, 0, true},
      {"stored record refused", 0x73, 0x02, false},
      {"current multi refused", 0x75, 0x02, false},
  };
  for (const Case& c : cases) {
    EnterMode(4);
    const int32_t song = Song();
    // What the instrument's multi is after its GM reset; the image does not know it yet.
    Bytes theirs(img::kMultiSize);
    Fill(theirs.data(), img::kMultiSize, static_cast<uint8_t>(0x29 + c.fn));
    std::memcpy(theirs.data(), "Their GM Multi          ", 24);
    sim.WithMemory([&](plimb2sim::SimMemory& m) { m.currentMulti = theirs; });
    Image()[img::MultiRecordOffset(song) + img::kMultiCurrentTrackByte] = 0x37;  // track 7
    const Bytes recordTail(Image() + img::MultiRecordOffset(song) + img::kMultiSize,
                           Image() + img::MultiRecordOffset(song) + img::kMultiRecordSize);
    const int32_t songTempo = Model().Sections().multi->GetSongTempo();
    if (c.fn) sim.AddFault({Match::Function(static_cast<uint8_t>(c.fn), c.sub), Fault::Action::kStatus, 0x02, 1});

    EXPECT_EQ(Run(kCmdGMInitialize), c.ok) << c.what;

    Bytes expected = theirs;
    const uint8_t mfx1[16] = {0xc8, 0x00, 0x00, 0x32, 0x09, 0xe0, 0x01, 0x00,
                              0xf0, 0xf9, 0xb0, 0xc0, 0xcc, 0x4c, 0x0a, 0x00};
    const uint8_t mfx2[9] = {0x48, 0x00, 0x00, 0x59, 0x02, 0xa0, 0x90, 0x19, 0x06};
    std::memset(expected.data() + kMfx1, 0, 64);
    std::memcpy(expected.data() + kMfx1, mfx1, sizeof mfx1);
    std::memset(expected.data() + kMfx2, 0, 64);
    std::memcpy(expected.data() + kMfx2, mfx2, sizeof mfx2);
    expected[1236] = static_cast<uint8_t>(songTempo & 0xFF);  // a received multi keeps the song's tempo
    expected[1237] = static_cast<uint8_t>(songTempo >> 8);
    EXPECT_TRUE(SameBytes(Multi(), expected)) << c.what;  // the type bytes (+64) and 65-67 are the instrument's
    EXPECT_TRUE(SameBytes(Slice(img::MultiRecordOffset(song), img::kMultiSize), expected)) << c.what;
    EXPECT_TRUE(SameBytes(
        Slice(img::MultiRecordOffset(song) + img::kMultiSize, img::kMultiRecordSize - img::kMultiSize), recordTail))
        << c.what;
    EXPECT_EQ(Model().Sections().multi->GetCurrentTrack(), 7) << c.what;

    // GM System On, the multi's master-effect values (the chain order, 0x1E07, has no row in a
    // multi), the current multi asked for, then the record and the current multi sent back.
    const std::vector<Bytes> sent = Sent(sim);
    ASSERT_EQ(sent.size(), 11u) << c.what;
    EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})) << c.what;
    const std::pair<uint16_t, uint32_t> values[] = {{0x1E00, 64},  {0x1E01, 105}, {0x1E02, 1},  {0x1E03, 1},
                                                    {0x1E04, 127}, {0x1E05, 50},  {0x1E08, 127}};
    for (size_t i = 0; i < std::size(values); ++i)
      EXPECT_EQ(sent[1 + i], sysex::BuildParameterChange(0, 4, values[i].first, values[i].second))
          << c.what << " " << i;
    EXPECT_EQ(sent[8], sysex::BuildCurrentBufferRequest(0, sysex::kCurrentMulti)) << c.what;
    EXPECT_TRUE(SameBytes(sent[9], sysex::BuildDump(0, 0x02, 0, 0, static_cast<uint8_t>(song), expected))) << c.what;
    EXPECT_TRUE(SameBytes(sent[10], sysex::BuildCurrentBufferDump(0, sysex::kCurrentMulti, expected))) << c.what;
    if (c.ok) {
      EXPECT_TRUE(SameBytes(sim.Memory().currentMulti, expected));
      EXPECT_TRUE(SameBytes(SimSlice(img::MultiRecordOffset(song), img::kMultiSize), expected));
    }
    sim.ClearFaults();
  }
  EXPECT_TRUE(sim.Violations().empty());
}

// ---- 33: reset controller assignments ----

TEST_F(ModelSoundUtilitiesTest, ResetControllerAssignSetsTheFourAssignmentsInTheImageOnly) {
  struct Case {
    int32_t a1;
    uint8_t bytes[4];  // global bytes 8, 10, 11 and 12
  };
  const Case cases[] = {
      {0, {0xFF, 0xFF, 0xFF, 0xFF}},  // all off
      {1, {14, 22, 23, 24}},          // the defaults
  };
  EnterMode(2);
  for (const Case& c : cases) {
    uint8_t* global = Image() + img::kGlobalOffset;
    for (int32_t b = 6; b <= 14; ++b) global[b] = static_cast<uint8_t>(0x30 + b);
    const Bytes before = Slice(img::kGlobalOffset, img::kGlobalSize);
    const Bytes theirs = SimSlice(img::kGlobalOffset, img::kGlobalSize);
    sim.ClearTranscript();

    ASSERT_TRUE(Run(kCmdResetControllerAssign, c.a1)) << c.a1;

    Bytes expected = before;
    expected[8] = c.bytes[0];
    expected[10] = c.bytes[1];
    expected[11] = c.bytes[2];
    expected[12] = c.bytes[3];
    EXPECT_TRUE(SameBytes(Slice(img::kGlobalOffset, img::kGlobalSize), expected)) << c.a1;  // byte 9 and the rest kept
    ISection* section = Model().Sections().global->Section();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetValue(static_cast<int32_t>(0x8000051D)), c.a1 == 0 ? -1 : 14) << c.a1;
    EXPECT_EQ(section->GetValue(static_cast<int32_t>(0x80000521)), c.a1 == 0 ? -1 : 24) << c.a1;
    // Global values go to the instrument with the global data, not one by one.
    EXPECT_TRUE(Sent(sim).empty()) << c.a1;
    EXPECT_TRUE(SameBytes(SimSlice(img::kGlobalOffset, img::kGlobalSize), theirs)) << c.a1;
  }
}

}  // namespace
}  // namespace synthtest
