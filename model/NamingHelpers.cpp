/*
 * Turns sound references, bank numbers, categories, drum programs and notes into the names, digits
 * and table entries that callers show or store. Two bank numberings meet here: program bank ids,
 * which callers pass, and list indexes, which references and flat indexes hold; ListIndexOf,
 * DecodeSoundRef and GetProgramBankId convert between them. Lookups run from the model through a
 * bank list and a bank to a sound, and a missing step ends in a placeholder. The model is passed
 * in on each call, and the state kept here is a few constant tables, some of them built on first
 * use.
 */
#include "model/NamingHelpers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/BuiltInLists.h"
#include "model/CategoryList.h"
#include "model/DrumTrackKeys.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "model/SharedLists.h"
#include "model/Sound.h"
#include "model/ValueText.h"

// The extern declaration in the header gives this const array external linkage; without it the
// array would be local to this source and other users would not link.
const char kNoSoundName[] = "------------------------";

namespace {

namespace image = Q52730::image;

bool IsProgramMode(int32_t mode) { return mode == 2 || mode == 3; }

// The list index of a bank id: program bank ids above 10 are one lower in the list.
int32_t ListIndexOf(int32_t mode, int32_t bank) {
  return IsProgramMode(mode) && image::IsPresetProgramBank(bank) ? image::ProgramBankListIndex(bank)
                                                                 : bank;
}

// Pads to at least three digits but never cuts: 7 gives "007" and 1000 gives "1000". The buffer
// has room for any 32-bit value with its sign.
std::string Digits3(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", value);
  return buffer;
}

// The bank is a list index here, not a program bank id. A null list and negative numbers stop
// before any call is made; upper limits are left to GetBank and GetSound.
Q52730::ISound* FindSound(Q52730::IBankList* list, int32_t bank, int32_t number) {
  Q52730::IBank* b = list && bank >= 0 ? list->GetBank(bank) : nullptr;
  return b && number >= 0 ? b->GetSound(number) : nullptr;
}

// Returns 0 to 255 for a byte that was read and -1 for a null sound or a failed read, so a stored
// 0 stays distinct from a failure.
int32_t SoundByte(Q52730::ISound* sound, int32_t offset) {
  uint8_t byte = 0;
  return sound && sound->Read(&byte, offset, 1) == 1 ? byte : -1;
}

bool IsDrumProgram(Q52730::ISound* sound) {
  const int32_t mode = SoundByte(sound, image::kProgramOscModeByte);
  // The sign test has to come first: cast to uint8_t, the failure value -1 would become 255 and be
  // decoded as a real mode byte.
  return mode >= 0 && image::OscModeOf(static_cast<uint8_t>(mode)) == image::kOscModeDrums;
}

// The first program, banks in list order, for which matches holds; {255, 255} when none.
template <typename Match>
void FindFirstProgram(uint8_t out[2], Q52730::ISoundLibrary* model, Match matches) {
  out[0] = out[1] = 0xFF;
  Q52730::IBankList* list = model ? model->GetBankList(2) : nullptr;
  if (!list) return;
  // Both loops stop before 255 because 0xFF in the result means that nothing was found. GetSound's
  // result goes to matches unchecked, so a predicate must accept a null sound.
  for (int32_t b = 0; b < list->GetCount() && b < 255; ++b) {
    Q52730::IBank* bank = list->GetBank(b);
    for (int32_t n = 0; bank && n < bank->GetCount() && n < 255; ++n) {
      if (!matches(bank->GetSound(n))) continue;
      out[0] = static_cast<uint8_t>(b);
      out[1] = static_cast<uint8_t>(n);
      return;
    }
  }
}

// The user bank that starts the continuous numbering of a mode, -1 when the bank is no user bank.
int32_t UserBankOffset(int32_t mode, int32_t bank) {
  // User banks are 3 to 6 in mode 0 and 6 to 9 in mode 2; the result, 0 to 3, counts blocks of 128
  // sounds and also picks the UA to UD prefix in FormatSoundNumber.
  if (mode == 0 && bank >= 3 && bank <= 6) return bank - 3;
  if (mode == 2 && bank >= 6 && bank <= 9) return bank - 6;
  return -1;
}

// The lanes' names with their drum-kit groups.
const std::array<CDrumTrackInstrument, lists::kDrumLaneCount>& DrumTrackInstruments() {
  // Built once, on the first call, which the language makes thread-safe. The entries point into
  // the strings of DrumLaneNames, so those strings must outlive the table and stay unchanged.
  static const std::array<CDrumTrackInstrument, lists::kDrumLaneCount> table = [] {
    std::array<CDrumTrackInstrument, lists::kDrumLaneCount> t{};
    for (size_t i = 0; i < t.size(); ++i)
      t[i] = {lists::DrumLaneNames()[i].c_str(), DrumLaneGroup(static_cast<int32_t>(i))};
    return t;
  }();
  return table;
}

// Holds borrowed c_str pointers in the same way as DrumTrackInstruments, so that GetNoteNameTable
// can hand out a plain array of C strings.
const std::array<const char*, lists::kNoteCount>& NoteNamePointers() {
  static const std::array<const char*, lists::kNoteCount> table = [] {
    std::array<const char*, lists::kNoteCount> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = lists::NoteNames()[i].c_str();
    return t;
  }();
  return table;
}

const int8_t kScale1[12] = {40, -35, 50, 80, 5, 35, -40, 45, -30, 0, 85, 10};
// These are the values of kScale1 read downwards from entry 9, wrapping from 0 to 11: entry 2 here
// is entry 7 there, 45. A change to one table breaks this mirror unless the other follows.
const int8_t kScale2[12] = {0, -30, 45, -40, 35, 5, 80, 50, -35, 40, 10, 85};
// Differs from kScale1 only in entries 1, 6 and 8. The value 125 is close to the int8_t limit of
// 127.
const int8_t kScale3[12] = {40, 125, 50, 80, 5, 35, 120, 45, 75, 0, 85, 10};
// Mirrors kScale3 in the way that kScale2 mirrors kScale1: entry 1 here is entry 8 there, 75.
const int8_t kScale4[12] = {0, 75, 45, 120, 35, 5, 80, 50, 125, 40, 10, 85};
// The rows belong to types 3 to 8 in order; GetPresetScale subtracts 3 to find the row.
const int8_t kPresetScales[6][12] = {
    {0, 0, 0, 0, -52, 0, 0, 0, 0, 0, 0, -52},
    {0, 14, 4, -6, 8, -2, 12, 2, 16, 6, -4, 10},
    {0, -10, -8, -6, -10, -2, -12, -4, -8, -12, -4, -8},
    {0, -9, -7, -6, -13, -2, -9, -3, -8, -10, -4, -12},
    {0, 0, 63, 0, 0, -14, 0, 39, 0, 75, 0, 0},
    {0, 0, -33, 0, 12, 37, 0, -17, 0, 35, 0, 0},
};

// The per-key offsets as {last key, value} ranges.
const std::pair<int, int8_t> kKeyOffsetRanges[] = {
    {3, -12}, {7, -11}, {11, -10}, {15, -9}, {19, -8}, {23, -7}, {27, -6}, {31, -5},
    {35, -4}, {39, -3}, {44, -2}, {52, -1}, {61, 0},   {62, -1}, {63, 1},  {64, 0},
    {66, 1},  {67, 0},  {68, 1},   {70, 0},  {76, 1},  {80, 2},  {83, 3},  {86, 4},
    {89, 5},  {93, 6},  {97, 7},   {101, 8}, {105, 9}, {109, 10}, {113, 11}, {117, 12},
    {121, 13}, {125, 14}, {127, 15},
};

// The note is a position within one octave and is not reduced modulo 12, so note 12 gives 0 and
// not the value of note 0.
int32_t ScaleValue(const int8_t (&table)[12], int32_t note) {
  return note >= 0 && note < 12 ? table[note] : 0;
}

}  // namespace

