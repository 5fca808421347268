#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "SoundSectionsFixture.h"

namespace {

using Change = FakeLink::ParamChange;
using Event = RecordingSink::Event;

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Both kinds of part, as the tests walk them.
struct Kind {
  const char* name;
  int32_t code;
  int32_t firstBlock;
  int32_t ex2;          // the status "EX2"
  int32_t sw1Function;  // the owner's SW1 function id
};
constexpr Kind kTimbres = {"timbre", 0, 0x900, 3, 0x106};
constexpr Kind kTracks = {"track", 4, 0x800, 4, 0x03};

struct Parts : SoundSections {
  CPartSectionImpl* Part(const Kind& kind, int32_t n) {
    return kind.code == 0 ? static_cast<CPartSectionImpl*>(combi.Timbre(n))
                          : static_cast<CPartSectionImpl*>(multi.Track(n));
  }
  Q52730::ISoundSection& Owner(const Kind& kind) {
    return kind.code == 0 ? static_cast<Q52730::ISoundSection&>(combi)
                          : static_cast<Q52730::ISoundSection&>(multi);
  }
  uint8_t* Record(const Kind& kind) { return kind.code == 0 ? Combination() : Multi(); }
  // A value the synthesizer reported with the owner's code.
  void Receive(const Kind& kind, int32_t id, int32_t raw) {
    if (kind.code == 0) combi.ApplyReceivedValue(id, raw, 2);
    else multi.ApplyReceivedValue(id, raw, 2);
  }
  RecordingSink& PartSink(const Kind& kind, int32_t n) {
    return kind.code == 0 ? timbreSinks[n] : trackSinks[n];
  }
  RecordingSink& OwnerSink(const Kind& kind) { return kind.code == 0 ? combiSink : multiSink; }
};

// Part n's parameters are the bytes of part record n (from byte 1,276 + 44n) and nothing else,
// and go out with the owner's code and the part's ids.
TEST_F(Parts, PartNLandsInRecordNsBytes) {
  struct Case {
    const char* what;
    int32_t p;
    int32_t timbreValue, trackValue;
    int32_t byte;                // in the part's record
    std::vector<uint8_t> bytes;  // from byte; for byte 2 the status bits over the channel
    int32_t sent;  // kValue: the value set
  };
  constexpr int32_t kValue = INT32_MIN;
  const Case cases[] = {
      {"program F005", 0x00, 645, 645, 0, {0x05, 0x05}, 645},
      {"pan L020", 0x01, 20, 20, 14, {20}, 20},
      {"volume", 0x02, 100, 100, 5, {100}, 100},
      // The stored code 4 goes out as the part's own value.
      {"status EX2", 0x03, 3, 4, 2, {0x80}, kValue},
      {"portamento", 0x0A, 10, 10, 29, {10}, 10},
      {"tune -100", 0x0C, -100, -100, 8, {0x9C, 0xFF}, -100},
      {"key slope 72", 0x25, 15, 15, 32, {0xF0}, 15},
      {"bus Off", 0x2B, 7, 7, 22, {0x0D}, 13},
      {"IFX5 routing Off", 0x33, 6, 6, 21, {0x0C}, 12},
      {"offset +99", 0x3B, 99, 99, 43, {99}, 99},
  };
  for (const Kind& kind : {kTimbres, kTracks}) {
    for (int32_t n : {0, 7, 15}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kind.name << " " << n << " " << c.what);
        const int32_t id = kind.firstBlock + 0x100 * n + c.p;
        const int32_t value = kind.code == 0 ? c.timbreValue : c.trackValue;
        uint8_t* record = Record(kind);
        const std::vector<uint8_t> before(record, record + 1980);
        proxy.link.changes.clear();
        Part(kind, n)->SetValueEx(id, value, kSetEdit | kSetForce, 0);
        EXPECT_EQ(Part(kind, n)->GetValue(id), value);
        const int32_t at = 1276 + 44 * n + c.byte;
        for (int32_t i = 0; i < 1980; ++i) {
          const int32_t k = i - at;
          uint8_t expected = before[static_cast<size_t>(i)];
          if (k >= 0 && k < static_cast<int32_t>(c.bytes.size())) {
            expected = c.bytes[static_cast<size_t>(k)];
            if (c.byte == 2) expected = static_cast<uint8_t>(expected | n);  // the channel bits
          }
          ASSERT_EQ(record[i], expected) << "byte " << i;
        }
        const int32_t sent = c.sent == kValue ? value : c.sent;
        EXPECT_EQ(proxy.link.changes, (std::vector<Change>{{kind.code, id, sent}}));
        std::memcpy(record, before.data(), before.size());
      }
    }
  }
}

