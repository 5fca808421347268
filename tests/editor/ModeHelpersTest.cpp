// The helpers that depend on the link mode: tempo and mini-switch parameters, the clock source,
// the drum track's program, drum-kit key samples, arpeggio pattern names and the port lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/ModeHelpers.h"
#include "link/RemoteMIDIOffline.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/StringConverterEnumLists.h"
#include "model/ValueText.h"
#include "tests/editor/EditorFakes.h"
#include "tests/editor/NumberSection.h"

namespace {

using namespace editor_test;
namespace image = Q52730::image;

// The model with one program bank of one program and the memory image of the sections.
class LibraryModel : public FakeModel, public Q52730::ISoundLibrary {
 public:
  // Only mode 2 has a bank, so program lookups in other modes find no list.
  Q52730::IBankList* GetBankList(int32_t m) override { return m == 2 ? &programs : nullptr; }
  Q52730::IBankList* GetCategoryList(int32_t) override { return nullptr; }
  // Both bases declare this method. The qualified call picks the fake's version; without the
  // qualifier the override would call itself.
  Q52730::ISection* GetSoundSection(int32_t m) override { return FakeModel::GetSoundSection(m); }
  Q52730::ISection* GetSubSection(int32_t, int32_t) override { return nullptr; }
  Q52730::ISection* GetGlobalSection() override { return FakeModel::GetGlobalSection(); }
  using FakeModel::GetCurrentSoundRef;
  // Answers that there is no current sound: both bytes are 0xFF and the result is false.
  bool GetCurrentSoundRef(int32_t, uint8_t out[2]) override {
    out[0] = out[1] = 0xFF;
    return false;
  }
  Q52730::IGlobalArraySection* GetFavoriteSection() override { return FakeModel::GetFavoriteSection(); }
  uint8_t* GetImage() override { return imageData; }
  const uint8_t* GetPresetDrumKits() override { return nullptr; }

  CBankListImpl programs;
  // Not owned: the fixture points it at the image held by sections, which SetKey writes into.
  uint8_t* imageData = nullptr;
};

// Builds a library whose only program is a drum program that uses user kit 0, so a test can follow
// the path from the link mode through the drum track's program to a key of the kit. Tests change
// the link mode, the section's values or the program's bytes and ask the helpers again.
class ModeHelpers : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    library.global = &sections.global;
    library.favorites = &sections.favorites;
    library.arp = &sections.arp;
    library.program = &sound;
    library.imageData = sections.image.data();
    program[image::kProgramOscModeByte] = image::kOscModeDrums;
    program[image::kProgramDrumKitNumberByte] = 0;  // user kit 0
    // The bank is given the address of these bytes, and a test below clears the oscillator mode
    // after this call and expects the lookup to notice. Keep the vector at its size, as a
    // reallocation would leave the bank with an old address.
    library.programs.Build(1, 1, "A\0", program.data(), static_cast<int64_t>(program.size()));
  }
  // Key k of user kit 0: sample bank, sample number, drum-track flag and group.
  void SetKey(int k, uint8_t bank, int16_t number, uint8_t flag, uint8_t group) {
    uint8_t* key = sections.Kit(0) + 68 * k;
    key[25] = bank;
    // Copied bytewise, because the address need not be aligned for a 16-bit number.
    std::memcpy(key + 26, &number, 2);
    key[89] = flag;
    key[90] = group;
  }
  LibraryModel library;
  CNumberSection sound{&sections.host};
  std::vector<uint8_t> program = std::vector<uint8_t>(image::kProgramSize);
};