// In mode 2, bank id 11 is stored as 10. Both values are cut to a byte, so a number of -1 becomes
// 255, which DecodeSoundRef reports as invalid.
void EncodeSoundRef(uint8_t out[2], int32_t bank, int32_t number, int32_t mode) {
  out[0] = static_cast<uint8_t>(ListIndexOf(mode, bank));
  out[1] = static_cast<uint8_t>(number);
}

bool DecodeSoundRef(const uint8_t ref[2], int32_t* bank, int32_t* number, int32_t mode) {
  const bool valid = ref[0] != 0xFF && ref[1] != 0xFF;
  int32_t b = ref[0];
  // Undoes the shift of ListIndexOf: stored 9 stays 9 and stored 10 becomes id 11, so id 10 never
  // comes out. An invalid reference skips this step, yet its raw bytes still reach the outputs.
  if (valid && IsProgramMode(mode) && b > 9) ++b;
  if (bank) *bank = b;
  if (number) *number = ref[1];
  return valid;
}

bool SplitSoundIndex(int32_t index, int32_t* bank, int32_t* number, int32_t mode) {
  if (index < 0) return false;
  // Index 1300 in a program mode is list index 10, number 20, and comes back as bank id 11, number
  // 20.
  if (IsProgramMode(mode)) {
    Q52730::ProgramBankId id;
    if (!SplitProgramIndex(index, &id, number)) return false;
    if (bank) *bank = id.value;
    return true;
  }
  // Modes 0 and 1 end after seven banks, so 895 is the last index and gives bank 6, number 127.
  // Mode 4 has a single bank. Other modes have no upper limit here. On false the outputs are left
  // untouched.
  if (mode == 0 || mode == 1) {
    if (index >= 7 * 128) return false;
  } else if (mode == 4) {
    if (index >= 128) return false;
  }
  if (bank) *bank = index / 128;
  if (number) *number = index % 128;
  return true;
}

