/*
 * Turns native file bytes into a list of staged copies, then applies that list to the image in a
 * separate step. ParseNativeHeader identifies the type, and ParseNativeBody sends the body either
 * through the fixed piece list or through the selection-driven reader. Both advance one cursor and
 * throw when data is short or wrong, before the record has been changed. CommitPlan then compares,
 * marks and copies. Staged pieces point into the file data or into buffers the plan owns, so the
 * file data must stay in memory until the commit is done.
 */
#include "files/NativeReader.h"

#include <cstring>

#include "files/ByteOrder.h"
#include "files/LzhBlock.h"
#include "model/ImageLayout.h"

namespace Q52730::datafile {
namespace {

namespace img = Q52730::image;
namespace sel = selection;

// Records the pointer without copying the bytes, so they must outlive the plan's commit.
void Stage(LoadPlan& plan, int32_t offset, const uint8_t* bytes, int32_t size, Change change, int32_t bank = 0) {
  plan.pieces.push_back({offset, bytes, size, change, bank});
}

// Whether the trailer follows at the cursor. Files of version 1 carry it; files of version 0 were
// written without it, but one whose size field and bytes both leave room for it and the closing
// 4 zero bytes has it there, and its values are taken rather than dropped. Any other version 0
// file reads as it always did.
bool HasTrailer(const Cursor& in, const NativeHeader& header) {
  if (header.version > 0) return true;
  constexpr size_t kRest = kTrailerSize + 4;
  // The size field counts from 8 bytes behind the header's start: start 0 and size 1000 give end
  // 1008, so with 132 bytes needed the cursor may stand at 876 at most. The 64-bit sum cannot
  // wrap.
  const uint64_t end = uint64_t{header.start} + 8 + static_cast<uint32_t>(header.sizeField);
  return end >= uint64_t{in.Position()} + kRest && in.Left() >= kRest;
}

void ParseFixedBody(Cursor& in, const NativeHeader& header, const CDataFileRecord& record, const char* failure,
                    LoadPlan& plan) {
  const int32_t type = header.type->type;
  for (const BodyPiece& p : BodyLayout(type)) {
    switch (p.piece) {
      case Piece::kZeros:
        // The bytes are stepped over without a check that they are zero.
        in.Take(static_cast<size_t>(p.size), failure);
        break;
      case Piece::kTrailer:
        if (HasTrailer(in, header)) plan.trailer = in.Take(kTrailerSize, failure);
        break;
      case Piece::kImage: {
        // This must come before Take: a short file has the closing zeros here, which would
        // otherwise be read as the record.
        if (p.optional && header.sizeField < header.type->sizeField) break;
        const int32_t at = RecordPosition(p.indexed, record.bankOrIndex);
        if (at < 0) throw fileioerror(failure, kNoSuchTarget);
        // An indexed piece marks the bank it is loaded into, not the one it was saved from. Target
        // 7 of a program-bank file stages offset + 7 * size and marks bit 7.
        const int32_t bank = p.indexed == Indexed::kNo ? p.bank : at;
        Stage(plan, p.offset + at * p.size, in.Take(static_cast<size_t>(p.size), failure), p.size, p.change, bank);
        break;
      }
    }
  }
}

// The selected-parts file: what the file contains (F) is read where the caller wants it (R), except
// favorites and global data, which load whenever the file has them.
class SelectedPartsReader {
 public:
  SelectedPartsReader(Cursor& in, const NativeHeader& header, const CDataFileRecord& record, const char* failure,
                      LoadPlan& plan)
      : in_(in), header_(header), wanted_(record.transferSelection), failure_(failure), plan_(plan) {}

