// An "All Prog" or "All Combi" file or a bank file loaded back: the current program or
// combination becomes the one its record names exactly as the file holds it, even when it names
// as its drum program one that is none, and the instrument holds the same current sound after
// the send.
#include <string>
#include <tuple>

#include "files/DataFileTypes.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;
using plimb2sim::Fault;
using plimb2sim::Match;

// A program's references: the drum program (number, bank) and the DRUM/SFX program.
constexpr int32_t kDrumProgramNumber = 1282, kDrumProgramBank = 1283;
constexpr int32_t kDrumSfxNumber = 1266, kDrumSfxBank = 1267;
constexpr int32_t kBank = 2, kNumber = 5;

struct LoadCase {
  const char* what;
  int32_t type;
  int32_t bank;              // the file's bank (program bank files)
  bool editedCurrent;        // the current program holds an edit not in its record's program
  bool drumReference;        // the record's program names a program that is no drum program
  bool sfxReference;         // ... and one whose category is not DRUM/SFX
};
const LoadCase kCases[] = {
    {"all programs, odd drum reference", ft::kAllPrograms, 0, false, true, false},
    {"all programs, odd DRUM/SFX reference", ft::kAllPrograms, 0, false, false, true},
    {"all programs, both odd, current edited", ft::kAllPrograms, 0, true, true, true},
    {"all programs, current edited", ft::kAllPrograms, 0, true, false, false},
    {"program bank, both odd", ft::kProgramBank, kBank, false, true, true},
    {"program bank, current edited", ft::kProgramBank, kBank, true, false, false},
};

class BankLoad : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    ASSERT_EQ(Model().SetMode(2), 2);
  }
  Bytes Program(int32_t bank, int32_t number) { return Slice(img::ProgramOffset(bank, number), img::kProgramSize); }
  Bytes Current() { return Slice(img::kCurrentProgramOffset, img::kProgramSize); }
  // The program (bank, number) of the image and the instrument's memory takes bytes.
  void Store(int32_t bank, int32_t number, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), Model().GetImage() + img::ProgramOffset(bank, number));
    sim.WithMemory([&](plimb2sim::SimMemory& m) { std::copy(bytes.begin(), bytes.end(), m.Program(bank, number).begin()); });
  }
  // The first program of the image after (bank, number) that fits.
  template <typename Fits>
  std::pair<uint8_t, uint8_t> Find(Fits fits) {
    for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
      for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
        if ((b != kBank || n != kNumber) && fits(Program(b, n).data())) return {uint8_t(b), uint8_t(n)};
    ADD_FAILURE() << "no program fits";
    return {0, 0};
  }
  std::string Path() { return config.Path() + "/programs.file"; }
  void SelectTheProgram() {
    ASSERT_EQ(Model().SelectSound(Q52730::SoundRef{kBank, kNumber}).number, kNumber);
    loop.RunUntilIdle();
  }
};

class ProgramBankLoad : public BankLoad, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ProgramBankLoad, TheCurrentProgramComesBackAsSavedAndTheInstrumentHoldsIt) {
  const LoadCase& c = GetParam();
  // Program C-005 current, with the references the case asks for.
  ASSERT_NO_FATAL_FAILURE(SelectTheProgram());
  Bytes program = Program(kBank, kNumber);
  if (c.drumReference) {
    const auto [b, n] = Find([](const uint8_t* p) { return !img::IsDrumProgram(p); });
    program[kDrumProgramBank] = b, program[kDrumProgramNumber] = n;
  }
  if (c.sfxReference) {
    const auto [b, n] = Find([](const uint8_t* p) { return (p[img::kProgramCategoryByte] & 0x1F) != 10; });
    program[kDrumSfxBank] = b, program[kDrumSfxNumber] = n;
  }
  Store(kBank, kNumber, program);
  Bytes current = program;
  if (c.editedCurrent) current[40] ^= 0x01;
  std::copy(current.begin(), current.end(), Model().GetImage() + img::kCurrentProgramOffset);
  sim.WithMemory([&](plimb2sim::SimMemory& m) { m.currentProgram = current; });

