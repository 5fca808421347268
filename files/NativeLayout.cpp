/*
 * Describes the body of each fixed-layout file type as an ordered list of pieces, built on first
 * use and shared from then on. The reader and the writer walk the same list, so a change of order
 * or size here changes both sides at once. A piece with a record index holds the offset of record
 * 0 and the size of one record; its user adds RecordPosition times the size. Each image piece also
 * names the change that a load marks when its bytes differ from the image.
 */
#include "files/NativeLayout.h"

#include <array>

#include "files/DataFileTypes.h"
#include "model/ImageLayout.h"

namespace Q52730::datafile {
namespace {

namespace img = Q52730::image;

enum Record { kProgramRecord = 0, kCombinationRecord = 1, kMultiRecord = 2, kFavoriteRecord = 3 };

constexpr BodyPiece Image(int32_t offset, int32_t size, Change change, int32_t bank = 0) {
  return {Piece::kImage, offset, size, change, bank};
}
constexpr BodyPiece Zeros(int32_t size) { return {Piece::kZeros, 0, size}; }
constexpr BodyPiece SoundRecord(int32_t which) {
  return Image(img::CurrentSoundRecordOffset(which), img::kCurrentSoundRecordSize, Change::kOther);
}
BodyPiece One(Indexed indexed, int32_t base, int32_t size, Change change) {
  BodyPiece p = Image(base, size, change);
  p.indexed = indexed;
  return p;
}

// The loop number serves twice: it places the bank in the image, and it is the bit CommitPlan sets
// when that bank differs, so bank 2 marks 1 << 2 = 4.
void CombinationBanks(std::vector<BodyPiece>& v) {
  for (int32_t b = 0; b < img::kCombinationBankCount; ++b)
    v.push_back(Image(img::kCombinationBanksOffset + b * img::kCombinationBankSize, img::kCombinationBankSize,
                      Change::kCombinationBank, b));
}
void ProgramBanks(std::vector<BodyPiece>& v) {
  for (int32_t b = 0; b < img::kUserProgramBankCount; ++b)
    v.push_back(Image(img::kProgramBanksOffset + b * img::kProgramBankSize, img::kProgramBankSize,
                      Change::kProgramBank, b));
}

constexpr BodyPiece kMultiBank = Image(img::kMultiBankOffset, img::kMultiRecordCount * img::kMultiRecordSize, Change::kMulti);
constexpr BodyPiece kDrumKits = Image(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize, Change::kDrumKits);
constexpr BodyPiece kArpPatterns =
    Image(img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize, Change::kArpPatterns);
constexpr BodyPiece kFavorites = Image(img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize, Change::kFavorites);

using Layouts = std::array<std::vector<BodyPiece>, 17>;

// The array is indexed by type number. The slot of kSelectedParts stays empty because that body
// depends on its selection.
Layouts Build() {
  Layouts l;
  auto& all = l[kAllData];
  CombinationBanks(all);
  all.push_back(kMultiBank);
  ProgramBanks(all);
  all.push_back(kDrumKits);
  all.push_back(kArpPatterns);
  all.push_back(Image(img::kCurrentCombinationOffset, img::kCombinationSize, Change::kOther));
  all.push_back(Image(img::kCurrentMultiOffset, img::kMultiSize, Change::kOther));
  all.push_back(Image(img::kCurrentProgramOffset, img::kProgramSize, Change::kOther));
  for (int32_t r : {kCombinationRecord, kMultiRecord, kProgramRecord, kFavoriteRecord}) all.push_back(SoundRecord(r));
  all.push_back(kFavorites);
  all.push_back(Image(img::kGlobalOffset, img::kGlobalSize, Change::kGlobal));
  all.push_back(Zeros(2));
  all.push_back(Image(img::kModeByteOffset, 1, Change::kOther));
  all.push_back(Zeros(3));
  // The closing zeros added by the loop below come right behind the trailer; HasTrailer in the
  // reader counts on those 4 bytes when it looks for room.
  all.push_back({Piece::kTrailer, 0, 128, Change::kOther});

  ProgramBanks(l[kAllPrograms]);
  CombinationBanks(l[kAllCombinations]);
  l[kAllMultis] = {kMultiBank};
  l[kProgramBank] = {One(Indexed::kProgramBank, img::kProgramBanksOffset, img::kProgramBankSize, Change::kProgramBank)};
  l[kCombinationBank] = {
      One(Indexed::kCombinationBank, img::kCombinationBanksOffset, img::kCombinationBankSize, Change::kCombinationBank)};
  l[kProgram] = {Image(img::kCurrentProgramOffset, img::kProgramSize, Change::kOther), SoundRecord(kProgramRecord)};
  l[kCombination] = {Image(img::kCurrentCombinationOffset, img::kCombinationSize, Change::kOther),
                     SoundRecord(kCombinationRecord)};
  l[kMulti] = {Image(img::kCurrentMultiOffset, img::kMultiSize, Change::kOther), SoundRecord(kMultiRecord)};
  l[kAllDrumKits] = {kDrumKits};
  l[kAllArpPatterns] = {kArpPatterns};
  l[kAllFavorites] = {kFavorites};
  l[kDrumKit] = {One(Indexed::kDrumKit, img::kDrumKitsOffset, img::kDrumKitSize, Change::kDrumKits)};
  l[kArpPattern] = {One(Indexed::kArpPattern, img::kArpPatternsOffset, img::kArpPatternSize, Change::kArpPatterns)};
  BodyPiece favoriteRecord = Image(img::CurrentSoundRecordOffset(kFavoriteRecord), img::kCurrentSoundRecordSize,
                                   Change::kFavorites);
  // A file with a size field below the type's full size lacks this record, and the reader skips
  // the piece. The writer puts it in regardless of the flag.
  favoriteRecord.optional = true;
  l[kFavorite] = {One(Indexed::kFavorite, img::kFavoritesOffset, img::kFavoriteSize, Change::kFavorites),
                  favoriteRecord};
  for (int32_t t = kAllData; t <= kFavorite; ++t)
    if (t != kSelectedParts) l[t].push_back(Zeros(4));
  return l;
}

}  // namespace

const std::vector<BodyPiece>& BodyLayout(int32_t type) {
  // Initialization of a local static runs once even when threads race for the first call, and the
  // returned reference stays good until program exit. The range test also keeps the array index in
  // bounds.
  static const Layouts layouts = Build();
  static const std::vector<BodyPiece> none;
  return type >= kAllData && type <= kFavorite ? layouts[type] : none;
}

int32_t RecordPosition(Indexed indexed, int32_t index) {
  switch (indexed) {
    // Position 0 leaves the piece's own offset unchanged, so unindexed pieces accept whatever
    // index the record carries.
    case Indexed::kNo: return 0;
    case Indexed::kProgramBank: return img::IsUserProgramBank(index) ? index : -1;
    case Indexed::kCombinationBank: return img::IsCombinationBank(index) ? index : -1;
    case Indexed::kDrumKit: return index >= 0 && index < img::kUserDrumKitCount ? index : -1;
    // Pattern numbers start at 5: index 5 gives position 0, 12 gives 7, and 4 gives -1.
    case Indexed::kArpPattern: return index >= 5 && index - 5 < img::kArpPatternCount ? index - 5 : -1;
    case Indexed::kFavorite: return index >= 0 && index < img::kFavoriteCount ? index : -1;
  }
  return -1;
}

}  // namespace Q52730::datafile
