// The open and save dialogs with scripted panels: what the listener hears, in which order, the
// type taken from the chosen name, refused files, paths and names, and the dialog's lifetime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvWindow.h"

namespace {

using Journal = std::vector<std::string>;
using toolkit_test::TempFolder;

// Records every report; refuses what refuse says; keeps the dialog when keep is set.
class Listener : public CGsvFileDialogListener {
 public:
  void OnFileDialogFinished(CGsvFileDialog* dialog, int result, void* user) override {
    Log("Finished(" + std::to_string(result) + ")", dialog, user);
    finishedPaths = dialog->GetPaths();
    if (const char* name = dialog->GetFileNameString()) finishedName = name;
  }
  void OnFileDialogClosed(CGsvFileDialog* dialog, void* user) override {
    Log("Closed", dialog, user);
    if (!keep) CGsvFileDialogListener::OnFileDialogClosed(dialog, user);
  }
  void OnFileTypeSelected(CGsvFileDialog* dialog, int index, void* user) override {
    Log("TypeSelected(" + std::to_string(index) + ")", dialog, user);
    // The frame proposes a name for the type.
    if (proposeNames) dialog->UpdateFileName(("Untitled." + std::to_string(index)).c_str());
  }
  bool IsFileSelectable(CGsvFileDialog* dialog, const char* path, bool isDirectory, void* user) override {
    Log(std::string("IsFileSelectable(") + path + (isDirectory ? ",dir)" : ")"), dialog, user);
    return !refuse;
  }
  void OnFileRefused(CGsvFileDialog* dialog, const char* path, void* user) override {
    Log(std::string("Refused(") + path + ")", dialog, user);
    if (showRefusal) CGsvFileDialogListener::OnFileRefused(dialog, path, user);
  }
  void Log(const std::string& entry, CGsvFileDialog* dialog, void* user) {
    journal.push_back(entry);
    EXPECT_EQ(user, &userData) << entry;
    EXPECT_EQ(dialog->GetUserData(), &userData) << entry;
  }

  Journal journal;
  int userData = 0;
  bool refuse = false;
  bool keep = false;
  bool proposeNames = false;
  bool showRefusal = false;
  std::vector<std::string> finishedPaths;
  std::string finishedName;
};

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plimb2::RunLoop::SetMainForTesting(&loop);
    view.Attach(&window);
    view.SetNativeWindow(0x1c00003);
  }
  void TearDown() override {
    view.Detach();
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }
  template <class Dialog>
  Dialog* Make(int typeIndex = 0) {
    auto* dialog = new Dialog;
    dialog->Init(&window, &listener, &listener.userData);
    dialog->AddFileType("All Data (*.PMB2all)", "*.PMB2all");
    dialog->AddFileType("Program (*.PMB2pr)", "*.PMB2pr");
    dialog->AddFileType("Combi (*.PMB2cm)", "*.PMB2cm");
    dialog->SetFileTypeIndex(typeIndex);
    return dialog;
  }
  Journal Settle() {
    loop.RunUntilIdle();
    Journal out;
    out.swap(listener.journal);
    return out;
  }

  plimb2::ManualClock clock;
  plimb2::RunLoop loop{&clock};
  CGsvWindow window;
  CGsvHeadlessView view{100, 100};
  gsv::FilePanelScript script;
  Listener listener;
};

TEST_F(FileDialogTest, AnOpenPanelReportsTheTypeOfTheChosenNameThenFinishesAndCloses) {
  struct Case {
    std::string chosen;
    int startIndex;
    Journal expected;
    int indexAfter;
  };
  const std::vector<Case> cases = {
      {"/data/a.PMB2pr", 0, {"TypeSelected(1)", "IsFileSelectable(/data/a.PMB2pr)", "Finished(1)", "Closed"}, 1},
      // Letters of either case; the type already shown is not reported again.
      {"/data/b.pmb2PR", 1, {"IsFileSelectable(/data/b.pmb2PR)", "Finished(1)", "Closed"}, 1},
      {"/data/c.PMB2cm", 1, {"TypeSelected(2)", "IsFileSelectable(/data/c.PMB2cm)", "Finished(1)", "Closed"}, 2},
      // No type matches: the index stays, the listener decides.
      {"/data/d.txt", 0, {"IsFileSelectable(/data/d.txt)", "Finished(1)", "Closed"}, 0},
      // A dot in a folder's name does not count.
      {"/x.PMB2pr/e", 0, {"IsFileSelectable(/x.PMB2pr/e)", "Finished(1)", "Closed"}, 0},
  };
  listener.keep = true;
  for (const Case& c : cases) {
    script.Choose(c.chosen);
    std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>(c.startIndex));
    ASSERT_TRUE(dialog->Run());
    EXPECT_EQ(listener.journal, Journal{}) << "nothing before Run returns";
    EXPECT_EQ(Settle(), c.expected) << c.chosen;
    EXPECT_EQ(dialog->GetFileTypeIndex(), c.indexAfter) << c.chosen;
    EXPECT_EQ(listener.finishedPaths, std::vector<std::string>{c.chosen});
    EXPECT_FALSE(dialog->IsRunning());
  }
}

