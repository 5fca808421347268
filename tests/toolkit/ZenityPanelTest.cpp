// The file panels' process: zenity's argument vector, and a stand-in program in zenity's place
// run for real, read and reaped from a run loop on the monotonic clock while the loop goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mainloop/RunLoop.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvFilePanel.h"

namespace {

using Journal = std::vector<std::string>;
using toolkit_test::TempFolder;

TEST(ZenityArguments, OpenAndSave) {
  gsv::FilePanelRequest open;
  open.title = "Import";
  open.folder = "/home/u/banks";
  open.types = {{"All Data (*.PMB2all)", "*.PMB2all"}, {"A | B", "*.PMB2pr;*.PMB2cm"}};
  open.typeIndex = 1;
  EXPECT_EQ(gsv::ZenityFileSelectionArguments(open, 0x3400012),
            (std::vector<std::string>{"--file-selection", "--title=Import", "--filename=/home/u/banks/",
                                      // the requested filter first; '|' would end the name
                                      "--file-filter=A / B | *.[Pp][Mm][Bb]2[Pp][Rr] *.[Pp][Mm][Bb]2[Cc][Mm]",
                                      "--file-filter=All Data (*.PMB2all) | *.[Pp][Mm][Bb]2[Aa][Ll][Ll]",
                                      "--attach=54525970"}));

  gsv::FilePanelRequest save;
  save.save = true;
  save.folder = "/tmp/";
  save.fileName = "../Untitled.PMB2all";
  save.types = {{"All Data (*.PMB2all)", "*.PMB2all"}};
  save.typeIndex = 5;  // outside: the first
  EXPECT_EQ(
      gsv::ZenityFileSelectionArguments(save, 0),
      (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--filename=/tmp/Untitled.PMB2all",
                                "--file-filter=All Data (*.PMB2all) | *.[Pp][Mm][Bb]2[Aa][Ll][Ll]"}));
}

// A save is of the type chosen before it: its panel offers that type alone. The type is chosen
// in a radio list that prints the chosen row's hidden index.
TEST(ZenityArguments, TheTypeListAndTheSavePanelOfTheChosenType) {
  gsv::FilePanelRequest save;
  save.save = true;
  save.folder = "/tmp";
  save.fileName = "Untitled.PMB2cm";
  save.types = {{"All Data (*.PMB2all)", "*.PMB2all"}, {"Combi (*.PMB2cm)", "*.PMB2cm"}};
  save.typeIndex = 1;
  EXPECT_EQ(gsv::ZenityFileSelectionArguments(save, 0),
            (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--filename=/tmp/Untitled.PMB2cm",
                                      "--file-filter=Combi (*.PMB2cm) | *.[Pp][Mm][Bb]2[Cc][Mm]"}));
  gsv::FilePanelRequest list = save;
  list.save = false;
  list.typeChoice = true;
  list.title = "Export";
  EXPECT_EQ(gsv::ZenityTypeListArguments(list, 0x3400012),
            (std::vector<std::string>{"--list", "--radiolist", "--title=Export", "--text=File type:", "--column=",
                                      "--column=Index", "--column=Type", "--hide-column=2", "--print-column=2",
                                      "--hide-header", "--attach=54525970", "FALSE", "0", "All Data (*.PMB2all)",
                                      "TRUE", "1", "Combi (*.PMB2cm)"}));
}

TEST(ZenityArguments, AnyCasePatterns) {
  EXPECT_EQ(gsv::AnyCasePattern("*.PCG"), "*.[Pp][Cc][Gg]");
  EXPECT_EQ(gsv::AnyCasePattern("*.[ab]x?"), "*.[ab][Xx]?");
  EXPECT_EQ(gsv::AnyCasePattern("*"), "*");
}

// A listener that records and keeps its dialogs.
class Listener : public CGsvFileDialogListener {
 public:
  void OnFileDialogFinished(CGsvFileDialog* d, int result, void*) override {
    journal.push_back("Finished(" + std::to_string(result) + ")");
    paths = d->GetPaths();
  }
  void OnFileDialogClosed(CGsvFileDialog*, void*) override {
    journal.push_back("Closed");
    closed = true;
  }
  void OnFileTypeSelected(CGsvFileDialog*, int index, void*) override {
    journal.push_back("TypeSelected(" + std::to_string(index) + ")");
  }
  Journal journal;
  std::vector<std::string> paths;
  bool closed = false;
};