  ASSERT_TRUE(Model().SaveFile(Path(), c.type, c.bank)) << c.what;
  const Bytes banks = Slice(img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize);
  EXPECT_TRUE(Model().LoadFile(Path(), c.bank)) << c.what;
  loop.RunUntilIdle();

  EXPECT_TRUE(Slice(img::kProgramBanksOffset, img::kUserProgramBankCount * img::kProgramBankSize) == banks) << c.what;
  const Bytes now = Current();
  EXPECT_TRUE(now == program) << c.what << ": the current program is not its record's program as saved";
  EXPECT_TRUE(sim.Memory().currentProgram == now) << c.what << ": the instrument's current program differs";
  plimb2sim::SimMemory memory = sim.Memory();
  EXPECT_TRUE(std::equal(program.begin(), program.end(), memory.Program(kBank, kNumber).begin())) << c.what;
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

// An edited current program that the instrument refuses to take leaves the image as it was.
TEST_F(BankLoad, ARefusedCurrentProgramChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(SelectTheProgram());
  for (const auto& [type, bank] : {std::pair{ft::kAllPrograms, 0}, std::pair{ft::kProgramBank, kBank}}) {
    SCOPED_TRACE(type);
    Model().GetImage()[img::kCurrentProgramOffset + 40] = Program(kBank, kNumber)[40] ^ 0x01;
    ASSERT_TRUE(Model().SaveFile(Path(), type, bank));
    const Bytes image = Slice(0, img::kImageSize);
    sim.AddFault({Match::Function(0x75, 0), Fault::Action::kStatus, 0x02});  // write protected
    EXPECT_FALSE(Model().LoadFile(Path(), bank));
    EXPECT_TRUE(Slice(0, img::kImageSize) == image) << "the image changed";
    sim.ClearFaults();
  }
}

// A combination naming a drum program that is none, and one whose current copy holds an edit.
TEST_F(BankLoad, TheCurrentCombinationComesBackAsSavedAndTheInstrumentHoldsIt) {
  constexpr int32_t kDrumNumber = 1936, kDrumBank = 1937, kOwnDrums = 1270;
  ASSERT_EQ(Model().SetMode(0), 0);
  ASSERT_EQ(Model().SelectSound(Q52730::SoundRef{kBank, kNumber}).number, kNumber);
  loop.RunUntilIdle();
  const auto [b, n] = Find([](const uint8_t* p) { return !img::IsDrumProgram(p); });
  const int32_t at = img::CombinationOffset(kBank, kNumber);
  Bytes combination = Slice(at, img::kCombinationSize);
  combination[kDrumBank] = b, combination[kDrumNumber] = n;
  combination[kOwnDrums] &= ~0x20;
  std::copy(combination.begin(), combination.end(), Model().GetImage() + at);
  sim.WithMemory([&](plimb2sim::SimMemory& m) {
    std::copy(combination.begin(), combination.end(), m.Combination(kBank, kNumber).begin());
  });
  for (const auto& [type, bank, edited] :
       {std::tuple{ft::kAllCombinations, 0, false}, std::tuple{ft::kCombinationBank, kBank, false},
        std::tuple{ft::kAllCombinations, 0, true}, std::tuple{ft::kCombinationBank, kBank, true}}) {
    SCOPED_TRACE(std::to_string(type) + (edited ? " edited" : ""));
    Bytes current = combination;
    if (edited) current[40] ^= 0x01;
    std::copy(current.begin(), current.end(), Model().GetImage() + img::kCurrentCombinationOffset);
    sim.WithMemory([&](plimb2sim::SimMemory& m) { m.currentCombination = current; });
    ASSERT_TRUE(Model().SaveFile(Path(), type, bank));
    EXPECT_TRUE(Model().LoadFile(Path(), bank));
    loop.RunUntilIdle();
    const Bytes now = Slice(img::kCurrentCombinationOffset, img::kCombinationSize);
    EXPECT_TRUE(now == combination) << "the current combination is not its record's combination as saved";
    EXPECT_TRUE(sim.Memory().currentCombination == now) << "the instrument's current combination differs";
  }
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
}

INSTANTIATE_TEST_SUITE_P(Loads, ProgramBankLoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace synthtest