// The part's own switch (0x22) lives in the part, not in the record, and is cleared with the
// owner's flags.
TEST_F(Parts, OwnSwitchIsKeptByThePart) {
  for (const Kind& kind : {kTimbres, kTracks}) {
    const int32_t id = kind.firstBlock + 0x100 * 3 + 0x22;
    const std::vector<uint8_t> before(Record(kind), Record(kind) + 1980);
    Part(kind, 3)->SetValueEx(id, 1, kSetEdit, 0);
    EXPECT_EQ(Part(kind, 3)->GetValue(id), 1);
    EXPECT_EQ(Part(kind, 3)->GetStoredValue(id), 1);
    EXPECT_EQ(Part(kind, 4)->GetValue(id + 0x100), 0);
    EXPECT_EQ(std::vector<uint8_t>(Record(kind), Record(kind) + 1980), before);
    if (kind.code == 0) combi.ClearTimbreFlags();
    else multi.ClearTrackFlags();
    EXPECT_EQ(Part(kind, 3)->GetValue(id), 0);
  }
}

// The tune (16 bits at bytes 8 and 9) and the transpose (byte 9) share byte 9: setting one
// changes the other, which is announced too.
TEST_F(Parts, TuneAndTransposeShareByte9) {
  const struct {
    int32_t p;  // 0x0C tune, 0x0D transpose
    int32_t value;
    uint8_t byte8, byte9;
    int32_t tune, storedTune, transpose;
  } cases[] = {
      {0x0C, 300, 0x2C, 0x01, 300, 300, 1},
      {0x0D, -2, 0x2C, 0xFE, -468, -468, -2},
      {0x0C, -1200, 0x50, 0xFB, -1200, -1200, -5},
      {0x0D, 5, 0x50, 0x05, 1200, 1360, 5},  // the tune reads clamped to its range
  };
  for (const Kind& kind : {kTimbres, kTracks}) {
    const int32_t base = kind.firstBlock + 0x100 * 2;
    uint8_t* part = Record(kind) + 1276 + 44 * 2;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << kind.name << " " << c.p << " " << c.value);
      PartSink(kind, 2).events.clear();
      Part(kind, 2)->SetValueEx(base + c.p, c.value, kSetEdit, 0);
      EXPECT_EQ(part[8], c.byte8);
      EXPECT_EQ(part[9], c.byte9);
      EXPECT_EQ(Part(kind, 2)->GetValue(base + 0x0C), c.tune);
      EXPECT_EQ(Part(kind, 2)->GetStoredValue(base + 0x0C), c.storedTune);
      EXPECT_EQ(Part(kind, 2)->GetValue(base + 0x0D), c.transpose);
      const int32_t partner = base + (c.p == 0x0C ? 0x0D : 0x0C);
      EXPECT_EQ(Ids(PartSink(kind, 2), 3), (std::vector<int32_t>{base + c.p, partner}));
    }
  }
}

// The timbre hooks as a combination timbre and a multi track answer them.
TEST_F(Parts, KnobControllersFirstBlockAndOwnerValues) {
  const struct {
    int32_t knob;
    int32_t timbre, track;
  } knobs[] = {{0, 74, 74}, {1, 71, 71}, {2, 79, 79}, {3, 72, 72}, {4, 73, 73},
               {5, 75, 75}, {6, 70, 70}, {7, 10, 10}, {8, -1, 255}, {-1, -1, 255}};
  for (const auto& k : knobs) {
    EXPECT_EQ(combi.Timbre(3)->GetKnobController(k.knob), k.timbre) << k.knob;
    EXPECT_EQ(multi.Track(3)->GetKnobController(k.knob), k.track) << k.knob;
  }
  EXPECT_EQ(combi.Timbre(9)->GetFirstBlock(), 0x900);
  EXPECT_EQ(multi.Track(9)->GetFirstBlock(), 0x800);

  global.SetValue(static_cast<int32_t>(0x8000010Du), 11);
  combi.SetValue(0x190A, 33);  // IFX1 pan
  multi.Track(2)->SetValue(0xA2D, 44);
  const struct {
    CPartSectionImpl* part;
    int32_t id;
    int32_t value;
  } owned[] = {
      {combi.Timbre(3), 0x106, 1},                             // the owner's SW1 function
      {combi.Timbre(3), static_cast<int32_t>(0x8000010Du), 11},  // the global section's
      {combi.Timbre(3), 0x190A, 33},                           // the owner's
      {combi.Timbre(3), 0x1C00, combi.GetIFX3Section()->GetValue(0x1C00)},
      {combi.Timbre(3), 0x0902, 127},                          // timbre 0's volume
      {multi.Track(3), 0x03, 1},
      {multi.Track(3), static_cast<int32_t>(0x8000010Du), 11},
      {multi.Track(3), 0x0A2D, 44},                            // track 2's
  };
  for (const auto& o : owned) EXPECT_EQ(o.part->GetOwnerValue(o.id), o.value) << std::hex << o.id;
}