// A program in zenity's place: it writes its pid, arguments (one per line), environment's
// DISPLAY and open descriptors to files in the folder, then does what body says.
class FakeZenity {
 public:
  explicit FakeZenity(const std::string& body) {
    path_ = folder_ / "zenity";
    std::ofstream script(path_);
    script << "#!/bin/sh\n"
           << "echo $$ > '" << (folder_ / "pid") << "'\n"
           << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder_ / "args") << "'\n"
           << "ls -l /proc/$$/fd > '" << (folder_ / "fds") << "'\n"
           << body << "\n";
    script.close();
    chmod(path_.c_str(), 0755);
    gsv::SetZenityProgramForTesting(path_);
  }
  ~FakeZenity() { gsv::SetZenityProgramForTesting(""); }
  std::vector<std::string> Lines(const std::string& name) const {
    std::ifstream in(folder_ / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  std::string path_;
};

class ZenityPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { plimb2::RunLoop::SetMainForTesting(&loop); }
  void TearDown() override { plimb2::RunLoop::SetMainForTesting(nullptr); }

  CGsvOpenFileDialog* Open(const char* title = nullptr) {
    auto* dialog = new CGsvOpenFileDialog;
    dialogs.emplace_back(dialog);
    dialog->Init(nullptr, &listener, nullptr);
    dialog->SetTitle(title);
    dialog->AddFileType("All Data (*.PMB2all)", "*.PMB2all");
    dialog->AddFileType("Program (*.PMB2pr)", "*.PMB2pr");
    return dialog;
  }
  // Runs the loop (on the monotonic clock) until the listener heard Closed; counts the ticks
  // of a 10 ms timer meanwhile.
  bool WaitForClosed(int timeoutMs = 10000) {
    auto target = loop.NewTarget();
    auto timer = loop.AddTimer(target, [this] { ++ticks; });
    loop.StartTimer(timer, 10, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!listener.closed && std::chrono::steady_clock::now() < deadline) loop.Pump(20);
    loop.Purge(target);
    return listener.closed;
  }

  plimb2::RunLoop loop;
  Listener listener;
  std::vector<std::unique_ptr<CGsvFileDialog>> dialogs;
  int ticks = 0;
};

TEST_F(ZenityPanelTest, TheChosenPathComesBackWhileTheLoopGoesOn) {
  FakeZenity zenity("sleep 0.3; echo '/data/my song.PMB2pr'");
  const char* title = "Load $(touch injected) \"quoted\" 'x' ;`id`";
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(Open(title)->Run());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));  // not waited for
  ASSERT_TRUE(WaitForClosed());
  EXPECT_EQ(listener.journal, (Journal{"TypeSelected(1)", "Finished(1)", "Closed"}));
  EXPECT_EQ(listener.paths, std::vector<std::string>{"/data/my song.PMB2pr"});
  EXPECT_GE(ticks, 15);  // the loop ran its timers while the panel was up
  // The title arrived as one argument, uninterpreted.
  const std::vector<std::string> args = zenity.Lines("args");
  ASSERT_GE(args.size(), 2u);
  EXPECT_EQ(args[0], "--file-selection");
  EXPECT_EQ(args[1], std::string("--title=") + title);
  struct stat st {};
  EXPECT_NE(stat((zenity.Folder() + "/injected").c_str(), &st), 0);
}

