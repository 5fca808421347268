/*
 * Turns the model's banks into the flat list of rows a browser shows, and computes the range of
 * its scroll bar. ListItems walks the banks in display order through BankAt, reads each sound's
 * category, asks Passes whether the filters admit it, and writes a row with a packed bank and
 * number. Pack and Unpack use the same layout, which is how a row leads back to its sound and a
 * sound to its row. The functions keep no state between calls.
 */
#include "pages/global_browsers/BlueBrowserList.h"

#include <iterator>

#include "model/GmSoundTable.h"
#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"

namespace bluebrowser {
namespace {

constexpr int32_t kCombinationMode = 0;
constexpr int32_t kProgramMode = 2;
constexpr int32_t kSongMode = 4;

// Bank-list indexes of the program banks in list order: A-F, G and g(1)-g(d), UA-UD.
constexpr int kProgramOrder[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 6, 7, 8, 9};
constexpr int kCombinationBanks = 7;
// The GM variation banks g(1)-g(9) and g(d), by bank-list index.
constexpr int kFirstGmVariationIndex = 11, kLastGmVariationIndex = 20;
// One byte holds both values, the category in the low five bits and the sub-category in the upper
// three: 65h is category 5, sub-category 3.
constexpr uint8_t kCategoryMask = 0x1F;
constexpr int kSubCategoryShift = 5;

}  // namespace

// Bank 2, number 5 becomes 0205h. Real sounds stay below 10000h, so the all-ones value for no
// sound cannot collide with one.
uint32_t Pack(Q52730::SoundRef sound) {
  if (sound.bank == 0xFF || sound.number == 0xFF) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(sound.bank) << 8 | sound.number;
}

Q52730::SoundRef Unpack(uint32_t data) {
  if (data == 0xFFFFFFFFu) return kNoSound;
  return Q52730::SoundRef{static_cast<uint8_t>((data >> 8) & 0xFF), static_cast<uint8_t>(data & 0xFF)};
}

// Maps a position in the display order to a bank. In program mode position 6 is bank-list index 10
// and position 17 is index 6, with the id looked up separately; in the other modes index and id
// both equal the position. Positions past the known banks give the default slot.
BankSlot BankAt(int32_t linkMode, int i) {
  if (i < 0) return {};
  if (linkMode == kProgramMode) {
    if (i >= static_cast<int>(std::size(kProgramOrder))) return {};
    const int index = kProgramOrder[i];
    return {index, GetProgramBankId(index)};
  }
  if (linkMode == kCombinationMode && i >= kCombinationBanks) return {};
  return {i, i};
}

// Takes the bank's id, not its bank-list index; in program mode the two come from different
// sources.
bool IsUserBankId(int32_t linkMode, int id) {
  if (linkMode == kProgramMode) return id >= 6 && id <= 9;
  if (linkMode == kCombinationMode) return id >= 3 && id <= 6;
  return false;
}

SoundCategory CategoryOfSound(int32_t linkMode, Q52730::ISound* sound) {
  if (!sound || (linkMode != kProgramMode && linkMode != kCombinationMode)) return {};
  const int32_t at = linkMode == kProgramMode ? Q52730::image::kProgramCategoryByte
                                              : Q52730::image::kCombinationCategoryByte;
  uint8_t byte = 0;
  // A failed read gives the default category, as do a null sound and any mode other than program
  // and combination.
  if (sound->Read(&byte, at, 1) != 1) return {};
  const int category = byte & kCategoryMask;
  // The five bits reach 31, so values above kUserCategory are folded into it.
  return {category > kUserCategory ? kUserCategory : category, byte >> kSubCategoryShift};
}

bool Passes(const Filters& filters, int32_t linkMode, const BankSlot& slot, const SoundCategory& sound) {
  const bool subPasses = filters.subCategory == kAll || sound.subCategory == filters.subCategory;
  const bool bankPasses = filters.bank == kAll || filters.bank == slot.index;
  if (!subPasses || !bankPasses) return false;
  if (filters.category == kAll || sound.category == filters.category) return true;
  // The user category also admits every sound stored in a user bank, whatever its own category
  // says. The bank and sub-category filters have already been applied to it.
  return filters.category == kUserCategory && IsUserBankId(linkMode, slot.id);
}

// Chooses between the sound's own number and its position within the category. In program mode a
// bank filter alone is enough for numbers; in combination mode the bank filter makes no
// difference.
bool ShowsSoundNumber(int32_t linkMode, const Filters& filters) {
  const bool allOrUser = filters.category == kAll || filters.category == kUserCategory;
  switch (linkMode) {
    case kSongMode: return true;
    case kProgramMode: return filters.bank != kAll || allOrUser;
    case kCombinationMode: return allOrUser;
    default: return false;
  }
}

// out must not be null and is emptied even when the call fails. True means the banks could be
// read, so an empty result under narrow filters is still a success.
bool ListItems(Q52730::IRemoteSynth* model, const Filters& filters, std::vector<Item>* out) {
  out->clear();
  if (!model) return false;
  const int32_t mode = model->GetLinkMode();
  Q52730::IBankList* banks = model->GetBankList(mode);
  if (!banks) return false;
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model);
  const bool numbers = ShowsSoundNumber(mode, filters);
  for (int i = 0; i < banks->GetCount(); ++i) {
    const BankSlot slot = BankAt(mode, i);
    Q52730::IBank* bank = slot.index >= 0 ? banks->GetBank(slot.index) : nullptr;
    if (!bank) continue;
    const bool gmVariation =
        mode == kProgramMode && slot.index >= kFirstGmVariationIndex && slot.index <= kLastGmVariationIndex;
    for (int j = 0; j < bank->GetCount(); ++j) {
      Q52730::ISound* sound = bank->GetSound(j);
      if (!sound || !Passes(filters, mode, slot, CategoryOfSound(mode, sound))) continue;
      const uint8_t ref[2] = {static_cast<uint8_t>(slot.index), static_cast<uint8_t>(j)};
      // Applies to indexes 11-20 only; bank G at index 10 keeps all its sounds.
      if (gmVariation && IsGmSoundRef(ref)) continue;
      const std::string number = numbers ? FormatSoundNumber(library, mode, slot.id, j, true)
                                         : FormatCategoryPosition(library, mode, slot.id, j);
      // Same layout as Pack, so FindItem can match a previewed sound against the row. It holds as
      // long as j stays below 256.
      out->push_back({static_cast<uint32_t>(slot.index) << 8 | static_cast<uint32_t>(j),
                      number + " " + sound->GetName()});
    }
  }
  return true;
}

// With one column the unit is a row: 100 items in 16 rows give 84. With more, it is a whole
// column: 100 items in 16 rows need 7 columns, and with 4 visible the maximum is 3. A list that
// fits gives 0, and the first test keeps the division away from zero rows.
int ScrollMaximum(int items, int rows, int columns) {
  if (rows < 1 || columns < 1) return 0;
  const int maximum = columns == 1 ? items - rows : (items + rows - 1) / rows - columns;
  return maximum < 0 ? 0 : maximum;
}

}  // namespace bluebrowser
