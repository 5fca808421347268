#pragma once
#include <cstdint>
#include <string>

#include "model/ImageLayout.h"
#include "model/SoundLibrary.h"

// What the pages and the model show of a favorite: the record read one way for every view, and
// the name, tempo and two switches of the sound it points to.

namespace Q52730 {
class ISound;
}

// A favorite record (16 bytes, 128 of them after the global data of the image,
// Q52730::image::FavoriteOffset) read one way, as the favorites section's rows read it, so that
// the list, the front panel's display and the edit panel say the same of every record:
//   byte 0 bit 0: external MIDI (else internal);
//   byte 1 bit 0: a program (else a combination);
//   byte 2: the bank's list index, a program's 0-20, a combination's 0-6 (one above counts as 6);
//   byte 3: the number 0-127;
//   byte 4: the external MIDI channel 0-15; byte 5: its program 0-127;
//   byte 6: not 0 when it sends bank select; bytes 7 and 8: its MSB and LSB 0-127;
// a value outside its range shows as it is stored, as the section's controls show it. Byte 9
// (0-199, or 200 "Keep Current") and bytes 10-15 are not read here.
// An internal favorite whose bank and number name no sound is empty: its list item is its
// number alone, the display and the edit panel's sound show no name. A favorite starts as bytes
// 0-8 zero and byte 9 200: combination A000, which is a sound.
struct FavoriteFields {
  bool external = false;
  bool program = false;
  uint8_t bank = 0, number = 0;
  uint8_t channel = 0;
  uint8_t externalProgram = 0;
  bool sendBankSelect = false;
  uint8_t msb = 0, lsb = 0;
  int32_t Mode() const { return program ? 2 : 0; }  // of the bank list it names a sound in
};
// An all-zero record (an internal combination A000) for null bytes.
FavoriteFields ReadFavorite(const uint8_t* bytes);
// Favorite index of the model's image; false without an image or for an index outside 0-127.
bool ReadFavorite(Q52730::ISoundLibrary* model, int32_t index, FavoriteFields& out);
// The sound at the favorite's bank and number (an external favorite keeps one too, which it
// names again once it is internal); null when they name none.
Q52730::ISound* FindFavoriteSound(Q52730::ISoundLibrary* model, const FavoriteFields& record);
// What an external favorite sends: "MSB:LSB/program" in three digits each, "---:---/program"
// without bank select.
std::string FavoriteExternalText(const FavoriteFields& record);

// Four blanks for an index above 127 or a sound that cannot be found.
std::string GetFavoriteSoundName(Q52730::ISoundLibrary* model, int32_t index);
// The same for the current favorite; 24 dashes when nothing is found.
std::string GetCurrentFavoriteSoundName(Q52730::ISoundLibrary* model);
// Tempo x 100 of the current favorite's sound: 4000 without a favorites section, 12000 for an
// external-MIDI favorite, 8000 without the bank list; the sound section's tempo when the sound is
// the mode's current one, else the stored tempo.
int32_t GetFavoriteTempo(Q52730::ISoundLibrary* model);
// The two mini switches of the current favorite's sound (false for none or external MIDI).
bool GetFavoriteMiniSwitch1State(Q52730::ISoundLibrary* model);
bool GetFavoriteMiniSwitch2State(Q52730::ISoundLibrary* model);
// Whether the first mini switch applies to the current favorite's sound: its sound section's
// parameter 513 (program) or 1281 (combination) when the sound is current, else its stored
// bytes 652-653; false without a favorite or for external MIDI.
bool IsFavoriteMiniSwitch1Enabled(Q52730::ISoundLibrary* model);
