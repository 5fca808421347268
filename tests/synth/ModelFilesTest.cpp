// Data files through the model (a failed save keeps the old file; a loaded file sends what it
// changed), program changes from the host's audio thread, and edits that reach the instrument.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "model/Accessor.h"
#include "model/ParamRow.h"
#include "tests/support/ErrorLogCapture.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;
namespace fs = std::filesystem;

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ModelFilesTest : public SynthFixture {
 protected:
  ModelFilesTest() : dir_(config.Path() + "/files") { fs::create_directories(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  // The simulated instrument applies a parameter change of the current program's category to its
  // current program by the row the editor uses; the program play section, or null.
  ISection* InstrumentAppliesTheCategory() {
    ISection* play = Model().GetSoundSection(2);
    CParamRow row;
    if (!play || !play->GetParamInfo(kCategory, row)) return nullptr;
    sim.SetParameterApplier([row](plimb2sim::SimMemory& m, uint8_t fn, uint8_t section, uint32_t number, uint32_t value) {
      if (fn != 0x41 || section != 2 || number != static_cast<uint32_t>(kCategory)) return;
      if (const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor))
        accessor->SetValue(m.currentProgram.data(), static_cast<uint32_t>(row.offset), static_cast<int32_t>(value));
    });
    return play;
  }
  static constexpr int32_t kCategory = 0x100;
  std::string dir_;
};

TEST_F(ModelFilesTest, AFailedSaveKeepsTheOldFile) {
  const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  // The writer fails: a program bank that does not exist in the image.
  const std::string target = Path("bank.dat");
  WriteAll(target, old);
  EXPECT_FALSE(Model().SaveFile(target, 6, 15));
  EXPECT_EQ(ReadAll(target), old);
  // A FIFO where the file should be: refused at once, the FIFO stays.
  const std::string fifo = Path("fifo.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Model().SaveFile(fifo, 1, 0));
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A link to a missing file is refused; a link to a file keeps the link and replaces the file.
  const std::string dangling = Path("dangling.dat");
  ASSERT_EQ(symlink(Path("missing.dat").c_str(), dangling.c_str()), 0);
  EXPECT_FALSE(Model().SaveFile(dangling, 1, 0));
  EXPECT_FALSE(fs::exists(Path("missing.dat")));
  const std::string linked = Path("linked.dat");
  ASSERT_EQ(symlink(target.c_str(), linked.c_str()), 0);
  EXPECT_TRUE(Model().SaveFile(linked, 6, 2));
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_GT(ReadAll(target).size(), old.size());
  // No temporary file is left behind by any of these.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "bank.dat" || entry.path().filename() == "fifo.dat" ||
                entry.path().filename() == "dangling.dat" || entry.path().filename() == "linked.dat")
        << entry.path();
}

TEST_F(ModelFilesTest, ASaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile) {
  const std::string folder = Path("locked");
  fs::create_directories(folder);
  const std::string target = folder + "/all.dat";
  const Bytes old = {'k', 'e', 'e', 'p'};
  WriteAll(target, old);
  if (geteuid() == 0) {
    // Root writes into any folder: the folder is made unusable by a file in its place instead.
    const std::string blocked = Path("not-a-folder");
    WriteAll(blocked, old);
    EXPECT_FALSE(Model().SaveFile(blocked + "/all.dat", 1, 0));
    EXPECT_EQ(ReadAll(blocked), old);
    return;
  }
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  EXPECT_FALSE(Model().SaveFile(target, 1, 0));
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(ReadAll(target), old);
}

TEST_F(ModelFilesTest, ALoadedFileSendsOnlyTheBanksItChanged) {
  ASSERT_TRUE(Model().Connect(false, true));
  uint8_t* image = Model().GetImage();
  const Bytes ua = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  const Bytes uc = Slice(img::ProgramOffset(8, 0), img::kProgramBankSize);
  image[img::ProgramOffset(6, 5) + 30] ^= 0x44;
  image[img::ProgramOffset(8, 9) + 30] ^= 0x44;
  const Bytes fileUa = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  const Bytes fileUc = Slice(img::ProgramOffset(8, 0), img::kProgramBankSize);
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  std::memcpy(image + img::ProgramOffset(6, 0), ua.data(), ua.size());
  std::memcpy(image + img::ProgramOffset(8, 0), uc.data(), uc.size());
  sim.ClearTranscript();
  ASSERT_TRUE(Model().LoadFile(path, 0));
  // Between the mode change to programs and the one to combinations: banks UA and UC, nothing else.
  std::vector<Bytes> sysex;
  for (const Bytes& m : FromEditor(sim))
    if (m.size() > 7 && m[0] == 0xF0 && m[1] == 0x42 && m[6] != 0x12) sysex.push_back(m);
  ASSERT_GE(sysex.size(), 5u);
  EXPECT_EQ(sysex[0], Own({0x4E, 0x02}));
  EXPECT_EQ(sysex[1][6], 0x73);
  EXPECT_EQ(sysex[1][7], 0x0F);
  EXPECT_EQ(sysex[1][8], 6);
  size_t at = 2;
  while (at < sysex.size() && sysex[at][6] == 0x76) ++at;  // the bank's store
  ASSERT_LT(at, sysex.size());
  EXPECT_EQ(sysex[at][6], 0x73);
  EXPECT_EQ(sysex[at][8], 8);
  ++at;
  while (at < sysex.size() && sysex[at][6] == 0x76) ++at;
  ASSERT_LT(at + 1, sysex.size());
  EXPECT_EQ(sysex[at], Own({0x4E, 0x00}));
  EXPECT_EQ(sysex.back(), Own({0x4E, image[img::kModeByteOffset]}));
  for (const Bytes& m : sysex) EXPECT_FALSE(m[6] == 0x73 && m[7] != 0x0F) << "another block went out";
  EXPECT_EQ(SimSlice(img::ProgramOffset(6, 0), img::kProgramBankSize), fileUa);
  EXPECT_EQ(SimSlice(img::ProgramOffset(8, 0), img::kProgramBankSize), fileUc);
  EXPECT_EQ(Slice(img::ProgramOffset(6, 0), img::kProgramBankSize), fileUa);
}

// What of a loaded file the instrument took is the instrument's, as a received record is.
TEST_F(ModelFilesTest, ALoadedFilesRecordsTheInstrumentTookAreTheInstruments) {
  ASSERT_TRUE(Model().Connect(false, true));
  uint8_t* image = Model().GetImage();
  const Bytes ua = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  image[img::ProgramOffset(6, 5) + 30] ^= 0x44;
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  std::memcpy(image + img::ProgramOffset(6, 0), ua.data(), ua.size());
  ASSERT_TRUE(Model().LoadFile(path, 0)) << Model().GetFileError();
  EXPECT_EQ(Model().OriginOf(RecordOf(static_cast<ImageSlice>(kSliceProgramBank + 6), 5)), RecordOrigin::kInstrument);
}

TEST_F(ModelFilesTest, ALoadWhoseGlobalDataTimesOutSendsNoBankAndChangesNothing) {
  ASSERT_TRUE(Model().Connect(false, true));
  uint8_t* image = Model().GetImage();
  const Bytes global = Slice(img::kGlobalOffset, img::kGlobalSize);
  const Bytes ua = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  image[img::kGlobalOffset + 40] ^= 0x01;
  image[img::ProgramOffset(6, 0) + 30] ^= 0x01;
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  std::memcpy(image + img::kGlobalOffset, global.data(), global.size());
  std::memcpy(image + img::ProgramOffset(6, 0), ua.data(), ua.size());
  sim.ClearTranscript();
  sim.AddFault({plimb2sim::Match::Function(0x73), plimb2sim::Fault::Action::kSilent, 0, 1});
  EXPECT_FALSE(Model().LoadFile(path, 0));
  size_t banks = 0;
  for (const Bytes& m : FromEditor(sim)) banks += m.size() > 8 && m[0] == 0xF0 && m[6] == 0x73 && m[7] == 0x0F;
  EXPECT_EQ(banks, 0u);
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), global);
  EXPECT_EQ(Slice(img::ProgramOffset(6, 0), img::kProgramBankSize), ua);
}