bool SplitProgramIndex(int32_t index, Q52730::ProgramBankId* bank, int32_t* number) {
  // The limit is 22 banks although list indexes 0 to 20 cover the ordinary ones: the extra block,
  // 2688 to 2815, is list index 21, which GetProgramBankId maps to bank 0.
  if (index < 0 || index >= 22 * 128) return false;
  if (bank) *bank = Q52730::ProgramBankId(GetProgramBankId(index / 128));
  if (number) *number = index % 128;
  return true;
}

// The bank byte is the list index, the form that references store, so no id conversion is wanted:
// 1300 gives {10, 20}.
void MakeSoundRefFromIndex(uint8_t out[2], int32_t value) {
  out[0] = static_cast<uint8_t>(value / 128);
  out[1] = static_cast<uint8_t>(value % 128);
}

int32_t GetProgramBankId(int32_t index) {
  // The index just past the list is caught before the general conversion and stands for bank 0.
  if (index == image::kProgramBankListCount) return 0;
  return image::ProgramBankOfListIndex(index);
}

// Indexed by bank id and not by list index, which is why "GM" appears twice, for ids 10 and 11.
// The table has 22 entries to match the upper bound of 21.
std::string GetProgramBankName(int32_t bank) {
  static const char* const kNames[] = {"A",    "B",    "C",    "D",    "E",    "F",   "UA",   "UB",
                                       "UC",   "UD",   "GM",   "GM",   "g(1)", "g(2)", "g(3)", "g(4)",
                                       "g(5)", "g(6)", "g(7)", "g(8)", "g(9)", "g(d)"};
  if (bank < 0 || bank > 21) return "";
  return kNames[bank];
}

std::string GetCombiBankName(int32_t bank) {
  static const char* const kNames[] = {"A", "B", "C", "UA", "UB", "UC", "UD"};
  if (bank < 0 || bank > 6) return "";
  return kNames[bank];
}