// ReannounceInOwner tells the sinks of the section that holds the id.
TEST_F(Parts, ReannounceInOwnerReachesTheHoldingSection) {
  RecordingSink effectSink;
  combi.GetIFX3Section()->AddSink(&effectSink);
  combi.Timbre(3)->ReannounceInOwner(0x1C00);
  combi.Timbre(3)->ReannounceInOwner(0x108);
  combi.Timbre(3)->ReannounceInOwner(0x0F05);  // timbre 6
  multi.Track(3)->ReannounceInOwner(0x05);
  multi.Track(3)->ReannounceInOwner(0x0A05);  // track 2
  EXPECT_EQ(effectSink.events, (std::vector<Event>{{2, 0x1C00}}));
  EXPECT_EQ(combiSink.events, (std::vector<Event>{{2, 0x108}}));
  EXPECT_EQ(timbreSinks[6].events, (std::vector<Event>{{2, 0x0F05}}));
  EXPECT_EQ(multiSink.events, (std::vector<Event>{{2, 0x05}}));
  EXPECT_EQ(trackSinks[2].events, (std::vector<Event>{{2, 0x0A05}}));
  combi.GetIFX3Section()->RemoveSink(&effectSink);
}

// OwnerSwitchAssignment: the part's switch controllers are those of the owner's SW1 and SW2
// functions, and its control-change filter follows when a function changes.
TEST_F(Parts, SwitchControllersFollowTheOwnersFunctions) {
  const struct {
    int32_t sw1, sw2;
    int32_t controller1, controller2;
  } cases[] = {{2, 2, 65, 65}, {1, 1, 80, 81}, {0, 3, -1, -1}, {5, 1, -1, 81}};
  for (const Kind& kind : {kTimbres, kTracks}) {
    CPartSectionImpl& part = *Part(kind, 5);
    const int32_t base = kind.firstBlock + 0x500;
    part.SetValue(base + 32, 0);  // only the enabled controllers pass
    part.SetValue(base + 23, 0);  // CC 65 not by its own switch
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << kind.name << " " << c.sw1 << " " << c.sw2);
      Owner(kind).SetValue(kind.sw1Function, c.sw1);
      Owner(kind).SetValue(kind.sw1Function + 1, c.sw2);
      EXPECT_EQ(part.GetSwitchController(0), c.controller1);
      EXPECT_EQ(part.GetSwitchController(1), c.controller2);
      // Switch filters 28 and 29 are on: the functions' controllers pass.
      for (int32_t controller : {65, 80, 81})
        EXPECT_EQ(part.IsControllerEnabled(controller),
                  controller == c.controller1 || controller == c.controller2)
            << controller;
    }
  }
}

// OwnerGlobalValue: the foot switch's and foot pedal's controllers come from the global section
// through the owner, filtered by parameters 30 and 31.
TEST_F(Parts, FootControllersComeFromTheGlobalSection) {
  global.SetValue(static_cast<int32_t>(0x8000010Cu), 4);
  global.SetValue(static_cast<int32_t>(0x8000010Du), 11);
  for (const Kind& kind : {kTimbres, kTracks}) {
    CPartSectionImpl& part = *Part(kind, 1);
    const int32_t base = kind.firstBlock + 0x100;
    part.SetValue(base + 32, 0);
    EXPECT_TRUE(part.IsControllerEnabled(4)) << kind.name;
    EXPECT_TRUE(part.IsControllerEnabled(11)) << kind.name;
    part.SetValue(base + 30, 0);
    EXPECT_FALSE(part.IsControllerEnabled(4)) << kind.name;
    EXPECT_TRUE(part.IsControllerEnabled(11)) << kind.name;
    part.SetValue(base + 31, 0);
    EXPECT_FALSE(part.IsControllerEnabled(11)) << kind.name;
    EXPECT_FALSE(part.IsControllerEnabled(12)) << kind.name;  // not listed: off with 32 off
  }
}

