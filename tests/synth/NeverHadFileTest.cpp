// A data file saved while the editor never had some records holds the initial image's bytes for
// them. The save says how many such records it holds; a load takes a record equal to the initial
// image byte for byte as a placeholder: the image keeps its own record there, so neither the load
// nor a project saved after it sends the initial image over the instrument's sounds, and a record
// received since the save stays the musician's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using Q52730::RecordOrigin;

constexpr int32_t kBankD = 3;
const auto kSliceD = static_cast<Q52730::ImageSlice>(Q52730::kSliceProgramBank + kBankD);

Bytes BankIn(const Bytes& image, int32_t bank) {
  return Bytes(image.begin() + img::ProgramOffset(bank, 0), image.begin() + img::ProgramOffset(bank + 1, 0));
}

class NeverHadFileTest : public SynthFixture {
 protected:
  std::string File(const char* name) { return config.Path() + "/" + name; }
  // A new model that syncs every part of the instrument but program bank D.
  void ConnectWithoutBankD() {
    model.reset();
    SetSetup(SetupId(kSetupAllSw), 0);
    SetSetup(SetupProgBankId(kBankD), 0);
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  // A new model, connected with a sync of everything.
  void ConnectWithEverything() {
    model.reset();
    SetSetup(SetupId(kSetupAllSw), 1);
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
  }
  void Pump() {
    for (int i = 0; i < 4000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
    loop.RunUntilIdle();
  }
  Bytes Chunk() {
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
    return out;
  }
  bool Given(const Bytes& chunk) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, false, false);
  }
  // The instrument's bank D renamed on its panel: it differs from the initial image and from any
  // copy an earlier model received.
  void RenameBankDOnThePanel(const char* stem) {
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      for (size_t n = 0; n < 128; ++n) {
        std::string name = stem + std::string(" ") + std::to_string(n);
        name.resize(24, ' ');
        std::memcpy(m.Program(kBankD, n).data(), name.data(), name.size());
      }
    });
  }
};

// What a save says, on standard error, of the records it holds that the editor never had.
TEST_F(NeverHadFileTest, ASaveSaysHowManyOfItsRecordsTheEditorNeverHad) {
  struct Case {
    const char* what;
    int32_t type, bank;
    bool withoutD;   // the sync left bank D out
    const char* said;  // what the save says; null: nothing of records never had
  };
  const Case cases[] = {
      {"all data, bank D never had", ft::kAllData, 0, true, "128 records the editor never had"},
      {"program bank D, never had", ft::kProgramBank, kBankD, true, "128 records the editor never had"},
      {"program bank A, received", ft::kProgramBank, 0, true, nullptr},
      {"all data, everything received", ft::kAllData, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withoutD)
      ConnectWithoutBankD();
    else
      ConnectWithEverything();
    const std::string path = File("saved.file");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Model().SaveFile(path, c.type, c.bank)) << Model().GetFileError();
    loop.RunUntilIdle();
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.said)
      EXPECT_NE(told.find(c.said), std::string::npos) << told;
    else
      EXPECT_EQ(told.find("never had"), std::string::npos) << told;
  }
}