// The answer to a file's global data is lost while the instrument takes them and moves to the
// channel they name: the editor keeps the file's global data, as the instrument does, and the
// message names only what did not go.
TEST_F(ModelFilesTest, AGlobalDumpTakenWithoutAnAnswerStaysTheFilesAndOnlyWhatDidNotGoIsNamed) {
  ASSERT_TRUE(Model().Connect(false, true));
  ASSERT_EQ(sim.Channel(), 0);
  uint8_t* image = Model().GetImage();
  const Bytes global = Slice(img::kGlobalOffset, img::kGlobalSize);
  const Bytes ua = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  constexpr uint8_t kNewChannel = 4;
  image[img::kGlobalOffset + img::kGlobalMidiChannelByte] = kNewChannel;
  image[img::ProgramOffset(6, 3) + 30] ^= 0x22;
  const Bytes fileGlobal = Slice(img::kGlobalOffset, img::kGlobalSize);
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  std::memcpy(image + img::kGlobalOffset, global.data(), global.size());
  std::memcpy(image + img::ProgramOffset(6, 0), ua.data(), ua.size());
  const Bytes instrumentUa = SimSlice(img::ProgramOffset(6, 0), img::kProgramBankSize);

  sim.AddFault({plimb2sim::Match::Function(0x73, 0x03), plimb2sim::Fault::Action::kSilent, 0, 1});
  EXPECT_FALSE(Model().LoadFile(path, 0));
  EXPECT_EQ(sim.Channel(), kNewChannel);
  EXPECT_EQ(Slice(img::kGlobalOffset, img::kGlobalSize), fileGlobal);
  EXPECT_EQ(Model().OriginOf(RecordOf(kSliceGlobal, 0)), RecordOrigin::kInstrument);
  Q52730::ISection* page = Model().GetGlobalSection();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetValue(0x80000400), kNewChannel);
  // The bank after the global data did not go: the editor and the instrument keep their own.
  EXPECT_EQ(Slice(img::ProgramOffset(6, 0), img::kProgramBankSize), ua);
  EXPECT_EQ(SimSlice(img::ProgramOffset(6, 0), img::kProgramBankSize), instrumentUa);
  const std::string error = Model().GetFileError();
  EXPECT_EQ(error.find("could not be taken on"), std::string::npos) << error;
  EXPECT_NE(error.find("program bank UA"), std::string::npos) << error;
  EXPECT_EQ(error.find("global"), std::string::npos) << error;
  EXPECT_TRUE(sim.Violations().empty());
}