TEST_F(ZenityPanelTest, NothingOfTheHostsProcessReachesThePanel) {
  FakeZenity zenity("exit 1");
  // A descriptor without close-on-exec, as a careless host leaves them.
  TempFolder folder;
  const std::string marker = folder / "host-file";
  const int leaky = open(marker.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(leaky, 3);
  ASSERT_TRUE(Open()->Run());
  ASSERT_TRUE(WaitForClosed());
  close(leaky);
  EXPECT_EQ(listener.journal, (Journal{"Finished(0)", "Closed"}));
  // The panel's input and error output are /dev/null, its output our pipe; the host's file is
  // not open in it.
  const std::vector<std::string> fds = zenity.Lines("fds");
  ASSERT_FALSE(fds.empty());
  bool sawNull = false;
  for (const std::string& line : fds) {
    EXPECT_EQ(line.find(marker), std::string::npos) << line;
    sawNull = sawNull || line.find(" 0 -> /dev/null") != std::string::npos;
  }
  EXPECT_TRUE(sawNull);
}

TEST_F(ZenityPanelTest, ExitStatusesAsAnswers) {
  struct Case {
    const char* body;
    Journal expected;
  };
  const std::vector<Case> cases = {
      {"exit 1", {"Finished(0)", "Closed"}},
      {"exit 0", {"Finished(0)", "Closed"}},  // OK without a path
      {"echo /a/b.PMB2all; exit 5", {"Closed"}},
      {"echo /a/b.PMB2all; exit 255", {"Closed"}},
      {"kill -9 $$", {"Closed"}},
      {"printf /a/no-newline.PMB2all", {"Finished(1)", "Closed"}},
  };
  for (const Case& c : cases) {
    FakeZenity zenity(c.body);
    listener = Listener{};
    ASSERT_TRUE(Open()->Run()) << c.body;
    ASSERT_TRUE(WaitForClosed()) << c.body;
    EXPECT_EQ(listener.journal, c.expected) << c.body;
  }
}

TEST_F(ZenityPanelTest, AHostThatIgnoresItsChildrenStillGetsTheAnswer) {
  FakeZenity zenity("echo /a/b.PMB2all");
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ignore, &previous);  // children are reaped by the system, no status
  ASSERT_TRUE(Open()->Run());
  const bool closed = WaitForClosed();
  sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_TRUE(closed);
  EXPECT_EQ(listener.journal, (Journal{"Finished(1)", "Closed"}));
  EXPECT_EQ(listener.paths, std::vector<std::string>{"/a/b.PMB2all"});
}

TEST_F(ZenityPanelTest, DeletingTheDialogEndsTheProcess) {
  FakeZenity zenity("sleep 30");
  CGsvOpenFileDialog* dialog = Open();
  ASSERT_TRUE(dialog->Run());
  // Wait until the program has started.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (zenity.Lines("pid").empty() && std::chrono::steady_clock::now() < deadline) loop.Pump(20);
  ASSERT_FALSE(zenity.Lines("pid").empty());
  const pid_t pid = std::stoi(zenity.Lines("pid")[0]);
  dialogs.clear();             // deletes the dialog
  EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped
  loop.RunUntilIdle();
  EXPECT_EQ(listener.journal, Journal{});
}

// The type list's answer is an index of the types; anything else breaks the run.
TEST_F(ZenityPanelTest, TheTypeListsAnswerChoosesTheTypeOfTheSave) {
  struct Case {
    const char* body;
    Journal expected;
  };
  const std::vector<Case> cases = {
      // The type, then the save panel (the same stand-in answers it with the index: no folder).
      {"echo 1", {"TypeSelected(0)", "TypeSelected(1)", "Finished(0)", "Closed"}},
      {"exit 1", {"TypeSelected(0)", "Finished(0)", "Closed"}},
      {"echo 2", {"TypeSelected(0)", "Closed"}},
      {"echo x1", {"TypeSelected(0)", "Closed"}},
      {"echo -1", {"TypeSelected(0)", "Closed"}},
  };
  for (const Case& c : cases) {
    FakeZenity zenity(c.body);
    listener = Listener{};
    auto* dialog = new CGsvSaveFileDialog;
    dialogs.emplace_back(dialog);
    dialog->Init(nullptr, &listener, nullptr);
    dialog->AddFileType("All Data (*.PMB2all)", "*.PMB2all");
    dialog->AddFileType("Program (*.PMB2pr)", "*.PMB2pr");
    ASSERT_TRUE(dialog->Run()) << c.body;
    ASSERT_TRUE(WaitForClosed()) << c.body;
    EXPECT_EQ(listener.journal, c.expected) << c.body;
  }
}

TEST_F(ZenityPanelTest, AMissingProgramFailsTheRun) {
  gsv::SetZenityProgramForTesting("/nonexistent/zenity");
  EXPECT_FALSE(Open()->Run());
  gsv::SetZenityProgramForTesting("");
  loop.RunUntilIdle();
  EXPECT_EQ(listener.journal, Journal{});
}

}  // namespace
