#pragma once
// The chunk header that wraps a native file for the host: "Ccnk", a size, the kind "FPCh"
// (preset, 96-byte header) or "FBCh" (bank, 192-byte header) and the plug-in id "PMB2".
// Pure functions, any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Q52730::datafile {

class Cursor;

inline constexpr int32_t kPresetChunkHeaderSize = 96;
inline constexpr int32_t kBankChunkHeaderSize = 192;
inline constexpr int32_t kChunkProbeSize = 56;

// Appends the header for wrapped type 17 to 20 or 24 with its size field 0 and returns true;
// false (nothing appended) for any other type.
bool WriteChunkHeader(std::vector<uint8_t>& out, int32_t wrappedType);
// Fills in the size field of the header at start once the native file follows it.
void PatchChunkSize(std::vector<uint8_t>& out, size_t start);

// Recognises a chunk header at the cursor and moves behind it (to the native header); false,
// cursor unchanged, when the first 56 bytes are not one.
bool ParseChunkHeader(Cursor& in);

// The preset chunk type for the sound mode the host's preset stands for: combination (0, 1) 9,
// program (2, 3) 8, sequencer (4) 10, favorites (8) 24; 0 for the global modes.
int32_t PresetChunkType(int32_t linkMode);

}  // namespace Q52730::datafile
