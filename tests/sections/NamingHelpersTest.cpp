/*
 * Checks the helpers that turn sounds, banks, categories, favorites, drum kits, notes and ports
 * into references and text. FakeLibrary stands in for the model: the tests write raw bytes into
 * its programs and image, or hang a small parameter section on it, and then call a helper on it.
 * Two ways of numbering program banks run through the tests: stored references and flat indexes
 * use the list index, while most display helpers take the bank id, which skips 10. They agree up
 * to 9, and from list index 10 to 20 the id is one higher. Many cases pin what a helper returns
 * for a null model, an unknown mode or an index past the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SectionFakes.h"
#include "SoundFixture.h"
#include "TestSection.h"
#include "link/PortDisplayName.h"
#include "model/BuiltInLists.h"
#include "model/FavoriteHelpers.h"
#include "model/FavoriteSection.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"

namespace {

// The model as the naming helpers see it, over the fixture's banks.
class FakeLibrary : public Q52730::ISoundLibrary {
 public:
  // The image is sized to reach the end of the last user drum kit; the kits start at byte 7036.
  FakeLibrary() : image(7036 + size_t{Q52730::image::kDrumKitSize} * Q52730::image::kUserDrumKitCount, 0) {
    // This sorts the programs as they are at construction, so a test that changes a name or
    // category byte afterwards calls Build again.
    programCategories.Build(12, &f.programs, 2);
    // The section gets a pointer into the image, so the vector must not be resized after this.
    // Members are destroyed in reverse order, so favorites goes before the host and the image it
    // was given.
    favorites.Init(&host, image.data() + Q52730::image::kFavoritesOffset);
  }
  // Modes 2 and 3 share the program banks and modes 0 and 1 the combination banks. Any other mode
  // has no banks, which the tests use for the unknown-mode cases.
  Q52730::IBankList* GetBankList(int32_t mode) override {
    if (mode == 2 || mode == 3) return &f.programs;
    if (mode == 0 || mode == 1) return &f.combinations;
    return nullptr;
  }
  // Only mode 2 has category lists, so a lookup in mode 0 exercises the path without a list.
  Q52730::IBankList* GetCategoryList(int32_t mode) override {
    return mode == 2 ? &programCategories : nullptr;
  }
  Q52730::ISection* GetSoundSection(int32_t mode) override { return mode == 2 ? play : nullptr; }
  Q52730::ISection* GetSubSection(int32_t, int32_t) override { return nullptr; }
  Q52730::ISection* GetGlobalSection() override { return global; }
  // Both bytes are written even when the result is false; a bank byte of 255 means there is no
  // current sound. The mode is ignored, so a test sets one reference for all modes.
  bool GetCurrentSoundRef(int32_t, uint8_t out[2]) override {
    out[0] = current[0];
    out[1] = current[1];
    return current[0] != 255;
  }
  Q52730::IGlobalArraySection* GetFavoriteSection() override {
    return withFavorites ? &favorites : nullptr;
  }
  // The favorites section selects the favorite as the synthesizer reported it.
  void SelectFavorite(int32_t index) {
    // Until this is set GetFavoriteSection returns null, which is how a test gets a model without
    // favorites although the section is already initialized.
    withFavorites = true;
    favorites.Select(index, 2);
  }
  uint8_t* GetImage() override { return image.data(); }
  const uint8_t* GetPresetDrumKits() override { return GmDrumKits(); }

  SoundFixture f;
  CCategoryListHolder programCategories;
  Q52730::ISection* play = nullptr;
  Q52730::ISection* global = nullptr;
  uint8_t current[2] = {255, 255};
  // Drum kits and favorite records are read from here through GetImage, so bytes a test writes
  // count at the next call.
  std::vector<uint8_t> image;
  FakeHostProxy host;
  Q52730::CFavoriteSectionImpl favorites;
  bool withFavorites = false;
};

// A program play section of four bytes over the rows a test gives.
class PlaySection : public CSectionImplBaseT<PlaySection, Q52730::ISection> {
 public:
  // The section works on its own four bytes and has no host. The rows must fit in those four
  // bytes, and the tests keep their tables static so that they outlive the section.
  explicit PlaySection(const ParamTableDesc* desc) { Bind(nullptr, GetParamTable(desc, 0), 2, 0, block, 4, nullptr); }
  uint8_t block[4] = {};
};

TEST(SoundRefs, EncodeDecodeAndSplit) {
  uint8_t ref[2];
  // For programs bank id 12 is stored as list index 11; in mode 0 the bank goes in unchanged.
  EncodeSoundRef(ref, 12, 5, 2);
  EXPECT_EQ(ref[0], 11);
  EncodeSoundRef(ref, 12, 5, 0);
  EXPECT_EQ(ref[0], 12);
  int32_t bank = 0, number = 0;
  const uint8_t g1[2] = {11, 3};
  EXPECT_TRUE(DecodeSoundRef(g1, &bank, &number, 2));
  EXPECT_EQ(bank, 12);
  EXPECT_EQ(number, 3);
  EXPECT_TRUE(DecodeSoundRef(g1, &bank, &number, 0));
  EXPECT_EQ(bank, 11);
  // A bank byte of 255 means no sound. Decoding fails but still writes the bank, so callers must
  // look at the result and not at the bank.
  const uint8_t none[2] = {255, 7};
  EXPECT_FALSE(DecodeSoundRef(none, &bank, &number, 2));
  EXPECT_EQ(bank, 255);
  // Without a number the bank comes back as the raw byte 11, not as bank id 12.
  const uint8_t noNumber[2] = {11, 255};
  EXPECT_FALSE(DecodeSoundRef(noNumber, &bank, &number, 2));
  EXPECT_EQ(bank, 11);

  // 1284 / 128 gives list index 10, which becomes bank id 11; the remainder 4 is the number.
  EXPECT_TRUE(SplitSoundIndex(10 * 128 + 4, &bank, &number, 2));
  EXPECT_EQ(bank, 11);
  EXPECT_EQ(number, 4);
  // 2816 is 22 x 128 and 896 is 7 x 128, the first index after the seven combination banks, so 895
  // (bank 6, number 127) is still accepted.
  EXPECT_FALSE(SplitSoundIndex(2816, &bank, &number, 2));
  EXPECT_FALSE(SplitSoundIndex(896, &bank, &number, 0));
  EXPECT_TRUE(SplitSoundIndex(895, &bank, &number, 0));
  EXPECT_FALSE(SplitSoundIndex(128, &bank, &number, 4));
  // This split takes no mode and so maps nothing: the bank byte is the plain quotient.
  MakeSoundRefFromIndex(ref, 7 * 128 + 9);
  EXPECT_EQ(ref[0], 7);
  EXPECT_EQ(ref[1], 9);
}

TEST(BankNames, IdsAndNamesAtTheirEdges) {
  // The two arrays are read in parallel, ids[i] being the id expected for indexes[i]. The step
  // from 9 to 11 is the skipped id 10; list index 21 gives 0, and 22 and negative indexes give -1.
  const int32_t ids[] = {0, 1, 9, 11, 12, 21, 0, -1, -1};
  const int32_t indexes[] = {0, 1, 9, 10, 11, 20, 21, 22, -1};
  for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(GetProgramBankId(indexes[i]), ids[i]);
  // These names go by bank id, and the unused id 10 reads as GM too.
  EXPECT_EQ(GetProgramBankName(10), "GM");
  EXPECT_EQ(GetProgramBankName(11), "GM");
  EXPECT_EQ(GetProgramBankName(12), "g(1)");
  EXPECT_EQ(GetProgramBankName(21), "g(d)");
  EXPECT_EQ(GetProgramBankName(22), "");
  EXPECT_EQ(GetProgramBankName(-1), "");
  EXPECT_EQ(GetCombiBankName(6), "UD");
  EXPECT_EQ(GetCombiBankName(7), "");

  FakeLibrary model;
  // Asked through the model, a bank that does not exist is shown as a dash, where the plain name
  // functions return an empty string.
  EXPECT_EQ(GetBankName(&model, 2, 11), "GM");
  EXPECT_EQ(GetBankName(&model, 2, 21), "g(d)");
  EXPECT_EQ(GetBankName(&model, 2, 22), "-");
  EXPECT_EQ(GetBankName(&model, 0, 7), "-");
  EXPECT_EQ(GetBankName(&model, 0, -1), "-");
  EXPECT_EQ(GetBankName(nullptr, 2, 0), "-");
  EXPECT_TRUE(IsGmBank(&model, 2, 11));
  EXPECT_TRUE(IsGmBank(&model, 2, 21));
  EXPECT_FALSE(IsGmBank(&model, 2, 9));
  EXPECT_FALSE(IsGmBank(&model, 0, 2));
}

TEST(SoundNumbers, FormatAndNames) {
  FakeLibrary model;
  // The last argument chooses between the bank's own number and one that runs on through the U
  // banks. UB is the second of them, so number 5 becomes 128 + 5 = 133.
  EXPECT_EQ(FormatSoundNumber(&model, 2, 7, 5, false), "UB005");
  EXPECT_EQ(FormatSoundNumber(&model, 2, 7, 5, true), "U133");
  EXPECT_EQ(FormatSoundNumber(&model, 2, 11, 0, false), "GM001");
  EXPECT_EQ(FormatSoundNumber(&model, 0, 2, 127, false), "C127");
  // Bank 9 is the fourth U bank: 3 x 128 + 1 = 385.
  EXPECT_EQ(FormatSoundNumberText(&model, 2, 9, 1, true), "385");
  EXPECT_EQ(FormatSoundNumberText(&model, 2, 9, 255, true), "---");
  EXPECT_EQ(FormatSoundNumberText(&model, 2, 9, -1, true), "---");
  // Favorites are shown as a letter and a number from 1 to 16: 127 = 7 x 16 + 15 gives the eighth
  // letter and 16.
  EXPECT_EQ(FormatFavoriteNumber(0), "A01");
  EXPECT_EQ(FormatFavoriteNumber(127), "H16");

  // The fixture addresses programs by list index, so the sound named here at 11 is the one the
  // helpers find under bank id 12.
  model.f.Name(model.f.Program(11, 4), "*Variation");
  EXPECT_EQ(FormatSoundName(&model, 2, 12, 4, false, false), "*Variation");
  // The last argument drops the leading asterisk; the one before it puts the bank and number in
  // front.
  EXPECT_EQ(FormatSoundName(&model, 2, 12, 4, false, true), "Variation");
  EXPECT_EQ(FormatSoundName(&model, 2, 12, 4, true, false), "g(1)005: *Variation");  // GM banks count from 1
  EXPECT_EQ(FormatSoundName(&model, 2, 23, 4, false, false), kNoSoundName);
  EXPECT_EQ(FormatSoundName(nullptr, 2, 0, 0, false, false), kNoSoundName);
}

TEST(CategoryNames, DefaultsAndListItems) {
  std::string name;
  EXPECT_TRUE(GetDefaultCategoryName(name, nullptr, 2, 10, true));
  EXPECT_EQ(name, "DRUM/SFX");
  // Twelve categories, 0 to 11, have default names; the next index gives dashes.
  GetDefaultCategoryName(name, nullptr, 0, 11, true);
  EXPECT_EQ(name, "USER");
  GetDefaultCategoryName(name, nullptr, 0, 12, true);
  EXPECT_EQ(name, "-----");
  GetDefaultCategoryName(name, nullptr, 0, 3, false);
  EXPECT_EQ(name, "-----");

  FakeLibrary model;
  model.f.Name(model.f.Program(0, 0), "First User Sound");
  // The constructor built the lists before the name was given, so they are built again.
  model.programCategories.Build(12, &model.f.programs, 2);
  EXPECT_EQ(GetListItemName(&model, 2, 11, 0), "First User Sound");
  // Category 12 is past the last list, and mode 0 has no category lists at all; both give the
  // placeholder name.
  EXPECT_EQ(GetListItemName(&model, 2, 12, 0), kNoSoundName);
  EXPECT_EQ(GetListItemName(&model, 0, 11, 0), kNoSoundName);
  const uint8_t ref[2] = {0, 0};
  int32_t sub = 0;
  EXPECT_EQ(GetStoredSoundCategory(&model, 2, ref, &sub), 11);
  EXPECT_EQ(GetStoredSoundCategory(nullptr, 2, ref, &sub), -1);
}

TEST(CategoryNames, PositionsInTheCategoryLists) {
  FakeLibrary model;
  model.f.Program(3, 7)[kProgramCategoryByte] = 2;
  model.f.Program(12, 4)[kProgramCategoryByte] = 2;  // g(2) 4, program bank id 13
  // Category 2 now holds two programs in bank order: bank 3 number 7 at position 0 and list index
  // 12 number 4 at position 1.
  model.programCategories.Build(12, &model.f.programs, 2);
  int32_t category = -5;
  const uint8_t ref[2] = {12, 4};
  EXPECT_EQ(FindSoundInCategoryList(&model, 2, ref, &category), 1);
  EXPECT_EQ(category, 2);
  // This helper takes the bank id, 13, for the sound that the reference above stores as bank 12.
  EXPECT_EQ(FormatCategoryPosition(&model, 2, 13, 4), "001");
  EXPECT_EQ(FormatCategoryPosition(&model, 2, 3, 7), "000");
  const uint8_t absent[2] = {12, 3};  // an empty GM slot: in no list
  category = -5;
  // When the sound is in no list the category argument is left as it was, which the -5 shows.
  EXPECT_EQ(FindSoundInCategoryList(&model, 2, absent, &category), -1);
  EXPECT_EQ(category, -5);
  uint8_t out[2];
  // A position past the end gives the last sound of the category, while a category that does not
  // exist gives bank 255.
  GetSoundRefInCategory(out, &model, 2, 2, 99);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], 4);
  GetSoundRefInCategory(out, &model, 2, 12, 0);
  EXPECT_EQ(out[0], 255);
  // The failure values differ: an unknown mode reads as -1 but a null model as 0. In the same way,
  // setting a category reports success for mode 4 and failure only without a model.
  EXPECT_EQ(GetSoundCategory(&model, 4), -1);
  EXPECT_EQ(GetSoundCategory(nullptr, 2), 0);
  EXPECT_TRUE(SetSoundCategory(&model, 4, 1));
  EXPECT_FALSE(SetSoundCategory(nullptr, 2, 1));
}

TEST(CategoryNames, SubCategoryNamesFromTheGlobalSection) {
  // A global section with the name of program sub-category 3 of category 1.
  static const CParamRow rows[] = {{.label = "Sub", .id = static_cast<int32_t>(0x90000020u + 8 + 3),
                                    .kind = kParamString, .type = kAccStr24, .offset = 0}};
  static const ParamTableDesc desc{rows, 1};
  class GlobalSection : public CSectionImplBaseT<GlobalSection, Q52730::ISection> {
   public:
    void Init() { Bind(nullptr, GetParamTable(&desc, 0), 6, 0, block, 24, nullptr); }
    uint8_t block[24] = {};
  } global;
  global.Init();
  // The id is the base plus 8 x category plus sub-category: 8 x 1 + 3 = 11.
  global.SetValueText(static_cast<int32_t>(0x90000020u + 11), "Stage EP");
  FakeLibrary model;
  model.global = &global;
  // The last argument trims the padding; without it the name keeps the full 24 characters of its
  // row.
  EXPECT_EQ(GetSubCategoryName(&model, 2, 1, 3, true), "Stage EP");
  EXPECT_EQ(GetSubCategoryName(&model, 2, 1, 3, false), "Stage EP                ");
  // A valid category whose row is not in the table gives an empty string, while a category,
  // sub-category or mode out of range gives dashes.
  EXPECT_EQ(GetSubCategoryName(&model, 0, 1, 3, true), "");  // not in this table
  EXPECT_EQ(GetSubCategoryName(&model, 2, 12, 0, true), "-----");
  EXPECT_EQ(GetSubCategoryName(&model, 2, 1, 8, true), "-----");
  EXPECT_EQ(GetSubCategoryName(&model, 4, 1, 3, true), "-----");

  // The current reference is still 255 here, so there is no bank to judge.
  EXPECT_FALSE(IsCurrentBankUserBank(&model, 2));
  model.current[0] = 6;
  model.current[1] = 0;
  EXPECT_TRUE(IsCurrentBankUserBank(&model, 2));
  EXPECT_TRUE(IsCurrentBankUserBank(&model, 0));
  model.current[0] = 9;
  EXPECT_FALSE(IsCurrentBankUserBank(&model, 0));
  EXPECT_FALSE(IsCurrentBankUserBank(&model, 4));
}

TEST(DrumPrograms, FirstDrumProgramAndEnsure) {
  FakeLibrary model;
  uint8_t ref[2];
  // With no drum program in any bank both bytes are 255.
  FindFirstDrumProgram(ref, &model);
  EXPECT_EQ(ref[0], 255);
  EXPECT_EQ(ref[1], 255);
  model.f.Program(4, 3)[1288] = 0x0A;  // low bits 2: drums
  // This program comes earlier but is a drum sound by category only, so the two searches must give
  // different answers: the first goes by byte 1288, the second by byte 1298.
  model.f.Program(2, 100)[1298] = 10;
  FindFirstDrumProgram(ref, &model);
  EXPECT_EQ(ref[0], 4);
  EXPECT_EQ(ref[1], 3);
  FindFirstDrumCategoryProgram(ref, &model);
  EXPECT_EQ(ref[0], 2);
  EXPECT_EQ(ref[1], 100);

  // A section whose number row holds a flat program index.
  static const CParamRow rows[] = {{.label = "Program", .id = 0x10, .kind = kParamNumber,
                                    .type = kAccUBF16L, .offset = 0, .firstBit = 0, .lastBit = 15,
                                    .minimum = 0, .maximum = 21 * 128 - 1, .rule = "%.0f,v"}};
  static const ParamTableDesc desc{rows, 1};
  class ProgramSection : public CSectionImplBaseT<ProgramSection, Q52730::ISection> {
   public:
    void Init() { Bind(nullptr, GetParamTable(&desc, 0), 2, 0, block, 4, nullptr); }
    uint8_t block[4] = {};
  } section;
  section.Init();
  // 135 is bank 1 number 7, which is not a drum program, so the call below replaces it with the
  // first one, 4 x 128 + 3 = 515. It goes by byte 1288 and not by category, or the result would be
  // 2 x 128 + 100 = 356.
  section.SetValueEx(0x10, 1 * 128 + 7, 0, 0);
  EnsureDrumProgramSelected(&model, &section, 0x10);
  EXPECT_EQ(section.GetValue(0x10), 4 * 128 + 3);
  EnsureDrumProgramSelected(&model, &section, 0x10);  // already a drum program
  EXPECT_EQ(section.GetValue(0x10), 4 * 128 + 3);
}

TEST(DrumPrograms, KitDataOfTheCurrentProgram) {
  FakeLibrary model;
  static const CParamRow rows[] = {{.label = "Drum track program", .id = 0x900,
                                    .kind = kParamNumber, .type = kAccUBF16L, .offset = 0,
                                    .firstBit = 0, .lastBit = 15, .minimum = 0,
                                    .maximum = 0x7FFF, .rule = "%.0f,v"}};
  static const ParamTableDesc desc{rows, 1};
  PlaySection play(&desc);
  model.play = &play;
  // The row holds a flat index, 3 x 128 + 9 = 393, which leads to the program changed below.
  play.SetValueEx(0x900, (3 << 7) | 9, 0, 0);
  EXPECT_EQ(GetProgramDrumKitData(&model, 2), nullptr);  // not a drum program
  uint8_t* program = model.f.Program(3, 9);
  program[1288] = 2;
  // Byte 1382 is the kit number. Low numbers count the user kits in the image, 154 and up the
  // preset kits, so 162 is preset kit 8; a number between the two groups, such as 100, has no
  // data.
  program[1382] = 5;
  EXPECT_EQ(GetProgramDrumKitData(&model, 2), model.image.data() + 7036 + 5 * Q52730::image::kDrumKitSize);
  program[1382] = 154 + 8;
  EXPECT_EQ(GetProgramDrumKitData(&model, 2), GmDrumKits() + 8 * Q52730::image::kDrumKitSize);
  program[1382] = 100;
  EXPECT_EQ(GetProgramDrumKitData(&model, 2), nullptr);
  // The model has no sound section for mode 6, so there is no program to start from.
  EXPECT_EQ(GetProgramDrumKitData(&model, 6), nullptr);
}

TEST(DrumKits, KeyRangesAndInstruments) {
  std::vector<uint8_t> kit(Q52730::image::kDrumKitSize, 0);
  // Each key takes 68 bytes; byte 89 of the first marks it as played in the drum track and byte 90
  // holds its group.
  auto put = [&](int key, int group) {
    kit[static_cast<size_t>(89 + 68 * key)] = 1;
    kit[static_cast<size_t>(90 + 68 * key)] = static_cast<uint8_t>(group);
  };
  put(0, 6);
  put(40, 2);
  put(44, 2);
  put(50, 2);
  kit[90 + 68 * 46] = 2;  // group 2 but not on the drum track
  // The result is packed into one integer: the group in the low 32 bits, then one byte each for
  // the lowest key, the highest key and the key nearest to the one asked for.
  auto unpack = [](uint64_t v) {
    return std::array<int, 4>{static_cast<int>(v & 0xFFFFFFFF), static_cast<int>((v >> 32) & 0xFF),
                              static_cast<int>((v >> 40) & 0xFF), static_cast<int>((v >> 48) & 0xFF)};
  };
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 6, 60)), (std::array<int, 4>{6, 0, 0, 0}));
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 2, 44)), (std::array<int, 4>{2, 40, 50, 44}));
  // Keys 44 and 50 are both three away from 47, and the upper one wins. From 46, which itself does
  // not count, 44 is nearer.
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 2, 47)), (std::array<int, 4>{2, 40, 50, 50}));  // tie: upper
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 2, 46)), (std::array<int, 4>{2, 40, 50, 44}));
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 2, 127)), (std::array<int, 4>{2, 40, 50, 50}));
  // A negative key asks for the range only, so the nearest key is 255. A group without keys, or a
  // null kit, gives 255 in all three places.
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 2, -1)), (std::array<int, 4>{2, 40, 50, 255}));
  EXPECT_EQ(unpack(FindDrumKitKeyRange(kit.data(), 3, 10)), (std::array<int, 4>{3, 255, 255, 255}));
  EXPECT_EQ(unpack(FindDrumKitKeyRange(nullptr, 3, 10)), (std::array<int, 4>{3, 255, 255, 255}));

  EXPECT_STREQ(GetDrumTrackInstrument(3)->name, "H.H Close");
  EXPECT_EQ(GetDrumTrackInstrument(12), nullptr);
  EXPECT_EQ(GetDrumTrackInstrumentGroup(11), 6);
  EXPECT_EQ(GetDrumTrackInstrumentGroup(-1), -1);
}

TEST(Notes, NamesBothWays) {
  EXPECT_EQ(GetNoteNameCount(), 128);
  // The octave is note / 12 - 1, so 60 gives C4 and 127 = 10 x 12 + 7 gives G9.
  EXPECT_EQ(GetNoteName(0), "C-1");
  EXPECT_EQ(GetNoteName(1), "C#-1");
  EXPECT_EQ(GetNoteName(60), "C4");
  EXPECT_EQ(GetNoteName(127), "G9");
  EXPECT_EQ(GetNoteName(128), "");
  EXPECT_STREQ(GetNoteNameTable()[61], "C#4");
  EXPECT_EQ(FindNoteName("G9"), 127);
  // The search is case-sensitive.
  EXPECT_EQ(FindNoteName("g9"), -1);
  EXPECT_EQ(FindNoteName(nullptr), -1);
}

TEST(Ports, DisplayNames) {
  const CMidiPortRecord a{1, "PLIMB2 A", {1, 2}};
  const CMidiPortRecord b{1, "PLIMB2 B", {3, 4}};
  const CMidiPortRecord other{2, "Net", {5}};
  // The number counts only ports of the same kind, so b is the second although it is third in the
  // list; a port alone of its kind gets no number.
  EXPECT_EQ(FormatMidiPortName({a, other, b}, b), "USB-MIDI #2");
  EXPECT_EQ(FormatMidiPortName({a, other}, a), "USB-MIDI");
  EXPECT_EQ(FormatMidiPortName({a, other}, other), "Unknown");
  // The same kind and name are not enough: the id bytes differ, so the port is not in the list and
  // the name is empty.
  EXPECT_EQ(FormatMidiPortName({a}, CMidiPortRecord{1, "PLIMB2 A", {1, 9}}), "");
}

TEST(Scales, Tables) {
  EXPECT_EQ(GetScaleValue1(1), -35);
  EXPECT_EQ(GetScaleValue4(11), 85);
  EXPECT_EQ(GetScaleValue2(12), 0);
  EXPECT_EQ(GetPresetScale(2), nullptr);
  EXPECT_EQ(GetPresetScale(7)[9], 75);
  const int8_t* keys = GetKeyOffsetTable();
  EXPECT_EQ(keys[0], -12);
  EXPECT_EQ(keys[45], -1);
  EXPECT_EQ(keys[63], 1);
  EXPECT_EQ(keys[127], 15);
}

}  // namespace

namespace {

// The pointer goes into the model's image, so writes through it change the stored favorite
// directly. The index is not checked and must be 0 to 127.
uint8_t* FavoriteRecord(FakeLibrary& model, int index) {
  return model.image.data() + Q52730::image::FavoriteOffset(index);
}

}  // namespace

TEST(Favorites, NamesOfTheSoundsTheRecordsPointTo) {
  FakeLibrary model;
  model.f.Name(model.f.Program(3, 9), "Warm Pad");
  model.f.Name(model.f.Combi(6, 2), "Big Split");
  uint8_t* prog = FavoriteRecord(model, 0);
  // Byte 1 is 1 for a program and 0 for a combination; the bank and the number follow it.
  prog[1] = 1, prog[2] = 3, prog[3] = 9;
  uint8_t* combi = FavoriteRecord(model, 127);
  combi[1] = 0, combi[2] = 9, combi[3] = 2;  // a combination bank above 6 counts as 6
  EXPECT_EQ(GetFavoriteSoundName(&model, 0), "Warm Pad");
  EXPECT_EQ(GetFavoriteSoundName(&model, 127), "Big Split");
  EXPECT_EQ(GetFavoriteSoundName(&model, 128), "    ");
  EXPECT_EQ(GetFavoriteSoundName(&model, -1), "    ");
  FavoriteRecord(model, 5)[1] = 1, FavoriteRecord(model, 5)[2] = 40;  // no such bank
  EXPECT_EQ(GetFavoriteSoundName(&model, 5), "    ");
  EXPECT_EQ(GetFavoriteSoundName(nullptr, 0), "    ");

  EXPECT_EQ(GetCurrentFavoriteSoundName(&model), std::string(24, '-'));  // no favorites section
  model.SelectFavorite(127);
  EXPECT_EQ(GetCurrentFavoriteSoundName(&model), "Big Split");
  // Favorite 5 points to no sound: asked by index it gives four spaces, but as the current
  // favorite 24 dashes.
  model.SelectFavorite(5);
  EXPECT_EQ(GetCurrentFavoriteSoundName(&model), std::string(24, '-'));
}

TEST(Favorites, TempoAndMiniSwitchesFromTheStoredOrTheCurrentSound) {
  FakeLibrary model;
  // Without a favorites section the tempo falls back to 4000 and the switches read as off.
  EXPECT_EQ(GetFavoriteTempo(&model), 4000);
  EXPECT_FALSE(GetFavoriteMiniSwitch1State(&model));
  model.SelectFavorite(0);
  uint8_t* record = FavoriteRecord(model, 0);
  record[0] = 1;
  EXPECT_EQ(GetFavoriteTempo(&model), 12000);  // external MIDI
  EXPECT_FALSE(GetFavoriteMiniSwitch2State(&model));
  // Byte 0 back at 0 makes the record point to a stored sound again, here program 9 of bank 3.
  record[0] = 0, record[1] = 1, record[2] = 3, record[3] = 9;
  uint8_t* program = model.f.Program(3, 9);
  // The stored tempo is 16 bits with the low byte first: 12345 is 0x3039, so 0x39 and then 0x30.
  program[1236] = 12345 & 0xFF, program[1237] = 12345 >> 8;
  program[655] = 0x10;
  EXPECT_EQ(GetFavoriteTempo(&model), 12345);
  EXPECT_TRUE(GetFavoriteMiniSwitch1State(&model));
  EXPECT_FALSE(GetFavoriteMiniSwitch2State(&model));
  program[1240] = 1;
  EXPECT_TRUE(GetFavoriteMiniSwitch2State(&model));

  // The same sound as the current program: the play section's values count.
  static const CParamRow rows[] = {
      {.label = "Tempo", .id = 1536, .kind = kParamNumber, .type = kAccUBF16L, .offset = 0, .firstBit = 0,
       .lastBit = 15, .minimum = 4000, .maximum = 30000, .rule = "%.0f,v"},
      {.label = "Switch 1", .id = 522, .kind = kParamNumber, .type = kAccUBF8, .offset = 2, .firstBit = 0,
       .lastBit = 0, .minimum = 0, .maximum = 1, .rule = "%.0f,v"},
      {.label = "Switch 2", .id = 1537, .kind = kParamNumber, .type = kAccUBF8, .offset = 3, .firstBit = 0,
       .lastBit = 0, .minimum = 0, .maximum = 1, .rule = "%.0f,v"}};
  static const ParamTableDesc desc{rows, 3};
  PlaySection play(&desc);
  model.play = &play;
  play.SetValueEx(1536, 9000, 0, 0);
  EXPECT_EQ(GetFavoriteTempo(&model), 12345);  // not the current sound yet
  // Now the current sound is the one the favorite points to, so the section's values replace the
  // stored ones. Both switches read as off although the program's bytes still have them on,
  // because the section's block holds zeros there.
  model.current[0] = 3, model.current[1] = 9;
  EXPECT_EQ(GetFavoriteTempo(&model), 9000);
  EXPECT_FALSE(GetFavoriteMiniSwitch1State(&model));
  EXPECT_FALSE(GetFavoriteMiniSwitch2State(&model));
  play.SetValueEx(522, 1, 0, 0);
  EXPECT_TRUE(GetFavoriteMiniSwitch1State(&model));
}