  // The sequence mirrors SelectedPartsLayout in the writer. Sizes and presence follow f, the
  // file's selection; r decides only what is staged. Unwanted parts still have to be taken, or the
  // cursor would no longer stand at the next part.
  void Run() {
    const uint8_t* f = in_.Take(kSelectionSize, failure_);
    if (!sel::Valid(f)) throw fileioerror(failure_, kBadSelection);
    const uint8_t* r = wanted_;
    plan_.selection = f;

    if (f[sel::kCombinationCount] != 0) {
      for (int32_t b = 0; b < img::kCombinationBankCount; ++b) {
        if (!sel::CombinationBank(f, b)) continue;
        // The count gives the records per bank, so a file with less than a full bank replaces the
        // first ones and leaves the rest of the bank as it is.
        Block(img::kCombinationBanksOffset + b * img::kCombinationBankSize,
              f[sel::kCombinationCount] * img::kCombinationSize, sel::CombinationBank(r, b), Change::kCombinationBank, b);
      }
    }
    if (f[sel::kMultiCount] != 0)
      Block(img::kMultiBankOffset, f[sel::kMultiCount] * img::kMultiRecordSize, r[sel::kMultiCount] != 0, Change::kMulti);
    if (f[sel::kProgramCount] != 0) {
      for (int32_t b = 0; b < img::kUserProgramBankCount; ++b) {
        if (!sel::ProgramBank(f, b)) continue;
        Block(img::kProgramBanksOffset + b * img::kProgramBankSize, f[sel::kProgramCount] * img::kProgramSize,
              sel::ProgramBank(r, b), Change::kProgramBank, b);
      }
    }
    if (f[sel::kDrumKits] != 0)
      Block(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize, r[sel::kDrumKits] != 0, Change::kDrumKits);
    if (f[sel::kArpPatterns] != 0)
      Block(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize, r[sel::kArpPatterns] != 0,
            Change::kArpPatterns);

    // Current sounds and their records are in the file regardless of the selection, but are staged
    // only when both selections have their kind.
    const bool combinations = r[sel::kCombinationCount] && f[sel::kCombinationCount];
    const bool multis = r[sel::kMultiCount] && f[sel::kMultiCount];
    const bool programs = r[sel::kProgramCount] && f[sel::kProgramCount];
    const bool favorites = r[sel::kFavorites] && f[sel::kFavorites];
    Raw(img::kCurrentCombinationOffset, img::kCombinationSize, combinations);
    Raw(img::kCurrentMultiOffset, img::kMultiSize, multis);
    Raw(img::kCurrentProgramOffset, img::kProgramSize, programs);
    Raw(img::CurrentSoundRecordOffset(1), img::kCurrentSoundRecordSize, combinations);
    Raw(img::CurrentSoundRecordOffset(2), img::kCurrentSoundRecordSize, multis);
    Raw(img::CurrentSoundRecordOffset(0), img::kCurrentSoundRecordSize, programs);
    Raw(img::CurrentSoundRecordOffset(3), img::kCurrentSoundRecordSize, favorites);

    if (f[sel::kFavorites] != 0)
      Block(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize, true, Change::kFavorites);
    if (f[sel::kGlobal] != 0) {
      Stage(plan_, img::kGlobalOffset, in_.Take(img::kGlobalSize, failure_), img::kGlobalSize, Change::kGlobal);
      // These two bytes exist only together with the global data.
      in_.Take(2, failure_);
    }
    Raw(img::kModeByteOffset, 1, true);
    in_.Take(3, failure_);
    if (HasTrailer(in_, header_)) plan_.trailer = in_.Take(kTrailerSize, failure_);
    in_.Take(4, failure_);
  }

 private:
  // A 32-bit length and one compressed block of expected bytes. The length is bounded by the
  // largest block the slice can give (a stored one) before anything is read or allocated.
  void Block(int32_t offset, int32_t expected, bool wanted, Change change, int32_t bank = 0) {
    const uint32_t length = bytes::GetBE32(in_.Take(4, failure_));
    if (length < kLzhHeaderSize || length > static_cast<uint32_t>(expected) + kLzhHeaderSize)
      throw fileioerror(failure_, kDamagedBlock);
    const uint8_t* block = in_.Take(length, failure_);
    // An unwanted block needs only its length checked; it is passed over without being decoded.
    if (!wanted) return;
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(expected));
    // The buffer starts uninitialized, so a block that decodes to fewer bytes must not be staged.
    if (DecompressBlock(block, length, buffer.get(), static_cast<size_t>(expected)) != static_cast<size_t>(expected))
      throw fileioerror(failure_, kDamagedBlock);
    // Stage takes the address before the move empties buffer. Moving the unique_ptr leaves the
    // bytes where they are, so the staged pointer stays good while the plan lives.
    Stage(plan_, offset, buffer.get(), expected, change, bank);
    plan_.decoded.push_back(std::move(buffer));
  }

  void Raw(int32_t offset, int32_t size, bool wanted) {
    const uint8_t* p = in_.Take(static_cast<size_t>(size), failure_);
    if (wanted) Stage(plan_, offset, p, size, Change::kOther);
  }

