/*
 * Holds the table of parts that ties chunk tags and version words to record ranges in the image.
 * The importer finds a part by its tag and asks PlaceBank where a bank id belongs, and ExportSize
 * adds up the same table. A change to an entry therefore alters both what is accepted on import
 * and the computed export length. The table is built on the first call of PartChunks and not
 * modified afterwards.
 */
#include "files/PcgLayout.h"

#include <cstring>

#include "files/PcgFormat.h"
#include "model/ImageLayout.h"

namespace Q52730::pcg {
namespace {

namespace img = Q52730::image;

const char* const kBankNames[] = {"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F", "Bank G", "Bank H"};
const char* const kUserBankNames[] = {"Bank UA", "Bank UB", "Bank UC", "Bank UD"};

// With 6 internal banks, b = 5 gives id 5 and "Bank F", while b = 6 gives id 0x20000 and "Bank
// UA". The name arrays limit this to 8 internal and 4 user banks.
std::vector<BankChunk> SoundBanks(int32_t bankCount, int32_t internalBanks) {
  std::vector<BankChunk> banks;
  for (int32_t b = 0; b < bankCount; ++b)
    banks.push_back({BankIdOf(b, internalBanks), b * img::kSoundsPerBank, img::kSoundsPerBank,
                     b < internalBanks ? kBankNames[b] : kUserBankNames[b - internalBanks]});
  return banks;
}

// Favorites have no user range: bank 2 has id 2, starts at record 32 and is called "Bank C". Eight
// names are available, so more than 128 favorites would run past them.
std::vector<BankChunk> FavoriteBanks() {
  constexpr int32_t kPerBank = 16;
  std::vector<BankChunk> banks;
  for (int32_t b = 0; b < img::kFavoriteCount / kPerBank; ++b)
    banks.push_back({static_cast<uint32_t>(b), b * kPerBank, kPerBank, kBankNames[b]});
  return banks;
}

// Order matters twice: it is the file order, and PartChunkOf falls back to the last entry. The
// outer and bank versions are separate fields because they can differ, as they do for programs,
// and the importer compares both.
std::vector<PartChunk> MakePartChunks() {
  return {
      {Part::kPrograms, "PRG1", kPlainVersion, "PBK1", kRecordVersion, img::kProgramBanksOffset, img::kProgramSize,
       img::kUserProgramBankCount * img::kSoundsPerBank, "Programs",
       SoundBanks(img::kUserProgramBankCount, kInternalProgramBanks)},
      {Part::kCombinations, "CMB1", kRecordVersion, "CBK1", kRecordVersion, img::kCombinationBanksOffset,
       img::kCombinationSize, img::kCombinationBankCount * img::kSoundsPerBank, "Combinations",
       SoundBanks(img::kCombinationBankCount, kInternalCombinationBanks)},
      {Part::kDrumKits, "DKT1", kRecordVersion, "DBK1", kRecordVersion, img::kDrumKitsOffset, img::kDrumKitSize,
       img::kUserDrumKitCount, "Drum Kits",
       {{0, 0, kFirstUserDrumKit, "00-41(INT)"},
        {kUserBankId, kFirstUserDrumKit, img::kUserDrumKitCount - kFirstUserDrumKit, "42-57(USER)"}}},
      {Part::kArpPatterns, "ARP1", kRecordVersion, "ABK1", kRecordVersion, img::kArpPatternsOffset,
       img::kArpPatternSize, img::kArpPatternCount, "Arp Patterns",
       {{0, 0, kFirstUserArpPattern, "0000-1023(INT)"},
        {kUserBankId, kFirstUserArpPattern, img::kArpPatternCount - kFirstUserArpPattern, "1024-1279(USER)"}}},
      {Part::kFavorites, "FVR1", kPlainVersion, "FBK1", kPlainVersion, img::kFavoritesOffset, img::kFavoriteSize,
       img::kFavoriteCount, "Favorites", FavoriteBanks()},
      {Part::kGlobal, "GLB1", kRecordVersion, "", 0, img::kGlobalOffset, img::kGlobalSize, 1, "Global Setting", {}},
  };
}

constexpr uint8_t kDivision[] = {
    0x44, 0x49, 0x56, 0x31, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x3F,
    0x00, 0x10, 0x00, 0x0C, 0x00, 0x00, 0x0F, 0x07, 0x00, 0x10, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x08, 0x00, 0x08,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00,
};
// ExportSize adds kDivisionSize rather than the array's length, so a byte gained or lost above has
// to stop the build.
static_assert(sizeof kDivision == kDivisionSize);

}  // namespace

const uint8_t* DivisionChunk() { return kDivision; }

const std::vector<PartChunk>& PartChunks() {
  // The language makes this initialisation happen once even when threads race to the first call.
  // Pointers and references into the table stay valid because the vector is never changed.
  static const std::vector<PartChunk> parts = MakePartChunks();
  return parts;
}

const PartChunk* FindPartChunk(const uint8_t tag[4]) {
  // Compares exactly four bytes, since a tag read from a file has no terminating zero.
  for (const PartChunk& p : PartChunks())
    if (std::memcmp(p.tag, tag, 4) == 0) return &p;
  return nullptr;
}

const PartChunk& PartChunkOf(Part part) {
  for (const PartChunk& p : PartChunks())
    if (p.part == part) return p;
  return PartChunks().back();
}

// Programs and combinations end at their own bank, so surplus records cannot spill into the next
// one. The other banked parts end at the end of the part: a drum kit chunk with id 0 and 50
// records runs on past kit 41.
Placement PlaceBank(Part part, uint32_t bankId) {
  switch (part) {
    case Part::kPrograms: {
      // Id 0x20001 is the second user bank, so with 6 internal banks it becomes image bank 7,
      // provided the image has that many.
      const int32_t bank = BankOfId(bankId, kInternalProgramBanks, img::kUserProgramBankCount);
      if (bank < 0) return {};
      return {bank * img::kSoundsPerBank, (bank + 1) * img::kSoundsPerBank};
    }
    case Part::kCombinations: {
      const int32_t bank = BankOfId(bankId, kInternalCombinationBanks, img::kCombinationBankCount);
      if (bank < 0) return {};
      return {bank * img::kSoundsPerBank, (bank + 1) * img::kSoundsPerBank};
    }
    case Part::kDrumKits: return {bankId == 0 ? 0 : kFirstUserDrumKit, img::kUserDrumKitCount};
    case Part::kArpPatterns:
      if (bankId == 0) return {0, img::kArpPatternCount};
      if (bankId == kUserBankId) return {kFirstUserArpPattern, img::kArpPatternCount};
      return {};
    case Part::kFavorites: {
      constexpr uint32_t kBanks = 8;
      // Checked while still unsigned, before the cast and multiplication. Id 3 starts at record
      // 48, and id 8 gives first = -1, for which the importer stages nothing.
      if (bankId >= kBanks) return {};
      return {static_cast<int32_t>(bankId) * 16, img::kFavoriteCount};
    }
    case Part::kGlobal: break;
  }
  return {};
}

datafile::Change ChangeOf(Part part) {
  switch (part) {
    case Part::kPrograms: return datafile::Change::kProgramBank;
    case Part::kCombinations: return datafile::Change::kCombinationBank;
    case Part::kDrumKits: return datafile::Change::kDrumKits;
    case Part::kArpPatterns: return datafile::Change::kArpPatterns;
    case Part::kFavorites: return datafile::Change::kFavorites;
    case Part::kGlobal: return datafile::Change::kGlobal;
  }
  return datafile::Change::kNone;
}

int32_t ChangedBank(Part part, int32_t first) {
  // Undoes the multiplication in PlaceBank, so first = 7 * kSoundsPerBank gives 7. Parts without
  // separate bank flags report 0.
  return part == Part::kPrograms || part == Part::kCombinations ? first / img::kSoundsPerBank : 0;
}

int64_t ExportSize() {
  // The fixed part is 28 + 72 + 12 + 2244 = 2356 bytes. The index length comes from the constant
  // kIndexEntries, not from the table: 35 entries fit 6 outer chunks plus 10 program, 7
  // combination, 2 drum kit, 2 arpeggio and 8 favorites banks. A bank added to the table needs
  // that constant raised too.
  int64_t size = kLeastFileSize + kDivisionSize + kChunkHeaderSize + kIndexBodySize;
  for (const PartChunk& p : PartChunks()) {
    size += kChunkHeaderSize;
    // A part without banks, the global data, is one bare record with no bank header.
    if (p.banks.empty()) size += p.recordSize;
    for (const BankChunk& b : p.banks)
      size += kChunkHeaderSize + kBankHeaderSize + static_cast<int64_t>(b.count) * p.recordSize;
  }
  return size;
}

}  // namespace Q52730::pcg
