#pragma once
// The factory data the model starts from: the record templates of the initial memory image, the
// song block, the preset program area (GM, g(1) to g(9), g(d)) and the song header sent with the
// multi bank. Built once, on first use, and never changed; safe to read from any thread.
#include <cstddef>
#include <cstdint>

#include "model/ImageLayout.h"
#include "platform/base/LargeBlock.h"

namespace Q52730::templates {

inline constexpr int32_t kSongBlockSize = 5840;
inline constexpr int32_t kSongHeaderSize = 24;
inline constexpr int32_t kPresetAreaSize = image::kPresetProgramBankCount * image::kProgramBankSize;
inline constexpr uint16_t kDefaultTempo = 12000;  // hundredths of a beat per minute

// Records named as the initial image has them ("InitProg", "InitCombi", "NEW SONG",
// "InitDrumkit", "InitArpPattern"; names padded with blanks to 24 characters).
const uint8_t* GlobalTemplate();       // image::kGlobalSize bytes
const uint8_t* FavoriteTemplate();     // image::kFavoriteSize: byte 9 C8h, the rest 0
const uint8_t* DrumKitTemplate();      // image::kDrumKitSize
const uint8_t* ArpPatternTemplate();   // image::kArpPatternSize
const uint8_t* ProgramTemplate();      // image::kProgramSize, category 11
const uint8_t* CombinationTemplate();  // image::kCombinationSize, category 11
const uint8_t* MultiTemplate();        // image::kMultiSize
// Tracks "TRACK 01" to "TRACK 16".
const uint8_t* SongTemplate();         // kSongBlockSize
// The song header that goes with every multi bank transmission.
const uint8_t* SongHeader();           // kSongHeaderSize

// Writes the initial memory image (image::kImageSize bytes).
void BuildInitialImage(uint8_t* image);
// The initial memory image (image::kImageSize bytes), made when the project is built (by
// BuildInitialImage) into read-only data on a page of its own; a write ends the process.
const uint8_t* InitialImage();
// Writes bytes [from, from + length) of the initial memory image to out (length bytes).
void BuildInitialRange(uint8_t* out, int32_t from, int32_t length);

// The preset program area: 11 banks of 128 programs, in bank order GM, g(1) to g(9), g(d). Made
// when the project is built (by MakePresetArea) into read-only data that every model and process
// shares; a write ends the process.
const uint8_t* PresetPrograms();      // kPresetAreaSize bytes
// Writes the preset program area (kPresetAreaSize bytes) from the GM tables.
void MakePresetArea(uint8_t* area);
// The 128 General MIDI program names.
const char* GmProgramName(int32_t number);

// Writes a 24-character name padded with blanks.
void PutName(uint8_t* record, const char* name);

}  // namespace Q52730::templates
