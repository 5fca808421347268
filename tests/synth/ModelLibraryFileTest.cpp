// Library files (PCG, of this model and of the earlier one) loaded into the model: the banks
// arrive, and the current program and combination become the ones the current-sound records name.
#include <cstring>

#include "files/DataFileService.h"
#include "files/PcgExporter.h"
#include "tests/files/PcgTestWriter.h"
#include "tests/files/SyntheticImage.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::LoadOrigin;

class ModelLibraryFileTest : public SynthFixture {
 protected:
  // Writes only the bank and number pairs: record 0 for the program, record 1 for the combination.
  // The current sounds' own data stay as they were, so a test sees them change only through the
  // load.
  void NameCurrentSounds(uint8_t programBank, uint8_t program, uint8_t combinationBank, uint8_t combination) {
    uint8_t* image = Model().GetImage();
    image[img::CurrentSoundRecordOffset(0)] = programBank;
    image[img::CurrentSoundRecordOffset(0) + 1] = program;
    image[img::CurrentSoundRecordOffset(1)] = combinationBank;
    image[img::CurrentSoundRecordOffset(1) + 1] = combination;
  }
  void ExpectCurrentProgram(int32_t bank, int32_t number) {
    // As stored: no reference is repaired.
    EXPECT_TRUE(Slice(img::kCurrentProgramOffset, img::kProgramSize) == Slice(img::ProgramOffset(bank, number), img::kProgramSize));
  }
};

TEST_F(ModelLibraryFileTest, APcgFileOfThisModelReplacesTheBanksAndTheCurrentSounds) {
  const Bytes library = filetest::MakeImage(21);
  Bytes file;
  ASSERT_TRUE(Q52730::CPcgExporter(library.data()).Write(file, 23));
  // Must come before the load, which looks up the current sounds by these records: program 9 of
  // bank 4 and combination 33 of bank 2.
  NameCurrentSounds(4, 9, 2, 33);
  const Bytes before = Slice(img::kCurrentProgramOffset, img::kProgramSize);

  std::string message;
  ASSERT_TRUE(Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, LoadOrigin::kFile, false,
                                          &message))
      << message;
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    EXPECT_EQ(Slice(img::ProgramOffset(b, 0), img::kProgramBankSize),
              Bytes(library.begin() + img::ProgramOffset(b, 0), library.begin() + img::ProgramOffset(b, 0) + img::kProgramBankSize))
        << "program bank " << b;
  // Shows that the load replaced the edit buffer; the next check shows with which program.
  EXPECT_NE(Slice(img::kCurrentProgramOffset, img::kProgramSize), before);
  ExpectCurrentProgram(4, 9);
  // Compared with the library itself, so this also covers the stored combination that the load
  // copied from.
  EXPECT_TRUE(Slice(img::kCurrentCombinationOffset, img::kCombinationSize) ==
              Bytes(library.begin() + img::CombinationOffset(2, 33),
                    library.begin() + img::CombinationOffset(2, 33) + img::kCombinationSize));
}

TEST_F(ModelLibraryFileTest, APcgFileOfTheEarlierModelIsTakenAndNamesItsCurrentProgram) {
  using namespace pcgtest;
  // Bank 2 of the earlier model is this model's bank 8.
  const Bytes file = Pcg(Outer("PRG1", 0, {Bank("PBK1", 37, 128, 2140, 2, Records(128, 2140, 5))}), 150);
  NameCurrentSounds(8, 5, 0, 0);
  // The records are converted on the way in, so the test asks only that the bank changed and does
  // not compare it with the file's bytes.
  const Bytes bankBefore = Slice(img::ProgramOffset(8, 0), img::kProgramBankSize);
  std::string message;
  ASSERT_TRUE(Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, LoadOrigin::kFile, false,
                                          &message))
      << message;
  EXPECT_NE(Slice(img::ProgramOffset(8, 0), img::kProgramBankSize), bankBefore);
  // The current program must equal the converted record in bank 8, not the one stored there before
  // the load.
  ExpectCurrentProgram(8, 5);
}

TEST_F(ModelLibraryFileTest, AProgramRecordNamingNoBankFallsBackToBankA) {
  const Bytes library = filetest::MakeImage(4);
  Bytes file;
  ASSERT_TRUE(Q52730::CPcgExporter(library.data()).Write(file, 23));
  // Bank 40 is beyond the user banks, while program number 12 is valid.
  NameCurrentSounds(40, 12, 0, 0);
  ASSERT_TRUE(Q52730::datafile::LoadModel(Model().DataFiles(), file.data(), file.size(), 0, LoadOrigin::kFile, false));
  // The record itself is rewritten to bank 0, not just the program data. The number is kept, so
  // program 12 of bank 0 becomes current.
  EXPECT_EQ(Model().GetImage()[img::CurrentSoundRecordOffset(0)], 0);
  ExpectCurrentProgram(0, 12);
}

}  // namespace
}  // namespace synthtest
