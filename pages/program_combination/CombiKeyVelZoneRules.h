#pragma once
// The rules of the key and velocity zone pages apart from the pages: a zone's four values kept
// consistent, its slopes as widths of a table, and which timbre and end a zone id names.
#include <array>
#include <cstdint>

namespace combizone {

using SlopeTable = std::array<int32_t, 16>;
extern const SlopeTable kKeySlopes;       // widths in keys
extern const SlopeTable kVelocitySlopes;  // 8 x index

// A zone's values, and its ends in the order of their parameters' numbers in the block (key
// zone 0x23 top, 0x24 top slope, 0x25 bottom slope, 0x26 bottom; velocity 0x27 to 0x2A).
enum End { kTop = 0, kTopSlope = 1, kBottomSlope = 2, kBottom = 3 };
struct Zone {
  int32_t top, topSlope, bottomSlope, bottom;
};
inline constexpr int32_t kFirstKeyNumber = 0x23;
inline constexpr int32_t kFirstVelocityNumber = 0x27;

// The width of a slope index; an index outside the table has none.
int32_t SlopeWidth(const SlopeTable& table, int32_t index);
// The index whose width is nearest width among those no wider than room (the lower on a tie).
int32_t NearestSlopeIndex(const SlopeTable& table, int32_t width, int32_t room);
// The room a slope end (kTopSlope or kBottomSlope) has: the zone's width less the other slope's.
int32_t SlopeRoom(const SlopeTable& table, const Zone& zone, End slope);
// Which slope indexes fit the room of a slope end: flag i is 1 when index i fits, else 0. Index
// 0 always fits, even where the zone's data leaves no room.
std::array<char, 16> FittingSlopes(const SlopeTable& table, const Zone& zone, End slope);
// The value written when end takes value: the ends never cross and the slopes fit between them.
// From a field a slope value is an index; from a bar it is the key or velocity where it ends.
int32_t ZoneValue(const SlopeTable& table, const Zone& zone, End end, int32_t value, bool fromField);

// What a parameter id names on a page whose timbre 0 starts at firstBlock: the timbre (0-15),
// whether it is a velocity zone and which end; false for any other id.
bool ParseZoneId(int32_t firstBlock, int32_t id, int* timbre, bool* velocity, End* end);

}  // namespace combizone