TEST_F(ModeHelpers, TempoAndMiniSwitchParametersFollowTheLinkMode) {
  struct Case {
    int32_t linkMode, tempoId, switchId;
  } cases[] = {{0, 0x200, 1290}, {1, 0x200, -1}, {2, 0x600, 522}, {3, 0x600, -1},
               {4, 0x2301, 1034}, {8, 0xB, 13}, {6, -1, -1}};
  // With no program section the tempo's id is still known from the mode alone; only the section
  // pointer comes back null. Favorites mode has a section of its own and so keeps both.
  library.program = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkMode);
    library.linkMode = c.linkMode;
    // A non-null marker that is never dereferenced: finding null afterwards proves that the helper
    // cleared the pointer itself.
    Q52730::ISection* section = reinterpret_cast<Q52730::ISection*>(1);
    EXPECT_EQ(FindTempoParam(&library, &section), c.tempoId);
    EXPECT_EQ(section, c.linkMode == 8 ? static_cast<Q52730::ISection*>(&sections.favorites) : nullptr);
    // Without the mode's section there is no switch, except in favorites mode.
    EXPECT_EQ(GetMiniSwitch1Param(&library, &section), c.linkMode == 8 ? 13 : -1);
  }
  library.program = &sound;
  library.linkMode = 2;
  Q52730::ISection* section = nullptr;
  EXPECT_EQ(GetMiniSwitch1Param(&library, &section), 522);
  EXPECT_EQ(section, &sound);
  // Mode 6 has no mini switch at all and still counts as enabled; only a missing model gives
  // false.
  library.linkMode = 6;
  EXPECT_TRUE(IsMiniSwitch1Enabled(&library, &section));  // other modes: enabled
  EXPECT_FALSE(IsMiniSwitch1Enabled(nullptr, &section));
}

// Values outside 4000 to 30000 are held at the nearer end: 100 and -1 read back as 4000, and 50000
// as 30000. A mode without a tempo and a null model both read as -1.
TEST_F(ModeHelpers, TheTempoIsReadAndWrittenWithinItsRange) {
  library.linkMode = 2;
  struct Case {
    int32_t set, read;
  } cases[] = {{12000, 12000}, {100, 4000}, {50000, 30000}, {-1, 4000}};
  for (const Case& c : cases) {
    SetTempo(&library, c.set);
    EXPECT_EQ(GetTempo(&library), c.read) << c.set;
  }
  library.linkMode = 6;
  EXPECT_EQ(GetTempo(&library), -1);
  EXPECT_EQ(GetTempo(nullptr), -1);
}

TEST_F(ModeHelpers, OnlyClockSourcesOneAndTwoAreExternal) {
  // 0 and 3 lie just outside the external pair, and 255 shows that an unknown byte counts as
  // internal.
  for (uint8_t source : {0, 1, 2, 3, 255}) {
    library.clock[2] = source;
    EXPECT_EQ(IsExternalClock(&library), source == 1 || source == 2) << int(source);
  }
  EXPECT_FALSE(IsExternalClock(nullptr));
}

// Value 0 resolves to the bank's single program, reference {0, 0}. A value with no program behind
// it fails and leaves 0xFF in the first byte, so callers have to look at the result before using
// the reference.
TEST_F(ModeHelpers, TheDrumTrackProgramOfProgramModeIsItsParameterWhenTheSoundExists) {
  uint8_t ref[2];
  sound.SetValue(kDrumTrackProgram, 0);
  EXPECT_TRUE(GetDrumTrackProgramRef(ref, &library, 2));
  EXPECT_EQ(ref[0], 0);
  EXPECT_EQ(ref[1], 0);
  sound.SetValue(kDrumTrackProgram, 5);  // no such program in the one-program bank
  EXPECT_FALSE(GetDrumTrackProgramRef(ref, &library, 2));
  EXPECT_EQ(ref[0], 0xFF);
  EXPECT_FALSE(GetDrumTrackProgramRef(ref, &library, 6));
}