TEST_F(FileDialogTest, ARefusedFileGivesTheErrorAndTheRunEndsCancelled) {
  listener.refuse = true;
  listener.keep = true;
  listener.showRefusal = true;
  gsv::MessageBoxScript boxes;
  boxes.Press("OK");
  script.Choose("/data/a.PMB2cm");
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  dialog->SetTitle("Import");
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(Settle(), (Journal{"TypeSelected(2)", "IsFileSelectable(/data/a.PMB2cm)", "Refused(/data/a.PMB2cm)",
                               "Finished(0)", "Closed"}));
  EXPECT_TRUE(dialog->GetPaths().empty());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Error: Invalid data file");
  EXPECT_EQ(boxes.calls()[0].caption, "Import");
  EXPECT_EQ(boxes.calls()[0].parent, &window);
}

TEST_F(FileDialogTest, ADirectoryIsOfferedAsOne) {
  TempFolder folder;
  listener.keep = true;
  script.Choose(folder.Path());
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(Settle()[0], "IsFileSelectable(" + folder.Path() + ",dir)");
}

TEST_F(FileDialogTest, ACancelKeepsTheEarlierPaths) {
  listener.keep = true;
  script.Choose("/data/a.PMB2all").Cancel();
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  ASSERT_TRUE(dialog->Run());
  Settle();
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(Settle(), (Journal{"Finished(0)", "Closed"}));
  EXPECT_EQ(dialog->GetPaths(), std::vector<std::string>{"/data/a.PMB2all"});
  // Init clears them.
  dialog->Init(&window, &listener, &listener.userData);
  EXPECT_TRUE(dialog->GetPaths().empty());
}

TEST_F(FileDialogTest, GetFileRefOutsideThePathsIsParamErrAndLeavesTheOutputAlone) {
  TempFolder folder;
  const std::string file = folder.Path() + "/song.PMB2all";
  std::ofstream(file) << "x";
  listener.keep = true;
  script.Choose(file);
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  std::string out = "untouched";
  EXPECT_EQ(dialog->GetFileRef(0, &out), CGsvFileDialog::kParamErr);  // nothing chosen yet
  ASSERT_TRUE(dialog->Run());
  Settle();
  for (int bad : {1, -1, 1 << 30}) {
    EXPECT_EQ(dialog->GetFileRef(bad, &out), CGsvFileDialog::kParamErr) << bad;
    EXPECT_EQ(out, "untouched");
  }
  EXPECT_EQ(dialog->GetFileRef(0, &out), CGsvFileDialog::kNoError);
  EXPECT_EQ(out, file);
  ::unlink(file.c_str());
  out = "untouched";
  EXPECT_EQ(dialog->GetFileRef(0, &out), CGsvFileDialog::kFileNotFound);
  EXPECT_EQ(out, "untouched");
}

TEST_F(FileDialogTest, TheSavePanelSplitsTheChoiceIntoFolderAndName) {
  listener.keep = true;
  listener.proposeNames = true;
  script.ChooseType(2).Choose("/Users/a/Data.PMB2cm");
  std::unique_ptr<CGsvSaveFileDialog> dialog(Make<CGsvSaveFileDialog>());
  dialog->SetFileName("Untitled.PMB2all");
  ASSERT_TRUE(dialog->Run());
  // The starting type is reported before the type list shows (the listener may propose a name).
  EXPECT_EQ(listener.journal, (Journal{"TypeSelected(0)"}));
  ASSERT_EQ(script.requests().size(), 1u);
  EXPECT_TRUE(script.requests()[0].typeChoice);
  EXPECT_EQ(script.requests()[0].typeIndex, 0);
  // The chosen type is reported, and its proposed name shown, before the name is asked for.
  EXPECT_EQ(Settle(), (Journal{"TypeSelected(0)", "TypeSelected(2)", "Finished(1)", "Closed"}));
  ASSERT_EQ(script.requests().size(), 2u);
  EXPECT_TRUE(script.requests()[1].save);
  EXPECT_FALSE(script.requests()[1].typeChoice);
  EXPECT_EQ(script.requests()[1].typeIndex, 2);
  EXPECT_EQ(script.requests()[1].fileName, "Untitled.2");
  EXPECT_EQ(listener.finishedPaths, std::vector<std::string>{"/Users/a"});
  EXPECT_EQ(listener.finishedName, "Data.PMB2cm");
  EXPECT_EQ(dialog->GetFileTypeIndex(), 2);
  // A file at the root.
  script.ChooseType(0).Choose("/Data.PMB2all");
  ASSERT_TRUE(dialog->Run());
  Settle();
  EXPECT_EQ(dialog->GetPaths(), std::vector<std::string>{"/"});
  EXPECT_STREQ(dialog->GetFileNameString(), "Data.PMB2all");
}

