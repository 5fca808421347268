// The page menu's file panels: the types offered by mode, the panels' titles and names, what the
// model is asked with which index, the error boxes, and files that are not what they seem.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/vst2/AudioEffectX.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "tests/model/CommaLocale.h"

namespace commands_test {
namespace {

// Row order is kept, so comparing the result checks the order of the offered types as well as
// their names.
std::vector<std::string> Labels(const std::vector<CFileTypeRow>& rows) {
  std::vector<std::string> out;
  for (const CFileTypeRow& row : rows) out.push_back(row.label);
  return out;
}

// Row 0 of the mode's lists and of the auto-load list, so type index 0 stands for All Data there.
// The import and export panels do not have this row.
const std::string kAll = "All Data (*.PMB2all)";

// Drives the root layer's file commands with scripted panels and message boxes, then looks at what
// CommandModel recorded. The model never writes a file itself; the files on disk come from the
// tests, through Data and WriteBytes.
class FilesTest : public CommandsFixture {
 protected:
  // The image gets its full size because DataFile passes on a bare pointer without a length.
  void SetUp() override {
    CommandsFixture::SetUp();
    image.assign(static_cast<size_t>(Q52730::image::kImageSize), 0);
  }
  // Sets both modes together. In mode 6 the link mode picks the sound types: 6 with link mode 2
  // still offers the program rows, and 6 with 6 offers All Data alone.
  void Mode(int32_t mode, int32_t linkMode) {
    model.mode = mode;
    model.linkMode = linkMode;
  }
  // A data file of type at name in the folder; its path.
  std::string Data(const std::string& name, int32_t type, int32_t index = 0) {
    // A real data file is needed where a panel answer is to be accepted, since open panels look at
    // the content before the model is called.
    const std::string path = folder / name;
    WriteBytes(path, DataFile(type, index, image.data()));
    return path;
  }
  // The panel of command answered with path, after its type list (a save of several types)
  // answered with type; the message boxes it showed.
  std::vector<std::string> Run(int command, const std::string& path, bool ok = true, int type = -1) {
    // One flag decides the result of SaveFile, LoadFile and SetAutoLoadFile alike, so a caller
    // picks success or failure without knowing which of them the command reaches.
    model.fileOk = ok;
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    gsv::FilePanelScript panels;
    // The answers are used up in the order they are queued, and the type list comes up before the
    // name panel, so the type has to be queued first. Type 0 is a real row, which is why -1 means
    // that no type list is expected.
    if (type >= 0) panels.ChooseType(type);
    panels.Choose(path);
    root->OpenFilePanel(command);
    // The panels answer through the run loop. Without this step the model's calls and the boxes
    // would not be there yet when the caller checks them.
    AnswerPanels();
    // A save of several types takes two panels, the type list and then the name; other commands
    // take one. A wrong count would mean that an answer went to the wrong panel.
    EXPECT_EQ(panels.requests().size(), type >= 0 ? 2u : 1u);
    return Texts(boxes);
  }

  // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
  TempFolder folder;
  std::vector<uint8_t> image;
};

// BuildFileTypeList is static and is called here directly, with no panel and no global strip; the
// page kind is handed in as a number.
TEST_F(FilesTest, TheLoadAndSavePanelsOfferTheTypesOfTheMode) {
  struct Case {
    const char* what;
    int32_t mode, linkMode;
    // 0 adds the drum kit rows and 1 the arpeggio rows, in front of the link mode's own rows; -1
    // adds nothing. It counts only in mode 6: the case with mode 4 and kind 0 still gets just the
    // sequencer rows.
    int globalPageKind;
    // Matters only with page kind 1. The cases stand on both sides of the border: pattern 4 is a
    // preset and gets no single-pattern row, pattern 5 is a user pattern and gets one.
    int arpSelection;
    std::vector<std::string> labels;
  } cases[] = {
      {"favorites", 8, 8, -1, 0, {kAll, "All Favorites (*.PMB2afr)", "Favorite (*.PMB2fr)"}},
      {"combination", 0, 0, -1, 0, {kAll, "All Combi (*.PMB2acm)", "Bank Combi (*.PMB2bcm)", "Combi (*.PMB2cm)"}},
      {"program", 2, 2, -1, 0, {kAll, "All Prog (*.PMB2apr)", "Bank Program (*.PMB2bpr)", "Program (*.PMB2pr)"}},
      {"sequencer", 4, 4, -1, 0, {kAll, "All SEQ (*.PMB2asq)", "SEQ (*.PMB2sq)"}},
      {"drum kits after programs", 6, 2, 0, 0,
       {kAll, "All DrumKit (*.PMB2adk)", "DrumKit (*.PMB2dk)", "All Prog (*.PMB2apr)", "Bank Program (*.PMB2bpr)",
        "Program (*.PMB2pr)"}},
      {"preset pattern", 6, 0, 1, 4,
       {kAll, "All Arpeggio Pattern (*.PMB2aap)", "All Combi (*.PMB2acm)", "Bank Combi (*.PMB2bcm)",
        "Combi (*.PMB2cm)"}},
      {"user pattern", 6, 8, 1, 5,
       {kAll, "All Arpeggio Pattern (*.PMB2aap)", "Arpeggio Pattern (*.PMB2ap)", "All Favorites (*.PMB2afr)",
        "Favorite (*.PMB2fr)"}},
      {"another global page", 6, 4, -1, 9, {kAll, "All SEQ (*.PMB2asq)", "SEQ (*.PMB2sq)"}},
      {"the page outside global mode", 4, 4, 0, 9, {kAll, "All SEQ (*.PMB2asq)", "SEQ (*.PMB2sq)"}},
      {"no sound mode", 6, 6, -1, 0, {kAll}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mode(c.mode, c.linkMode);
    sections.arp.SelectIndex(c.arpSelection);
    // The leftover row must be gone afterwards: the list is replaced, not added to.
    std::vector<CFileTypeRow> rows = {{99, "stale", "*.x"}};
    BackgroundLayer::BuildFileTypeList(&rows, &model, c.globalPageKind);
    EXPECT_EQ(Labels(rows), c.labels);
  }
  std::vector<CFileTypeRow> rows;
  // Without a model there is no mode to read, so All Data is the only row, although page kind 0
  // would add drum kits in mode 6.
  BackgroundLayer::BuildFileTypeList(&rows, nullptr, 0);
  EXPECT_EQ(Labels(rows), std::vector<std::string>{kAll});
}

TEST_F(FilesTest, EachCommandOpensItsPanelWithItsTitleTypesAndName) {
  // A save of several types asks for the type first (typeList), then the name.
  struct Case {
    int command;
    bool save;
    const char* title;
    std::vector<std::string> labels;
    std::vector<std::string> patterns;
    const char* fileName;
    // True only for 1009. The export, 1011, is a save too, but with its single type it goes
    // straight to the name panel.
    bool typeList = false;
  } cases[] = {
      {1008, false, "", {kAll, "All Combi (*.PMB2acm)", "Bank Combi (*.PMB2bcm)", "Combi (*.PMB2cm)"},
       {"*.PMB2all", "*.PMB2acm", "*.PMB2bcm", "*.PMB2cm"}, ""},
      {1009, true, "", {kAll, "All Combi (*.PMB2acm)", "Bank Combi (*.PMB2bcm)", "Combi (*.PMB2cm)"},
       {"*.PMB2all", "*.PMB2acm", "*.PMB2bcm", "*.PMB2cm"}, "Untitled.PMB2all", true},
      {1010, false, "Import", {"All Files (*.PCG)"}, {"*.PCG"}, ""},
      {1011, true, "Export", {"PLIMB2 PCG (*.PCG)"}, {"*.PCG"}, "Untitled.PCG"},
      {1074, false, "Select Auto Load File", {kAll, "PLIMB PCG (*.PCG)", "PLIMB2 PCG (*.PCG)"},
       {"*.PMB2all", "*.PCG", "*.PCG"}, ""},
  };
  // The combination mode gives 1008 and 1009 their four rows. The import, export and auto-load
  // rows hold no combination types.
  Mode(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    gsv::MessageBoxScript boxes;
    gsv::FilePanelScript panels;
    // The type list is answered with row 0 so that the cancel after it falls on the name panel,
    // whose request is checked below.
    if (c.typeList) panels.ChooseType(0);
    panels.Cancel();
    root->OpenFilePanel(c.command);
    AnswerPanels();
    ASSERT_EQ(panels.requests().size(), c.typeList ? 2u : 1u);
    // For 1009 the first request must be the type list; for the other commands the first request
    // is also the last and must be an ordinary panel.
    EXPECT_EQ(panels.requests()[0].typeChoice, c.typeList);
    // The last request is the file panel itself: the second of two for 1009, the only one
    // otherwise.
    const gsv::FilePanelRequest& r = panels.requests().back();
    EXPECT_EQ(r.save, c.save);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.typeIndex, 0);
    EXPECT_EQ(r.fileName, c.fileName);
    std::vector<std::string> labels, patterns;
    for (const gsv::FileType& t : r.types) labels.push_back(t.name), patterns.push_back(t.pattern);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(patterns, c.patterns);
    // Cancelling does nothing.
    EXPECT_TRUE(model.files.empty());
    // Cancelling must not even bring the current song up to date, a step that a single-song save
    // takes before writing.
    EXPECT_EQ(model.syncs, 0);
    EXPECT_TRUE(boxes.calls().empty());
  }
  gsv::FilePanelScript panels;
  // The neighbours of the handled ids, on both sides of 1008 to 1011 and of 1074, open nothing.
  for (int id : {1007, 1012, 1073, 1075}) root->OpenFilePanel(id);
  EXPECT_TRUE(panels.requests().empty());
}

TEST_F(FilesTest, ChoosingATypeInTheSavePanelProposesItsName) {
  Mode(0, 0);
  gsv::FilePanelScript panels;
  // A held panel stays unanswered, so the root layer keeps the rows of the save panel while
  // OnFileTypeSelected is called by hand.
  panels.Hold();
  root->OpenFilePanel(1009);
  ASSERT_EQ(panels.held(), 1u);
  XESaveFileDialog save;
  save.Init(&window, root.get(), nullptr);
  // Row 3 is Combi with the pattern *.PMB2cm, so the proposed name becomes Untitled.PMB2cm.
  root->OnFileTypeSelected(&save, 3, nullptr);
  EXPECT_STREQ(save.GetFileNameString(), "Untitled.PMB2cm");
  root->OnFileTypeSelected(&save, 4, nullptr);  // beyond the rows: unchanged
  root->OnFileTypeSelected(&save, -1, nullptr);
  EXPECT_STREQ(save.GetFileNameString(), "Untitled.PMB2cm");
  // Open panels have no name to propose.
  XEFileSelectDialog open;
  open.Init(&window, root.get(), nullptr);
  root->OnFileTypeSelected(&open, 1, nullptr);
  // A null pointer, not an empty string: nothing was proposed at all.
  EXPECT_EQ(open.GetFileNameString(), nullptr);
  // The held panel is the type list.
  EXPECT_TRUE(panels.requests()[0].typeChoice);
  // While the panel is up no second one opens (its rows stay).
  root->OpenFilePanel(1010);
  // The import panel would have replaced the four rows with its single one, so the row count shows
  // that the refused command left the list of the open panel alone.
  EXPECT_EQ(panels.requests().size(), 1u);
  EXPECT_EQ(root->FileTypes().size(), 4u);
  // Answering the held panel ends the wait; only then may 1010 open, which makes the second
  // request below.
  EXPECT_TRUE(panels.AnswerHeld({gsv::FilePanelAnswer::Kind::kCancelled, ""}));
  AnswerPanels();
  panels.Cancel();
  root->OpenFilePanel(1010);
  EXPECT_EQ(panels.requests().size(), 2u);
  AnswerPanels();
}

// The type chosen in the list is what the name panel proposes and what the model is asked for.
TEST_F(FilesTest, TheTypeChosenBeforeTheNameIsProposedAndSaved) {
  Mode(0, 0);
  gsv::FilePanelScript panels;
  panels.ChooseType(3).Choose(folder / "Untitled.PMB2cm");
  root->OpenFilePanel(1009);
  AnswerPanels();
  ASSERT_EQ(panels.requests().size(), 2u);
  EXPECT_EQ(panels.requests()[1].fileName, "Untitled.PMB2cm");
  EXPECT_EQ(panels.requests()[1].typeIndex, 3);
  ASSERT_EQ(model.files.size(), 1u);
  // Row 3 of the list turns into file type 9, the number the model works with. The fields after
  // the path are type, index, whether a file already stood there, and the number of syncs before
  // the call.
  EXPECT_EQ(model.files[0], (FileCall{"save", folder / "Untitled.PMB2cm", 9, 0, false, 0}));
}

TEST_F(FilesTest, APanelThatCannotStartLeavesTheNextOneFree) {
  gsv::FilePanelScript panels;
  panels.FailToStart().Cancel();
  root->OpenFilePanel(1009);
  // No run loop turn lies between the two commands, so the failed start itself must free the way.
  // If the first panel still counted as open, the second request would never be made.
  root->OpenFilePanel(1008);
  EXPECT_EQ(panels.requests().size(), 2u);
  AnswerPanels();
}

TEST_F(FilesTest, ASaveHandsThePathTheTypeAndTheIndexOfTheTypeToTheModel) {
  // type: the row chosen in the type list; the name follows it.
  struct Case {
    const char* what;
    int32_t mode, linkMode;
    // Used by the cases in mode 6: page 5 shows the drum kits and page 4 the arpeggio patterns,
    // which puts their rows at indexes 1 and 2 of the type list.
    int globalPage;  // -1: no global strip
    int type;
    // What the panel returns as typed. A matching extension is kept in its own spelling
    // (c.pmb2CM), an unknown or absent one gets the type's added (x.txt becomes x.txt.PMB2all),
    // and one of another known type is replaced (Foo.PMB2all becomes Foo.PMB2cm).
    const char* name;
    // The index depends on the type: bank files take 7, the first value of the model's current
    // sound; a kit, pattern or favorite takes its selection; the rest take 0. Saving one song is
    // the only case with a sync before it, hence its last value of 1.
    FileCall call;  // path relative to the folder
  } cases[] = {
      {"all data", 2, 2, -1, 0, "a.PMB2all", {"save", "a.PMB2all", 1, 0, false, 0}},
      {"a combination", 0, 0, -1, 3, "c.PMB2cm", {"save", "c.PMB2cm", 9, 0, false, 0}},
      {"another case", 0, 0, -1, 3, "c.pmb2CM", {"save", "c.pmb2CM", 9, 0, false, 0}},
      {"a combination bank", 0, 0, -1, 2, "b.PMB2bcm", {"save", "b.PMB2bcm", 7, 7, false, 0}},
      {"a program bank", 2, 2, -1, 2, "b.PMB2bpr", {"save", "b.PMB2bpr", 6, 7, false, 0}},
      {"one song", 4, 4, -1, 2, "s.PMB2sq", {"save", "s.PMB2sq", 10, 0, false, 1}},
      {"all songs", 4, 4, -1, 1, "s.PMB2asq", {"save", "s.PMB2asq", 5, 0, false, 0}},
      {"a drum kit", 6, 2, 5, 2, "k.PMB2dk", {"save", "k.PMB2dk", 14, 12, false, 0}},
      {"an arpeggio pattern", 6, 2, 4, 2, "p.PMB2ap", {"save", "p.PMB2ap", 15, 33, false, 0}},
      {"a favorite", 8, 8, -1, 2, "f.PMB2fr", {"save", "f.PMB2fr", 16, 17, false, 0}},
      // The type chosen decides, not the name typed.
      {"an unknown extension", 2, 2, -1, 0, "x.txt", {"save", "x.txt.PMB2all", 1, 0, false, 0}},
      {"no extension", 0, 0, -1, 2, "bank", {"save", "bank.PMB2bcm", 7, 7, false, 0}},
      {"another type's extension", 0, 0, -1, 3, "Foo.PMB2all", {"save", "Foo.PMB2cm", 9, 0, false, 0}},
      {"the proposed name of all data", 2, 2, -1, 3, "Untitled.PMB2all", {"save", "Untitled.PMB2pr", 8, 0, false, 0}},
  };
  // The selections 12, 33 and 17 differ from each other and from the bank 7, so an index taken
  // from the wrong place shows up. Pattern 33 also has to be a user pattern, or the single-pattern
  // row would not be offered.
  sections.drums.SelectIndex(12);
  sections.arp.SelectIndex(33);
  sections.favorites.SetValueEx(0, 17, kSetForce, 0);
  // Makes sure the forced value was taken, since the favorite case expects it as its index.
  ASSERT_EQ(sections.favorites.GetValue(0), 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mode(c.mode, c.linkMode);
    // Cases without a page drop the strip, so a page shown by an earlier case cannot add its rows.
    if (c.globalPage >= 0) root->ShowGlobalPage(c.globalPage);
    else root->DropGlobalStrip();
    // The model lives through all cases, so its records are cleared for each one; otherwise the
    // count of one call and the sync count would add up.
    model.files.clear();
    model.syncs = 0;
    EXPECT_TRUE(Run(1009, folder / c.name, true, c.type).empty());
    FileCall expected = c.call;
    expected.path = folder / c.call.path;
    ASSERT_EQ(model.files.size(), 1u);
    EXPECT_EQ(model.files[0], expected);
  }
}

TEST_F(FilesTest, AFailedSaveLeavesNoFileBehindAndAnOldFileAsItWas) {
  Mode(0, 0);
  const std::string fresh = folder / "new.PMB2cm";
  model.fileError = "Cannot write \"" + fresh + "\": No space left on device";
  // The box has the heading first and the model's reason on the next line.
  EXPECT_EQ(Run(1009, fresh, false, 3), std::vector<std::string>{"Save Error\n" + model.fileError});
  ASSERT_EQ(model.files.size(), 1u);
  EXPECT_FALSE(model.files[0].existed);  // nothing was made before the model wrote
  EXPECT_FALSE(CommandModel::Exists(fresh));

  const std::string old = folder / "old.PMB2cm";
  WriteBytes(old, {1, 2, 3});
  // With an empty reason the box is the heading alone, without a trailing line break.
  model.fileError.clear();  // a model that does not say why
  EXPECT_EQ(Run(1009, old, false, 3), std::vector<std::string>{"Save Error"});
  // The fake model writes nothing, so unchanged bytes prove that the editor did not truncate or
  // remove the old file on its own account.
  EXPECT_EQ(ReadBytes(old), (std::vector<uint8_t>{1, 2, 3}));
}

// Whatever failed goes to standard error too, on one line with the product's name.
TEST_F(FilesTest, AFailureIsToldOnStandardErrorAsInItsBox) {
  Mode(2, 2);
  const std::string all = Data("all.PMB2all", 1);
  model.fileError = "Cannot load \"" + all + "\": the file is cut short (load native failed)";
  // The capture starts before the command runs and is read after the panels have answered, as the
  // message is printed in between.
  testing::internal::CaptureStderr();
  const std::vector<std::string> boxes = Run(1008, all, false);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(boxes, std::vector<std::string>{"Load Error\n" + model.fileError});
  // The line break between heading and reason in the box turns into a colon and a space here,
  // which keeps the message on one line. Searching for the text allows other output around it.
  EXPECT_NE(told.find(root->GetProductName() + ": Load Error: " + model.fileError + "\n"), std::string::npos) << told;
}

TEST_F(FilesTest, OpenPanelsLoadOrSetTheAutoLoadFileOrTellWhyNot) {
  Mode(2, 2);
  const std::string all = Data("all.PMB2all", 1);
  // The file is written with bank index 2 while the model's current bank is 7. The load case
  // expects 7, so the current bank decides where the data goes, not the index stored in the file.
  const std::string bank = Data("bank.PMB2bpr", 6, 2);
  // The lower-case extension is deliberate: the panels' pattern is *.PCG, and the match has to
  // ignore case.
  const std::string pcg = Data("lib.pcg", 23);
  // Set for the whole test but shown only when a load fails. The auto-load failure shows its
  // heading alone even though a reason is at hand.
  model.fileError = "Cannot load \"" + all + "\": its data could not be taken on or sent to the instrument";
  const std::string gone = folder / "gone.PMB2all";
  struct Case {
    const char* what;
    int command;
    std::string path;
    bool ok;
    std::vector<std::string> boxes;
    // An empty list means the file was refused before any model call, even though ok is true in
    // those cases.
    std::vector<FileCall> calls;
  } cases[] = {
      {"load", 1008, all, true, {}, {{"load", all, -1, 0, true, 0}}},
      {"load fails", 1008, all, false, {"Load Error\n" + model.fileError}, {{"load", all, -1, 0, true, 0}}},
      {"a bank goes to the current bank", 1008, bank, true, {}, {{"load", bank, -1, 7, true, 0}}},
      {"import", 1010, pcg, true, {}, {{"load", pcg, -1, 0, true, 0}}},
      {"auto load", 1074, all, true, {}, {{"auto", all, -1, 0, true, 0}}},
      {"auto load of a library", 1074, pcg, true, {}, {{"auto", pcg, -1, 0, true, 0}}},
      {"auto load fails", 1074, all, false, {"Select file Error"}, {{"auto", all, -1, 0, true, 0}}},
      // The panel refuses what it does not recognise before the model sees it.
      {"import of a native file", 1010, all, true, {"Error: Invalid data file\n\"" + all + "\" does not end in .PCG"},
       {}},
      {"a file gone", 1008, gone, true,
       {"Error: Invalid data file\nCannot open \"" + gone + "\": No such file or directory"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.files.clear();
    EXPECT_EQ(Run(c.command, c.path, c.ok), c.boxes);
    EXPECT_EQ(model.files, c.calls);
  }
}

// Answers the version query with 2400, which is VST 2.4, and any other opcode with 0, for no
// support.
VstIntPtr VSTCALLBACK ProductHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// The plug-in as the root layer asks it for the product's name.
class ProductEffect : public AudioEffectX {
 public:
  ProductEffect() : AudioEffectX(&ProductHost, 1, 0) {}
  // Returning true tells the caller that the text was filled in. The name has 21 characters and a
  // terminator, well within the 64 that VST 2 allows for a product string.
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
  void processReplacing(float**, float**, VstInt32) override {}
};

// The root layer of a plug-in with its product's name.
class ProductFilesTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // The window must let go of the first root layer before the assignment below deletes it.
    window.RemoveLayer(root.get(), false);
    root = std::make_unique<TestRoot>(&effect, &model);
    ASSERT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
    // Confirms that the name comes from the effect before any test relies on it in a caption or a
    // message.
    ASSERT_EQ(root->GetProductName(), "PLIMB2 Plug-In Editor");
  }
  // The root layer has to go here, while the effect it points to is still alive: effect belongs to
  // this derived class and is destroyed before the root member of the base. The base TearDown then
  // finds root empty and skips its own removal.
  void TearDown() override {
    if (root) window.RemoveLayer(root.get(), false);
    root.reset();
    FilesTest::TearDown();
  }
  ProductEffect effect;
};

// The open panel's refusal of a file it does not take: titled and told on standard error as the
// other file failures, whatever title the panel has (the Load panel has none).
TEST_F(ProductFilesTest, ARefusedFileIsTitledAndToldAsInItsBox) {
  Mode(2, 2);
  const std::string gone = folder / "gone.PMB2all";
  const std::string why = "Cannot open \"" + gone + "\": No such file or directory";
  // The Load panel has an empty title and the auto-load panel has one of its own, yet both must
  // give the same caption and the same line.
  for (const int command : {1008, 1074}) {
    SCOPED_TRACE(command);
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    gsv::FilePanelScript panels;
    panels.Choose(gone);
    testing::internal::CaptureStderr();
    root->OpenFilePanel(command);
    AnswerPanels();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].caption, "PLIMB2 Plug-In Editor");
    EXPECT_EQ(boxes.calls()[0].text, "Error: Invalid data file\n" + why);
    // Compared as a whole, unlike a search: the refusal must be told exactly once, with nothing
    // else printed.
    EXPECT_EQ(told, "PLIMB2 Plug-In Editor: Error: Invalid data file: " + why + "\n");
  }
}

