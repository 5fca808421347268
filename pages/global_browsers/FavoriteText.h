#pragma once
// The list text of a favorite: its number (A01 .. H16), then for an external favorite the bank
// select it sends (MSB:LSB/, or ---:---/ without) and its program number, for an internal one the
// name of the program or combination it points to (the number alone when the favorite is empty).
// The record is read as every view reads it (model/FavoriteHelpers.h).
//
// Main thread only (it reads the model's image).
#include <cstdint>
#include <string>

#include "model/FavoriteHelpers.h"

namespace Q52730 {
class ISoundLibrary;
}

namespace favoritetext {

using Record = FavoriteFields;

// name: the sound's name, or null when the favorite names no sound.
std::string ItemText(int32_t favorite, const Record& record, const std::string* name);
// The same with the record and the name read from the model; the number alone without a record.
std::string ItemText(Q52730::ISoundLibrary* model, int32_t favorite);
// The stored category (bits 0-4) of an internal favorite's sound; -1 for none.
int32_t SoundCategory(Q52730::ISoundLibrary* model, int32_t favorite);

}  // namespace favoritetext
