// The global pages' rules as tables: the MIDI port lists of the software setup page, the stored
// form of a port name, and the master tuning's frequency text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/global_browsers/GlobalDrumKitLayer.h"
#include "pages/global_browsers/GlobalPortLists.h"
#include "pages/global_browsers/GlobalSystemLayer.h"
#include "tests/model/CommaLocale.h"

namespace {

using Names = std::vector<std::string>;

TEST(GlobalPortLists, FillFollowsTheConnectionAndTheStoredName) {
  const Names ports = {"P1", "P2"};
  const struct {
    const char* what;
    Names ports;
    std::string connected, stored;
    portlist::Fill expected;
  } cases[] = {
      {"nothing stored", ports, "", "", {{"(none)", "P1", "P2"}, 0}},
      {"stored among the ports", ports, "", "P2", {{"P1", "P2 (not connected)"}, 1}},
      {"stored elsewhere", ports, "", "P9", {{"P9 (not connected)", "P1", "P2"}, 0}},
      {"connected", ports, "P1", "P2", {{"P1", "P2"}, 0}},
      {"connected on the second", ports, "P2", "", {{"P1", "P2"}, 1}},
      {"connected, not listed", ports, "P7", "", {{"P1", "P2"}, 0}},
      {"no ports, nothing stored", {}, "", "", {{"(none)"}, 0}},
      {"no ports, stored", {}, "", "P1", {{"P1 (not connected)"}, 0}},
      {"connected, no ports", {}, "P1", "", {{}, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(portlist::FillList(c.ports, c.connected, c.stored), c.expected) << c.what;
}

TEST(GlobalPortLists, OnlyAPlainPortNameIsStored) {
  const Names items = {"(none)", "P1", "P2 (not connected)", "", "My (none) port", "Device:Port 2"};
  const struct {
    int index;
    std::optional<std::string> stored;
  } cases[] = {{0, std::nullopt}, {1, "P1"}, {2, std::nullopt}, {3, std::nullopt}, {4, std::nullopt},
               {5, "Device:Port 2"}, {-1, std::nullopt}, {6, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(portlist::NameToStore(items, c.index), c.stored) << c.index;
}

const struct {
  int cents;
  const char* text;
} kMasterTuneTexts[] = {{-50, "Master Tune [427.47Hz]"}, {0, "Master Tune [440.00Hz]"}, {50, "Master Tune [452.89Hz]"},
                        {1, "Master Tune [440.25Hz]"},   {-1, "Master Tune [439.75Hz]"}, {-99, "Master Tune [427.47Hz]"},
                        {300, "Master Tune [452.89Hz]"}};

TEST(GlobalSystemPage, MasterTuneTextIsTheFrequency) {
  for (const auto& c : kMasterTuneTexts) EXPECT_EQ(globalsystem::MasterTuneLabel(c.cents), c.text) << c.cents;
}

// The plug-in lives in its host's process, whose locale may write a decimal comma.
class MasterTuneUnderACommaLocale : public CommaLocaleTest {};

TEST_F(MasterTuneUnderACommaLocale, KeepsThePoint) {
  for (const auto& c : kMasterTuneTexts) EXPECT_EQ(globalsystem::MasterTuneLabel(c.cents), c.text) << c.cents;
}

// The kit the drum kit page takes from the current program when it is shown. A GM kit (58 ..
// 66) is no user kit: the page keeps its kit rather than editing kit 57; the g(d) bank is the
// bank id 21.
TEST(DrumKitRules, FollowsOnlyAUserKitOfADrumProgram) {
  const struct {
    const char* what;
    int32_t linkMode, oscMode, bankId, programKit, followed;
    std::optional<int32_t> kit;
  } cases[] = {
      {"drum program, bank A", 2, 2, 0, 12, -1, 12},
      {"drum program, kit 57", 2, 2, 6, 57, 3, 57},
      {"negative kit", 2, 2, 0, -4, 3, 0},
      {"GM kit, first showing", 2, 2, 0, 60, -1, 0},
      {"GM kit after a kit", 2, 2, 0, 60, 12, std::nullopt},
      {"GM kit 66", 2, 2, 11, 66, 5, std::nullopt},
      {"g(d) bank", 2, 2, 21, 12, 5, std::nullopt},
      {"bank id 20, g(9)", 2, 2, 20, 12, 5, 12},
      {"single program, first showing", 2, 0, 0, 12, -1, 0},
      {"single program after a kit", 2, 0, 0, 12, 7, std::nullopt},
      {"combination mode", 0, 2, 0, 12, -1, std::nullopt},
      {"global mode", 6, 2, 0, 12, 4, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drumkitpage::KitToFollow(c.linkMode, c.oscMode, c.bankId, c.programKit, c.followed), c.kit) << c.what;
}

TEST(DrumKitRules, TypedKeysAreNumbersOrNoteNames) {
  const struct {
    const char* text;
    int32_t key;
  } cases[] = {{"60", 60}, {"C4", 60}, {"0", 0}, {"", 0},     {"banana", 0}, {"300", 127},
               {"-5", 0},  {"C-1", 0}, {"G9", 127}, {"C#2", 37}, {"127", 127}};
  for (const auto& c : cases) EXPECT_EQ(drumkitpage::KeyOfText(c.text), c.key) << c.text;
}

}  // namespace
