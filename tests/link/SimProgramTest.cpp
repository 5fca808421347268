/*
 * Starts the simulator program as a separate process and judges it from outside: by exit status,
 * output and error text, transcript, saved image and the info file it puts into the MIDI folder. A
 * test waits for that info file before it sends commands or signals, ends the process, and waits
 * for its exit before reading what it saved. One test also connects the editor's link to it
 * through the socket backend in the same folder. The default global data is checked separately
 * with the parameter table's lint.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "model/ImageLayout.h"
#include "model/ParamTableCatalog.h"
#include "platform/midi/SocketEndpoints.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/plimb2-sim/SimMemory.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using linktest::Bytes;
namespace img = Q52730::image;

// Makes a folder of its own for one test and removes it with everything in it when the test ends,
// failed or not.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "plimb2-sim-XXXXXX").string();
    // The template has to be a writable string, since mkdtemp replaces its X characters in place.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken permissions away, and removal needs them. Both calls report through
    // the error code, as a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The simulator program as a child process: its standard input is a pipe the test writes
// commands to, its standard error goes to a file.
class SimProcess {
 public:
  // output: the file its standard output goes to (the replies to its commands); empty: the test's.
  SimProcess(const std::vector<std::string>& args, const std::string& errors, const std::string& output = "") {
    int in[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; only the copy made as its
    // standard input survives. A child holding the write end would never see its input end. If the
    // pipe fails, pid_ stays -1 and Started() says so.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    std::vector<std::string> all = {PLIMB2_SIM_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    // posix_spawn wants writable pointers and a null at the end. They point into the strings
    // above, which therefore must not change from here on.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // The file is emptied at each start, so processes that share it one after another leave only
    // the latest one's messages.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!output.empty())
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child gets the environment without PLIMB2_MIDI_DIR. Otherwise a folder set in the
    // developer's shell would take part in the tests, and the case without options could not count
    // on "no MIDI folder".
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("PLIMB2_MIDI_DIR=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the read end, so the parent keeps only the end it writes to.
    close(in[0]);
    stdin_ = in[1];
  }
  // Ends a process that is still running, as after a failed assertion, and collects it so that no
  // zombie remains.
  ~SimProcess() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Adds the line end and expects the pipe to take the whole line in one write.
  void Command(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(stdin_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void Signal(int signal) { kill(pid_, signal); }
  // The exit status, -1 after 20 s or on a signal.
  int Wait() {
    // Polls 2000 times with 10 ms between, so a process that hangs fails the test instead of
    // blocking it.
    for (int i = 0; i < 2000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once collected, the process number may be given to another process; the flag keeps the
        // destructor from sending a signal to it.
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  bool exited_ = false;
};

// A file that can't be opened reads as empty text, so callers can poll for one that doesn't exist
// yet.
std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Looks every 10 ms for up to 20 s. With the info file it tells that the simulator has published
// its device.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Waits until the file holds the line, at most 20 s.
bool WaitForLine(const std::string& path, const std::string& line) {
  // The line end is part of the search, so a line that is only partly written does not count yet.
  for (int i = 0; i < 2000; ++i) {
    if (ReadText(path).find(line + "\n") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Flips bits in every 4099th byte of the pattern image, so a program that made the pattern afresh
// instead of loading the file would be found out.
Bytes TestImage() {
  plimb2sim::SimMemory memory;
  memory.FillPattern();
  Bytes image = memory.ToImage();
  for (size_t i = 0; i < image.size(); i += 4099) image[i] ^= 0x5A;  // not only what the pattern makes
  return image;
}

// Status 2 stands for mistakes in the options, status 1 for files and folders that are refused.
// Files to be saved are checked at the start too, so a bad target ends the program before it runs
// rather than after the work is done.
TEST(SimProgramTest, OptionsAndFilesThatAreWrongEndWithAMessage) {
  TempDir dir;
  const std::string errors = dir / "errors";
  mkfifo((dir / "fifo").c_str(), 0600);
  std::ofstream(dir / "short") << "short";
  fs::create_directory(dir / "folder");
  symlink((dir / "short").c_str(), (dir / "link").c_str());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--help"}, 0, ""},
      {{"--bogus"}, 2, "unknown option"},
      {{"--midi-dir"}, 2, "needs a value"},
      {{}, 2, "no MIDI folder"},
      {{"--midi-dir", dir / "missing"}, 1, "is not a folder"},
      {{"--midi-dir", dir.path(), "--load-image", dir / "short"}, 1, "holds 5 bytes"},
      {{"--midi-dir", dir.path(), "--load-image", dir / "fifo"}, 1, "not a regular file"},
      {{"--midi-dir", dir.path(), "--load-image", dir / "folder"}, 1, "not a regular file"},
      {{"--midi-dir", dir.path(), "--load-image", dir / "link"}, 1, "cannot open"},
      {{"--midi-dir", dir.path(), "--save-image", dir / "none/image"}, 1, "not a folder"},
      {{"--midi-dir", dir.path(), "--save-image", dir / "folder"}, 1, "not a regular file"},
      {{"--midi-dir", dir.path(), "--transcript", dir / "link"}, 1, "cannot open the transcript"},
      {{"--midi-dir", dir.path(), "--transcript", dir / "fifo"}, 1, "transcript"},
  };
  for (const Case& c : cases) {
    SimProcess sim(c.args, errors);
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.Wait(), c.status) << c.args.size() << " " << c.message;
    // An empty message is found in any text, so the help case is judged by its status alone.
    EXPECT_NE(ReadText(errors).find(c.message), std::string::npos) << ReadText(errors);
  }
  // Trying to save over the folder must not leave a temporary file inside it.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_FALSE(fs::exists(dir / "plimb2-simulator.info"));  // nothing was published
}

// Help goes to standard output, which is sent to a file here and searched for the options and for
// samples of the commands.
TEST(SimProgramTest, HelpDescribesTheOptionsAndTheCommands) {
  TempDir dir;
  const std::string out = dir / "out";
  std::vector<std::string> all = {PLIMB2_SIM_PROGRAM, "--help"};
  std::vector<char*> argv = {all[0].data(), all[1].data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string help = ReadText(out);
  for (const char* word : {"--midi-dir", "--load-image", "--save-image", "--transcript", "--help", "fault ",
                           "send mode", "quit", "SIGTERM", "--pattern-memory"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

// Two processes over the socket backend: the editor's link here, the simulator there.
class SimProcessTest : public ::testing::Test {
 protected:
  SimProcessTest() {
    plimb2::RunLoop::SetMainForTesting(&loop);
    linkpause::SetScale(0);
  }
  ~SimProcessTest() override {
    // The link is taken down while its loop is still the main one; after that the global settings
    // go back to normal.
    link.reset();
    plimb2::RunLoop::SetMainForTesting(nullptr);
    linkpause::SetScale(1);
  }
  void MakeLink(plimb2::midi::IMidiBackend& backend) {
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = progress.MakeDialog(loop);
    link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
  }

  // Declared first and so destroyed last, after the link that works in this folder.
  TempDir dir;
  plimb2::RunLoop loop;
  linktest::ProgressLogs progress;
  linktest::RecordingCallback model;
  std::unique_ptr<Q52730::CRemoteMIDIImpl> link;
};

// Follows one image through the whole chain: file to simulator, over the link to the editor, a
// bank back, and out to a file. Whatever the test did not change must be the same at the end.
TEST_F(SimProcessTest, AnImageLoadedDumpedChangedAndSavedByteForByte) {
  const Bytes image = TestImage();
  WriteBytes(dir / "in.img", image);
  SimProcess sim({"--midi-dir", dir.path(), "--load-image", dir / "in.img", "--save-image", dir / "out.img",
                  "--transcript", dir / "transcript"},
                 dir / "errors", dir / "output");
  ASSERT_TRUE(WaitForFile(dir / "plimb2-simulator.info")) << ReadText(dir / "errors");
  plimb2::midi::SocketEndpoints backend(dir.path());
  MakeLink(backend);
  ASSERT_TRUE(link->SearchDevice(&model, false)) << ReadText(dir / "errors");
  CMidiPortRecord out, in;
  link->GetPortNames(&out, &in, nullptr, nullptr);
  EXPECT_EQ(out.name, "PLIMB2 Simulator:MIDI In");
  EXPECT_EQ(in.name, "PLIMB2 Simulator:MIDI Out");

  // What the instrument holds is the image's.
  ASSERT_EQ(link->RequestPrograms(4, -1), 0u);
  ASSERT_EQ(link->RequestGlobal(), 0u);
  ASSERT_EQ(link->RequestArpPatterns(-1), 0u);
  const auto programs = model.Named("OnPrograms");
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_TRUE(std::equal(programs[0].data.begin(), programs[0].data.end(), image.begin() + img::ProgramOffset(4, 0)));
  const auto globals = model.Named("OnGlobal");
  ASSERT_EQ(globals.size(), 1u);
  EXPECT_TRUE(std::equal(globals[0].data.begin(), globals[0].data.end(), image.begin() + img::kGlobalOffset));
  const auto patternCalls = model.Named("OnArpPatterns");
  ASSERT_EQ(patternCalls.size(), 1u);
  const Bytes patterns = patternCalls[0].data;
  // This is what the 807511-byte dump unpacks to: without its 13 framing bytes it holds 100937
  // groups of seven bytes and one byte more.
  ASSERT_EQ(patterns.size(), 706560u);
  EXPECT_TRUE(std::equal(patterns.begin(), patterns.end(), image.begin() + img::kArpPatternsOffset));

  // A bank sent to it and a fault on command.
  Bytes bank(img::kProgramBankSize);
  // The values run 1, 4, 7 and so on, wrapping at 256, so a shifted or partly stored bank would
  // show.
  for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(i * 3 + 1);
  ASSERT_EQ(link->TransmitPrograms(5, -1, bank.data(), static_cast<uint32_t>(bank.size()), true), 0u);
  sim.Command("fault status 02 for 77");
  // The command travels by pipe and the write request by socket, and nothing orders the two.
  // Waiting for the answer makes certain that the fault is in place first.
  ASSERT_TRUE(WaitForLine(dir / "output", "fault added")) << ReadText(dir / "errors");
  // The instrument's status 02 comes back in the low byte of the link's error code.
  EXPECT_EQ(link->WriteProgram(0, 0), 0xC0000002u);
  link->Disconnect();

  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0) << ReadText(dir / "errors");
  // The loaded image with only bank 5 replaced. The refused write must have left no trace.
  Bytes expected = image;
  std::copy(bank.begin(), bank.end(), expected.begin() + img::ProgramOffset(5, 0));
  const Bytes saved = ReadBytes(dir / "out.img");
  ASSERT_EQ(saved.size(), expected.size());
  const auto diff = std::mismatch(saved.begin(), saved.end(), expected.begin());
  EXPECT_TRUE(diff.first == saved.end()) << "first difference at byte " << (diff.first - saved.begin());
  EXPECT_FALSE(fs::exists(dir / "plimb2-simulator.info"));  // the device went away
  const std::string transcript = ReadText(dir / "transcript");
  // A transcript entry has the direction, the byte count and the bytes: here the identity request
  // that came in, and below it the status 02 that answered the write request.
  EXPECT_NE(transcript.find(" in 6 F0 7E 7F 06 01 F7\n"), std::string::npos);
  EXPECT_NE(transcript.find(" out 9 F0 42 30 00 01 49 24 02 F7\n"), std::string::npos);
}

// The info file's name comes from the device name, in small letters with a hyphen for the space.
// SIGINT must lead to a complete save just as SIGTERM does.
TEST_F(SimProcessTest, InterruptedItSavesWhatItLoaded) {
  const Bytes image = TestImage();
  WriteBytes(dir / "in.img", image);
  WriteBytes(dir / "out.img", Bytes(10, 1));  // replaced whole
  SimProcess sim({"--midi-dir", dir.path(), "--name", "PLIMB2 Second", "--load-image", dir / "in.img",
                  "--save-image", dir / "out.img"},
                 dir / "errors");
  ASSERT_TRUE(WaitForFile(dir / "plimb2-second.info")) << ReadText(dir / "errors");
  sim.Signal(SIGINT);
  EXPECT_EQ(sim.Wait(), 0);
  // The ten bytes put there before are gone, so the file was replaced and not written over in
  // part.
  EXPECT_TRUE(ReadBytes(dir / "out.img") == image);
  for (const auto& entry : fs::directory_iterator(dir.path()))  // no temporary file left
    EXPECT_EQ(entry.path().filename().string().find("out.img."), std::string::npos) << entry.path();
}

TEST_F(SimProcessTest, QuitOnItsInputEndsItToo) {
  SimProcess sim({"--midi-dir", dir.path(), "--save-image", dir / "out.img"}, dir / "errors");
  ASSERT_TRUE(WaitForFile(dir / "plimb2-simulator.info"));
  // An unknown command is reported on standard error and the program goes on reading; otherwise
  // the "quit" after it would not be reached.
  sim.Command("launch rockets");
  sim.Command("quit");
  EXPECT_EQ(sim.Wait(), 0);
  EXPECT_NE(ReadText(dir / "errors").find("unknown command: launch rockets"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "out.img").size(), static_cast<size_t>(img::kImageSize));
}

TEST_F(SimProcessTest, PatternMemoryStartsNamedAndOnItsOwnChannel) {
  SimProcess sim({"--midi-dir", dir.path(), "--pattern-memory", "--save-image", dir / "out.img"}, dir / "errors");
  ASSERT_TRUE(WaitForFile(dir / "plimb2-simulator.info"));
  sim.Command("quit");
  EXPECT_EQ(sim.Wait(), 0);
  const Bytes image = ReadBytes(dir / "out.img");
  ASSERT_EQ(image.size(), static_cast<size_t>(img::kImageSize));
  // A program's name stands at the start of its record. Bank 6 is written as UA and the program
  // number with three digits, 15 characters in all.
  EXPECT_EQ(std::string(image.begin() + img::ProgramOffset(6, 3), image.begin() + img::ProgramOffset(6, 3) + 15),
            "Sim Prog UA-003");
  EXPECT_EQ(image[img::kGlobalMidiChannelByte], 0);
}

// The problems the global table's lint finds in a global block.
std::vector<std::string> GlobalProblems(const uint8_t* global) {
  CNamedTable table;
  // A missing table is returned as a problem, so that a check for an empty list can't pass without
  // anything having been examined.
  if (!FindCatalogTable("global", table)) return {"no global table"};
  CTableLimits limits = table.entry->limits;
  // Only the copy of the limits is changed. The lint then takes the given block as the table's
  // initial record and tests its values against the ranges.
  limits.initRecord = global;
  return LintParamTable(*table.table.desc, limits);
}

TEST(SimMemoryTest, TheDefaultGlobalDataHoldsEveryValueInsideItsRange) {
  plimb2sim::SimMemory memory;
  memory.FillPattern();
  EXPECT_EQ(GlobalProblems(memory.global.data()), std::vector<std::string>{});
  // The channel is in the low four bits and counted from 0, so 0 means channel 1.
  EXPECT_EQ(memory.global[img::kGlobalMidiChannelByte] & 0x0F, 0);
  // The lint sees values outside their ranges: patterned bytes like those the instrument once
  // started with (its channel byte then said channel 7 while it answered on channel 1).
  for (size_t i = 0; i < memory.global.size(); ++i) memory.global[i] = static_cast<uint8_t>(97 + i * 31 + (i >> 8) * 7);
  EXPECT_FALSE(GlobalProblems(memory.global.data()).empty());
}

// The channel is kept in the global block as well, so a "channel" command has to show up in the
// saved image, and the block must still pass the lint.
TEST_F(SimProcessTest, WithoutOptionsItSavesTheDefaultMemoryOnTheChannelItWasGiven) {
  struct Case {
    const char* command;  // before quit; null: none
    uint8_t channel;
  } cases[] = {{nullptr, 0}, {"channel 6", 6}, {"channel 15", 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command ? c.command : "default");
    SimProcess sim({"--midi-dir", dir.path(), "--save-image", dir / "out.img"}, dir / "errors");
    // The process before has taken its info file away on leaving, so this waits for the new one.
    ASSERT_TRUE(WaitForFile(dir / "plimb2-simulator.info"));
    // Both commands go through the same pipe and are read in order, so the channel is set before
    // the save that "quit" brings about.
    if (c.command) sim.Command(c.command);
    sim.Command("quit");
    EXPECT_EQ(sim.Wait(), 0);
    const Bytes image = ReadBytes(dir / "out.img");
    ASSERT_EQ(image.size(), static_cast<size_t>(img::kImageSize));
    EXPECT_EQ(std::string(image.begin() + img::ProgramOffset(0, 0), image.begin() + img::ProgramOffset(0, 0) + 14),
              "Sim Prog A-000");
    EXPECT_EQ(image[img::kGlobalOffset + img::kGlobalMidiChannelByte] & 0x0F, c.channel);
    // Cuts the block out of the image, because the lint expects a pointer to the start of the
    // global data.
    Bytes global(image.begin() + img::kGlobalOffset, image.begin() + img::kGlobalOffset + img::kGlobalSize);
    EXPECT_EQ(GlobalProblems(global.data()), std::vector<std::string>{});
  }
}

}  // namespace