// IsCurrentProgram: the program that the program current-sound record names is read from the
// current program, any other from its bank.
TEST_F(Parts, TheCurrentProgramIsReadFromTheCurrentProgramBuffer) {
  CurrentProgram()[image::kProgramOscModeByte] = 2;  // the current program plays drums
  uint8_t* soundRecord = memory.data() + image::CurrentSoundRecordOffset(0);
  for (const Kind& kind : {kTimbres, kTracks}) {
    CPartSectionImpl& part = *Part(kind, 6);
    const int32_t base = kind.firstBlock + 0x600;
    part.SetValue(base, 2 * 128 + 9);  // C009, stored as a single program
    part.SetValue(base + 43, 0);       // "DKit"
    soundRecord[0] = 2;
    soundRecord[1] = 8;
    EXPECT_EQ(part.GetProgramOscMode(2, 9), 0) << kind.name;
    EXPECT_EQ(part.GetValue(base + 43), 1) << kind.name;  // not a drum program: "L/R"
    soundRecord[1] = 9;
    EXPECT_EQ(part.GetProgramOscMode(2, 9), 2) << kind.name;
    EXPECT_EQ(part.GetValue(base + 43), 0) << kind.name;
    const uint8_t ref[2] = {2, 9};
    EXPECT_EQ(part.GetTimbreProgramData(ref), CurrentProgram()) << kind.name;
    soundRecord[0] = 3;
    EXPECT_EQ(part.GetTimbreProgramData(ref), StoredProgram(2, 9)) << kind.name;
  }
}

// The program-change hook: a new program on the last part (edited or reported) moves the
// owner's filtered lane notes onto its drum kit and re-announces them; on another part only the
// part's own change handling runs. OnProgramReceived gets the program the synthesizer reports.
TEST_F(Parts, LastPartsProgramMovesTheLanesEditedOrReceived) {
  KitKeys(3, 40, 41, 0);  // kick keys
  KitKeys(3, 70, 72, 1);  // snare keys
  DrumProgram(1, 2, 3);   // B002
  const int32_t drumProgram = 128 + 2;
  for (const Kind& kind : {kTimbres, kTracks}) {
    for (bool received : {false, true}) {
      SCOPED_TRACE(testing::Message() << kind.name << (received ? " received" : " edited"));
      const int32_t steps = kind.code == 0 ? 0x800 : 0x700;
      Q52730::ISoundSection& owner = Owner(kind);
      owner.SetValueEx(steps + 2, 48, kSetForce, 0);  // kick lane
      owner.SetValueEx(steps + 4, 50, kSetForce, 0);  // snare 1 lane
      owner.SetValueEx(steps + 0x19, 0, kSetForce, 0);  // SFX lane: "ALL"
      ClearEvents();
      const int32_t other = kind.firstBlock + 0x100 * 7;
      const int32_t last = kind.firstBlock + 0x100 * 15;
      // Another part: its own handling only.
      if (received) Receive(kind, other, drumProgram);
      else Part(kind, 7)->SetValueEx(other, drumProgram, kSetNotify, 0);
      EXPECT_EQ(Ids(PartSink(kind, 7), 3), (std::vector<int32_t>{other}));
      EXPECT_TRUE(OwnerSink(kind).events.empty());
      EXPECT_EQ(owner.GetValue(steps + 2), 48);
      // The last part.
      if (received) Receive(kind, last, drumProgram);
      else Part(kind, 15)->SetValueEx(last, drumProgram, kSetNotify, 0);
      EXPECT_EQ(Part(kind, 15)->GetValue(last), drumProgram);
      EXPECT_EQ(Ids(PartSink(kind, 15), 3), (std::vector<int32_t>{last}));
      EXPECT_EQ(owner.GetValue(steps + 2), 41);  // the nearest kick key
      EXPECT_EQ(owner.GetValue(steps + 4), 70);
      EXPECT_TRUE(Contains(Ids(OwnerSink(kind), 3), steps + 2));
      std::vector<int32_t> lanes;
      for (int32_t i = 0; i < 12; ++i) lanes.push_back(steps + 2 + 2 * i);
      EXPECT_EQ(Ids(OwnerSink(kind), 2), lanes);
      EXPECT_EQ(Row(owner, steps + 2).minimum, 40);
      EXPECT_EQ(Row(owner, steps + 2).maximum, 41);
      EXPECT_TRUE(proxy.link.changes.empty());  // moved lanes are not sent
      Part(kind, 15)->SetValueEx(last, 0, 0, 0);
      Part(kind, 7)->SetValueEx(other, 0, 0, 0);
    }
  }
}