TEST_F(ModeHelpers, AKeysSampleNameComesFromItsListWithoutTheNumberAndNeverFromPastAShortText) {
  library.linkMode = 2;
  sound.SetValue(kDrumTrackProgram, 0);
  CStringConverterEnumMSDSROMMono mono;
  mono.Init(1);
  CStringConverterEnumMSDSROMStereo stereo;
  stereo.Init(1);
  // The expected names come from the same lists the helper reads, with the first five characters,
  // the number, cut off. An empty text is shorter than that, and for it the helper has to give the
  // no-sound name instead of cutting.
  const std::string monoName = std::string(ValueTextLong(mono.ValueToText(5))).substr(5);
  const std::string stereoName = std::string(ValueTextLong(stereo.ValueToText(3))).substr(5);
  SetKey(36, 0, 5, 1, 4);
  SetKey(37, 1, 3, 0, 0);
  SetKey(38, 1, -1, 0, 0);  // a number no list has: its text is empty
  SetKey(39, 0, -7, 0, 0);
  SetKey(40, 7, 2, 0, 0);   // an expansion bank the model does not know
  struct Case {
    int key;
    std::string name;
  } cases[] = {{36, monoName}, {37, stereoName}, {38, kNoSoundName}, {39, kNoSoundName}, {40, kNoSoundName},
               {128, kNoSoundName}, {-1, kNoSoundName}};
  // Keys run from 0 to 127, so 128 and -1 test both sides. Null is accepted for the group and the
  // flag when only the name is wanted.
  for (const Case& c : cases) EXPECT_EQ(GetDrumKitKeySampleName(&library, c.key, nullptr, nullptr), c.name) << c.key;
  int32_t group = -1, flag = -1;
  GetDrumKitKeySampleName(&library, 36, &group, &flag);
  EXPECT_EQ(group, 4);
  EXPECT_EQ(flag, 1);

  library.linkMode = 6;  // no drum program in this mode
  EXPECT_EQ(GetDrumKitKeySampleName(&library, 36, nullptr, nullptr), kNoSoundName);
  // The mode is put back first, so that the program's oscillator mode is the only reason left for
  // finding no kit.
  library.linkMode = 2;
  program[image::kProgramOscModeByte] = 0;  // not a drum program: no kit
  EXPECT_EQ(GetDrumKitKeySampleName(&library, 36, nullptr, nullptr), kNoSoundName);
}

// Index 1284 is the last pattern and 1285 the first without one. Indexes outside the range and a
// null model give an empty name, not an error.
TEST_F(ModeHelpers, ArpeggioPatternsAreNamedUpToTheLastUserPattern) {
  EXPECT_FALSE(GetArpPatternName(&library, 0).empty());
  EXPECT_EQ(GetArpPatternName(&library, 1284), sections.arp.GetBank()->GetSound(1284)->GetName());
  EXPECT_EQ(GetArpPatternName(&library, 1285), "");
  EXPECT_EQ(GetArpPatternName(&library, -1), "");
  EXPECT_EQ(GetArpPatternName(nullptr, 0), "");
}

// Returns lists that the test fills in, so the counts and names do not depend on the machine's
// MIDI ports.
class PortsLink : public Q52730::CRemoteMIDIOffline {
 public:
  std::vector<CMidiPortRecord> GetInputPorts() override { return inputs; }
  std::vector<CMidiPortRecord> GetOutputPorts() override { return outputs; }
  std::vector<CMidiPortRecord> inputs, outputs;
};

// Index 2 is one past the two inputs and -1 lies before the first output; both give an empty name,
// and a null link counts as having no ports.
TEST(MidiPorts, CountsAndNamesComeFromTheLinksLists) {
  PortsLink link;
  link.inputs = {{1, "synth:in 1", {}}, {1, "synth:in 2", {}}};
  link.outputs = {{1, "synth:out", {}}};
  EXPECT_EQ(GetMidiInputPortCount(&link), 2);
  EXPECT_EQ(GetMidiOutputPortCount(&link), 1);
  EXPECT_EQ(GetMidiInputPortName(&link, 1), "synth:in 2");
  EXPECT_EQ(GetMidiOutputPortName(&link, 0), "synth:out");
  EXPECT_EQ(GetMidiInputPortName(&link, 2), "");
  EXPECT_EQ(GetMidiOutputPortName(&link, -1), "");
  EXPECT_EQ(GetMidiInputPortCount(nullptr), 0);
}

}  // namespace