std::string GetBankName(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank) {
  // The limits apply to the bank id, before ListIndexOf turns it into a list position.
  if (bank < 0 || (mode == 2 && bank > 21) || (mode == 0 && bank > 6)) return "-";
  Q52730::IBankList* list = model ? model->GetBankList(mode) : nullptr;
  Q52730::IBank* b = list ? list->GetBank(ListIndexOf(mode, bank)) : nullptr;
  return b ? b->GetName() : "-";
}

// Decides by the name that the bank object reports, not by its number: "GM", "g(d)" and "g(1)" to
// "g(9)" count. Without a model the name is "-" and the answer is false.
bool IsGmBank(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank) {
  if (mode != 2) return false;
  const std::string name = GetBankName(model, mode, bank);
  if (name == "GM" || name == "g(d)") return true;
  return name.size() == 4 && name[0] == 'g' && name[1] == '(' && name[2] >= '1' &&
         name[2] <= '9' && name[3] == ')';
}

int32_t GetStoredSoundCategory(Q52730::ISoundLibrary* model, int32_t mode, const uint8_t ref[2],
                               int32_t* subCategory) {
  if (!model) return -1;
  return StoredSoundCategory(model->GetBankList(mode), mode, ref, subCategory);
}

bool GetDefaultCategoryName(std::string& out, Q52730::ISoundLibrary*, int32_t, int32_t index,
                            bool enabled) {
  // The return value is true even when the placeholder is written, so callers can tell the two
  // cases apart only by the text.
  out = enabled && index >= 0 && index < kCategoryCount ? kCategoryNames[index] : "-----";
  return true;
}

std::string GetListItemName(Q52730::ISoundLibrary* model, int32_t mode, int32_t list,
                            int32_t entry) {
  // Category lists share the bank list interface, so FindSound serves here with the category as
  // the bank and the position as the sound number.
  Q52730::IBankList* lists = model ? model->GetCategoryList(mode) : nullptr;
  Q52730::ISound* sound = FindSound(lists, list, entry);
  return sound ? sound->GetName() : kNoSoundName;
}

namespace {

// The model is tested before the mode, so a null model gives 0 even for modes that would otherwise
// give -1.
int32_t SoundParam(Q52730::ISoundLibrary* model, int32_t mode, int32_t id) {
  if (!model) return 0;
  if (mode != 0 && mode != 2) return -1;
  Q52730::ISection* section = model->GetSoundSection(mode);
  return section ? section->GetValue(id) : 0;
}

// Modes other than 0 and 2 report true with nothing written; false means that the model or its
// sound section is missing.
bool SetSoundParam(Q52730::ISoundLibrary* model, int32_t mode, int32_t id, int32_t value) {
  if (!model) return false;
  if (mode != 0 && mode != 2) return true;
  Q52730::ISection* section = model->GetSoundSection(mode);
  if (!section) return false;
  section->SetValue(id, value);
  return true;
}

CCategoryListImpl* CategoryListOf(Q52730::ISoundLibrary* model, int32_t mode, int32_t category) {
  // The cast yields null for a null pointer and also for a list of some other class, so both end
  // as "no list".
  auto* holder = dynamic_cast<CCategoryListHolder*>(model ? model->GetCategoryList(mode) : nullptr);
  return holder ? holder->GetList(category) : nullptr;
}

}  // namespace

int32_t GetSoundCategory(Q52730::ISoundLibrary* model, int32_t mode) {
  return SoundParam(model, mode, 256);
}
int32_t GetSoundSubCategory(Q52730::ISoundLibrary* model, int32_t mode) {
  return SoundParam(model, mode, 257);
}
bool SetSoundCategory(Q52730::ISoundLibrary* model, int32_t mode, int32_t value) {
  return SetSoundParam(model, mode, 256, value);
}
bool SetSoundSubCategory(Q52730::ISoundLibrary* model, int32_t mode, int32_t value) {
  return SetSoundParam(model, mode, 257, value);
}

