#pragma once
// The list text of a favorite: its number (A01 .. H16), then for an external favorite the bank
// select it sends (MSB:LSB/, or ---:---/ without) and its program number, for an internal one the
// name of the program or combination it points to (the number alone when that sound is missing).
//
// Main thread only (it reads the model's image).
#include <cstdint>
#include <string>

namespace Q52730 {
class ISoundLibrary;
}

namespace favoritetext {

// The 16 bytes of a favorite record, as far as the list reads them.
struct Record {
  bool external = false;
  bool program = false;
  uint8_t bank = 0, number = 0;
  uint8_t externalProgram = 0;
  bool sendBankSelect = false;
  uint8_t msb = 0, lsb = 0;
};
Record ReadRecord(const uint8_t* bytes);

// name: the sound's name, or null when the sound does not exist.
std::string ItemText(int32_t favorite, const Record& record, const std::string* name);
// The same with the record and the name read from the model; the number alone without a record.
std::string ItemText(Q52730::ISoundLibrary* model, int32_t favorite);
// The stored category (bits 0-4) of an internal favorite's sound; -1 for none.
int32_t SoundCategory(Q52730::ISoundLibrary* model, int32_t favorite);

}  // namespace favoritetext
