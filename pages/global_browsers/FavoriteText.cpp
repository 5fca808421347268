#include "pages/global_browsers/FavoriteText.h"

#include <cstdio>

#include "model/ImageLayout.h"
#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"

namespace favoritetext {
namespace {

constexpr int32_t kCombinationMode = 0;
constexpr int32_t kProgramMode = 2;

const uint8_t* RecordBytes(Q52730::ISoundLibrary* model, int32_t favorite) {
  const int32_t at = Q52730::image::FavoriteOffset(favorite);
  uint8_t* image = model && at >= 0 ? model->GetImage() : nullptr;
  return image ? image + at : nullptr;
}

Q52730::ISound* SoundOf(Q52730::ISoundLibrary* model, const Record& record) {
  Q52730::IBankList* list = model ? model->GetBankList(record.program ? kProgramMode : kCombinationMode) : nullptr;
  Q52730::IBank* bank = list ? list->GetBank(record.bank) : nullptr;
  return bank ? bank->GetSound(record.number) : nullptr;
}

}  // namespace

Record ReadRecord(const uint8_t* bytes) {
  Record r;
  if (!bytes) return r;
  r.external = (bytes[0] & 1) != 0;
  r.program = (bytes[1] & 1) != 0;
  r.bank = bytes[2];
  r.number = bytes[3];
  r.externalProgram = bytes[5];
  r.sendBankSelect = bytes[6] != 0;
  r.msb = bytes[7];
  r.lsb = bytes[8];
  return r;
}

std::string ItemText(int32_t favorite, const Record& record, const std::string* name) {
  std::string text = FormatFavoriteNumber(favorite);
  if (record.external) {
    char tail[24];
    if (record.sendBankSelect)
      std::snprintf(tail, sizeof tail, " %03u:%03u/%03u", unsigned{record.msb}, unsigned{record.lsb},
                    unsigned{record.externalProgram});
    else
      std::snprintf(tail, sizeof tail, " ---:---/%03u", unsigned{record.externalProgram});
    return text + tail;
  }
  return name ? text + " " + *name : text;
}

std::string ItemText(Q52730::ISoundLibrary* model, int32_t favorite) {
  const uint8_t* bytes = RecordBytes(model, favorite);
  if (!bytes) return FormatFavoriteNumber(favorite);
  const Record record = ReadRecord(bytes);
  Q52730::ISound* sound = record.external ? nullptr : SoundOf(model, record);
  const std::string name = sound ? sound->GetName() : std::string();
  return ItemText(favorite, record, sound ? &name : nullptr);
}

int32_t SoundCategory(Q52730::ISoundLibrary* model, int32_t favorite) {
  const uint8_t* bytes = RecordBytes(model, favorite);
  if (!bytes) return -1;
  const Record record = ReadRecord(bytes);
  const uint8_t ref[2] = {record.bank, record.number};
  return GetStoredSoundCategory(model, record.program ? kProgramMode : kCombinationMode, ref, nullptr);
}

}  // namespace favoritetext
