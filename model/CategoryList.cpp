/*
 * Sorts the sounds of a bank list by the category packed into one byte of each stored sound.
 * CCategoryListHolder::Build makes one list per category, and each list scans the source banks
 * itself and keeps references to the matches, presets first. StoredSoundCategory reads the
 * category of a single sound, and FindFirstSoundOfEachCategory builds on it to fill a record of
 * starting sounds. The lists are a snapshot: after the stored sounds change, they show the old
 * grouping until Build runs again.
 */
#include "model/CategoryList.h"

#include "model/GmSoundTable.h"

const char* const kCategoryNames[kCategoryCount] = {
    "PIANO", "E.PIANO", "ORGAN", "BELL", "STRINGS", "BRASS",
    "SYNTH LEAD", "SYNTH PAD", "GUITAR", "BASS", "DRUM/SFX", "USER"};

namespace {

int32_t CategoryByteOf(int32_t mode) {
  if (mode == 0 || mode == 1) return kCombiCategoryByte;
  if (mode == 2 || mode == 3) return kProgramCategoryByte;
  return -1;
}

// The byte at offset of a sound, or -1 when it has no such byte.
int32_t SoundByte(Q52730::ISound* sound, int32_t offset) {
  uint8_t byte = 0;
  // A read that does not deliver exactly one byte counts as no byte, so -1 cannot be mistaken for
  // a stored value of 0 to 255.
  return sound && sound->Read(&byte, offset, 1) == 1 ? byte : -1;
}

}  // namespace

int32_t StoredSoundCategory(Q52730::IBankList* list, int32_t mode, const uint8_t ref[2],
                            int32_t* subCategory) {
  // On this and the later failure return, *subCategory is left as the caller had it.
  if (!list || !ref || ref[0] == 0xFF || ref[1] == 0xFF || ref[0] > 20) return -1;
  if (mode != 0 && mode != 2) {
    if (subCategory) *subCategory = 0;
    return 0;
  }
  Q52730::IBank* bank = list->GetBank(ref[0]);
  const int32_t byte = SoundByte(bank ? bank->GetSound(ref[1]) : nullptr, CategoryByteOf(mode));
  if (byte < 0) return -1;
  // A byte of 0x6A splits into sub-category 3 (0x6A >> 5) and category 10 (0x6A & 0x1F).
  if (subCategory) *subCategory = byte >> 5;
  return byte & 0x1F;
}

Q52730::ISound* CCategoryListImpl::GetSound(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= members_.size()) return nullptr;
  return members_[static_cast<size_t>(index)].Sound();
}

void CCategoryListImpl::GetSoundRef(uint8_t out[2], int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= members_.size()) {
    out[0] = out[1] = 255;
    return;
  }
  members_[static_cast<size_t>(index)].GetRef(out);
}

void CCategoryListImpl::AddFrom(Q52730::IBankList* list, int32_t bankIndex, int32_t categoryByte,
                                bool preset, bool skipEmptyGm) {
  Q52730::IBank* bank = list->GetBank(bankIndex);
  if (!bank) return;
  // Numbers are kept in one byte of the reference, so sounds from 256 on cannot be listed.
  for (int32_t n = 0; n < bank->GetCount() && n < 256; ++n) {
    Q52730::ISound* sound = bank->GetSound(n);
    const int32_t byte = SoundByte(sound, categoryByte);
    if (byte < 0) continue;
    int32_t category = byte & 0x1F;
    // Stored categories 11 to 31 all end up in USER, so no readable sound is lost from the
    // grouping.
    if (category > 10) category = kUserCategory;
    if (category != category_) continue;
    const uint8_t ref[2] = {static_cast<uint8_t>(bankIndex), static_cast<uint8_t>(n)};
    if (skipEmptyGm && IsGmSoundRef(ref)) continue;
    members_.emplace_back(ref[0], ref[1], sound);
    // Starts at -1 and goes up once per preset, so it is the index of the last preset only as long
    // as the preset banks are added before the others.
    if (preset) ++lastPreset_;
  }
}

void CCategoryListImpl::Build(Q52730::IBankList* list, int32_t category, int32_t mode) {
  members_.clear();
  category_ = category;
  lastPreset_ = -1;
  if (!list) return;
  if (mode == 2 || mode == 3) {
    // The order of the three loops is the order of the list: banks 0 to 5 as presets, then 10 to
    // 20 without the references IsGmSoundRef accepts, then 6 to 9.
    for (int32_t bank : {0, 1, 2, 3, 4, 5}) AddFrom(list, bank, kProgramCategoryByte, true, false);
    for (int32_t bank = 10; bank <= 20; ++bank) AddFrom(list, bank, kProgramCategoryByte, false, true);
    for (int32_t bank : {6, 7, 8, 9}) AddFrom(list, bank, kProgramCategoryByte, false, false);
  } else if (mode == 0 || mode == 1) {
    for (int32_t bank : {0, 1, 2}) AddFrom(list, bank, kCombiCategoryByte, true, false);
    for (int32_t bank : {3, 4, 5, 6}) AddFrom(list, bank, kCombiCategoryByte, false, false);
  }
}

Q52730::IBank* CCategoryListHolder::GetBank(int32_t index) { return GetList(index); }

CCategoryListImpl* CCategoryListHolder::GetList(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= lists_.size()) return nullptr;
  return &lists_[static_cast<size_t>(index)];
}

void CCategoryListHolder::Build(int32_t count, Q52730::IBankList* list, int32_t mode) {
  if (count < 0) count = 0;
  if (count > kCategoryCount) count = kCategoryCount;
  // Replaces the old lists, so pointers got earlier from GetBank or GetList must not be used after
  // a rebuild.
  lists_.assign(static_cast<size_t>(count), CCategoryListImpl());
  for (int32_t c = 0; c < count; ++c) {
    lists_[static_cast<size_t>(c)].SetName(kCategoryNames[c]);
    lists_[static_cast<size_t>(c)].Build(list, c, mode);
  }
}

void FindFirstSoundOfEachCategory(uint8_t record[kFirstSoundRecordSize], Q52730::IBankList* list,
                                  int32_t mode) {
  if (!record) return;
  if (list && (mode == 0 || mode == 2)) {
    bool found[11] = {};
    for (int32_t b = 0; b < list->GetCount() && b <= 20; ++b) {
      Q52730::IBank* bank = list->GetBank(b);
      // Stops at number 254, because StoredSoundCategory takes 0xFF in either byte as no sound.
      for (int32_t n = 0; bank && n < bank->GetCount() && n < 255; ++n) {
        const uint8_t ref[2] = {static_cast<uint8_t>(b), static_cast<uint8_t>(n)};
        const int32_t category = StoredSoundCategory(list, mode, ref, nullptr);
        // Categories above 10 are passed over here, not folded into USER as in the lists.
        if (category < 0 || category > 10 || found[category]) continue;
        found[category] = true;
        record[4 + 2 * category] = ref[0];
        record[5 + 2 * category] = ref[1];
      }
    }
  }
  if (mode == 2) {
    // Bytes 26 and 27 are the pair of category 11 (4 + 2 * 11 = 26). They are fixed, not searched
    // for, and are written even without a list.
    record[26] = 6;
    record[27] = 0;
  } else if (mode == 0) {
    record[26] = 3;
    record[27] = 0;
  }
}
