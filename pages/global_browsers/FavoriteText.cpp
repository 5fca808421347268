/*
 * Composes the list text of a favorite and looks up its sound's category. The model overload reads
 * the record, finds the sound and leaves the wording to the overload that works on plain values.
 */
#include "pages/global_browsers/FavoriteText.h"

#include "model/NamingHelpers.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"

namespace favoritetext {

std::string ItemText(int32_t favorite, const Record& record, const std::string* name) {
  const std::string number = FormatFavoriteNumber(favorite);
  // An external favorite never uses name, even when one is passed.
  if (record.external) return number + " " + FavoriteExternalText(record);
  return name ? number + " " + *name : number;
}

std::string ItemText(Q52730::ISoundLibrary* model, int32_t favorite) {
  Record record;
  if (!ReadFavorite(model, favorite, record)) return FormatFavoriteNumber(favorite);
  Q52730::ISound* sound = FindFavoriteSound(model, record);
  const std::string name = sound ? sound->GetName() : std::string();
  // Null, unlike an empty name, leaves out the space after the number.
  return ItemText(favorite, record, sound ? &name : nullptr);
}

int32_t SoundCategory(Q52730::ISoundLibrary* model, int32_t favorite) {
  Record record;
  if (!ReadFavorite(model, favorite, record)) return -1;
  const uint8_t ref[2] = {record.bank, record.number};
  return GetStoredSoundCategory(model, record.Mode(), ref, nullptr);
}

}  // namespace favoritetext
