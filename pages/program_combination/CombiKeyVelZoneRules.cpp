#include "pages/program_combination/CombiKeyVelZoneRules.h"

#include <algorithm>
#include <cstdlib>

namespace combizone {

const SlopeTable kKeySlopes = {0, 1, 2, 3, 4, 6, 8, 10, 12, 18, 24, 30, 36, 48, 60, 72};
const SlopeTable kVelocitySlopes = {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120};

namespace {

constexpr int32_t kLastIndex = 15;
constexpr int kTimbres = 16;

}  // namespace

int32_t SlopeWidth(const SlopeTable& table, int32_t index) {
  return index >= 0 && index <= kLastIndex ? table[static_cast<size_t>(index)] : 0;
}

int32_t NearestSlopeIndex(const SlopeTable& table, int32_t width, int32_t room) {
  for (int32_t i = 0; i < kLastIndex; ++i) {
    const int32_t next = table[static_cast<size_t>(i + 1)];
    if (next > room) return i;
    if (next > width) {
      const int32_t below = std::abs(width - table[static_cast<size_t>(i)]);
      return std::abs(next - width) < below ? i + 1 : i;
    }
  }
  return kLastIndex;
}

int32_t SlopeRoom(const SlopeTable& table, const Zone& zone, End slope) {
  const int32_t other = SlopeWidth(table, slope == kTopSlope ? zone.bottomSlope : zone.topSlope);
  return zone.top - zone.bottom - other;
}

std::array<char, 16> FittingSlopes(const SlopeTable& table, const Zone& zone, End slope) {
  const int32_t room = SlopeRoom(table, zone, slope);
  std::array<char, 16> fits{};
  for (size_t i = 0; i < fits.size(); ++i) fits[i] = i == 0 || table[i] <= room;
  return fits;
}

int32_t ZoneValue(const SlopeTable& table, const Zone& zone, End end, int32_t value, bool fromField) {
  const int32_t wT = SlopeWidth(table, zone.topSlope), wB = SlopeWidth(table, zone.bottomSlope);
  switch (end) {
    case kTop: return std::max(value, zone.bottom + wT + wB);
    case kBottom: return std::min(value, zone.top - wT - wB);
    case kTopSlope:
    case kBottomSlope: {
      const int32_t room = SlopeRoom(table, zone, end);
      if (!fromField) {
        const int32_t width = end == kTopSlope ? zone.top - value : value - zone.bottom;
        return NearestSlopeIndex(table, width, room);
      }
      int32_t i = std::clamp<int32_t>(value, 0, kLastIndex);
      while (i > 0 && table[static_cast<size_t>(i)] > room) --i;
      return i;
    }
  }
  return value;
}

bool ParseZoneId(int32_t firstBlock, int32_t id, int* timbre, bool* velocity, End* end) {
  const int32_t number = id & 0xFF;
  const int32_t offset = (id & ~0xFF) - firstBlock;
  // Only the zone numbers of the sixteen timbre blocks; any other id names no bar.
  if (id < 0 || offset < 0 || offset % 0x100 != 0 || offset / 0x100 >= kTimbres) return false;
  if (number < kFirstKeyNumber || number >= kFirstVelocityNumber + 4) return false;
  *timbre = offset / 0x100;
  *velocity = number >= kFirstVelocityNumber;
  *end = static_cast<End>((number - kFirstKeyNumber) % 4);
  return true;
}

}  // namespace combizone