// A status of "EX2" opens parameters 5 and 6; a new status re-announces them and the program.
TEST_F(Parts, StatusEx2OpensParameters5And6) {
  for (const Kind& kind : {kTimbres, kTracks}) {
    const int32_t base = kind.firstBlock + 0x300;
    CPartSectionImpl& part = *Part(kind, 3);
    EXPECT_TRUE(IsDisabled(Flags(part, base + 5))) << kind.name;
    EXPECT_EQ(part.SetValue(base + 5, 9), 0) << kind.name;
    part.SetValue(base + 3, kind.ex2);
    EXPECT_FALSE(IsDisabled(Flags(part, base + 5))) << kind.name;
    EXPECT_FALSE(IsDisabled(Flags(part, base + 6))) << kind.name;
    EXPECT_EQ(part.SetValue(base + 6, 9), 9) << kind.name;
    EXPECT_EQ(Ids(PartSink(kind, 3), 2), (std::vector<int32_t>{base + 5, base + 6, base}));
    part.SetValue(base + 3, kind.ex2 - 1);
    EXPECT_TRUE(IsDisabled(Flags(part, base + 6))) << kind.name;
  }
}

// Part 14's program is closed while the owner's switch (0x10F, 0x0C) is on, and re-announced
// when it changes.
TEST_F(Parts, Part14sProgramFollowsTheOwnersSwitch) {
  const struct {
    const Kind* kind;
    int32_t ownerSwitch;
  } cases[] = {{&kTimbres, 0x10F}, {&kTracks, 0x0C}};
  for (const auto& c : cases) {
    const int32_t program = c.kind->firstBlock + 0xE00;
    CPartSectionImpl& part = *Part(*c.kind, 14);
    EXPECT_TRUE(IsDisabled(Flags(part, program))) << c.kind->name;  // on in the init records
    EXPECT_FALSE(IsDisabled(Flags(*Part(*c.kind, 13), program - 0x100))) << c.kind->name;
    Owner(*c.kind).SetValue(c.ownerSwitch, 1);
    EXPECT_EQ(PartSink(*c.kind, 14).events, (std::vector<Event>{{2, program}}));
    EXPECT_FALSE(IsDisabled(Flags(part, program))) << c.kind->name;
    EXPECT_EQ(part.SetValue(program, 5), 5) << c.kind->name;
  }
}

// While the sequencer runs, every track's program, status, channel and control-change filters
// are closed; timbres are not.
TEST_F(Parts, RunningSequencerClosesTheTracksRows) {
  proxy.link.sequencerRunning = true;
  for (int32_t t : {0, 8, 15}) {
    const int32_t base = 0x800 + 0x100 * t;
    for (int32_t p = 0; p < 0x3C; ++p) {
      CParamRow row;
      if (!multi.Track(t)->GetParamInfo(base + p, row)) continue;
      const bool closed = p == 0 || p == 3 || p == 4 || (p >= 0x14 && p <= 0x20);
      if (closed) EXPECT_TRUE(IsDisabled(row.flags)) << t << " " << p;
      else if (p != 5 && p != 6 && p != 15 && p != 16 && p != 18 && (p < 44 || p > 51))
        EXPECT_FALSE(IsDisabled(row.flags)) << t << " " << p;
    }
  }
  EXPECT_FALSE(IsDisabled(Flags(*combi.Timbre(0), 0x900)));
  proxy.link.sequencerRunning = false;
  EXPECT_FALSE(IsDisabled(Flags(*multi.Track(0), 0x800)));
}

// A timbre's MIDI channel shows the owner's list: the global channel marked, 16 "Gch" short.
TEST_F(Parts, TimbreChannelsShowTheGlobalChannel) {
  proxy.SetConverterGlobalChannel(2);
  combi.Timbre(0)->SetValue(0x904, 16);
  const std::string text = combi.Timbre(0)->GetValueText(0x904);
  EXPECT_EQ(std::string(ValueTextLong(text)), "Global Channel");
  EXPECT_EQ(std::string(ValueTextShort(text)), "Gch");
  combi.Timbre(0)->SetValue(0x904, 2);
  EXPECT_EQ(Text(*combi.Timbre(0), 0x904), "3G");
  EXPECT_EQ(Text(*multi.Track(2), 0xA04), "03");
  proxy.SetConverterGlobalChannel(0);
}

}  // namespace