int32_t FindSoundInCategoryList(Q52730::ISoundLibrary* model, int32_t mode, const uint8_t ref[2],
                                int32_t* category) {
  if (!model || !ref) return -1;
  int32_t start = GetStoredSoundCategory(model, mode, ref, nullptr);
  if (start < 0) return -1;
  // Stored categories above 10 begin the search at kUserCategory.
  if (start > 10) start = kUserCategory;
  for (int32_t step = 0; step < kCategoryCount; ++step) {
    // The modulo wraps the search round: from 5 it goes up to the last category and then on
    // through 0 to 4. Starting at the stored category makes the likeliest list the first one
    // searched.
    const int32_t c = (start + step) % kCategoryCount;
    CCategoryListImpl* list = CategoryListOf(model, mode, c);
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
      uint8_t entry[2];
      list->GetSoundRef(entry, i);
      if (entry[0] != ref[0] || entry[1] != ref[1]) continue;
      if (category) *category = c;
      return i;
    }
  }
  return -1;
}

void GetSoundRefInCategory(uint8_t out[2], Q52730::ISoundLibrary* model, int32_t mode,
                           int32_t category, int32_t position) {
  out[0] = out[1] = 0xFF;
  CCategoryListImpl* list = CategoryListOf(model, mode, category);
  // An empty list must leave here, since the clamp below would turn its count of 0 into position
  // -1. A negative position gives {255, 255}, while one past the end gives the last entry.
  if (!list || list->GetCount() == 0 || position < 0) return;
  list->GetSoundRef(out, std::min(position, list->GetCount() - 1));
}

std::string FormatCategoryPosition(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                                   int32_t number) {
  // Builds the stored form of the reference, because the search compares raw bytes: program bank
  // id 11 must be looked up as 10.
  const uint8_t ref[2] = {static_cast<uint8_t>(ListIndexOf(mode, bank)),
                          static_cast<uint8_t>(number)};
  const int32_t position = FindSoundInCategoryList(model, mode, ref, nullptr);
  return position < 0 ? "---" : Digits3(position);
}

