/*
 * Checks the sound data model over raw memory, from bounded access to single sounds up to banks,
 * the GM variation table, category lists and expansion banks. The category tests write category
 * bytes straight into the records of their own SoundFixture first, and only then build a list or
 * make a lookup. Results come back as two-byte references, bank index before sound number.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "model/BuiltInLists.h"
#include "model/CategoryList.h"
#include "model/ExBankSampleNames.h"
#include "model/GmSoundTable.h"
#include "model/ValueText.h"

namespace {

TEST(Sounds, NameIsTheLeadingPrintableRunOfAtMost24) {
  struct Case {
    // Bytes 32 to 127 count as printable, so 127 stays in the name while 0, 31, 128 and 200 end
    // it, even as the first byte.
    std::vector<uint8_t> bytes;
    std::string name;
  } cases[] = {
      {std::vector<uint8_t>(30, 'x'), std::string(24, 'x')},
      {{'P', 'i', 'a', 'n', 'o', 0, 'X', 'Y'}, "Piano"},
      {{200, 'A', 'B'}, ""},
      {{'O', 'r', 'g', 127, 128, 'z'}, "Org\x7f"},
      {{'a', 'b', 31, 'c'}, "ab"},
  };
  for (Case& c : cases) {
    CSoundImpl sound(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(sound.GetName(), c.name);
  }
  CSoundImpl none;
  EXPECT_EQ(none.GetName(), "");
}

// Arguments are buffer, offset and count. Reading 10 bytes at offset 6 of 8 moves 8 - 6 = 2, so
// out[1] receives the last byte, 8.
TEST(Sounds, ReadAndWriteCopyOnlyWhatFits) {
  uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  CSoundImpl sound(data, 8);
  uint8_t out[16] = {};
  EXPECT_EQ(sound.Read(out, 6, 10), 2);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(sound.Read(out, 8, 1), 0);
  EXPECT_EQ(sound.Read(out, -1, 4), 0);
  const uint8_t in[2] = {9, 9};
  // The write lands in data itself: the sound works on the caller's array, which must therefore
  // outlive it.
  EXPECT_EQ(sound.Write(in, 7, 2), 1);
  EXPECT_EQ(data[7], 9);
}

TEST(Banks, BuildSplitsTheDataIntoNamedBanksOfSounds) {
  SoundFixture f;
  ASSERT_EQ(f.programs.GetCount(), 21);
  EXPECT_EQ(f.programs.GetBank(0)->GetName(), "A");
  EXPECT_EQ(f.programs.GetBank(9)->GetName(), "UD");
  EXPECT_EQ(f.programs.GetBank(10)->GetName(), "GM");
  EXPECT_EQ(f.programs.GetBank(20)->GetName(), "g(d)");
  EXPECT_EQ(f.programs.GetBank(21), nullptr);
  EXPECT_EQ(f.programs.GetBank(-1), nullptr);
  Q52730::IBank* g3 = f.programs.GetBank(13);
  ASSERT_EQ(g3->GetCount(), 128);
  EXPECT_EQ(g3->GetSound(128), nullptr);
  EXPECT_EQ(g3->GetSound(5)->GetSize(), kProgramSize);
  f.Name(f.Program(13, 5), "Variation");
  EXPECT_EQ(g3->GetSound(5)->GetName(), "Variation");

  CBankImpl empty;
  empty.Build("Empty", 0, nullptr, 0);
  EXPECT_EQ(empty.GetName(), "Empty");
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(empty.GetSound(0), nullptr);
}

TEST(GmTable, PresentNumbersAndTheirIndexes) {
  int present[10] = {};
  for (int r = 1; r <= 10; ++r)
    for (int n = 0; n < 128; ++n) present[r - 1] += GmVariationRow(r)[n] != kGmAbsent;
  EXPECT_EQ(present[0], 64);
  EXPECT_EQ(present[1], 31);
  EXPECT_EQ(present[2], 18);
  EXPECT_EQ(present[3], 7);
  EXPECT_EQ(present[4], 4);
  for (int r = 6; r <= 9; ++r) EXPECT_EQ(present[r - 1], 1);
  EXPECT_EQ(present[9], 9);
  // Indexes go through the rows of one sound number before the next: number 0 takes 0 and 1 from
  // rows 1 and 2, so number 1 starts at 2. Rows 1 to 9 hold 64 + 31 + 18 + 7 + 4 + 4 = 128
  // entries, ending at 127. Row 10 counts separately.
  EXPECT_EQ(GmVariationRow(1)[0], 0);
  EXPECT_EQ(GmVariationRow(2)[0], 1);
  EXPECT_EQ(GmVariationRow(1)[1], 2);
  EXPECT_EQ(GmVariationRow(3)[127], 127);
  EXPECT_EQ(GmVariationRow(10)[56], 8);
  EXPECT_EQ(GmVariationRow(0), nullptr);
  EXPECT_EQ(GmVariationRow(11), nullptr);

  // The result is true for a variation slot that is absent, not for one that exists. Bank 11 maps
  // to row 1 and bank 20 to row 10.
  const struct {
    uint8_t bank, number;
    bool absent;
  } refs[] = {{11, 8, true}, {11, 7, false}, {19, 125, false}, {19, 124, true}, {20, 1, true},
              {20, 8, false}, {10, 8, false}, {0, 8, false},   {21, 3, false},  {255, 255, false}};
  for (auto r : refs) {
    const uint8_t ref[2] = {r.bank, r.number};
    EXPECT_EQ(IsGmSoundRef(ref), r.absent) << int(r.bank) << ":" << int(r.number);
  }
}

TEST(Categories, ProgramListsWalkPresetsThenGmThenUserBanks) {
  SoundFixture f;
  f.Program(7, 0)[kProgramCategoryByte] = 0;    // UB
  f.Program(13, 4)[kProgramCategoryByte] = 0;   // g(3) 4: present
  f.Program(13, 3)[kProgramCategoryByte] = 0;   // g(3) 3: absent, left out
  f.Program(10, 1)[kProgramCategoryByte] = 0;   // GM
  f.Program(2, 9)[kProgramCategoryByte] = 0;    // C
  f.Program(0, 127)[kProgramCategoryByte] = 0x20;  // A, sub-category 1
  f.Program(4, 4)[kProgramCategoryByte] = 0x0A;  // DRUM/SFX
  f.Program(4, 5)[kProgramCategoryByte] = 0x2B;  // low bits 11: USER

  CCategoryListHolder holder;
  holder.Build(12, &f.programs, 2);
  ASSERT_EQ(holder.GetCount(), 12);
  EXPECT_EQ(holder.GetBank(11)->GetName(), "USER");
  EXPECT_EQ(holder.GetBank(12), nullptr);
  CCategoryListImpl* piano = holder.GetList(0);
  EXPECT_EQ(piano->GetName(), "PIANO");
  ASSERT_EQ(piano->GetCount(), 5);
  // The order is presets, GM banks, user banks, whatever the order of the writes above. Slot (13,
  // 3) is missing because row 3 of the table has no sound 3.
  const uint8_t expected[5][2] = {{0, 127}, {2, 9}, {10, 1}, {13, 4}, {7, 0}};
  for (int i = 0; i < 5; ++i) {
    uint8_t ref[2];
    piano->GetSoundRef(ref, i);
    EXPECT_EQ(ref[0], expected[i][0]) << i;
    EXPECT_EQ(ref[1], expected[i][1]) << i;
  }
  EXPECT_EQ(piano->LastPresetIndex(), 1);
  EXPECT_EQ(piano->GetSound(0)->Read(nullptr, 0, 0), 0);
  uint8_t none[2];
  piano->GetSoundRef(none, 1000);
  EXPECT_EQ(none[0], 255);
  EXPECT_EQ(none[1], 255);
  EXPECT_EQ(piano->GetSound(5), nullptr);

  CCategoryListImpl* drums = holder.GetList(10);
  ASSERT_EQ(drums->GetCount(), 1);
  uint8_t ref[2];
  drums->GetSoundRef(ref, 0);
  EXPECT_EQ(ref[0], 4);
  EXPECT_EQ(ref[1], 4);
  // USER holds every unplaced sound except the absent GM slots, and the 0x2B one.
  const int gmAbsent = [] {
    int absent = 0;
    for (int r = 1; r <= 10; ++r)
      for (int n = 0; n < 128; ++n) absent += GmVariationRow(r)[n] == kGmAbsent;
    return absent;
  }();
  // Seven programs were moved out of USER above, among them the absent slot (13, 3). gmAbsent
  // counts that slot too, so one is taken off to avoid subtracting it twice.
  EXPECT_EQ(holder.GetList(11)->GetCount(), 21 * 128 - 7 - (gmAbsent - 1));
  // The six preset banks hold 768 programs; (0, 127), (2, 9) and (4, 4) went elsewhere, so 765
  // remain and the last has index 764.
  EXPECT_EQ(holder.GetList(11)->LastPresetIndex(), 6 * 128 - 3 - 1);
}

TEST(Categories, CombinationListsAndOtherModes) {
  SoundFixture f;
  f.Combi(4, 0)[kCombiCategoryByte] = 3;
  f.Combi(2, 1)[kCombiCategoryByte] = 3;
  CCategoryListImpl bell;
  bell.Build(&f.combinations, 3, 0);
  ASSERT_EQ(bell.GetCount(), 2);
  uint8_t ref[2];
  bell.GetSoundRef(ref, 0);
  EXPECT_EQ(ref[0], 2);
  bell.GetSoundRef(ref, 1);
  EXPECT_EQ(ref[0], 4);
  EXPECT_EQ(bell.LastPresetIndex(), 0);
  // Building again replaces the earlier entries, and mode 4 or a null bank list leaves none.
  bell.Build(&f.combinations, 3, 4);
  EXPECT_EQ(bell.GetCount(), 0);
  bell.Build(nullptr, 3, 0);
  EXPECT_EQ(bell.GetCount(), 0);
}

TEST(Categories, StoredCategoryAtTheEdges) {
  SoundFixture f;
  // 0xE5 is 1110 0101: the top three bits give sub-category 7, the low bits category 5. The -7
  // below shows that sub is really written.
  f.Program(20, 127)[kProgramCategoryByte] = 0xE5;
  int32_t sub = -7;
  const uint8_t last[2] = {20, 127};
  EXPECT_EQ(StoredSoundCategory(&f.programs, 2, last, &sub), 5);
  EXPECT_EQ(sub, 7);
  const uint8_t over[2] = {21, 0};
  const uint8_t noNumber[2] = {0, 255};
  const uint8_t noBank[2] = {255, 0};
  EXPECT_EQ(StoredSoundCategory(&f.programs, 2, over, &sub), -1);
  EXPECT_EQ(StoredSoundCategory(&f.programs, 2, noNumber, &sub), -1);
  EXPECT_EQ(StoredSoundCategory(&f.programs, 2, noBank, &sub), -1);
  EXPECT_EQ(StoredSoundCategory(nullptr, 2, last, &sub), -1);
  const uint8_t combiOut[2] = {7, 0};
  EXPECT_EQ(StoredSoundCategory(&f.combinations, 0, combiOut, &sub), -1);
  // Mode 4 answers 0 for both category and sub-category, unlike the -1 of a bad reference.
  EXPECT_EQ(StoredSoundCategory(&f.programs, 4, last, &sub), 0);
  EXPECT_EQ(sub, 0);
}

TEST(Categories, FirstSoundOfEachCategory) {
  SoundFixture f;
  f.Program(3, 7)[kProgramCategoryByte] = 2;
  f.Program(1, 9)[kProgramCategoryByte] = 2;
  f.Program(20, 0)[kProgramCategoryByte] = 10;
  uint8_t record[kFirstSoundRecordSize];
  std::memset(record, 0xEE, sizeof record);
  FindFirstSoundOfEachCategory(record, &f.programs, 2);
  // The pair of category c starts at 4 + 2 * c, here bytes 8 and 9. Bank order decides, so (1, 9)
  // wins over (3, 7) despite its higher number.
  EXPECT_EQ(record[4 + 4], 1);
  EXPECT_EQ(record[5 + 4], 9);
  EXPECT_EQ(record[4 + 20], 20);
  EXPECT_EQ(record[5 + 20], 0);
  EXPECT_EQ(record[4], 0xEE);  // no PIANO sound
  EXPECT_EQ(record[0], 0xEE);
  // USER is category 11, with its pair at 4 + 22 = 26. It names the first user bank, 6, although
  // the fixture's preset banks hold USER programs too.
  EXPECT_EQ(record[26], 6);
  EXPECT_EQ(record[27], 0);
  FindFirstSoundOfEachCategory(record, &f.combinations, 0);
  EXPECT_EQ(record[26], 3);
  record[26] = 0x55;
  FindFirstSoundOfEachCategory(record, &f.combinations, 4);
  EXPECT_EQ(record[26], 0x55);
}

TEST(ExpansionBanks, AddFindAndNames) {
  CExBankSampleNameLists lists;
  ExBankList& list = lists.List(CExBankSampleNameLists::kMultisamples);
  EXPECT_EQ(GetExBankLongName(list, 0), "---");
  EXPECT_TRUE(lists.AddBank(CExBankSampleNameLists::kMultisamples, 5, "EXB-PIANO", "Expansion Grand Piano Concert Hall Edition", 150));
  EXPECT_FALSE(lists.AddBank(CExBankSampleNameLists::kMultisamples, 5, "X", "Y", 1));
  EXPECT_TRUE(AddExBank(list, 2, "EX2", "Second", 3));
  EXPECT_EQ(lists.List(CExBankSampleNameLists::kDrumSamples).size(), 0u);
  EXPECT_EQ(GetExBankShortName(list, 0), "EXB-");
  EXPECT_EQ(GetExBankLongName(list, 0).size(), 32u);
  // Position and id are different keys: id 5 sits at position 0 and id 2 at position 1. FindExBank
  // takes the position, FindExBankInRange the id.
  EXPECT_EQ(GetExBankId(list, 1), 2);
  EXPECT_EQ(GetExBankId(list, 2), 0);
  EXPECT_EQ(GetExBankIndex(list, 2), 1);
  EXPECT_EQ(GetExBankIndex(list, 9), -1);
  EXPECT_EQ(FindExBank(list, 1), FindExBankInRange(list, 2));
  EXPECT_EQ(FindExBank(list, -1), nullptr);
  EXPECT_EQ(GetExBankShortName(list, 5), "---");

  CExBank* bank = FindExBankInRange(list, 5);
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(AddExBankSample(*bank, 7, 1, true, "Grand"));
  EXPECT_FALSE(AddExBankSample(*bank, 7, 1, true, "Other"));
  EXPECT_EQ(bank->FindSample(7)->name, "Grand                   ");
  EXPECT_EQ(bank->GetSample(1), nullptr);
  ASSERT_NE(lists.SampleConverter(bank), nullptr);
  // The converter takes position 0 and prints the sample's own number, 7. It uses three digits
  // because the bank was declared with 150 samples; the bank of 3 below gets two.
  EXPECT_EQ(std::string(ValueTextLong(lists.SampleConverter(bank)->ValueToText(0))),
            "007:Grand                   ");
  EXPECT_EQ(lists.SampleConverter(nullptr), nullptr);

  // A bank made through AddExBank has its converter too, and a sample added to the bank itself
  // gets its 24-character name.
  CExBank* second = FindExBankInRange(list, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->AddSample(1, 0, false, "Soft"));
  EXPECT_TRUE(second->AddSample(2, 0, false, "A name that is longer than 24"));
  EXPECT_EQ(second->GetSample(0)->name, "Soft                    ");
  EXPECT_EQ(second->GetSample(1)->name, "A name that is longer th");
  ASSERT_NE(lists.SampleConverter(second), nullptr);
  EXPECT_EQ(std::string(ValueTextLong(lists.SampleConverter(second)->ValueToText(1))),
            "02:A name that is longer th");
}

}  // namespace