// Files that are not what their names say, and names no file can have.
class SelectableTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    Mode(0, 0);
    gsv::FilePanelScript panels;
    panels.Cancel();
    // Opening and cancelling the Load panel fills the root layer's rows, and they stay after the
    // cancel. The type indexes of the cases refer to these rows.
    root->OpenFilePanel(1008);  // All Data, All Combi, Bank Combi, Combi
    AnswerPanels();
    dialog.Init(&window, root.get(), nullptr);
  }
  bool Selectable(const std::string& path, int typeIndex, bool directory = false) {
    // The dialog carries the chosen row, so it must be set before asking.
    dialog.SetFileTypeIndex(typeIndex);
    return root->IsFileSelectable(&dialog, path.c_str(), directory, nullptr);
  }
  // Kept apart from the test so that the comma locale fixture can run the very same cases.
  void ExpectTheCases() {
    const std::string all = Data("all.PMB2all", 1);
    const std::string combi = Data("c.PMB2cm", 9);
    // The right extension over 300 equal bytes: the name alone must not be enough.
    WriteBytes(folder / "junk.PMB2all", std::vector<uint8_t>(300, 0x41));
    WriteBytes(folder / "empty.PMB2all", {});
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that simply
    // opened the file would hang the test here.
    ASSERT_EQ(::mkfifo((folder / "fifo.PMB2all").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(all.c_str(), (folder / "link.PMB2all").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "missing.PMB2all").c_str(), (folder / "dangling.PMB2all").c_str()), 0);
    ASSERT_EQ(::mkdir((folder / "dir.PMB2all").c_str(), 0700), 0);
    // Valid All Data content, so the refusal can only come from the name.
    WriteBytes(folder / "noextension", DataFile(1, 0, image.data()));
    std::string deep = folder.Path();
    while (deep.size() < 4100) deep += "/.";
    // Each added "/." still names the same folder, so the path leads to a real data file but is
    // longer than 4100 characters, past the 4096 that Linux accepts for a path. The check below
    // uses the first 4000 characters to show that the folder part does resolve.
    deep += "/all.PMB2all";
    ASSERT_TRUE(CommandModel::Exists(deep.substr(0, 4000)));
    struct Case {
      std::string path;
      // Four rows are open, 0 to 3, so -1 and 4 lie just outside them and refuse even a good file.
      int typeIndex;
      // What the dialog says the entry is. The same dir.PMB2all is accepted when given as a folder
      // and refused when given as a file; a folder needs no valid type index.
      bool directory;
      bool selectable;
    } cases[] = {
        {all, 0, false, true},
        {folder / "link.PMB2all", 0, false, true},
        {combi, 3, false, true},
        {folder / "dir.PMB2all", 0, true, true},   // folders can be entered
        {folder.Path(), -1, true, true},
        {all, 3, false, false},                    // the extension of another type
        {combi, 0, false, false},
        {all, -1, false, false},
        {all, 4, false, false},
        {folder / "junk.PMB2all", 0, false, false},
        {folder / "empty.PMB2all", 0, false, false},
        {folder / "fifo.PMB2all", 0, false, false},  // refused without waiting for a writer
        {folder / "dangling.PMB2all", 0, false, false},
        {folder / "dir.PMB2all", 0, false, false},
        {folder / "noextension", 0, false, false},
        {folder / "missing.PMB2all", 0, false, false},
        {deep, 0, false, false},
    };
    for (const Case& c : cases) {
      // The trace is cut to 200 characters because of the overlong path.
      SCOPED_TRACE(c.path.substr(0, 200) + " " + std::to_string(c.typeIndex));
      EXPECT_EQ(Selectable(c.path, c.typeIndex, c.directory), c.selectable);
    }
    // A name whose extension differs only in case.
    ASSERT_EQ(::rename(all.c_str(), (folder / "ALL.pmb2ALL").c_str()), 0);
    EXPECT_TRUE(Selectable(folder / "ALL.pmb2ALL", 0));
    EXPECT_FALSE(Selectable(folder / "ALL.pmb2AL", 0));
  }

  CGsvOpenFileDialog dialog;
};

