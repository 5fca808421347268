#include "model/FavoriteHelpers.h"

#include "model/Section.h"
#include "model/Sound.h"

namespace {

constexpr int32_t kProgramMode = 2, kCombinationMode = 0;
constexpr int32_t kLastCombinationBank = Q52730::image::kCombinationBankCount - 1;
constexpr int32_t kStoredTempo = 1236;     // 16-bit little-endian, x 100
constexpr int32_t kStoredSwitch1 = 655;    // bit 4
constexpr int32_t kStoredSwitch2 = 1240;   // bit 0

struct Favorite {
  bool external = false;
  int32_t mode = kCombinationMode;
  uint8_t ref[2] = {255, 255};
};

bool ReadFavorite(Q52730::ISoundLibrary* model, int32_t index, Favorite& out) {
  const int32_t offset = Q52730::image::FavoriteOffset(index);
  if (!model || offset < 0) return false;
  const uint8_t* image = model->GetImage();
  if (!image) return false;
  const uint8_t* record = image + offset;
  out.external = record[0] != 0;
  out.mode = record[1] != 0 ? kProgramMode : kCombinationMode;
  out.ref[0] = out.mode == kCombinationMode && record[2] > kLastCombinationBank ? kLastCombinationBank : record[2];
  out.ref[1] = record[3];
  return true;
}

bool ReadCurrentFavorite(Q52730::ISoundLibrary* model, Favorite& out) {
  return model && ReadFavorite(model, model->GetCurrentFavoriteIndex(), out);
}

Q52730::ISound* FindStoredSound(Q52730::ISoundLibrary* model, const Favorite& f) {
  Q52730::IBankList* list = model->GetBankList(f.mode);
  Q52730::IBank* bank = list ? list->GetBank(f.ref[0]) : nullptr;
  return bank ? bank->GetSound(f.ref[1]) : nullptr;
}

bool IsCurrentSound(Q52730::ISoundLibrary* model, const Favorite& f) {
  uint8_t current[2];
  return model->GetCurrentSoundRef(f.mode, current) && current[0] == f.ref[0] && current[1] == f.ref[1];
}

// The sound section's value of id when the favorite's sound is current; else -1.
int32_t CurrentValue(Q52730::ISoundLibrary* model, const Favorite& f, int32_t id) {
  if (!IsCurrentSound(model, f)) return -1;
  Q52730::ISection* section = model->GetSoundSection(f.mode);
  return section ? section->GetValue(id) : -1;
}

int32_t StoredByte(Q52730::ISound* sound, int32_t offset) {
  uint8_t byte = 0;
  return sound && sound->Read(&byte, offset, 1) == 1 ? byte : -1;
}

bool MiniSwitch(Q52730::ISoundLibrary* model, int32_t programId, int32_t combinationId, int32_t storedByte,
                int storedBit) {
  Favorite f;
  if (!ReadCurrentFavorite(model, f) || f.external) return false;
  int32_t value = CurrentValue(model, f, f.mode == kProgramMode ? programId : combinationId);
  if (value >= 0) return (value & 1) != 0;
  int32_t stored = StoredByte(FindStoredSound(model, f), storedByte);
  return stored >= 0 && ((stored >> storedBit) & 1) != 0;
}

}  // namespace

std::string GetFavoriteSoundName(Q52730::ISoundLibrary* model, int32_t index) {
  Favorite f;
  if (!ReadFavorite(model, index, f)) return "    ";
  Q52730::ISound* sound = FindStoredSound(model, f);
  return sound ? sound->GetName() : "    ";
}

std::string GetCurrentFavoriteSoundName(Q52730::ISoundLibrary* model) {
  Favorite f;
  if (!ReadCurrentFavorite(model, f)) return std::string(24, '-');
  Q52730::ISound* sound = FindStoredSound(model, f);
  return sound ? sound->GetName() : std::string(24, '-');
}

int32_t GetFavoriteTempo(Q52730::ISoundLibrary* model) {
  Favorite f;
  if (!ReadCurrentFavorite(model, f)) return 4000;
  if (f.external) return 12000;
  if (!model->GetBankList(f.mode)) return 8000;
  int32_t value = CurrentValue(model, f, f.mode == kProgramMode ? 1536 : 512);
  if (value >= 0) return value;
  Q52730::ISound* sound = FindStoredSound(model, f);
  uint8_t bytes[2];
  if (!sound || sound->Read(bytes, kStoredTempo, 2) != 2) return 8000;
  return bytes[0] | (bytes[1] << 8);
}

bool GetFavoriteMiniSwitch1State(Q52730::ISoundLibrary* model) {
  return MiniSwitch(model, 522, 1290, kStoredSwitch1, 4);
}

bool GetFavoriteMiniSwitch2State(Q52730::ISoundLibrary* model) {
  return MiniSwitch(model, 1537, 513, kStoredSwitch2, 0);
}

bool IsFavoriteMiniSwitch1Enabled(Q52730::ISoundLibrary* model) {
  Favorite f;
  if (!ReadCurrentFavorite(model, f) || f.external) return false;
  const int32_t value = CurrentValue(model, f, f.mode == kProgramMode ? 513 : 1281);
  if (value >= 0) return value != 0;
  Q52730::ISound* sound = FindStoredSound(model, f);
  uint8_t bytes[2];
  return sound && sound->Read(bytes, 652, 2) == 2 && (bytes[0] != 0 || bytes[1] != 0);
}
