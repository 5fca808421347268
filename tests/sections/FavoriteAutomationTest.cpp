// The favorites and automation sections.
#include "GlobalSectionsFixture.h"

namespace {

using namespace globalsections;
using namespace favorite_id;
using Changes = std::vector<FakeLink::ParamChange>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Adds one setup step to the shared fixture. Point leaves a known record selected and the logs of
// changes, program changes and events empty, so whatever a test finds there afterwards comes from
// its own calls.
class Favorites : public GlobalSections {
 protected:
  // Makes favorite index point at a sound and selects it as the synthesizer would.
  void Point(int32_t index, bool program, int32_t bank, int32_t number) {
    // Bytes 1, 2 and 3 of a record hold kind, bank and number. They are written straight into the
    // image, past the section's clamping, so the caller has to pass a bank that exists for the
    // kind.
    Favorite(index)[1] = program ? 1 : 0;
    Favorite(index)[2] = static_cast<uint8_t>(bank);
    Favorite(index)[3] = static_cast<uint8_t>(number);
    favorites.Select(index, 2);
    host.link.changes.clear();
    host.programChanges.clear();
    Take();
  }
};

TEST_F(Favorites, BankAndNumberReadAsOneValueShownWithTheBanksName) {
  struct Case {
    bool program;
    int32_t bank, number, value;
    const char* text;
  };
  // The value is bank * 128 + number: 12 * 128 + 5 = 1541. The G and g banks show the number
  // counted from 1 (5 reads as 006), the others from 0 (0 reads as A000).
  const Case cases[] = {{true, 12, 5, 1541, "g(2)006"}, {true, 0, 0, 0, "A000"},
                        {true, 9, 127, 1279, "UD127"},  {true, 10, 0, 1280, "G001"},
                        {true, 20, 127, 2687, "g(d)128"},
                        // A combination favorite shows the combination banks.
                        {false, 3, 5, 389, "UA005"},    {false, 2, 1, 257, "C001"},
                        {false, 6, 127, 895, "UD127"}};
  for (const Case& c : cases) {
    Point(7, c.program, c.bank, c.number);
    EXPECT_EQ(favorites.GetValue(kBankAndSound), c.value) << c.text;
    EXPECT_EQ(Long(favorites.GetValueText(kBankAndSound)), c.text);
  }
}

TEST_F(Favorites, SettingBankAndNumberSetsAndSendsBoth) {
  Point(2, true, 12, 5);
  // 130 splits into bank 1 and number 2, since 1 * 128 + 2 = 130. The two parts go out as separate
  // changes, the bank first.
  EXPECT_EQ(favorites.SetValue(kBankAndSound, 130), 130);
  EXPECT_EQ(Favorite(2)[2], 1);
  EXPECT_EQ(Favorite(2)[3], 2);
  EXPECT_EQ(host.link.changes, (Changes{{8, kBank, 1}, {8, kSound, 2}}));
  EXPECT_GE(host.currentSoundPosts, 1);
  // The value itself names no synthesizer parameter and is never sent.
  for (const FakeLink::ParamChange& change : host.link.changes) EXPECT_GE(change.id, 0);
  // Text takes the same path backwards. This bank counts from 1 on display, so 128 is stored as
  // 127.
  EXPECT_EQ(favorites.SetValueText(kBankAndSound, "g(d)128"), MakeValueText("g(d)128", ""));
  EXPECT_EQ(Favorite(2)[2], 20);
  EXPECT_EQ(Favorite(2)[3], 127);
}

// Only banks with a display text are taken: 21 program banks (0-20) and 7 combination banks.
TEST_F(Favorites, BanksStayWithinTheBanksThatHaveAName) {
  Point(0, true, 0, 0);
  EXPECT_EQ(favorites.SetValue(kBank, 21), 20);
  // The upper limit of the combined value follows the last bank: 20 * 128 + 127 = 2687 for
  // programs, and 6 * 128 + 127 = 895 for combinations below.
  EXPECT_EQ(favorites.SetValue(kBankAndSound, 2700), 2687);
  EXPECT_FALSE(Long(favorites.GetValueText(kBankAndSound)).empty());
  Point(0, false, 0, 0);
  EXPECT_EQ(favorites.SetValue(kBank, 9), 6);
  EXPECT_EQ(favorites.SetValue(kBankAndSound, 2000), 895);
  EXPECT_EQ(Long(favorites.GetValueText(kBankAndSound)), "UD127");
}

TEST_F(Favorites, AProgramFavoriteMadeACombinationTakesTheLastCombinationBank) {
  Point(4, true, 12, 9);
  // Bank 12 does not exist for combinations, so it drops to 6 while number 9 is kept. Kind, bank
  // and number are then sent in that order.
  EXPECT_EQ(favorites.SetValue(kKind, 0), 0);
  EXPECT_EQ(Favorite(4)[2], 6);
  EXPECT_EQ(favorites.GetValue(kBankAndSound), 768 + 9);
  EXPECT_EQ(host.link.changes, (Changes{{8, kKind, 0}, {8, kBank, 6}, {8, kSound, 9}}));
  Point(5, true, 2, 9);
  favorites.SetValue(kKind, 0);
  EXPECT_EQ(Favorite(5)[2], 2);  // a combination bank already
}

TEST_F(Favorites, SelectionIsClampedAndSentUnlessTheSynthesizerMadeIt) {
  EXPECT_EQ(favorites.SetValue(kNumber, 5), 5);
  EXPECT_EQ(favorites.GetCurrentIndex(), 5);
  EXPECT_EQ(host.programChanges, (Pairs{{0, 5}}));
  // The second argument tells who selected: 2 stands for the synthesizer and sends no program
  // change, while 0 sends one. The new index comes back in the upper 32 bits of the result, so
  // clamping -1 to 0 gives plain 0.
  EXPECT_EQ(favorites.Select(9, 2), uint64_t{9} << 32);
  EXPECT_EQ(host.programChanges, (Pairs{{0, 5}}));
  EXPECT_EQ(favorites.GetValue(kNumber), 9);
  EXPECT_EQ(favorites.SelectIndex(200), 127);
  EXPECT_EQ(favorites.Select(-1, 0), 0u);
  EXPECT_EQ(host.programChanges, (Pairs{{0, 5}, {0, 127}, {0, 0}}));
  EXPECT_EQ(favorites.GetCurrentData(), Favorite(0));
  EXPECT_EQ(favorites.GetBank()->GetCount(), 0);
}

TEST_F(Favorites, RecordRowsAddressTheCurrentFavorite) {
  Point(100, true, 1, 1);
  favorites.SetValue(6, 77);
  // The row's value is the stored byte plus one, with 0 standing for the stored 200. So 0 is
  // written and sent as 200, and 8 as 7, which reads "007".
  favorites.SetValue(kKeepTempo, 0);  // "Keep Current"
  EXPECT_EQ(Favorite(100)[5], 77);
  EXPECT_EQ(Favorite(100)[9], 200);
  EXPECT_EQ(Long(favorites.GetValueText(kKeepTempo)), "Keep Current");
  favorites.SetValue(kKeepTempo, 8);
  EXPECT_EQ(Long(favorites.GetValueText(kKeepTempo)), "007");
  EXPECT_EQ(Favorite(0)[5], 0);
  EXPECT_EQ(host.link.changes, (Changes{{8, 6, 77}, {8, kKeepTempo, 200}, {8, kKeepTempo, 7}}));
}

TEST_F(Favorites, ChannelIsShownThroughTheChannelListWithTheGlobalChannelMarked) {
  // The global channel is static state of the converter, shared by every test in the process, so
  // it is put back to 0 at the end. Channels count from 0 here: 2 reads as "3G".
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(2);
  Point(1, true, 0, 0);
  favorites.SetValue(kChannel, 2);
  EXPECT_EQ(Long(favorites.GetValueText(kChannel)), "3G");
  favorites.SetValue(kChannel, 15);
  EXPECT_EQ(Long(favorites.GetValueText(kChannel)), "16");
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

TEST_F(Favorites, SoundValuesComeFromTheModelAndFollowTheFavorite) {
  host.favoriteTempo = 9000;
  host.favoriteFlagA = true;
  Point(3, true, 0, 0);
  EXPECT_EQ(favorites.GetValue(kTempo), 9000);
  EXPECT_EQ(favorites.GetValue(kFlagA), 1);
  EXPECT_EQ(favorites.GetValue(kFlagB), 0);
  host.favoriteTempo = 15000;
  host.favoriteFlagB = true;
  Take();
  // The tempo and flags belong to the host's model, not to the record. Changing the source may
  // change them, so their rows are announced after the row that was set.
  favorites.SetValue(kSource, 1);  // external MIDI
  EXPECT_EQ(favorites.GetValue(kTempo), 15000);
  EXPECT_EQ(favorites.GetValue(kFlagB), 1);
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&favorites, 3, kSource}, {&favorites, 2, kTempo},
                                              {&favorites, 2, kFlagB}, {&favorites, 2, kFlagA}}));
  const int posts = host.currentSoundPosts;
  favorites.SetValue(8, 3);
  EXPECT_EQ(host.currentSoundPosts, posts + 1);
}