TEST_F(SelectableTest, OnlyADataFileWithTheChosenTypesExtensionCanBeChosen) { ExpectTheCases(); }

// The same under a host's comma locale.
class CommaSelectableTest : public SelectableTest {
 protected:
  // Borrows the suite setup of CommaLocaleTest, which GoogleTest would not run for this fixture by
  // itself.
  static void SetUpTestSuite() { CommaLocaleTest::SetUpTestSuite(); }
  static void TearDownTestSuite() { CommaLocaleTest::TearDownTestSuite(); }
  void SetUp() override {
    // A skip here leaves the root layer unbuilt, yet GoogleTest still calls TearDown, so the
    // checks for an empty root on the way down are needed.
    if (!std::setlocale(LC_ALL, CommaLocaleTest::kName)) GTEST_SKIP() << "no comma locale could be made";
    // The C locale and the C++ global locale are separate settings: the first governs functions
    // such as strtod, the second the streams created from now on. Both are set before the base
    // SetUp, so the root layer and the files are also made under the comma.
    std::locale::global(CommaLocaleTest::CommaCppLocale());
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    SelectableTest::SetUp();
  }
  void TearDown() override {
    // The fixture is taken down under the comma locale too; after that both locales go back to the
    // classic one, or later tests in the same process would run with a decimal comma.
    SelectableTest::TearDown();
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(CommaSelectableTest, UnderACommaLocaleTheSameFilesCanBeChosen) { ExpectTheCases(); }

}  // namespace
}  // namespace commands_test