std::string GetSubCategoryName(Q52730::ISoundLibrary* model, int32_t mode, int32_t category,
                               int32_t subCategory, bool trim) {
  if ((mode != 0 && mode != 2) || category < 0 || category >= kCategoryCount || subCategory < 0 ||
      subCategory > 7)
    return "-----";
  Q52730::ISection* global = model ? model->GetGlobalSection() : nullptr;
  if (!global) return "-----";
  // Each category takes eight consecutive ids. Mode 2, category 3, sub-category 5 gives 0x90000020
  // + 24 + 5 = 0x9000003D. The sum is unsigned because these ids do not fit a positive int32_t;
  // the cast keeps the bits.
  const uint32_t first = mode == 2 ? 0x90000020u : 0x90000120u;
  const auto id = static_cast<int32_t>(first + 8u * static_cast<uint32_t>(category) +
                                       static_cast<uint32_t>(subCategory));
  std::string name(ValueTextLong(global->GetValueText(id)));
  if (trim)
    while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool IsCurrentBankUserBank(Q52730::ISoundLibrary* model, int32_t mode) {
  uint8_t ref[2];
  if (!model || (mode != 0 && mode != 2) || !model->GetCurrentSoundRef(mode, ref)) return false;
  // The reference holds a list index, but ids and list indexes agree up to 9, so the user bank
  // ranges can be compared directly.
  return mode == 0 ? ref[0] >= 3 && ref[0] <= 6 : ref[0] >= 6 && ref[0] <= 9;
}

std::string FormatSoundNumberText(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                                  int32_t number, bool continuous) {
  if (number < 0 || number == 255) return "---";
  // GM banks count from 1 on display, so number 0 shows as "001".
  int32_t shown = number + (IsGmBank(model, mode, bank) ? 1 : 0);
  const int32_t user = UserBankOffset(mode, bank);
  // Continuous numbering runs on through the user banks: mode 2, bank 7, number 5 becomes 128 + 5
  // and shows as "133".
  if (continuous && user >= 0) shown += user * 128;
  return Digits3(shown);
}

std::string FormatSoundNumber(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                              int32_t number, bool continuous) {
  const int32_t shown = number + (IsGmBank(model, mode, bank) ? 1 : 0);
  const int32_t user = UserBankOffset(mode, bank);
  // For mode 2, bank 7, number 5 the text is "U133" when continuous and "UB005" otherwise. Other
  // banks take their prefix from the bank object's name.
  if (user >= 0) {
    static const char* const kUser[] = {"UA", "UB", "UC", "UD"};
    if (continuous) return "U" + Digits3(shown + 128 * user);
    return kUser[user] + Digits3(shown);
  }
  return GetBankName(model, mode, bank) + Digits3(shown);
}

std::string FormatSoundName(Q52730::ISoundLibrary* model, int32_t mode, int32_t bank,
                            int32_t number, bool withPrefix, bool stripMark) {
  Q52730::IBankList* list = model ? model->GetBankList(mode) : nullptr;
  const int32_t index = ListIndexOf(mode, bank);
  Q52730::IBank* b = list && index >= 0 ? list->GetBank(index) : nullptr;
  // Only a missing bank gives the dashes. A missing sound in an existing bank gives an empty name,
  // which still gets its prefix when one is asked for.
  if (!b) return kNoSoundName;
  Q52730::ISound* sound = number >= 0 ? b->GetSound(number) : nullptr;
  std::string name = sound ? sound->GetName() : std::string();
  if (withPrefix)
    name = b->GetName() + FormatSoundNumberText(model, mode, bank, number, false) + ": " + name;
  // Ids 12 to 20 are the banks "g(1)" to "g(9)" of GetProgramBankName; GM and "g(d)" keep a
  // leading asterisk.
  if (stripMark && IsProgramMode(mode) && bank >= 12 && bank <= 20 && !name.empty() &&
      name[0] == '*')
    name.erase(0, 1);
  return name;
}

std::string FormatFavoriteNumber(int32_t index) {
  if (index < 0 || index > 127) return "---";
  char buffer[8];
  // Eight letters of sixteen numbers each: index 37 is 2 x 16 + 5 and gives "C06", and 127 gives
  // "H16".
  std::snprintf(buffer, sizeof buffer, "%c%02d", 'A' + index / 16, index % 16 + 1);
  return buffer;
}

void FindFirstDrumProgram(uint8_t out[2], Q52730::ISoundLibrary* model) {
  FindFirstProgram(out, model, IsDrumProgram);
}

void FindFirstDrumCategoryProgram(uint8_t out[2], Q52730::ISoundLibrary* model) {
  FindFirstProgram(out, model, [](Q52730::ISound* sound) {
    const int32_t byte = SoundByte(sound, image::kProgramCategoryByte);
    // Only the low five bits are compared, so a byte of 0x2A matches as well as 0x0A. The
    // oscillator mode is not looked at, so the result can differ from that of
    // FindFirstDrumProgram.
    return byte >= 0 && (byte & 0x1F) == 10;
  });
}

void EnsureDrumProgramSelected(Q52730::ISoundLibrary* model, Q52730::ISection* section,
                               int32_t id) {
  if (!model || !section) return;
  const int32_t value = section->GetValue(id);
  // The section stores a flat index, list index x 128 + number. A negative value fails the checks
  // in FindSound, and then the section is left as it is.
  Q52730::ISound* sound = FindSound(model->GetBankList(2), value / 128, value % 128);
  if (!sound || IsDrumProgram(sound)) return;
  uint8_t first[2];
  FindFirstDrumProgram(first, model);
  // Also catches {255, 255}, the answer when there is no drum program, so that it is never written
  // back as an index.
  if (first[0] > 21 || first[1] > 127) return;
  section->SetValueEx(id, first[0] * 128 + first[1], kSetNotify, 0);
}

const uint8_t* GetProgramDrumKitData(Q52730::ISoundLibrary* model, int32_t mode) {
  if (!model) return nullptr;
  Q52730::ISection* sound = model->GetSoundSection(mode);
  if (!sound) return nullptr;
  int32_t value = 0;
  if (mode == 2) {
    value = sound->GetValue(0x900);
  } else if (mode == 0 || mode == 4) {
    // In modes 0 and 4 this parameter must be 0 before the sub-section's value is taken as a
    // program index.
    if (sound->GetValue(mode == 0 ? 0x10E : 0x0B) != 0) return nullptr;
    const int32_t base = mode == 0 ? 0x1800 : 0x1700;
    Q52730::ISection* part = model->GetSubSection(mode, base);
    if (!part) return nullptr;
    value = part->GetValue(base);
  } else {
    return nullptr;
  }
  // The same split as division by 128: 1283 gives list index 10, number 3. A negative value keeps
  // a negative bank, which FindSound rejects.
  Q52730::ISound* program = FindSound(model->GetBankList(2), value >> 7, value & 0x7F);
  // A missing program fails this test too, which makes the Read below valid without a null check
  // of its own.
  if (!IsDrumProgram(program)) return nullptr;
  uint8_t kitBytes[2];
  if (program->Read(kitBytes, image::kProgramDrumKitNumberByte, 2) != 2) return nullptr;
  // The kit number is stored low byte first: bytes 2 and 1 give 258.
  const int32_t kit = kitBytes[0] | (kitBytes[1] << 8);
  return image::DrumKitData(model->GetImage(), model->GetPresetDrumKits(), kit);
}

const CDrumTrackInstrument* GetDrumTrackInstrument(int32_t index) {
  if (index < 0 || index >= lists::kDrumLaneCount) return nullptr;
  // Points into the static table, so the pointer stays valid and callers must not free it.
  return &DrumTrackInstruments()[static_cast<size_t>(index)];
}

int32_t GetDrumTrackInstrumentGroup(int32_t index) {
  const CDrumTrackInstrument* entry = GetDrumTrackInstrument(index);
  return entry ? entry->group : -1;
}

uint64_t FindDrumKitKeyRange(const uint8_t* kit, int32_t group, int32_t preferredKey) {
  const CDrumKeyRange range = FindDrumKeyRange(kit, group, preferredKey);
  auto packed = [](int32_t key) { return static_cast<uint64_t>(key < 0 ? 255 : key); };
  // The group goes through uint32_t so that a negative one cannot spread its sign into the key
  // bytes. Group 2 with keys 36, 40 and 38 packs to 0x0026282400000002.
  return static_cast<uint32_t>(group) | packed(range.first) << 32 | packed(range.last) << 40 |
         packed(range.chosen) << 48;
}

const char* const* GetNoteNameTable() { return NoteNamePointers().data(); }
int32_t GetNoteNameCount() { return lists::kNoteCount; }

std::string GetNoteName(int32_t note) { return lists::NoteName(note); }

// Null text is answered here and never reaches the lookup.
int32_t FindNoteName(const char* text) { return text ? lists::FindNoteName(text) : -1; }

int32_t GetScaleValue1(int32_t note) { return ScaleValue(kScale1, note); }
int32_t GetScaleValue2(int32_t note) { return ScaleValue(kScale2, note); }
int32_t GetScaleValue3(int32_t note) { return ScaleValue(kScale3, note); }
int32_t GetScaleValue4(int32_t note) { return ScaleValue(kScale4, note); }

const int8_t* GetPresetScale(int32_t type) {
  return type >= 3 && type <= 8 ? kPresetScales[type - 3] : nullptr;
}

const int8_t* GetKeyOffsetTable() {
  static const std::array<int8_t, 128> table = [] {
    std::array<int8_t, 128> t{};
    int key = 0;
    // The key carries on from one range to the next, so last keys must ascend, and the final one
    // must be 127 to fill the table without running past it. After {39, -3}, the range {44, -2}
    // fills keys 40 to 44.
    for (auto [lastKey, value] : kKeyOffsetRanges)
      for (; key <= lastKey; ++key) t[static_cast<size_t>(key)] = value;
    return t;
  }();
  return table.data();
}
