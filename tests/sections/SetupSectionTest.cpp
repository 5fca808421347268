/*
 * Tests the setup section, whose values live in a block owned by the caller and are kept in a
 * preferences file instead of being sent to the device. The fixture fills the block with the
 * defaults, binds the section to it and points XDG_CONFIG_HOME at a temporary folder, so that
 * loading and saving stay away from the user's own files. Tests change rows, then check the block,
 * the transfer selection derived from it, the host calls or the text of the file. The last group
 * repeats the round trip under a comma locale.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "SectionFakes.h"
#include "model/SetupSection.h"
#include "model/ValueText.h"
#include "tests/model/CommaLocale.h"
#include "toolkit/GsvPreferences.h"

namespace {

// Stands for what the plug-in knows about its surroundings. The field may change after Init, and
// the section's next write follows the new value.
class StandaloneInfo : public ISetupPluginInfo {
 public:
  bool IsStandaloneOrWrapperHost() const override { return standalone; }
  bool standalone = false;
};

// Keeps the long form of a value text, for checks that do not care about the rest of it.
std::string Long(const std::string& text) { return std::string(ValueTextLong(text)); }

// A fresh temporary XDG_CONFIG_HOME per test.
class SetupSection : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/plimb2-setup-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    configHome = dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string at once: the setenv below may invalidate the pointer that getenv
    // returned.
    if (old) oldConfigHome = old;
    setenv("XDG_CONFIG_HOME", dir, 1);
    // The section works on this block directly and the tests expect the defaults in it, so it is
    // filled before Init.
    std::memcpy(block, SetupDefaultBlock(), sizeof block);
    ASSERT_TRUE(section.Init(&host, block, &info));
    sink.loop = &host.loop;
    section.AddSink(&sink);
  }
  void TearDown() override {
    section.RemoveSink(&sink);
    // An empty copy means the variable was not set, or was set to nothing; both end as unset.
    if (oldConfigHome.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
    std::system(("rm -rf '" + configHome + "'").c_str());
  }
  std::string PrefsFolder() const { return configHome + "/PLIMB2 Editor"; }
  std::string PrefsFile() const { return PrefsFolder() + "/preferences"; }
  std::string ReadPrefsFile() const {
    std::ifstream in(PrefsFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string configHome, oldConfigHome;
  FakeHostProxy host;
  StandaloneInfo info;
  uint8_t block[kSetupBlockSize] = {};
  CSetupSectionImpl section;
  RecordingSink sink;
};

TEST_F(SetupSection, TableHasItsRowsInOrderUnderTheirKeys) {
  EXPECT_EQ(section.GetParamCount(), 38);
  // Row 0 is a label without an id, so index 1 is the first row with a key.
  EXPECT_EQ(section.GetParamId(0), -1);
  CParamRow row;
  ASSERT_TRUE(section.GetParamInfoByIndex(1, row));
  EXPECT_STREQ(row.label, "Filter.AllSw");
  ASSERT_TRUE(section.GetParamInfoByIndex(37, row));
  EXPECT_STREQ(row.label, "PrgChgToGUI");
  EXPECT_EQ(section.SectionCode(), 255);
  EXPECT_EQ(section.GetDataSize(), 404);
}

TEST_F(SetupSection, FreshUserGetsTheDefaults) {
  ASSERT_TRUE(section.LoadPreferences());
  for (int32_t i = 0; i < section.GetParamCount(); ++i) {
    CParamRow row;
    ASSERT_TRUE(section.GetParamInfoByIndex(i, row));
    if (row.kind != kParamEnum) continue;
    const std::string key = row.label;
    // These four switches start off, and the other enum rows start on.
    const bool off = key == "Filter.GlobalSw" || key == "AutoLoadData" ||
                     key == "PlugInMIDIOut" || key == "PrgChgToGUI";
    EXPECT_EQ(section.GetValue(row.id), off ? 0 : 1) << key;
  }
  for (SetupParamId id : {kSetupProgNum, kSetupCombiNum, kSetupMultiNum, kSetupDrumkitNum,
                          kSetupArpPatNum}) {
    // -1 stands for no single number and is shown as "All".
    EXPECT_EQ(section.GetValue(SetupId(id)), -1);
    EXPECT_EQ(Long(section.GetValueText(SetupId(id))), "All");
  }
  EXPECT_EQ(Long(section.GetValueText(SetupId(kSetupAutoLoadFileName))),
            "(no file. Do \"Select Auto Load File\" menu)");
  EXPECT_EQ(section.GetValueText(SetupId(kSetupMidiInName)), "");
  EXPECT_EQ(std::memcmp(block, SetupDefaultBlock(), sizeof block), 0);
  // A load is announced as one change of the whole section, not row by row.
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{1, 0}}));
}

TEST_F(SetupSection, AllSwitchLocksTheKindsAndMarksEveryKind) {
  section.SetValue(SetupId(kSetupAllSw), 1);
  // With the All switch on, the bank row is read-only. The return of 0 would look the same for a
  // write that worked, so the block is checked next: the bit must still be set.
  EXPECT_EQ(section.SetValue(SetupProgBankId(0), 0), 0);
  EXPECT_EQ(block[2] & 1, 1);
  EXPECT_EQ(section.SetValue(SetupId(kSetupProgSw), 0), 0);
  EXPECT_EQ(block[1], 1);

  uint8_t selection[12];
  ASSERT_TRUE(section.GetTransferSelection(selection));
  for (int byte : {1, 2, 4, 7, 11}) EXPECT_EQ(selection[byte], 0x80) << byte;
  // 58 is the one count-like byte here that is neither a mask of 0x80 nor full; it must survive
  // any change to how the marks are set.
  EXPECT_EQ(selection[8], 58);
  EXPECT_EQ(selection[9], 0xFF);
  EXPECT_EQ(selection[3], 0xFF);
  EXPECT_EQ(selection[10], 0);
  EXPECT_EQ(selection[0], 0xFF);  // all seven combination banks and the All bit
  EXPECT_EQ(selection[5], 0xFF);
  EXPECT_EQ(selection[6], 0x87);
}

TEST_F(SetupSection, SelectionOfOneProgramBank) {
  section.SetValue(SetupId(kSetupAllSw), 0);
  for (int32_t bank = 0; bank < kSetupProgBankCount; ++bank)
    section.SetValue(SetupProgBankId(bank), bank == 9 ? 1 : 0);
  uint8_t selection[12];
  section.GetTransferSelection(selection);
  // Bank 9 alone appears as 0x04 in byte 6, which is bit 2, not bit 1. A bank's index is therefore
  // not simply its bit position counted from byte 5. Byte 7 carries 0x80 because the program kind
  // is on.
  EXPECT_EQ(selection[5], 0x00);
  EXPECT_EQ(selection[6], 0x04);
  EXPECT_EQ(selection[7], 0x80);
  // This byte was 0x80 while the All switch was on; with the switch off it is clear.
  EXPECT_EQ(selection[1], 0x00);

  section.SetValue(SetupId(kSetupProgSw), 0);
  section.GetTransferSelection(selection);
  EXPECT_EQ(selection[7], 0x00);
  // With the kind off, its banks are read-only.
  EXPECT_EQ(section.SetValue(SetupProgBankId(0), 1), 0);
  EXPECT_EQ(section.SetValue(SetupId(kSetupProgNum), 5), 0);
}

TEST_F(SetupSection, SwitchChangesAnnounceTheSectionOthersTheirValue) {
  section.SetValue(SetupId(kSetupAllSw), 0);
  // Drops the event that turning the All switch off has just caused.
  sink.events.clear();
  section.SetValue(SetupId(kSetupProgSw), 0);
  // A kind switch changes which other rows are read-only, so listeners are told that the section
  // changed. A switch without such an effect, as below, announces its own value.
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{1, 0}}));
  sink.events.clear();
  section.SetValue(SetupId(kSetupAutoLocalCtrl), 0);
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, SetupId(kSetupAutoLocalCtrl)}}));
  EXPECT_TRUE(host.link.changes.empty());
}

TEST_F(SetupSection, NeverSendsWhateverTheFlags) {
  // The flag sets include the send bit and the bit that overrides read-only. Label rows are tried
  // too, with the id -1.
  for (uint32_t flags : {0x0u, 0x2u, 0xFFu, 0x8003u, 0xFFFFu})
    for (int32_t i = 0; i < section.GetParamCount(); ++i)
      section.SetValueEx(section.GetParamId(i), 0, flags, 0);
  EXPECT_TRUE(host.link.changes.empty());
  EXPECT_TRUE(host.link.shorts.empty());
}

TEST_F(SetupSection, SharedByteSwitchesWriteOnlyTheirOwnBits) {
  section.SetValue(SetupId(kSetupPlugInMidiOut), 1);
  section.SetValue(SetupId(kSetupPrgChgToGui), 1);
  // The two switches together give 0x12 in the shared byte. The global switch then adds bit 0,
  // making 0x13, and turning it off must bring back 0x12 exactly.
  EXPECT_EQ(block[16], 0x12);
  section.SetValue(SetupId(kSetupGlobalSw), 1);
  EXPECT_EQ(block[16], 0x13);
  EXPECT_EQ(section.GetValue(SetupId(kSetupGlobalSw)), 1);
  section.SetValue(SetupId(kSetupGlobalSw), 0);
  EXPECT_EQ(block[16], 0x12);
  EXPECT_EQ(section.GetValue(SetupId(kSetupGlobalSw)), 0);
  EXPECT_EQ(section.GetValue(SetupId(kSetupPlugInMidiOut)), 1);
  // The host hears once about each of its two switches; the writes to the global switch cause no
  // further call.
  EXPECT_EQ(host.sendMidiToHost, (std::vector<bool>{true}));
  EXPECT_EQ(host.programChangeToEditor, (std::vector<bool>{true}));
}

TEST_F(SetupSection, NumberRowsStayInWhatTheirSignedByteHolds) {
  section.SetValue(SetupId(kSetupAllSw), 0);
  // 143 does not fit a signed byte and would read back as -113, so the write stops at 127.
  // Negative values are taken by -1, which the text "all" stores.
  EXPECT_EQ(section.SetValue(SetupId(kSetupDrumkitNum), 143), 127);
  EXPECT_EQ(section.GetValue(SetupId(kSetupDrumkitNum)), 127);
  EXPECT_EQ(section.SetValueText(SetupId(kSetupDrumkitNum), "all"), MakeValueText("All"));
  EXPECT_EQ(static_cast<int8_t>(block[12]), -1);
}

TEST_F(SetupSection, PlugInMidiOutIsReadOnlyWhereThereIsNoHostToSendTo) {
  info.standalone = true;
  EXPECT_EQ(section.SetValue(SetupId(kSetupPlugInMidiOut), 1), 0);
  EXPECT_EQ(block[16], 0);
  // A refused write must not reach the host either.
  EXPECT_TRUE(host.sendMidiToHost.empty());
  info.standalone = false;
  EXPECT_EQ(section.SetValue(SetupId(kSetupPlugInMidiOut), 1), 1);
}

TEST_F(SetupSection, TextsLongerThanTheirFieldAreRefused) {
  EXPECT_EQ(section.SetValueText(SetupId(kSetupMidiInName), "PLIMB2"), "PLIMB2");
  // One character more than the 32 the field holds. The text is refused whole, not cut, the old
  // name stays, and the message names the key and the limit.
  const std::string longName(33, 'p');
  EXPECT_EQ(section.SetValueText(SetupId(kSetupMidiInName), longName.c_str()),
            MakeValueText("", ""));
  EXPECT_EQ(section.GetValueText(SetupId(kSetupMidiInName)), "PLIMB2");
  EXPECT_NE(section.LastMessage().find("MIDIInName"), std::string::npos);
  EXPECT_NE(section.LastMessage().find("32"), std::string::npos);

  // A slash and 255 letters make 256 characters, which exactly fill the field. One more is refused
  // and leaves the stored path as it was.
  const std::string path256 = "/" + std::string(255, 'a');
  EXPECT_EQ(Long(section.SetValueText(SetupId(kSetupAutoLoadFileName), path256.c_str())), path256);
  const std::string path257 = path256 + "b";
  EXPECT_EQ(section.SetValueText(SetupId(kSetupAutoLoadFileName), path257.c_str()),
            MakeValueText("", ""));
  EXPECT_EQ(Long(section.GetValueText(SetupId(kSetupAutoLoadFileName))), path256);
}

TEST_F(SetupSection, PortNameIsStoredWithoutTheFieldPadding) {
  section.SetValueText(SetupId(kSetupMidiInName), "USB MIDI");
  ASSERT_TRUE(section.SavePreference(SetupId(kSetupMidiInName)));
  // A text line is "s", the key and the value. The newline directly after "USB MIDI" shows that no
  // padding was written.
  EXPECT_NE(ReadPrefsFile().find("s MIDIInName USB MIDI\n"), std::string::npos);
  // Only that row was written.
  EXPECT_EQ(ReadPrefsFile().find("Filter.AllSw"), std::string::npos);
  // An id that names no row cannot be saved and reports failure.
  EXPECT_FALSE(section.SavePreference(0x1234));
}

TEST_F(SetupSection, ValuesSurviveASaveAndANewProcess) {
  section.SetValue(SetupId(kSetupAllSw), 0);
  section.SetValue(SetupId(kSetupCombiSw), 0);
  section.SetValue(SetupProgBankId(3), 0);
  section.SetValue(SetupId(kSetupProgNum), 17);
  section.SetValue(SetupId(kSetupPrgChgToGui), 1);
  section.SetValueText(SetupId(kSetupMidiOutName), "PLIMB2 Out");
  section.SetValueText(SetupId(kSetupAutoLoadFileName), "/home/u/My Sounds.p2d");
  // Kept on the stack so that the forked child has its own copy to compare with.
  uint8_t saved[kSetupBlockSize];
  std::memcpy(saved, block, sizeof saved);
  ASSERT_TRUE(section.SavePreferences());

  // The child inherits XDG_CONFIG_HOME and so finds the same file, but starts from fresh objects
  // and a default block. What it reads back can come from the file alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FakeHostProxy host2;
    uint8_t block2[kSetupBlockSize];
    std::memcpy(block2, SetupDefaultBlock(), sizeof block2);
    CSetupSectionImpl fresh;
    fresh.Init(&host2, block2, nullptr);
    const bool ok = fresh.LoadPreferences() && std::memcmp(block2, saved, sizeof saved) == 0;
    // The result travels as the exit code, because a failed expectation in the child would not
    // reach the parent. _exit also skips destructors and the fixture's TearDown, which would
    // delete the folder under the parent.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SetupSection, CorruptPreferencesGiveTheDefaultsAndAMessage) {
  mkdir(PrefsFolder().c_str(), 0700);
  {
    std::ofstream out(PrefsFile());
    // The second line is well formed and would turn the All switch off. The bad third line makes
    // the whole file void, so the default of 1 must win.
    out << "PLIMB2-PREFERENCES 1\ni Filter.AllSw 0\ngarbage\n";
  }
  std::memset(block + 19, 'x', 8);  // the load replaces every row
  ASSERT_TRUE(section.LoadPreferences());
  EXPECT_EQ(std::memcmp(block, SetupDefaultBlock(), sizeof block), 0);
  EXPECT_NE(section.LastMessage().find("damaged"), std::string::npos);

  // The next save keeps the damaged file aside.
  ASSERT_TRUE(section.SavePreferences());
  struct stat st;
  EXPECT_EQ(stat((PrefsFile() + ".bad").c_str(), &st), 0);
  // The new file holds the default, not the 0 from the damaged one.
  EXPECT_NE(ReadPrefsFile().find("i Filter.AllSw 1\n"), std::string::npos);
}

TEST_F(SetupSection, ValuesThatCannotBeReadFallBackToTheDefaults) {
  mkdir(PrefsFolder().c_str(), 0700);
  {
    std::ofstream out(PrefsFile());
    // The file as a whole is well formed here, so rows are judged one by one: a text where a
    // number belongs and a name of 40 characters, over the limit of 32, fall back to their
    // defaults, while the program number 12 is taken.
    out << "PLIMB2-PREFERENCES 1\ns Filter.AllSw yes\ns MIDIInName " << std::string(40, 'n')
        << "\ni Filter.ProgNum 12\n";
  }
  ASSERT_TRUE(section.LoadPreferences());
  EXPECT_EQ(section.GetValue(SetupId(kSetupAllSw)), 1);
  EXPECT_EQ(section.GetValueText(SetupId(kSetupMidiInName)), "");
  EXPECT_EQ(section.GetValue(SetupId(kSetupProgNum)), 12);
}

// An empty stored text reads as the field's default, as an empty text set on the row stores nothing.
TEST_F(SetupSection, EmptyStoredTextsKeepTheDefault) {
  mkdir(PrefsFolder().c_str(), 0700);
  {
    std::ofstream out(PrefsFile());
    out << "PLIMB2-PREFERENCES 1\ns AutoLoadFileName \ns MIDIInName \n";
  }
  // Put in first, so that the load must actively clear it; an untouched field would pass
  // otherwise.
  section.SetValueText(SetupId(kSetupMidiInName), "Old Port");
  ASSERT_TRUE(section.LoadPreferences());
  EXPECT_EQ(Long(section.GetValueText(SetupId(kSetupAutoLoadFileName))), kSetupNoAutoLoadFile);
  EXPECT_EQ(section.GetValueText(SetupId(kSetupMidiInName)), "");
  EXPECT_EQ(std::memcmp(block, SetupDefaultBlock(), sizeof block), 0);
}

TEST_F(SetupSection, SaveIsAtomicAndAFailedSaveIsReported) {
  ASSERT_TRUE(section.SavePreferences());
  struct stat before, after;
  ASSERT_EQ(stat(PrefsFile().c_str(), &before), 0);
  section.SetValue(SetupId(kSetupAllSw), 0);
  ASSERT_TRUE(section.SavePreferences());
  ASSERT_EQ(stat(PrefsFile().c_str(), &after), 0);
  // The old file still exists while the new one is written, so the two cannot share an inode
  // number. Writing in place would leave the number unchanged.
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  DIR* dir = opendir(PrefsFolder().c_str());
  ASSERT_NE(dir, nullptr);
  int entries = 0;
  // Names that begin with a dot are not counted, which also leaves out the folder's own "." and
  // ".." entries.
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++entries;
  closedir(dir);
  EXPECT_EQ(entries, 1);  // no temporary file left

  // A preferences folder that cannot be made: the save fails and says so.
  std::system(("rm -rf '" + PrefsFolder() + "' && touch '" + PrefsFolder() + "'").c_str());
  section.SetValue(SetupId(kSetupAllSw), 1);
  EXPECT_FALSE(section.SavePreferences());
  EXPECT_NE(section.LastMessage().find("not saved"), std::string::npos);
}


// Preferences written and read while the host runs under a comma locale (numbers grouped with
// '.' by the global C++ locale).
class PreferencesUnderCommaLocale : public CommaLocaleTest {
 protected:
  void SetUp() override {
    CommaLocaleTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it must be checked here before
    // anything is created.
    if (IsSkipped()) return;
    char dir[] = "/tmp/plimb2-setup-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    configHome = dir;
    setenv("XDG_CONFIG_HOME", dir, 1);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, and then there is no folder to remove.
    if (!configHome.empty()) std::system(("rm -rf '" + configHome + "'").c_str());
    unsetenv("XDG_CONFIG_HOME");
    CommaLocaleTest::TearDown();
  }
  std::string configHome;
};

TEST_F(PreferencesUnderCommaLocale, NumbersAreWrittenAndReadPlain) {
  {
    CGsvPreferences prefs;
    ASSERT_TRUE(prefs.Open("PLIMB2 Editor"));
    prefs.SetInt("Big", 123456);
    prefs.SetInt("Negative", -1234567);
    prefs.SetString("Text", "1.5");
    ASSERT_TRUE(prefs.Sync());
    std::ifstream in(prefs.FilePath());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // With grouping the number would appear as 123.456 and this search would fail. The minus sign
    // and seven digits below test the same for a negative value.
    EXPECT_NE(text.find("i Big 123456\n"), std::string::npos) << text;
    EXPECT_NE(text.find("i Negative -1234567\n"), std::string::npos) << text;
  }
  // The first object is gone by now, so these values come from the file.
  CGsvPreferences again;
  ASSERT_TRUE(again.Open("PLIMB2 Editor"));
  EXPECT_EQ(again.LastError(), "");
  EXPECT_EQ(again.GetInt("Big", 0), 123456);
  EXPECT_EQ(again.GetInt("Negative", 0), -1234567);
  char text[8];
  again.GetString("Text", text, sizeof text, "");
  EXPECT_STREQ(text, "1.5");
}

TEST_F(PreferencesUnderCommaLocale, SetupValuesSurviveASaveAndALoad) {
  FakeHostProxy host;
  uint8_t block[kSetupBlockSize];
  std::memcpy(block, SetupDefaultBlock(), sizeof block);
  CSetupSectionImpl section;
  ASSERT_TRUE(section.Init(&host, block, nullptr));
  section.SetValue(SetupId(kSetupAllSw), 0);
  section.SetValue(SetupId(kSetupProgNum), 100);
  section.SetValueText(SetupId(kSetupMidiInName), "Port 1.2");
  uint8_t saved[kSetupBlockSize];
  std::memcpy(saved, block, sizeof saved);
  ASSERT_TRUE(section.SavePreferences());
  // Back to the defaults between save and load, so the final comparison can succeed only if the
  // load restored the changes.
  std::memcpy(block, SetupDefaultBlock(), sizeof block);
  ASSERT_TRUE(section.LoadPreferences());
  EXPECT_EQ(section.LastMessage(), "");
  EXPECT_EQ(std::memcmp(block, saved, sizeof saved), 0);
}

}  // namespace