// Automation.

TEST_F(Favorites, AutomationRowsAreTheKnobs) {
  CParamRow row;
  ASSERT_TRUE(automation.GetParamInfoByIndex(3, row));
  EXPECT_STREQ(row.label, "EG Release");
  EXPECT_STREQ(row.unit, "");
  EXPECT_EQ(row.id, CAutomationSectionImpl::kFirstId + 3);
  EXPECT_EQ(row.minimum, 0);
  EXPECT_EQ(row.maximum, 127);
  EXPECT_FALSE(automation.GetParamInfoByIndex(8, row));

  // Knob n of this section stands for id 0x8000 + n of the real-time control section, which keeps
  // the value.
  rtc.SetValueEx(0x8007, 20, 0, 0);
  EXPECT_EQ(automation.GetValue(CAutomationSectionImpl::kFirstId + 7), 20);
  rtc.SetValueEx(0x8007, 64, 0, 0);
  EXPECT_EQ(Long(automation.GetValueText(CAutomationSectionImpl::kFirstId + 7)), "C064");
  EXPECT_EQ(Long(automation.GetValueText(CAutomationSectionImpl::kFirstId + 1)), "064");
  Take();
  // The write goes through the real-time control section, which sends control change 74 on the
  // first MIDI channel and announces its own id 0x8000. The automation section announces nothing
  // itself.
  EXPECT_EQ(automation.SetValue(CAutomationSectionImpl::kFirstId, 100), 100);
  EXPECT_EQ(rtc.GetValue(0x8000), 100);
  EXPECT_EQ(host.link.shorts.back(), (FakeLink::Short{0xB0, 74, 100}));
  EXPECT_EQ(Take(), (std::vector<Sink::Event>{{&rtc, 3, 0x8000}}));
  EXPECT_TRUE(host.automation.empty());  // the host's own change is not reported back to it

  // None of these ids is a knob of this section, not even 0x8000, which is valid in the real-time
  // control section. They read as 0 with empty text, and writes are dropped.
  for (uint32_t id : {0xA0000008u, 0x9FFFFFFFu, 0x80000000u, 0x00008000u}) {
    EXPECT_EQ(automation.GetValue(static_cast<int32_t>(id)), 0);
    EXPECT_EQ(automation.SetValue(static_cast<int32_t>(id), 5), 0);
    EXPECT_EQ(Long(automation.GetValueText(static_cast<int32_t>(id))), "");
  }
  automation.SetValueText(CAutomationSectionImpl::kFirstId, "12");  // the section owns no bytes
  EXPECT_EQ(rtc.GetValue(0x8000), 100);
}

TEST(Automation, WithoutTheRealtimeControlSectionReadsNothingAndSaysError) {
  FakeHostProxy host;
  CAutomationSectionImpl automation;
  // The first null is the real-time control section. A valid knob id then reads "error", unlike an
  // unknown id, whose text is empty.
  automation.Init(&host, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(automation.GetValue(CAutomationSectionImpl::kFirstId), 0);
  EXPECT_EQ(automation.SetValue(CAutomationSectionImpl::kFirstId, 5), 0);
  EXPECT_EQ(Long(automation.GetValueText(CAutomationSectionImpl::kFirstId)), "error");
  EXPECT_EQ(automation.GetDataSize(), 0);
}

}  // namespace
