// The frame's commands against the simulated instrument: a page-menu transfer with its
// confirmation, the one-song save taking the current track, the GM program's file types, the
// drum selectors' choices, and saves over what is no regular file, through the real model.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "files/ByteOrder.h"

#include "editor/PageMenuCommands.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"

namespace commands_test {
namespace {

namespace img = Q52730::image;

// A page whose page menu lists two transfers.
class TransferPage : public EditTabPageLayerBase {
 public:
  explicit TransferPage(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, 2) {}
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override {
    out->push_back(FindPageMenuCommand(1014));
    out->push_back(FindPageMenuCommand(1013));
  }
};

class SynthCommandsTest : public synthtest::SynthFixture {
 protected:
  void SetUp() override {
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
    CFontRegistry::Acquire();
    CGsvMouse::Acquire();
    view.Attach(&window);
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_TRUE(Model().IsConnected());
    root = std::make_unique<TestRoot>(nullptr, &Model());
    ASSERT_TRUE(root->CreateRootLayer(&window));
    sim.ClearTranscript();
  }
  void TearDown() override {
    window.RemoveLayer(root.get(), false);
    root.reset();
    window.RemoveAllLayers(false);
    view.Detach();
    CGsvMouse::Release();
    CFontRegistry::Release();
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
  // The page-menu entry as the menu runs it: its label without the trailing "...".
  void RunEntry(const CPageMenuCommand* entry) {
    std::string label = entry->label;
    if (label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0) label.resize(label.size() - 3);
    root->ExecuteTransferCommand(entry->id, label);
  }
  // The save panel answered with path, the type chosen in its type list: typeIndex, or (-1) the
  // type of the path's extension.
  std::vector<std::string> Save(const std::string& path, int typeIndex = -1) {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    gsv::FilePanelScript panels;
    std::vector<CFileTypeRow> rows;
    BackgroundLayer::BuildFileTypeList(&rows, &Model(), -1);
    if (typeIndex < 0) {
      std::vector<gsv::FileType> types;
      for (const CFileTypeRow& row : rows) types.push_back({row.label, row.pattern});
      typeIndex = std::max(gsv::MatchFileType(types, path), 0);
    }
    if (rows.size() > 1) panels.ChooseType(typeIndex);
    panels.Choose(path);
    root->OpenFilePanel(1009);
    loop.RunUntilIdle();
    std::vector<std::string> out;
    for (const gsv::MessageBoxCall& call : boxes.calls()) out.push_back(call.text);
    return out;
  }
  // The open panel answered with path; the message boxes it showed.
  std::vector<std::string> Load(const std::string& path) {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    gsv::FilePanelScript panels;
    panels.Choose(path);
    root->OpenFilePanel(1008);
    loop.RunUntilIdle();
    std::vector<std::string> out;
    for (const gsv::MessageBoxCall& call : boxes.calls()) out.push_back(call.text);
    return out;
  }

  CGsvWindow window;
  CGsvHeadlessView view{820, 600};
  std::unique_ptr<TestRoot> root;
  TempFolder folder;
};

TEST_F(SynthCommandsTest, APageMenuTransferAsksThenRunsAgainstTheInstrument) {
  TransferPage page(&Model());
  std::vector<const CPageMenuCommand*> entries;
  page.GetPageMenuEntries(&entries);
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_STREQ(entries[0]->label, "Receive All Prog...");

  // Cancel: the question, and nothing goes out.
  {
    gsv::MessageBoxScript boxes;
    boxes.Press("Cancel");
    RunEntry(entries[0]);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "Receive All Prog?");
    EXPECT_EQ(boxes.calls()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_TRUE(synthtest::FromEditor(sim).empty());
  }
  // OK: the programs come from the instrument into the image; no error box.
  {
    Model().GetImage()[img::ProgramOffset(3, 5) + 40] ^= 0x5A;
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    RunEntry(entries[0]);
    EXPECT_EQ(boxes.calls().size(), 1u);
    EXPECT_FALSE(synthtest::FromEditor(sim).empty());
    EXPECT_EQ(Slice(img::ProgramOffset(0, 0), img::kUserProgramBankCount * img::kProgramBankSize),
              SimSlice(img::ProgramOffset(0, 0), img::kUserProgramBankCount * img::kProgramBankSize));
  }
  // An instrument that never answers: the label followed by the time-out.
  {
    sim.AddFault({plimb2sim::Match::Function(0x72), plimb2sim::Fault::Action::kSilent, 0, 1});
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK");
    RunEntry(entries[0]);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, "Receive All Prog Error\nThe instrument did not answer in time (time-out).");
    EXPECT_EQ(boxes.calls()[1].buttons, std::vector<std::string>{"OK"});
    sim.ClearFaults();
  }
  // A reply the editor refuses (a bank cut short): one box, the label with the reason, which
  // standard error has in the same words.
  {
    Model().SetWindow(&window);  // the model shows what it tells, as in an open editor
    sim.AddFault({plimb2sim::Match::Function(0x72), plimb2sim::Fault::Action::kTruncate, 100, 1});
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK").Press("OK");
    testing::internal::CaptureStderr();
    // From the loop, as a click on the menu runs it.
    const plimb2::RunLoop::TargetId target = loop.NewTarget();
    loop.Post(target, [&] { RunEntry(entries[0]); });
    loop.RunUntilIdle();
    const std::string told = testing::internal::GetCapturedStderr();
    sim.ClearFaults();
    ASSERT_EQ(boxes.calls().size(), 2u) << boxes.calls().back().text;
    const std::string refusal = "Received data refused: a program dump of ";
    const std::string& text = boxes.calls()[1].text;
    EXPECT_EQ(text.rfind("Receive All Prog Error\n" + refusal, 0), 0u) << text;
    const std::string reason = text.substr(text.find('\n') + 1);
    EXPECT_NE(told.find("PLIMB2 Plug-In Editor: " + reason + "\n"), std::string::npos) << told;
  }
}

TEST_F(SynthCommandsTest, OneSongIsSavedWithTheTrackTheSequencerShows) {
  ASSERT_EQ(Model().SetMode(4), 4);
  ASSERT_EQ(Model().GetLinkMode(), 4);
  Q52730::ISection* multi = Model().GetSoundSection(4);
  ASSERT_NE(multi, nullptr);
  const uint8_t before = Model().GetImage()[img::CurrentSoundRecordOffset(2) + 2];
  const int32_t track = before == 5 ? 6 : 5;
  multi->SetValueEx(0x2300, track, kSetNotify, 0);
  ASSERT_EQ(multi->GetValue(0x2300), track);

  const std::string path = folder / "one.PMB2sq";
  EXPECT_TRUE(Save(path).empty());
  EXPECT_EQ(Model().GetImage()[img::CurrentSoundRecordOffset(2) + 2], track);
  // The file holds the current multi followed by its record {bank, song, track}.
  const std::vector<uint8_t> file = ReadBytes(path);
  const synthtest::Bytes current = Slice(img::kCurrentMultiOffset, img::kMultiSize);
  const auto at = std::search(file.begin(), file.end(), current.begin(), current.end());
  ASSERT_NE(at, file.end());
  const size_t record = static_cast<size_t>(at - file.begin()) + img::kMultiSize;
  ASSERT_LT(record + 2, file.size());
  EXPECT_EQ(file[record + 1], Model().GetImage()[img::CurrentSoundRecordOffset(2) + 1]);
  EXPECT_EQ(file[record + 2], track);
}

TEST_F(SynthCommandsTest, OneSongLoadedBackTakesTheTrackItWasSavedWith) {
  ASSERT_EQ(Model().SetMode(4), 4);
  Q52730::ISection* multi = Model().GetSoundSection(4);
  ASSERT_NE(multi, nullptr);
  multi->SetValueEx(0x2300, 5, kSetNotify, 0);
  const std::string path = folder / "track.PMB2sq";
  ASSERT_TRUE(Save(path).empty());

  multi->SetValueEx(0x2300, 9, kSetNotify, 0);
  ASSERT_TRUE(Model().LoadFile(path, 0));
  const int32_t song = Model().GetImage()[img::CurrentSoundRecordOffset(2) + 1];
  EXPECT_EQ(multi->GetValue(0x2300), 5);
  EXPECT_EQ(Model().GetImage()[img::MultiRecordOffset(song) + img::kMultiCurrentTrackByte] & 0x0F, 5);
}

TEST_F(SynthCommandsTest, AGmProgramOffersNoBankOrProgramFile) {
  ASSERT_EQ(Model().SetMode(2), 2);
  std::vector<CFileTypeRow> rows;
  Model().SelectSound({0, 3});
  BackgroundLayer::BuildFileTypeList(&rows, &Model(), -1);
  EXPECT_EQ(rows.size(), 4u);
  Model().SelectSound({10, 3});  // the GM bank
  ASSERT_EQ(Model().GetCurrentSoundRef(2).bank, 10);
  BackgroundLayer::BuildFileTypeList(&rows, &Model(), -1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[0].label, "All Data (*.PMB2all)");
  EXPECT_STREQ(rows[1].label, "All Prog (*.PMB2apr)");
}

TEST_F(SynthCommandsTest, TheDrumSelectorsFollowTheSoundsDrumSettings) {
  struct Case {
    int kind, section;
    int32_t id, value;  // written first in the section
    const std::type_info& page;
    const char* title;
  } cases[] = {
      {2, 4, 11, 0, typeid(LoadDrumKitProgramBrowser), "Select Drum Kit Program"},
      {2, 4, 11, 1, typeid(LoadProgramBrowser), "Select Program"},
      {2, 0, 270, 0, typeid(LoadDrumKitProgramBrowser), "Select Drum Kit Program"},
      {2, 0, 270, 1, typeid(LoadProgramBrowser), "Select Program"},
      {4, 3, 0, 2, typeid(MultisampleBrowser), "Select Drumkit"},
      {4, 3, 0, 0, typeid(MultisampleBrowser), "Select Multisample"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.section) + "=" + std::to_string(c.value));
    Q52730::ISection* section = root->GetSection(c.section, c.id);
    ASSERT_NE(section, nullptr);
    section->SetValueEx(c.id, c.value, kSetForce, 0);
    ASSERT_EQ(root->GetParamValue(c.section, c.id), c.value);
    root->OpenSoundBrowser(c.kind, c.section, 0x20);
    ASSERT_NE(root->GetModalTab(), nullptr);
    auto* page = dynamic_cast<CTabPageLayer*>(root->GetModalTab()->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(typeid(*page) == c.page);
    EXPECT_EQ(page->GetPageName(), c.title);
    if (auto* multisample = dynamic_cast<MultisampleBrowser*>(page)) EXPECT_EQ(multisample->IsDrums(), c.value == 2);
    root->CloseModal();
  }
}

TEST_F(SynthCommandsTest, SavingOverWhatIsNoRegularFileFailsAndLeavesItAsItWas) {
  ASSERT_EQ(Model().SetMode(2), 2);
  const std::string fifo = folder / "fifo.PMB2all";
  const std::string dangling = folder / "dangling.PMB2all";
  const std::string dir = folder / "dir.PMB2all";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink((folder / "missing").c_str(), dangling.c_str()), 0);
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  std::string deep = folder.Path();
  while (deep.size() < 4100) deep += "/.";
  deep += "/long.PMB2all";
  const struct {
    std::string path, why;
  } cases[] = {
      {fifo, "\"" + fifo + "\" is not a regular file; it was not replaced"},
      {dangling, "Cannot follow the link \"" + dangling + "\": No such file or directory"},
      {dir, "\"" + dir + "\" is not a regular file; it was not replaced"},
      {deep, "Cannot save \"" + deep + "\": File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 120));
    EXPECT_EQ(Save(c.path), std::vector<std::string>{"Save Error\n" + c.why});
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(dangling.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_FALSE(CommandModel::Exists(folder / "missing"));
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_FALSE(CommandModel::Exists(folder / "long.PMB2all"));
  // Nothing else was left in the folder (no temporary file).
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) entries += e.path().filename() != "";
  EXPECT_EQ(entries, 3u);

  // A link to a data file: the file it names is replaced, the link stays.
  const std::string target = folder / "target.PMB2all";
  const std::string link = folder / "link.PMB2all";
  WriteBytes(target, {1, 2, 3});
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(Save(link).empty());
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  int32_t type = 0;
  EXPECT_TRUE(ProbeDataFile(target, &type, nullptr));
  EXPECT_EQ(type, 1);
}

// Whatever the name typed, a save of each type offered opens again from the open panel.
TEST_F(SynthCommandsTest, EachTypeSavedUnderAnyNameLoadsBackFromTheOpenPanel) {
  ASSERT_EQ(Model().SetMode(2), 2);
  std::vector<CFileTypeRow> rows;
  BackgroundLayer::BuildFileTypeList(&rows, &Model(), -1);
  ASSERT_GT(rows.size(), 2u);
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string extension = std::string(rows[k].pattern).substr(1);
    for (const std::string& typed : {"plain" + std::to_string(k), "other" + std::to_string(k) + ".PMB2all"}) {
      if (k == 0 && typed.find('.') != std::string::npos) continue;
      SCOPED_TRACE(typed + " as " + rows[k].label);
      EXPECT_TRUE(Save(folder / typed, static_cast<int>(k)).empty());
      const size_t dot = typed.find('.');
      const std::string saved = folder / (typed.substr(0, dot) + extension);
      int32_t type = 0;
      ASSERT_TRUE(ProbeDataFile(saved, &type, nullptr));
      EXPECT_EQ(type, rows[k].fileType);
      if (dot != std::string::npos) EXPECT_FALSE(CommandModel::Exists(folder / typed));
      gsv::MessageBoxScript boxes;
      gsv::FilePanelScript panels;
      panels.Choose(saved);
      root->OpenFilePanel(1008);
      loop.RunUntilIdle();
      EXPECT_TRUE(boxes.calls().empty());
    }
  }
}

// A save that fails keeps the old file and says why, naming the file: one the musician keeps
// read-only, a folder that is not there or may not be written, a file past the size this process
// may write (where a full device fails the same way).
TEST_F(SynthCommandsTest, AFailedSaveSaysWhyAndNamesTheFile) {
  ASSERT_EQ(Model().SetMode(2), 2);
  const std::string kept = folder / "kept.PMB2all";
  WriteBytes(kept, {1, 2, 3});
  ASSERT_EQ(::chmod(kept.c_str(), 0444), 0);
  const std::string closed = folder / "closed";
  ASSERT_EQ(::mkdir(closed.c_str(), 0500), 0);
  const std::string large = folder / "large.PMB2all";
  WriteBytes(large, {4, 5, 6});
  struct Case {
    const char* what;
    std::string path, why;
    bool limit = false;  // the file-size limit at 1 MiB while it saves
  };
  std::vector<Case> cases = {
      {"a read-only file", kept, "\"" + kept + "\" is read-only; it was not replaced"},
      {"a folder that is not there", folder / "gone/new.PMB2all",
       "Cannot save \"" + folder / "gone/new.PMB2all" + "\": no file can be made in its folder \"" + folder / "gone" +
           "\" (No such file or directory)"},
      {"past the file-size limit", large, "Cannot write \"" + large + "\": File too large", true},
  };
  // Whoever may write anywhere writes here too.
  if (::access(closed.c_str(), W_OK) != 0)
    cases.push_back({"a folder without write permission", closed + "/new.PMB2all",
                     "Cannot save \"" + closed + "/new.PMB2all\": no file can be made in its folder \"" + closed +
                         "\" (Permission denied)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = ReadBytes(c.path);
    std::vector<std::string> boxes;
    if (c.limit) {
      struct rlimit was {};
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
      struct rlimit small = was;
      small.rlim_cur = 1u << 20;
      const auto signal = std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
      boxes = Save(c.path);
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
      std::signal(SIGXFSZ, signal);
    } else {
      boxes = Save(c.path);
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"Save Error\n" + c.why});
    EXPECT_EQ(ReadBytes(c.path), before) << "the old file changed";
  }
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
}

// A load that fails says why, naming the file, and leaves the image as it was: a file cut short,
// one of a version this editor does not know, one whose data the instrument refuses.
TEST_F(SynthCommandsTest, AFailedLoadSaysWhyAndNamesTheFile) {
  ASSERT_EQ(Model().SetMode(2), 2);
  const std::string all = folder / "all.PMB2all";
  const std::string program = folder / "one.PMB2pr";
  ASSERT_TRUE(Model().SaveFile(all, 1, 0));
  ASSERT_TRUE(Model().SaveFile(program, 8, 0));
  const std::vector<uint8_t> whole = ReadBytes(all);
  std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  const std::string cut = folder / "cut.PMB2all";
  WriteBytes(cut, bytes);
  bytes = whole;
  Q52730::bytes::PutBE32(bytes.data() + 8, 7);
  const std::string later = folder / "later.PMB2all";
  WriteBytes(later, bytes);
  const struct {
    const char* what;
    std::string path, why;
    bool refused;  // the instrument answers the program's transmission with write protected
  } cases[] = {
      {"a file cut short", cut, "Cannot load \"" + cut + "\": the file is cut short (load native failed)", false},
      {"a later version", later,
       "Cannot load \"" + later +
           "\": its version 7 is unknown: this editor reads versions 0 and 1 (load native failed)",
       false},
      {"refused by the instrument", program,
       "Cannot load \"" + program + "\": its data could not be taken on or sent to the instrument. The instrument answered: write protected.",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(Model().GetImage() + img::kCurrentProgramOffset, "Changed since the save  ", 24);
    const synthtest::Bytes before = Slice(0, img::kImageSize);
    if (c.refused)
      sim.AddFault({plimb2sim::Match::Function(0x75, 0x00), plimb2sim::Fault::Action::kStatus, 0x02, 1});
    EXPECT_EQ(Load(c.path), std::vector<std::string>{"Load Error\n" + c.why});
    sim.ClearFaults();
    EXPECT_TRUE(Slice(0, img::kImageSize) == before) << "the image changed";
  }
}

TEST_F(SynthCommandsTest, ASaveTheModelRefusesLeavesTheOldFile) {
  ASSERT_EQ(Model().SetMode(4), 4);
  const std::string path = folder / "songs.PMB2asq";
  WriteBytes(path, {9, 8, 7});
  // No song 200: the song bank cannot be written.
  Model().GetImage()[img::CurrentSoundRecordOffset(2) + 1] = 200;
  EXPECT_EQ(Save(path),
            std::vector<std::string>{"Save Error\nCannot save \"" + path + "\": save native failed"});
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{9, 8, 7}));
}

}  // namespace
}  // namespace commands_test
