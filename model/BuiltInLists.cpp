/*
 * Generates the built-in sample, pattern and kit data from short name tables. Each public accessor
 * keeps its result in a function-local static, which C++ initialises once even when threads race,
 * so the returned references and pointers stay valid while the program runs. The longer sample
 * lists go through MakeList, which fixes the first and last entries and fills the gap by rule.
 * Kits and arpeggio patterns are zeroed byte blocks in which a few fields are then written. The
 * kits' sample numbers index the mono drum list, so its length and the modulus used for them must
 * change together.
 */
#include "model/BuiltInLists.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "model/ImageLayout.h"

namespace {

#include "model/data/SampleNameStems.inc"

namespace image = Q52730::image;

// resize works both ways: a short name is filled with blanks and a longer one is cut, so the
// result is exactly 24 characters.
std::string Pad24(std::string name) {
  name.resize(24, ' ');
  return name;
}

std::string Cut24(std::string name) {
  if (name.size() > 24) name.resize(24);
  return name;
}

// True for exactly marked of the count indexes, spread evenly.
bool Spread(int index, int marked, int count) {
  // The running share index * marked / count, in whole numbers, goes up by one at each marked
  // index. With 22 of 47, index 1 gives 22 / 47 = 0 and 44 / 47 = 0, not marked; index 2 gives 44
  // / 47 = 0 and 66 / 47 = 1, marked. This needs marked to be no more than count.
  return count > 0 && (index + 1) * marked / count != index * marked / count;
}

template <size_t N>
std::string Stem(const char* const (&stems)[N], int i) {
  // The index wraps around, so a list may be longer than its stem table.
  return stems[static_cast<size_t>(i) % N];
}
template <size_t N>
int Round(const char* const (&)[N], int i) {
  // Counts passes through the stem table from 1: indexes 0 to N - 1 give 1, index N gives 2. Used
  // with the same index as Stem, it tells repeated stems apart.
  return i / static_cast<int>(N) + 1;
}

std::vector<CBuiltInSample> MakeStereoMultisamples() {
  const char* names[] = {"PLIMB Piano-mp", "PLIMB Piano-mf", "PLIMB Piano-f", "Piano Damper",
                         "Acoustic Piano", "Brass Ens 4", "Str. Ensemble 2"};
  // Paired with names by position, so a name added or moved needs its value here at the same
  // place.
  const int32_t values[] = {0, 0, 0, 0, 1, 2, 4};
  std::vector<CBuiltInSample> list;
  for (size_t i = 0; i < std::size(names); ++i) list.push_back({names[i], values[i], true});
  return list;
}

// count entries from first to last; the ones between are made by middle(j), j from 0.
template <typename Middle>
std::vector<CBuiltInSample> MakeList(int count, std::vector<std::string> first, std::string last,
                                     Middle middle) {
  std::vector<CBuiltInSample> list;
  for (std::string& name : first) list.push_back({Cut24(std::move(name)), 0, true});
  // What is left after the leading names and the one closing name: 49 entries with one leading
  // name leave 47, and 496 with two leave 493.
  const int between = count - static_cast<int>(list.size()) - 1;
  for (int j = 0; j < between; ++j) {
    const int i = static_cast<int>(list.size());
    // Value and flag follow from the position in the whole list, not from j: entry 4 gets value 4
    // and a false flag, entry 9 gets value 1 and a false flag. Changing the number of leading
    // names therefore shifts both for the entries after them.
    list.push_back({Cut24(middle(j, between)), i % 8, i % 5 != 4});
  }
  list.push_back({Cut24(std::move(last)), 0, true});
  return list;
}

std::vector<CBuiltInSample> MakeStereoDrumSamples() {
  // 23 names end in Umq: the first and 22 of those between.
  return MakeList(49, {"BD-Jazz 3 Umq"}, "Splash-Rock", [](int j, int between) {
    std::string name = Stem(kDrumSampleStems, j + 5) + " St";
    if (Spread(j, 22, between)) name += " Umq";
    return name;
  });
}

std::vector<CBuiltInSample> MakeMonoMultisamples() {
  return MakeList(496, {"PLIMB Piano-mp-L", "PLIMB Piano-mp-R"}, "Chinese Gong", [](int j, int) {
    // Halving j gives two neighbours the same stem and number, so they form a pair: j = 0 and 1
    // use stem 0 with -L and -R, j = 2 and 3 use stem 1.
    return Stem(kMonoMultisampleStems, j / 2) + " " +
           std::to_string(Round(kMonoMultisampleStems, j / 2)) + (j % 2 ? "-R" : "-L");
  });
}

std::vector<CBuiltInSample> MakeMonoDrumSamples() {
  // 292 names end in Umq, all of them between the first and the last.
  return MakeList(1014, {"BD-Dry 1"}, "GAGAKU Daiko", [](int j, int between) {
    // Stem and Round must get the same shifted index, or the number would not rise at the point
    // where the stems start again.
    std::string name = Stem(kDrumSampleStems, j + 1) + " " +
                       std::to_string(Round(kDrumSampleStems, j + 1));
    if (Spread(j, 292, between)) name += " Umq";
    return name;
  });
}

std::vector<std::string> MakeDrumPatternNames() {
  std::vector<std::string> names{Pad24("Off")};
  for (int i = 1; i <= 8; ++i) names.push_back(Pad24("Pop & Ballad " + std::to_string(i) + " [All]"));
  // The styled patterns fill the list up to the last four named ones.
  const char* const last[] = {"4 on Floor Clap [All]", "4 on Floor Kik&Clap[All]",
                              "Matsuri Bayashi[NIPPON]", "6/8 Groove [All]"};
  // With "Off", eight Pop & Ballad names and four closing names, 773 - 9 - 4 = 760 places are left
  // for the styled patterns.
  const size_t styled = kPresetDrumPatternCount - names.size() - std::size(last);
  size_t made = 0;
  // Entry 0 of the style table is not used by this loop.
  for (size_t s = 1; s < std::size(kDrumPatternStyles) && made < styled; ++s) {
    const DrumPatternStyle& style = kDrumPatternStyles[s];
    const bool lastStyle = s + 1 == std::size(kDrumPatternStyles);
    // The last style takes whatever is still open instead of its own count, and the test on made
    // stops earlier styles from running over, so the list length does not depend on the sum of the
    // counts.
    const int count = lastStyle ? static_cast<int>(styled - made) : style.count;
    for (int i = 1; i <= count && made < styled; ++i, ++made) {
      std::string name = std::string(style.stem) + " " + std::to_string(i) + " " +
                         std::to_string(style.tempo) + "bpm [" + style.style + "]";
      // The tempo is the first thing dropped when a name is too long; only if the shorter form
      // still exceeds 24 characters does Cut24 cut into the style.
      if (name.size() > 24) name = std::string(style.stem) + " " + std::to_string(i) + " [" + style.style + "]";
      names.push_back(Pad24(Cut24(name)));
    }
  }
  for (const char* name : last) names.push_back(Pad24(name));
  return names;
}

void PutName(uint8_t* record, const char* name) {
  // The field is blank-filled and gets no terminating zero, so readers must go by its length.
  // record needs room for 24 bytes.
  std::memset(record, ' ', 24);
  std::memcpy(record, name, std::min<size_t>(std::strlen(name), 24));
}

// The drum-track group of a GM key, -1 for keys that play no drum-track instrument.
int GmKeyGroup(int key) {
  switch (key) {
    case 35: case 36: return 0;
    case 38: case 40: return 1;
    case 42: case 44: case 46: return 2;
    case 49: case 52: case 55: case 57: case 51: case 53: case 59: return 3;
    case 41: case 43: case 45: case 47: case 48: case 50: return 4;
    default: break;
  }
  // Only keys 60 to 81 get a group by range. Keys inside the lower span that the switch leaves
  // out, such as 37 or 54, fall through to -1.
  if (key >= 60 && key <= 70) return 5;
  if (key >= 71 && key <= 81) return 6;
  return -1;
}

std::vector<uint8_t> MakeGmDrumKits() {
  const char* const names[image::kPresetDrumKitCount] = {
      "STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG", "JAZZ", "BRUSH", "ORCHESTRA", "SFX"};
  // Zero-filled first, so each byte not written below stays 0.
  std::vector<uint8_t> kits(static_cast<size_t>(image::kDrumKitSize) * image::kPresetDrumKitCount, 0);
  for (int k = 0; k < image::kPresetDrumKitCount; ++k) {
    uint8_t* kit = kits.data() + static_cast<size_t>(image::kDrumKitSize) * k;
    PutName(kit, names[k]);
    for (int key = 0; key < image::kDrumKitKeyCount; ++key) {
      uint8_t* record = kit + image::DrumKitKeyOffset(key);
      const int group = GmKeyGroup(key);
      // Each kit starts 11 samples further on, and the modulus keeps the number inside the 1,014
      // mono drum samples: key 36 in kit 2 gets 36 + 22 = 58. The number is stored low byte first.
      const uint16_t sample = static_cast<uint16_t>((key + 11 * k) % 1014);
      record[image::kDrumKeySampleBankByte] = 0;  // built-in mono drum samples
      record[image::kDrumKeySampleNumberByte] = static_cast<uint8_t>(sample & 0xFF);
      record[image::kDrumKeySampleNumberByte + 1] = static_cast<uint8_t>(sample >> 8);
      // Group 0 is a real group, so the flag is what tells it from a key without one.
      record[image::kDrumKeyTrackFlagByte] = group >= 0 ? 1 : 0;
      record[image::kDrumKeyTrackGroupByte] = static_cast<uint8_t>(group >= 0 ? group : 0);
    }
  }
  return kits;
}

std::vector<uint8_t> MakePresetArpPatterns() {
  const char* const names[kPresetArpPatternCount] = {"UP", "DOWN", "ALT1", "ALT2", "RANDOM"};
  std::vector<uint8_t> patterns(static_cast<size_t>(image::kArpPatternSize) * kPresetArpPatternCount, 0);
  for (int i = 0; i < kPresetArpPatternCount; ++i)
    PutName(patterns.data() + static_cast<size_t>(image::kArpPatternSize) * i, names[i]);
  return patterns;
}

}  // namespace

const std::vector<CBuiltInSample>& StereoSampleList(int32_t kind) {
  static const std::vector<CBuiltInSample> multi = MakeStereoMultisamples();
  static const std::vector<CBuiltInSample> drums = MakeStereoDrumSamples();
  // A kind other than 1 gets the multisamples. The first call builds both lists, whichever is
  // asked for.
  return kind == 1 ? drums : multi;
}

const std::vector<CBuiltInSample>& MonoSampleList(int32_t kind) {
  static const std::vector<CBuiltInSample> multi = MakeMonoMultisamples();
  static const std::vector<CBuiltInSample> drums = MakeMonoDrumSamples();
  return kind == 1 ? drums : multi;
}

const std::vector<std::string>& PresetDrumPatternNames() {
  static const std::vector<std::string> names = MakeDrumPatternNames();
  return names;
}

const uint8_t* GmDrumKits() {
  static const std::vector<uint8_t> kits = MakeGmDrumKits();
  return kits.data();
}

const uint8_t* PresetArpPatterns() {
  static const std::vector<uint8_t> patterns = MakePresetArpPatterns();
  return patterns.data();
}
