// The filled memory: each record a copy of its fitted body (SimFillBodies.h) with its own name,
// then the references between sounds fitted; the favorites point at sounds that exist.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/plimb2-sim/SimFillBodies.h"
#include "tools/plimb2-sim/SimMemory.h"
#include "tools/plimb2-sim/SimPattern.h"
#include "tools/plimb2-sim/SimReferences.h"

namespace plimb2sim {

namespace {

std::string Name(const char* kind, const char* bank, size_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "Sim %s %s-%03zu", kind, bank, number);
  return text;
}

const char* const kProgramBankNames[] = {"A", "B", "C", "D", "E", "F", "UA", "UB", "UC", "UD"};
const char* const kCombinationBankNames[] = {"A", "B", "C", "UA", "UB", "UC", "UD"};

// The record of kind with number seed: body seed % kPatternBodies, named.
void Fill(std::span<uint8_t> record, BodyKind kind, uint32_t seed, const std::string& name) {
  const std::span<const uint8_t> body = FittedBody(kind, seed);
  std::copy(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), record.size())), record.begin());
  PatternName(record, name);
}

// Favorites as an instrument holds them. A record starts as bytes 0-8 zero and byte 9 200 ("Keep
// Current"), bytes 10-15 zero; banks A-G then point, by turns, at a user program, a user
// combination, a program of the GM bank, and at external MIDI (channel, program, and every other
// time bank select); bank H keeps the record a favorite starts as.
void FillFavorite(std::span<uint8_t> r, size_t favorite) {
  constexpr uint8_t kKeepCurrent = 200;
  constexpr size_t kFirstUnset = 7 * 16;
  constexpr uint8_t kGmBank = 10;  // the program bank list's "G"
  std::fill(r.begin(), r.end(), 0);
  r[9] = kKeepCurrent;
  if (favorite >= kFirstUnset) return;
  const auto turn = static_cast<uint8_t>(favorite / 4), number = static_cast<uint8_t>(favorite);
  switch (favorite % 4) {
    case 0: r[1] = 1, r[2] = static_cast<uint8_t>(turn % SimMemory::kProgramBanks), r[3] = number; break;
    case 1: r[2] = static_cast<uint8_t>(turn % SimMemory::kCombinationBanks), r[3] = number; break;
    case 2: r[1] = 1, r[2] = kGmBank, r[3] = number; break;
    default:
      r[0] = 1, r[4] = static_cast<uint8_t>(favorite % 16), r[5] = number;
      if (turn % 2) r[6] = 1, r[7] = turn, r[8] = static_cast<uint8_t>(favorite % 8);
      break;
  }
}

SimMemory MakeFilled() {
  SimMemory memory;
  SimMemory::DefaultGlobal(memory.global);
  for (size_t i = 0; i < SimMemory::kFavorites; ++i) FillFavorite(memory.Favorite(i), i);
  for (size_t k = 0; k < SimMemory::kDrumKits; ++k)
    Fill(memory.DrumKit(k), BodyKind::kDrumKit, 3000 + static_cast<uint32_t>(k), Name("Kit", "K", k));
  for (size_t p = 0; p < SimMemory::kArpPatterns; ++p)
    Fill(memory.ArpPattern(p), BodyKind::kArpPattern, 4000 + static_cast<uint32_t>(p), Name("Arp", "P", p));
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      Fill(memory.Program(b, n), BodyKind::kProgram, 10000 + static_cast<uint32_t>(b * SimMemory::kSounds + n),
           Name("Prog", kProgramBankNames[b], n));
  for (size_t b = 0; b < SimMemory::kCombinationBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      Fill(memory.Combination(b, n), BodyKind::kCombination,
           20000 + static_cast<uint32_t>(b * SimMemory::kSounds + n), Name("Combi", kCombinationBankNames[b], n));
  for (size_t m = 0; m < SimMemory::kMultis; ++m)
    Fill(memory.multis[m].data, BodyKind::kMulti, 30000 + static_cast<uint32_t>(m), Name("Song", "S", m));
  FitReferences(memory);
  for (size_t m = 0; m < SimMemory::kMultis; ++m) {
    SimMemory::Multi& multi = memory.multis[m];
    multi.emptyFlag = m == 0 ? 0 : 1;
    multi.trackByte = 0;
    multi.extra = {};
    multi.song = multi.Exists() ? SimMemory::DefaultSong(multi) : std::vector<uint8_t>{};
    multi.kind9 = multi.Exists() ? std::vector<uint8_t>(SimMemory::kKind9Block, 0) : std::vector<uint8_t>{};
  }
  memory.currentProgram.assign(memory.programs.begin(), memory.programs.begin() + SimMemory::kProgram);
  memory.currentCombination.assign(memory.combinations.begin(), memory.combinations.begin() + SimMemory::kCombination);
  memory.currentMulti = memory.multis[0].data;
  memory.currentSoundRecords = {};
  memory.FillSystemRTC();
  memory.mode = 2;
  return memory;
}

}  // namespace

void SimMemory::FillSystemRTC() {
  PatternBody(systemRTC, 5);
  PatternName(systemRTC, "");
}

void SimMemory::FillPattern() {
  // Made once per process: every instrument starts with a copy.
  static const SimMemory filled = MakeFilled();
  *this = filled;
}

}  // namespace plimb2sim