// A file saved without bank D, loaded beside an instrument or offline: its bank D is never had,
// and neither the load nor the restore of a project saved after it sends it.
TEST_F(NeverHadFileTest, AFilesRecordsEqualToTheInitialImageCountAsNeverHad) {
  enum class Load { kBesideTheInstrument, kOfflineThenRestored };
  struct Case {
    const char* what;
    int32_t type, bank;
    Load load;
  };
  const Case cases[] = {
      {"all data, loaded beside the instrument", ft::kAllData, 0, Load::kBesideTheInstrument},
      {"program bank D, loaded beside the instrument", ft::kProgramBank, kBankD, Load::kBesideTheInstrument},
      {"all programs, loaded beside the instrument", ft::kAllPrograms, 0, Load::kBesideTheInstrument},
      {"all data, loaded offline, the project restored", ft::kAllData, 0, Load::kOfflineThenRestored},
      {"program bank D, loaded offline, the project restored", ft::kProgramBank, kBankD,
       Load::kOfflineThenRestored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithoutBankD();
    const std::string path = File("partial.file");
    ASSERT_TRUE(Model().SaveFile(path, c.type, c.bank)) << Model().GetFileError();
    RenameBankDOnThePanel("Panel D");
    const Bytes panelD = BankIn(sim.Memory().ToImage(), kBankD);

    if (c.load == Load::kBesideTheInstrument) {
      ConnectWithEverything();
      ASSERT_TRUE(Model().LoadFile(path, c.bank)) << Model().GetFileError();
      Pump();
      for (int32_t n : {0, 64, 127})
        EXPECT_FALSE(Q52730::IsPending(Model().OriginOf(Q52730::RecordOf(kSliceD, n)))) << "D-" << n;
    } else {
      model.reset();
      ASSERT_TRUE(Model().LoadFile(path, c.bank)) << Model().GetFileError();
      for (int32_t n : {0, 64, 127})
        EXPECT_EQ(Model().OriginOf(Q52730::RecordOf(kSliceD, n)), RecordOrigin::kInitial) << "D-" << n;
      const Bytes project = Chunk();
      ConnectWithEverything();
      ASSERT_TRUE(Given(project));
      Pump();
    }
    EXPECT_TRUE(BankIn(sim.Memory().ToImage(), kBankD) == panelD) << "the instrument's bank D was replaced";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// A bank file load makes the current program the one its record names, but not one of the file's
// records that count as never had: the current program stays as it was, on the instrument, in the
// image and in a project saved after the load. What it does take is a copy of the file's record.
TEST_F(NeverHadFileTest, ABankLoadLeavesTheCurrentProgramWhenItNamesARecordNeverHad) {
  struct Case {
    const char* what;
    int32_t type, bank;
    bool beside;          // loaded beside the instrument; else offline, the project then restored
    int32_t namedBank;    // the bank of the program the current record names
  };
  const Case cases[] = {
      {"program bank D, beside the instrument", ft::kProgramBank, kBankD, true, kBankD},
      {"all programs, beside the instrument", ft::kAllPrograms, 0, true, kBankD},
      {"program bank D, offline", ft::kProgramBank, kBankD, false, kBankD},
      {"all programs, offline", ft::kAllPrograms, 0, false, kBankD},
      {"all programs naming bank A, offline", ft::kAllPrograms, 0, false, 0},
  };
  constexpr int32_t kNumber = 10;
  const Q52730::ImageRecord current = Q52730::RecordOf(Q52730::kSliceCurrentProgram, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithoutBankD();
    const std::string path = File("programs.file");
    ASSERT_TRUE(Model().SaveFile(path, c.type, c.bank)) << Model().GetFileError();
    const Bytes named = Slice(img::ProgramOffset(c.namedBank, kNumber), img::kProgramSize);
    RenameBankDOnThePanel("Panel D");

    if (c.beside) {
      ConnectWithEverything();
      ASSERT_EQ(Model().SetMode(2), 2);
    } else {
      model.reset();
    }
    ASSERT_EQ(Model().SelectSound(Q52730::SoundRef{static_cast<uint8_t>(c.namedBank), kNumber}).number, kNumber);
    loop.RunUntilIdle();
    const Bytes before = Slice(img::kCurrentProgramOffset, img::kProgramSize);
    const RecordOrigin originBefore = Model().OriginOf(current);
    const Bytes playedBefore = sim.Memory().currentProgram;
    ASSERT_TRUE(Model().LoadFile(path, c.bank)) << Model().GetFileError();
    Pump();

    const Bytes after = Slice(img::kCurrentProgramOffset, img::kProgramSize);
    if (c.namedBank == kBankD) {
      EXPECT_TRUE(after == before) << "the current program took a program the file never had";
      EXPECT_EQ(Model().OriginOf(current), originBefore);
      if (c.beside) EXPECT_TRUE(sim.Memory().currentProgram == playedBefore) << "the edit buffer was replaced";
    } else {
      ASSERT_TRUE(after == named);
      EXPECT_EQ(Model().OriginOf(current), RecordOrigin::kFile) << "a copy of the file's program";
    }
    if (!c.beside) {
      const Bytes project = Chunk();
      ConnectWithEverything();
      const Bytes played = sim.Memory().currentProgram;
      ASSERT_TRUE(Given(project));
      Pump();
      if (c.namedBank == kBankD)
        EXPECT_TRUE(sim.Memory().currentProgram == played) << "the restore replaced the edit buffer";
      else
        EXPECT_TRUE(sim.Memory().currentProgram == named) << "the restore left out the file's program";
    }
    EXPECT_TRUE(sim.Violations().empty());
  }
}

// The instrument's own record may equal the initial image's: received, it is the instrument's,
// and a file that loads those very bytes over it leaves it so; a save after it says nothing.
TEST_F(NeverHadFileTest, ARecordHeldWithTheInitialImagesBytesStaysHeldWhenAFileLoadsThemAgain) {
  constexpr int32_t kFavorite = 120;
  const Q52730::ImageRecord favorite = Q52730::RecordOf(Q52730::kSliceFavorites, kFavorite);
  sim.WithMemory([](plimb2sim::SimMemory& m) {
    std::memcpy(m.Favorite(kFavorite).data(), Q52730::templates::InitialImage() + img::FavoriteOffset(kFavorite),
                img::kFavoriteSize);
  });
  ConnectWithEverything();
  ASSERT_TRUE(Q52730::IsInitialRecord(Model().GetImage(), favorite));
  ASSERT_EQ(Model().OriginOf(favorite), RecordOrigin::kInstrument);
  const std::string path = File("favorites.file");
  ASSERT_TRUE(Model().SaveFile(path, ft::kAllFavorites, 0)) << Model().GetFileError();
  ASSERT_TRUE(Model().LoadFile(path, 0)) << Model().GetFileError();
  EXPECT_EQ(Model().OriginOf(favorite), RecordOrigin::kInstrument);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Model().SaveFile(path, ft::kAllFavorites, 0)) << Model().GetFileError();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told.find("never had"), std::string::npos) << told;
}

// A file saved without bank D, loaded once the musician has received bank D: its placeholders
// take nothing of the received bank, in the image, on the instrument or in the next project.
TEST_F(NeverHadFileTest, AFilesPlaceholdersLeaveARecordReceivedSinceItsSave) {
  constexpr int32_t kFlagStored = 2;
  const struct {
    const char* what;
    int32_t type, bank;
  } cases[] = {{"all data", ft::kAllData, 0}, {"program bank D", ft::kProgramBank, kBankD}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    ConnectWithoutBankD();
    const std::string path = File("partial.file");
    ASSERT_TRUE(Model().SaveFile(path, c.type, c.bank)) << Model().GetFileError();
    LinkStatus status = 0;
    ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdReceiveSounds, 2, kBankD, -1, kFlagStored, &status));
    const Bytes received = BankIn(Slice(0, img::kImageSize), kBankD);
    ASSERT_EQ(received, BankIn(sim.Memory().ToImage(), kBankD));
    RenameBankDOnThePanel("Panel D");
    const Bytes panelD = BankIn(sim.Memory().ToImage(), kBankD);

    ASSERT_TRUE(Model().LoadFile(path, c.bank)) << Model().GetFileError();
    Pump();
    EXPECT_TRUE(BankIn(Slice(0, img::kImageSize), kBankD) == received) << "the image lost the received bank D";
    for (int32_t n : {0, 64, 127})
      EXPECT_EQ(Model().OriginOf(Q52730::RecordOf(kSliceD, n)), RecordOrigin::kInstrument) << "D-" << n;
    EXPECT_TRUE(BankIn(sim.Memory().ToImage(), kBankD) == panelD) << "the load sent bank D";
    const Bytes project = Chunk();
    model.reset();
    ASSERT_TRUE(Given(project));
    EXPECT_TRUE(BankIn(Slice(0, img::kImageSize), kBankD) == received) << "the project lost the received bank D";
    EXPECT_TRUE(sim.Violations().empty());
  }
}

}  // namespace
}  // namespace synthtest
