#pragma once
#include <cstdint>
#include <string>

#include "model/ImageLayout.h"
#include "model/SoundLibrary.h"

// What the pages and the model show of a favorite: the name, tempo and two switches of the sound
// a favorite record points to. A record (16 bytes, 128 of them after the global data of the
// image): byte 0 non-zero for external MIDI, byte 1 non-zero for a program (else a combination),
// byte 2 the bank's list index, byte 3 the number (Q52730::image::FavoriteOffset).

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