TEST_F(FileDialogTest, TheSavePanelReportsTheIndexItStartsOn) {
  listener.keep = true;
  script.Cancel().Cancel();
  std::unique_ptr<CGsvSaveFileDialog> dialog(Make<CGsvSaveFileDialog>(2));
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(listener.journal, (Journal{"TypeSelected(2)"}));
  EXPECT_EQ(script.requests()[0].typeIndex, 2);
  // Cancelling the type list cancels the save.
  EXPECT_EQ(Settle(), (Journal{"TypeSelected(2)", "Finished(0)", "Closed"}));
  EXPECT_EQ(script.requests().size(), 1u);
  // An index beyond the types starts on the first.
  dialog->SetFileTypeIndex(7);
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(Settle(), (Journal{"TypeSelected(0)", "Finished(0)", "Closed"}));
}

// The type chosen decides what the file is, whatever the typed name says: the name gets that
// type's extension, so that the open panel takes it for that type again.
TEST_F(FileDialogTest, TheChosenTypeDecidesAndTheNameFollowsIt) {
  TempFolder folder;
  struct Case {
    int type;
    std::string typed, saved;
  } cases[] = {
      {2, "Foo.PMB2cm", "Foo.PMB2cm"},
      {2, "Foo.pmb2CM", "Foo.pmb2CM"},      // letters of either case
      {2, "Foo", "Foo.PMB2cm"},             // no extension: the type's is added
      {2, "Foo.", "Foo.PMB2cm"},
      {2, "Foo.PMB2all", "Foo.PMB2cm"},     // another type's extension is replaced
      {1, "Untitled.PMB2all", "Untitled.PMB2pr"},
      {0, "my.sounds", "my.sounds.PMB2all"},  // an unknown one stays, the type's follows
      {2, ".PMB2cm", ".PMB2cm"},
  };
  listener.keep = true;
  std::unique_ptr<CGsvSaveFileDialog> dialog(Make<CGsvSaveFileDialog>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    script.ChooseType(c.type).Choose(folder / c.typed);
    ASSERT_TRUE(dialog->Run());
    EXPECT_EQ(Settle().back(), "Closed");
    EXPECT_EQ(dialog->GetFileTypeIndex(), c.type);
    EXPECT_STREQ(dialog->GetFileNameString(), c.saved.c_str());
    // The open panel takes the saved name for the type it was saved as.
    EXPECT_EQ(gsv::MatchFileType(dialog->GetFileTypes(), folder / c.saved), c.type);
  }
}

// A name the extension turned into that of a file that exists: the panel asked about the typed
// name only, so the user is asked again; "No" cancels the save.
TEST_F(FileDialogTest, ReplacingAFileTheTypedNameDidNotNameIsAskedFor) {
  TempFolder folder;
  { std::ofstream(folder / "Old.PMB2cm") << "kept"; }
  listener.keep = true;
  std::unique_ptr<CGsvSaveFileDialog> dialog(Make<CGsvSaveFileDialog>());
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    gsv::MessageBoxScript boxes;
    boxes.Press(answer);
    script.ChooseType(2).Choose(folder / "Old");
    ASSERT_TRUE(dialog->Run());
    const Journal journal = Settle();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "A file named \"Old.PMB2cm\" already exists. Do you want to replace it?");
    EXPECT_EQ(boxes.calls()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(journal[journal.size() - 2], std::string(answer) == "Yes" ? "Finished(1)" : "Finished(0)");
  }
  EXPECT_STREQ(dialog->GetFileNameString(), "Old.PMB2cm");
  // A name that already had the extension was asked about by the panel itself.
  gsv::MessageBoxScript boxes;
  script.ChooseType(2).Choose(folder / "Old.PMB2cm");
  ASSERT_TRUE(dialog->Run());
  Settle();
  EXPECT_TRUE(boxes.calls().empty());
}

