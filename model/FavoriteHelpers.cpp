/*
 * Decodes favorite records from the image and answers display questions about the sound they point
 * to: its name, tempo and two switches. For tempo and switches the sound section's live value wins
 * while the favorite's sound is the current one; otherwise the bytes stored in the bank's sound
 * are read. The getters decode the record anew on each call and fall back to a fixed answer when
 * the model, the record or the sound is missing.
 */
#include "model/FavoriteHelpers.h"

#include <algorithm>
#include <cstdio>

#include "model/Section.h"
#include "model/Sound.h"

namespace {

constexpr int32_t kProgramMode = 2;
constexpr uint8_t kLastCombinationBank = Q52730::image::kCombinationBankCount - 1;
constexpr int32_t kStoredTempo = 1236;     // 16-bit little-endian, x 100
constexpr int32_t kStoredSwitch1 = 655;    // bit 4
constexpr int32_t kStoredSwitch2 = 1240;   // bit 0

bool ReadCurrentFavorite(Q52730::ISoundLibrary* model, FavoriteFields& out) {
  return model && ReadFavorite(model, model->GetCurrentFavoriteIndex(), out);
}

std::string Digits3(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", unsigned{value});
  return text;
}

bool IsCurrentSound(Q52730::ISoundLibrary* model, const FavoriteFields& f) {
  uint8_t current[2];
  return model->GetCurrentSoundRef(f.Mode(), current) && current[0] == f.bank && current[1] == f.number;
}

// The sound section's value of id when the favorite's sound is current; else -1.
int32_t CurrentValue(Q52730::ISoundLibrary* model, const FavoriteFields& f, int32_t id) {
  // -1 means there is no live value, and callers then turn to the stored bytes.
  if (!IsCurrentSound(model, f)) return -1;
  Q52730::ISection* section = model->GetSoundSection(f.Mode());
  return section ? section->GetValue(id) : -1;
}

int32_t StoredByte(Q52730::ISound* sound, int32_t offset) {
  uint8_t byte = 0;
  return sound && sound->Read(&byte, offset, 1) == 1 ? byte : -1;
}

bool MiniSwitch(Q52730::ISoundLibrary* model, int32_t programId, int32_t combinationId, int32_t storedByte,
                int storedBit) {
  FavoriteFields f;
  if (!ReadCurrentFavorite(model, f) || f.external) return false;
  int32_t value = CurrentValue(model, f, f.Mode() == kProgramMode ? programId : combinationId);
  // Only bit 0 of a live value counts, while the stored byte holds the switch at storedBit: a
  // stored 0x10 with bit 4 reads as on.
  if (value >= 0) return (value & 1) != 0;
  int32_t stored = StoredByte(FindFavoriteSound(model, f), storedByte);
  return stored >= 0 && ((stored >> storedBit) & 1) != 0;
}

}  // namespace

FavoriteFields ReadFavorite(const uint8_t* bytes) {
  FavoriteFields r;
  if (!bytes) return r;
  r.external = (bytes[0] & 1) != 0;
  r.program = (bytes[1] & 1) != 0;
  // A combination's bank is limited to the last combination bank; a program's bank is taken as
  // stored.
  r.bank = r.program ? bytes[2] : std::min(bytes[2], kLastCombinationBank);
  r.number = bytes[3];
  r.channel = bytes[4];
  r.externalProgram = bytes[5];
  // Any nonzero byte counts here, unlike the two flags above, which look at bit 0 only.
  r.sendBankSelect = bytes[6] != 0;
  r.msb = bytes[7];
  r.lsb = bytes[8];
  return r;
}

bool ReadFavorite(Q52730::ISoundLibrary* model, int32_t index, FavoriteFields& out) {
  // A negative offset means the index has no record; out is left unchanged then.
  const int32_t offset = Q52730::image::FavoriteOffset(index);
  const uint8_t* image = model && offset >= 0 ? model->GetImage() : nullptr;
  if (!image) return false;
  out = ReadFavorite(image + offset);
  return true;
}

Q52730::ISound* FindFavoriteSound(Q52730::ISoundLibrary* model, const FavoriteFields& record) {
  Q52730::IBankList* list = model ? model->GetBankList(record.Mode()) : nullptr;
  Q52730::IBank* bank = list ? list->GetBank(record.bank) : nullptr;
  return bank ? bank->GetSound(record.number) : nullptr;
}

std::string FavoriteExternalText(const FavoriteFields& record) {
  // MSB 63, LSB 5 and program 12 read "063:005/012", or "---:---/012" when no bank select is sent.
  const std::string bankSelect =
      record.sendBankSelect ? Digits3(record.msb) + ":" + Digits3(record.lsb) : std::string("---:---");
  return bankSelect + "/" + Digits3(record.externalProgram);
}

std::string GetFavoriteSoundName(Q52730::ISoundLibrary* model, int32_t index) {
  FavoriteFields f;
  if (!ReadFavorite(model, index, f)) return "    ";
  Q52730::ISound* sound = FindFavoriteSound(model, f);
  return sound ? sound->GetName() : "    ";
}

std::string GetCurrentFavoriteSoundName(Q52730::ISoundLibrary* model) {
  FavoriteFields f;
  if (!ReadCurrentFavorite(model, f)) return std::string(24, '-');
  Q52730::ISound* sound = FindFavoriteSound(model, f);
  return sound ? sound->GetName() : std::string(24, '-');
}

int32_t GetFavoriteTempo(Q52730::ISoundLibrary* model) {
  FavoriteFields f;
  // Tempos are times 100, so the fallbacks are 40.00 without a favorite, 120.00 for an external
  // one and 80.00 when the sound cannot be read.
  if (!ReadCurrentFavorite(model, f)) return 4000;
  if (f.external) return 12000;
  if (!model->GetBankList(f.Mode())) return 8000;
  int32_t value = CurrentValue(model, f, f.Mode() == kProgramMode ? 1536 : 512);
  if (value >= 0) return value;
  Q52730::ISound* sound = FindFavoriteSound(model, f);
  uint8_t bytes[2];
  if (!sound || sound->Read(bytes, kStoredTempo, 2) != 2) return 8000;
  // Low byte first: 0xE0 and 0x2E give 0x2EE0 = 12000, a tempo of 120.00.
  return bytes[0] | (bytes[1] << 8);
}

bool GetFavoriteMiniSwitch1State(Q52730::ISoundLibrary* model) {
  return MiniSwitch(model, 522, 1290, kStoredSwitch1, 4);
}

bool GetFavoriteMiniSwitch2State(Q52730::ISoundLibrary* model) {
  return MiniSwitch(model, 1537, 513, kStoredSwitch2, 0);
}

bool IsFavoriteMiniSwitch1Enabled(Q52730::ISoundLibrary* model) {
  FavoriteFields f;
  if (!ReadCurrentFavorite(model, f) || f.external) return false;
  const int32_t value = CurrentValue(model, f, f.Mode() == kProgramMode ? 513 : 1281);
  if (value >= 0) return value != 0;
  Q52730::ISound* sound = FindFavoriteSound(model, f);
  uint8_t bytes[2];
  // The stored value takes two bytes, so either one being nonzero enables the switch.
  return sound && sound->Read(bytes, 652, 2) == 2 && (bytes[0] != 0 || bytes[1] != 0);
}
