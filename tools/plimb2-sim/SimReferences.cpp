#include "tools/plimb2-sim/SimReferences.h"

#include <vector>

#include "model/ImageLayout.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace plimb2sim {
namespace img = Q52730::image;

namespace {

// The references a sound keeps to a program of the user banks: {number byte, bank byte} and what
// the program named must be. A program's first slot names a DRUM/SFX program and its second a
// drum program; a combination's drum program is one unless bit 5 of byte 1270 is set.
struct ProgramReference {
  size_t number, bank;
  bool (*fits)(std::span<const uint8_t> program);
};
bool IsDrumProgramRecord(std::span<const uint8_t> program) { return img::IsDrumProgram(program.data()); }
bool IsDrumCategory(std::span<const uint8_t> program) { return (program[img::kProgramCategoryByte] & 0x1F) == 10; }
constexpr ProgramReference kProgramReferences[] = {{1282, 1283, IsDrumProgramRecord}, {1266, 1267, IsDrumCategory}};
constexpr ProgramReference kCombinationDrumReference = {1936, 1937, IsDrumProgramRecord};
constexpr size_t kCombinationOwnDrumsByte = 1270;

// A reference that names no user program or one that does not fit becomes the first user program,
// in bank order, that fits.
void FitReference(SimMemory& memory, std::span<uint8_t> record, const ProgramReference& reference) {
  const uint8_t bank = record[reference.bank], number = record[reference.number];
  if (bank < SimMemory::kProgramBanks && number < SimMemory::kSounds && reference.fits(memory.Program(bank, number)))
    return;
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      if (reference.fits(memory.Program(b, n))) {
        record[reference.bank] = static_cast<uint8_t>(b);
        record[reference.number] = static_cast<uint8_t>(n);
        return;
      }
}

void FitReferences(SimMemory& memory, const std::vector<std::span<uint8_t>>& programs,
                   const std::vector<std::span<uint8_t>>& combinations) {
  for (std::span<uint8_t> program : programs)
    for (const ProgramReference& reference : kProgramReferences) FitReference(memory, program, reference);
  for (std::span<uint8_t> combination : combinations)
    if (!(combination[kCombinationOwnDrumsByte] & 0x20)) FitReference(memory, combination, kCombinationDrumReference);
}

}  // namespace

void FitReferences(SimMemory& memory) {
  std::vector<std::span<uint8_t>> programs, combinations;
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n) programs.push_back(memory.Program(b, n));
  for (size_t b = 0; b < SimMemory::kCombinationBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n) combinations.push_back(memory.Combination(b, n));
  FitReferences(memory, programs, combinations);
}

}  // namespace plimb2sim