  Cursor& in_;
  const NativeHeader& header_;
  // Points at the record's selection, which CommitPlan later overwrites with the file's.
  const uint8_t* wanted_;
  const char* failure_;
  LoadPlan& plan_;
};

// Program-bank files load into the bank of their letter, or into any of banks 6-9; combination
// bank files into their own bank or any of banks 3-6.
void CheckBankTarget(const NativeHeader& header, int32_t target) {
  const int32_t type = header.type->type;
  // Letter C gives 2, so a program bank file of C loads into 2 or 6 to 9 and is refused for 3. A
  // letter outside the banks matches no valid target and is left out of the message.
  const int32_t letter = static_cast<int32_t>(header.bankLetter) - 'A';
  bool ok = false;
  if (type == kProgramBank) ok = img::IsUserProgramBank(target) && (target >= 6 || target == letter);
  else if (type == kCombinationBank) ok = img::IsCombinationBank(target) && (target >= 3 || target == letter);
  if (ok) return;
  const bool programs = type == kProgramBank;
  const bool named = letter >= 0 && (programs ? img::IsUserProgramBank(letter) : img::IsCombinationBank(letter));
  const std::string own = named ? std::string("bank ") + static_cast<char>(header.bankLetter) + " or " : "";
  throw fileioerror(kCannotLoadBank,
                    "this bank file loads only into " + own + (programs ? "banks G to J" : "banks D to G"));
}

}  // namespace

const uint8_t* Cursor::Take(size_t n, const char* failure) {
  const uint8_t* p = TryTake(n);
  if (!p) throw fileioerror(failure, kCutShort);
  return p;
}

bool ParseNativeHeader(Cursor& in, NativeHeader& out) {
  const size_t start = in.Position();
  const uint8_t* h = in.TryTake(kNativeHeaderSize);
  if (!h) return false;
  const NativeType* type = std::memcmp(h + 16, kMagic, 4) == 0 ? FindNativeTag(h) : nullptr;
  const int32_t size = static_cast<int32_t>(bytes::GetBE32(h + 4));
  if (!type || size < type->minimumSize) {
    in.Seek(start);
    return false;
  }
  out.type = type;
  out.sizeField = size;
  out.version = bytes::GetBE32(h + 8);
  out.bankLetter = (type->type == kProgramBank || type->type == kCombinationBank) ? h[24] : 0;
  // HasTrailer measures the size field from here, since the header need not be at position 0 of
  // the data.
  out.start = start;
  return true;
}

void ParseNativeBody(Cursor& in, const NativeHeader& header, const CDataFileRecord& record, const char* failure,
                     LoadPlan& plan) {
  // A later version may lay its body out otherwise: nothing of it is read.
  if (header.version > kFileVersion) throw fileioerror(failure, VersionRefusal(header.version));
  plan.type = header.type->type;
  plan.version = header.version;
  // The target is checked ahead of the body, so a wrong bank is reported before its data is read.
  if (plan.type == kProgramBank || plan.type == kCombinationBank) CheckBankTarget(header, record.bankOrIndex);
  if (plan.type == kSelectedParts) SelectedPartsReader(in, header, record, failure, plan).Run();
  else ParseFixedBody(in, header, record, failure, plan);
}

void CommitPlan(const LoadPlan& plan, CDataFileRecord& record, CModifiedFlags& modified, CDataFileLoadInfo* info) {
  for (const Staged& s : plan.pieces) {
    uint8_t* at = record.image + s.offset;
    // Equal bytes mark nothing, so loading a file that matches the image leaves the modified flags
    // as they were. Flags are only added here, never cleared.
    if (std::memcmp(at, s.bytes, static_cast<size_t>(s.size)) != 0) {
      switch (s.change) {
        case Change::kNone: break;
        case Change::kProgramBank: modified.programBanks |= 1u << s.bank; break;
        case Change::kCombinationBank: modified.combiBanks |= static_cast<uint8_t>(1u << s.bank); break;
        case Change::kMulti: modified.multiBank = true; break;
        case Change::kDrumKits: modified.flagByte |= CModifiedFlags::kDrumKits; break;
        case Change::kGlobal: modified.flagByte |= CModifiedFlags::kGlobal; break;
        case Change::kArpPatterns: modified.flagByte |= CModifiedFlags::kArpPatterns; break;
        case Change::kFavorites: modified.flagByte |= CModifiedFlags::kFavorites; break;
        case Change::kOther: modified.flagByte |= CModifiedFlags::kOther; break;
      }
      std::memcpy(at, s.bytes, static_cast<size_t>(s.size));
    }
    if (info) info->regions.push_back({s.offset, s.size});
  }
  // Null means no trailer was taken; the record then keeps its control values.
  if (plan.trailer) {
    if (std::memcmp(record.rtcValues, plan.trailer, kTrailerSize) != 0) {
      modified.flagByte |= CModifiedFlags::kOther;
      std::memcpy(record.rtcValues, plan.trailer, kTrailerSize);
    }
  }
  if (plan.selection) std::memcpy(record.transferSelection, plan.selection, kSelectionSize);
  record.fileType = plan.type;
  if (info) info->version = plan.version;
}

}  // namespace Q52730::datafile
