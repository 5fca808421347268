/*
 * Translates numbers through constant tables. The byte functions index an array or test ranges,
 * and values outside them either stay or collapse to one fixed result. Sample numbers go through
 * lists of ranges, each with an offset, which Find scans; multisamples first try single moves that
 * may change bank. Static asserts check the tables' totals and signs while compiling, and nothing
 * is written at run time, so calls may come in any order.
 */
#include "files/EarlierModelMaps.h"

#include <iterator>

namespace Q52730::earlier {
namespace {

// Numbers first to last of bank 0 move by `by`, staying in bank 0.
struct Shift {
  // Both ends belong to the range, so {8, 8, 6} moves the single number 8 to 14.
  uint16_t first;
  uint16_t last;
  int16_t by;
};

// A single number that moves to another bank.
struct Move {
  Sample from;
  Sample to;
};

constexpr uint8_t kIndexRemap[16] = {6, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Entries 12, 15 and 19 to 22 give 0, the same result as a value beyond the table; 13 gives 14 and
// 16 gives 18.
constexpr uint8_t kGlobalByte6[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 14, 15, 0, 18, 19, 20, 0, 0, 0, 0};
constexpr uint8_t kLastGlobalByte7 = 17;

// Multisamples of bank 0 (0-7, 197, 263-265 and 333 have no entry).
constexpr Shift kMultisamples[] = {
    {8, 8, 6},       {9, 9, 4},       {10, 12, 5},     {13, 22, 6},     {23, 25, 9},     {26, 28, 10},
    {29, 31, 26},    {32, 32, 7},     {33, 34, 31},    {35, 35, 6},     {36, 36, 8},     {37, 37, 10},
    {38, 38, 12},    {39, 70, 28},    {71, 106, 29},   {107, 111, 31},  {112, 137, 34},  {138, 142, 36},
    {143, 147, 37},  {148, 150, 38},  {151, 159, 39},  {160, 160, 44},  {161, 161, 38},  {162, 162, 37},
    {163, 163, 39},  {164, 166, 41},  {167, 167, 29},  {168, 168, 36},  {169, 169, 39},  {170, 172, 40},
    {173, 191, 41},  {192, 193, 43},  {194, 196, 45},  {198, 206, 44},  {207, 207, 48},  {208, 209, 50},
    {210, 210, 47},  {211, 212, 49},  {213, 213, 46},  {214, 217, 48},  {218, 218, 51},  {219, 219, 108},
    {220, 220, 48},  {221, 232, 50},  {233, 233, 47},  {234, 234, 45},  {235, 262, 48},  {266, 276, 45},
    {277, 279, 47},  {280, 283, 48},  {284, 291, 49},  {292, 323, 58},  {324, 324, 61},  {325, 326, 58},
    {327, 327, 59},  {328, 328, 56},  {329, 329, 62},  {330, 331, 68},  {332, 332, 69},  {334, 339, 70},
    {340, 346, 71},  {347, 420, 75},
};
// A move is applied once and its result is not looked up again, so 1:4 ends at 1:5 and does not go
// on to 0:199.
constexpr Move kMultisampleMoves[] = {
    {{1, 4}, {1, 5}},
    {{1, 5}, {0, 199}},
};

// Drum samples, all of bank 0.
constexpr Shift kDrumSamples[] = {
    {0, 28, 0},      {29, 39, 2},     {40, 52, 6},     {53, 56, 7},     {57, 78, 8},     {79, 92, 9},
    {93, 125, 16},   {126, 141, 19},  {142, 190, 20},  {191, 215, 22},  {216, 223, 26},  {224, 224, 27},
    {225, 230, 29},  {231, 231, 31},  {232, 279, 32},  {280, 305, 36},  {306, 307, 37},  {308, 309, 38},
    {310, 327, 45},  {328, 337, 46},  {338, 348, 47},  {349, 380, 49},  {381, 439, 51},  {440, 451, 53},
    {452, 463, 56},  {464, 470, 57},  {471, 494, 63},  {495, 726, 65},  {727, 727, 69},  {728, 728, 64},
    {729, 730, 68},  {731, 820, 71},  {821, 825, 73},  {826, 837, 80},  {838, 840, 84},  {841, 889, 85},
};

template <size_t N>
constexpr int32_t Entries(const Shift (&shifts)[N]) {
  int32_t n = 0;
  for (const Shift& s : shifts) n += s.last - s.first + 1;
  return n;
}
// The ranges cover 408 numbers and the moves add 2. Only the total is checked, so a gap and an
// overlap of equal size would cancel out.
static_assert(Entries(kMultisamples) + static_cast<int32_t>(std::size(kMultisampleMoves)) == 410);
static_assert(Entries(kDrumSamples) == 890);

// No shift moves a number below 0.
template <size_t N>
constexpr bool NoneNegative(const Shift (&shifts)[N]) {
  for (const Shift& s : shifts)
    if (s.by < 0) return false;
  return true;
}
static_assert(NoneNegative(kMultisamples) && NoneNegative(kDrumSamples));

template <size_t N>
std::optional<Sample> Find(const Shift (&shifts)[N], Sample source) {
  if (source.bank != 0) return std::nullopt;
  // The first range holding the number decides: 13 lies in {13, 22, 6} and gives 19.
  for (const Shift& s : shifts)
    if (source.number >= s.first && source.number <= s.last)
      return Sample{0, static_cast<uint16_t>(source.number + s.by)};
  return std::nullopt;
}

}  // namespace

uint8_t RemapIndex(uint8_t value) { return value < std::size(kIndexRemap) ? kIndexRemap[value] : value; }

uint8_t GlobalByte6(uint8_t value) { return value < std::size(kGlobalByte6) ? kGlobalByte6[value] : 0; }

uint8_t GlobalByte7(uint8_t value) { return value <= kLastGlobalByte7 ? value : 0; }

uint8_t FavoriteByte2(uint8_t byte1, uint8_t v) {
  // With byte 1 nonzero this is close to RemapIndex but not equal: 5 gives 9 here and 10 there,
  // and values from 16 up give 21 instead of staying.
  if (byte1 != 0) {
    if (v < 3) return static_cast<uint8_t>(v + 6);
    if (v <= 5) return 9;
    if (v <= 15) return static_cast<uint8_t>(v + 5);
    return 21;
  }
  return v < 3 ? static_cast<uint8_t>(v + 3) : 6;
}

std::optional<Sample> MapMultisample(Sample source) {
  for (const Move& m : kMultisampleMoves)
    if (m.from == source) return m.to;
  return Find(kMultisamples, source);
}

std::optional<Sample> MapDrumSample(Sample source) { return Find(kDrumSamples, source); }

}  // namespace Q52730::earlier