// A file whose global data names another MIDI channel moves the instrument there with its global
// data: the banks after it, and every edit afterwards, go out on the new channel and are taken.
TEST_F(ModelFilesTest, ALoadedFileThatMovesTheGlobalChannelIsFollowedByTheEditsAfterIt) {
  ASSERT_TRUE(Model().Connect(false, true));
  ASSERT_EQ(sim.Channel(), 0);
  uint8_t* image = Model().GetImage();
  const Bytes global = Slice(img::kGlobalOffset, img::kGlobalSize);
  const Bytes ua = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  constexpr uint8_t kNewChannel = 9;
  image[img::kGlobalOffset + img::kGlobalMidiChannelByte] = kNewChannel;
  image[img::ProgramOffset(6, 3) + 30] ^= 0x22;
  const Bytes fileUa = Slice(img::ProgramOffset(6, 0), img::kProgramBankSize);
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  std::memcpy(image + img::kGlobalOffset, global.data(), global.size());
  std::memcpy(image + img::ProgramOffset(6, 0), ua.data(), ua.size());

  ASSERT_TRUE(Model().LoadFile(path, 0));
  EXPECT_EQ(sim.Channel(), kNewChannel);
  EXPECT_EQ(Model().GetGlobalChannel(), kNewChannel);
  EXPECT_EQ(SimSlice(img::ProgramOffset(6, 0), img::kProgramBankSize), fileUa);

  ISection* play = InstrumentAppliesTheCategory();
  ASSERT_NE(play, nullptr);
  const int32_t want = play->GetValue(kCategory) == 7 ? 3 : 7;
  play->SetValueEx(kCategory, want, kSetEdit, 0);
  loop.RunUntilIdle();
  EXPECT_TRUE(Eventually([&] { return (sim.Memory().currentProgram[img::kProgramCategoryByte] & 0x1F) == want; }));
  sim.SetParameterApplier(nullptr);
  EXPECT_TRUE(sim.Violations().empty());
}