// A question that cannot be shown replaces nothing: the save is cancelled.
TEST_F(FileDialogTest, AQuestionThatCannotBeShownReplacesNothing) {
  TempFolder folder;
  { std::ofstream(folder / "Old.PMB2cm") << "kept"; }
  gsv::MessageBoxScript boxes;  // the box fails: nothing is replaced
  script.ChooseType(2).Choose(folder / "Old");
  CGsvSaveFileDialog* dialog = Make<CGsvSaveFileDialog>();
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(Settle(), (Journal{"TypeSelected(0)", "TypeSelected(2)", "Finished(0)", "Closed"}));  // deleted
  EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST_F(FileDialogTest, WhatThePanelIsAskedFor) {
  script.Cancel();
  CGsvOpenFileDialog* dialog = Make<CGsvOpenFileDialog>(1);
  dialog->SetTitle("Select Auto Load File");
  ASSERT_TRUE(dialog->Run());
  const gsv::FilePanelRequest& r = script.requests().at(0);
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.title, "Select Auto Load File");
  ASSERT_EQ(r.types.size(), 3u);
  EXPECT_EQ(r.types[1].name, "Program (*.PMB2pr)");
  EXPECT_EQ(r.types[1].pattern, "*.PMB2pr");
  EXPECT_EQ(r.typeIndex, 1);
  EXPECT_EQ(r.owner, 0x1c00003u);  // the window's native window
  EXPECT_FALSE(r.folder.empty());
  Settle();
}

TEST_F(FileDialogTest, APanelThatCannotStartReportsNothingAndStaysTheCallers) {
  script.FailToStart();
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  EXPECT_FALSE(dialog->Run());
  EXPECT_FALSE(dialog->IsRunning());
  EXPECT_EQ(Settle(), Journal{});
}

TEST_F(FileDialogTest, ABrokenPanelOnlyCloses) {
  script.Break();
  Make<CGsvOpenFileDialog>()->Run();
  EXPECT_EQ(Settle(), (Journal{"Closed"}));  // the default Closed deletes it
}

TEST_F(FileDialogTest, ADetachedDialogIsDeletedWhenItsPanelEnds) {
  // Without a listener from the start, and detached while the panel is up: no report, no leak.
  script.Choose("/data/a.PMB2all").Choose("/data/b.PMB2all");
  auto* quiet = new CGsvOpenFileDialog;
  quiet->Init(&window, nullptr, nullptr);
  ASSERT_TRUE(quiet->Run());
  CGsvOpenFileDialog* detached = Make<CGsvOpenFileDialog>();
  ASSERT_TRUE(detached->Run());
  detached->DetachListener();
  EXPECT_EQ(Settle(), Journal{});
}

TEST_F(FileDialogTest, DeletingADialogTakesItsPanelDownWithoutAReport) {
  script.Hold();
  CGsvOpenFileDialog* dialog = Make<CGsvOpenFileDialog>();
  ASSERT_TRUE(dialog->Run());
  EXPECT_EQ(script.held(), 1u);
  EXPECT_FALSE(dialog->Run());  // one panel at a time
  delete dialog;
  EXPECT_EQ(script.held(), 0u);
  EXPECT_EQ(Settle(), Journal{});
}

TEST_F(FileDialogTest, TheFolderOfAChoiceIsWhereTheNextPanelStarts) {
  listener.keep = true;
  script.Choose("/music/banks/a.PMB2all").Cancel();
  std::unique_ptr<CGsvOpenFileDialog> dialog(Make<CGsvOpenFileDialog>());
  ASSERT_TRUE(dialog->Run());
  Settle();
  ASSERT_TRUE(dialog->Run());
  Settle();
  EXPECT_EQ(script.requests().at(1).folder, "/music/banks");
}

TEST(FileTypeMatch, ByTheLastComponentsExtensionInEitherCase) {
  const std::vector<gsv::FileType> types = {
      {"All Data", "*.PMB2all"}, {"PCG", "*.PCG"}, {"Both", "*.PMB2pr; *.PMB2cm"}, {"Plain", "*.pcg"}};
  struct Case {
    const char* path;
    int type;
  };
  for (const Case& c : {Case{"/a/b.PMB2all", 0}, Case{"b.pmb2ALL", 0}, Case{"/a/x.pcg", 1}, Case{"/a/y.PMB2cm", 2},
                        Case{"/a/y.PMB2pr", 2}, Case{"/a/y.PMB2prx", -1}, Case{"/a.PMB2all/z", -1},
                        // A hidden file is of its extension's type too: a save may be named so.
                        Case{"/a/.PMB2all", 0}, Case{"/a/.hidden.PMB2cm", 2}, Case{"", -1}, Case{"/a/", -1}})
    EXPECT_EQ(gsv::MatchFileType(types, c.path), c.type) << c.path;
}

}  // namespace
