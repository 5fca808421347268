/*
 * Builds one table of the image's records and answers lookups on it by identity, by name and by
 * byte range. A record's position in that table is its index, and the runner sizes its per-record
 * vectors by the table and addresses them with that index. The lookups by identity and range both
 * go through AllRecords(), so the indices they return agree. The bank name functions are separate:
 * they translate between bank numbers and labels through two fixed arrays.
 */
#include "tests/synth/scenario/ScenarioRecords.h"

#include <algorithm>
#include <cstdio>

#include "model/ImageLayout.h"

namespace scenario {
namespace img = Q52730::image;

namespace {

// The position in each array is the bank number, so the same label can differ by kind: "UA" is 6
// for programs but 3 for combinations.
constexpr const char* kProgramBanks[] = {"A", "B", "C", "D", "E", "F", "UA", "UB", "UC", "UD"};
constexpr const char* kCombinationBanks[] = {"A", "B", "C", "UA", "UB", "UC", "UD"};

std::vector<Record> Build() {
  std::vector<Record> out;
  out.push_back({RecordKind::kGlobal, 0, 0, img::kGlobalOffset, img::kGlobalSize});
  for (int32_t f = 0; f < img::kFavoriteCount; ++f)
    out.push_back({RecordKind::kFavorite, 0, f, img::FavoriteOffset(f), img::kFavoriteSize});
  for (int32_t k = 0; k < img::kUserDrumKitCount; ++k)
    out.push_back({RecordKind::kDrumKit, 0, k, img::UserDrumKitOffset(k), img::kDrumKitSize});
  for (int32_t p = 0; p < img::kArpPatternCount; ++p)
    out.push_back({RecordKind::kArpPattern, 0, p, img::ArpPatternOffset(p), img::kArpPatternSize});
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
      out.push_back({RecordKind::kProgram, b, n, img::ProgramOffset(b, n), img::kProgramSize});
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    for (int32_t n = 0; n < img::kSoundsPerBank; ++n)
      out.push_back({RecordKind::kCombination, b, n, img::CombinationOffset(b, n), img::kCombinationSize});
  // A song's record spans kMultiRecordSize, while the current multi below spans kMultiSize; the
  // runner copies the latter over the start of a song's bytes.
  for (int32_t s = 0; s < img::kMultiRecordCount; ++s)
    out.push_back({RecordKind::kSong, 0, s, img::MultiRecordOffset(s), img::kMultiRecordSize});
  out.push_back({RecordKind::kCurrentProgram, 0, 0, img::kCurrentProgramOffset, img::kProgramSize});
  out.push_back({RecordKind::kCurrentCombination, 0, 0, img::kCurrentCombinationOffset, img::kCombinationSize});
  out.push_back({RecordKind::kCurrentMulti, 0, 0, img::kCurrentMultiOffset, img::kMultiSize});
  return out;
}

}  // namespace

const std::vector<Record>& AllRecords() {
  // Built on the first call and constant afterwards, so references and indices stay valid for
  // later callers.
  static const std::vector<Record> records = Build();
  return records;
}

// Linear search on all three fields: kinds without banks must be asked with bank 0, and a number
// of -1, used elsewhere for a whole bank, finds nothing.
int32_t RecordIndex(RecordKind kind, int32_t bank, int32_t number) {
  const auto& all = AllRecords();
  const auto it = std::find_if(all.begin(), all.end(), [&](const Record& r) {
    return r.kind == kind && r.bank == bank && r.number == number;
  });
  return it == all.end() ? -1 : static_cast<int32_t>(it - all.begin());
}

std::string RecordName(const Record& r) {
  char text[48];
  switch (r.kind) {
    case RecordKind::kProgram:
      // Bank 3, number 5 gives "program D-005"; returning text copies it into the string before
      // the local buffer goes.
      std::snprintf(text, sizeof text, "program %s-%03d", ProgramBankName(r.bank), r.number);
      return text;
    case RecordKind::kCombination:
      std::snprintf(text, sizeof text, "combination %s-%03d", CombinationBankName(r.bank), r.number);
      return text;
    case RecordKind::kSong: return "song " + std::to_string(r.number);
    case RecordKind::kDrumKit: return "drum kit " + std::to_string(r.number);
    case RecordKind::kArpPattern: return "arpeggio pattern " + std::to_string(r.number);
    case RecordKind::kFavorite: return "favorite " + std::to_string(r.number);
    case RecordKind::kGlobal: return "global";
    case RecordKind::kCurrentProgram: return "current program";
    case RecordKind::kCurrentCombination: return "current combination";
    case RecordKind::kCurrentMulti: return "current multi";
  }
  return "?";
}

bool IsEditBuffer(RecordKind kind) {
  return kind == RecordKind::kCurrentProgram || kind == RecordKind::kCurrentCombination ||
         kind == RecordKind::kCurrentMulti;
}

// The limits 10 and 7, here and in the reverse lookups, must match the array lengths.
const char* ProgramBankName(int32_t bank) { return bank >= 0 && bank < 10 ? kProgramBanks[bank] : "?"; }
const char* CombinationBankName(int32_t bank) { return bank >= 0 && bank < 7 ? kCombinationBanks[bank] : "?"; }

int32_t ProgramBankOf(const std::string& name) {
  for (int32_t b = 0; b < 10; ++b)
    if (name == kProgramBanks[b]) return b;
  return -1;
}

int32_t CombinationBankOf(const std::string& name) {
  for (int32_t b = 0; b < 7; ++b)
    if (name == kCombinationBanks[b]) return b;
  return -1;
}

// Indices come back ascending, and a record that crosses either end is left out: for offset 100
// and size 50, a record at 100 of 50 bytes fits (150 <= 150), one of 51 does not.
std::vector<int32_t> RecordsWithin(int32_t offset, int32_t size) {
  std::vector<int32_t> out;
  const auto& all = AllRecords();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].offset >= offset && all[i].offset + all[i].size <= offset + size) out.push_back(static_cast<int32_t>(i));
  return out;
}

}  // namespace scenario