// An all-data file makes the favorite its record names current; one naming a favorite that does
// not exist is refused before anything goes out, as a host chunk naming one is.
TEST_F(ModelFilesTest, AnAllDataFileNamingAFavoriteThatDoesNotExistIsRefused) {
  ASSERT_TRUE(Model().Connect(false, true));
  uint8_t* image = Model().GetImage();
  uint8_t& favorite = image[img::CurrentSoundRecordOffset(3) + 1];
  const uint8_t current = favorite;
  const Bytes before(image, image + img::kImageSize);
  image[img::ProgramOffset(6, 0) + 30] ^= 0x01;
  favorite = 200;
  const std::string path = Path("all.dat");
  ASSERT_TRUE(Model().SaveFile(path, 1, 0));
  image[img::ProgramOffset(6, 0) + 30] ^= 0x01;
  favorite = current;
  sim.ClearTranscript();
  testsupport::ErrorLogCapture log;
  EXPECT_FALSE(Model().LoadFile(path, 0));
  EXPECT_TRUE(Bytes(image, image + img::kImageSize) == before) << "the image changed";
  EXPECT_EQ(log.Lines("Data file refused"),
            std::vector<std::string>{"Data file refused: it names favorite 200, which does not exist"});
  for (const Bytes& m : FromEditor(sim))
    EXPECT_FALSE(m.size() > 8 && m[0] == 0xF0 && m[6] == 0x73) << "a dump went out";
}

TEST_F(ModelFilesTest, HostProgramChangesOnTheAudioThreadWaitForNothingAndArriveInOrder) {
  ASSERT_TRUE(Model().Connect(false, true));
  ASSERT_EQ(Model().GetLinkMode(), 2);
  loop.RunUntilIdle();
  sim.ClearTranscript();
  // The main thread is held (it does not pump) while the host's audio thread changes programs.
  std::atomic<bool> returned{false};
  std::thread audio([&] {
    Model().SelectSound(SoundRef{0, 5});
    Model().SelectSound(SoundRef{1, 9});
    Model().SelectSound(SoundRef{0, 7});
    returned = true;
  });
  const bool done = Eventually([&] { return returned.load(); });
  audio.join();
  ASSERT_TRUE(done);
  // Nothing of the work ran on the audio thread.
  for (const Bytes& m : FromEditor(sim)) EXPECT_NE(m[0] & 0xF0, 0xC0) << "a program change left on the audio thread";
  // The message thread runs them, in the order the host sent them.
  ASSERT_TRUE(Eventually([&] {
    loop.RunUntilIdle();
    return Model().GetCurrentBankIndex() == SoundRef{0, 7};
  }));
  std::vector<int> programs;
  for (const Bytes& m : FromEditor(sim))
    if ((m[0] & 0xF0) == 0xC0) programs.push_back(m[1]);
  EXPECT_EQ(programs, (std::vector<int>{5, 9, 7}));
}

TEST_F(ModelFilesTest, EditsReachTheInstrument) {
  ASSERT_TRUE(Model().Connect(false, true));
  ASSERT_EQ(Model().GetLinkMode(), 2);
  // A host automation parameter sends its knob's controller.
  sim.ClearTranscript();
  ISection* automation = Model().GetAutomationSection();
  ASSERT_NE(automation, nullptr);
  automation->SetValueEx(static_cast<int32_t>(0xA0000000u), 100, kSetEdit, 0);
  loop.RunUntilIdle();
  ASSERT_TRUE(backend.Flush());
  ASSERT_TRUE(Eventually([&] {
    for (const Bytes& m : FromEditor(sim))
      if (m == Bytes{0xB0, 74, 100}) return true;
    return false;
  }));

  // A program parameter edited through its section lands at its bytes in the instrument's
  // current program, which applies what it receives by the same rows.
  ISection* play = InstrumentAppliesTheCategory();
  ASSERT_NE(play, nullptr);
  const int32_t was = play->GetValue(kCategory);
  const int32_t want = was == 7 ? 3 : 7;
  play->SetValueEx(kCategory, want, kSetEdit, 0);
  loop.RunUntilIdle();
  ASSERT_TRUE(Eventually([&] { return (sim.Memory().currentProgram[img::kProgramCategoryByte] & 0x1F) == want; }));
  EXPECT_EQ(sim.Memory().currentProgram[img::kProgramCategoryByte], Model().GetImage()[img::kCurrentProgramOffset + img::kProgramCategoryByte]);
  sim.SetParameterApplier(nullptr);
}

}  // namespace
}  // namespace synthtest
