/*
 * Builds the value lists of the LFO and switch rows and turns them into rule texts, one "code,
 * tab, label" line per value. Each list and text is a static local, so the references and c_str()
 * pointers handed out stay valid while the program runs, and callers need not copy them. The rules
 * are derived from the lists through CodedLines, so a changed name shows up in both.
 */
#include "model/program/ProgramLists.h"

#include <array>

#include "model/SharedLists.h"

namespace program_lists {

namespace {

constexpr size_t kPadWidth = 23;

// Fills with blanks up to 23 characters; a longer text comes back whole, never cut.
std::string Padded(std::string text) {
  if (text.size() < kPadWidth) text.resize(kPadWidth, ' ');
  return text;
}

// The position gives the code: {"IFX4", "IFX5"} with firstCode 4 becomes "4\tIFX4\n5\tIFX5". There
// is no trailing newline, and an empty list gives an empty text.
std::string CodedLines(const std::vector<std::string>& items, int firstCode = 0) {
  std::string rule;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) rule.push_back('\n');
    rule += std::to_string(firstCode + static_cast<int>(i)) + "\t" + items[i];
  }
  return rule;
}

}  // namespace

const std::vector<std::string>& LfoWaveforms() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    // The order is the coding: "Triangle" is 0 and "Random6(Continuous)" is 17, so a name inserted
    // in the middle shifts every later code.
    for (const char* name :
         {"Triangle", "Saw", "Square", "Sine", "Guitar", "Exponential Triangle",
          "Exponential Saw Down", "Exponential Saw Up", "Step Triangle-4", "Step Triangle-6",
          "Step Saw-4", "Step Saw-6", "Random1(S/H)", "Random2(S/H)", "Random3(S/H)",
          "Random4(Continuous)", "Random5(Continuous)", "Random6(Continuous)"})
      list.push_back(Padded(name));
    return list;
  }();
  return names;
}

const char* LfoWaveformRule() {
  static const std::string rule = CodedLines(LfoWaveforms());
  return rule.c_str();
}

const std::vector<std::string>& LfoResolutions() {
  static const std::vector<std::string> names = [] {
    struct CLength {
      char glyph;
      bool triplet;
      const char* fraction;
    };
    // Sorted from shortest to longest, the index being the stored code. A triplet lasts two thirds
    // of the plain length with the same glyph: '\x1A' is 1/16 plain and 1/24 as a triplet.
    constexpr CLength kLengths[] = {
        {'\x19', false, " (1/32)"}, {'\x1A', true, " (1/24)"}, {'\x1A', false, " (1/16)"},
        {'\x1B', true, " (1/12)"},  {'\x1B', false, " (1/8)"}, {'\x1C', true, " (1/6)"},
        {'\x1C', false, " (1/4)"},  {'\x1D', true, " (1/3)"},  {'\x1D', false, " (1/2)"},
        {'\x1E', false, " (1/1)"}};
    std::vector<std::string> list;
    for (const CLength& length : kLengths)
      list.push_back(std::string(1, length.glyph) + (length.triplet ? "3" : "  ") + "\r" +
                     length.fraction);
    return list;
  }();
  return names;
}

const char* LfoResolutionRule() {
  static const std::string rule = CodedLines(LfoResolutions());
  return rule.c_str();
}

const std::vector<std::string>& SwitchFunctions(int n) {
  static const std::array<std::vector<std::string>, 2> names = [] {
    std::array<std::vector<std::string>, 2> both;
    for (int sw = 0; sw < 2; ++sw) {
      const std::string number = std::to_string(sw + 1);
      // The index is the function code. The controller number follows the switch: CC#80 for SW1,
      // CC#81 for SW2.
      both[static_cast<size_t>(sw)] = {
          Padded("Off"),
          "SW" + number + " Mod. \r\r(CC#" + std::to_string(80 + sw) + ")   ",
          "Portamento SW \r\r(CC#65) ",
          Padded("Octave Down"),
          Padded("Octave Up"),
          Padded("Pitch Bend Lock")};
    }
    return both;
  }();
  // An n other than 1 falls back to SW1, so the index stays inside the array.
  return names[n == 1 ? 1 : 0];
}

const char* SwitchFunctionRule(int n) {
  static const std::array<std::string, 2> rules = {CodedLines(SwitchFunctions(0)),
                                                   CodedLines(SwitchFunctions(1))};
  return rules[n == 1 ? 1 : 0].c_str();
}

const char* LaneFilterRule(int lane) {
  static const std::array<std::string, lists::kDrumLaneCount> rules = [] {
    std::array<std::string, lists::kDrumLaneCount> all;
    for (size_t i = 0; i < all.size(); ++i) all[i] = "0\tALL\n1\t" + lists::DrumLaneNames()[i];
    return all;
  }();
  // A lane out of range gets an empty text, not null.
  return lane >= 0 && lane < lists::kDrumLaneCount ? rules[static_cast<size_t>(lane)].c_str() : "";
}

const char* ChainDestinationRule(int k) {
  static const std::array<std::string, 3> rules = [] {
    std::array<std::string, 3> all;
    for (int slot = 0; slot < 3; ++slot) {
      std::vector<std::string> names;
      // Destinations lie after the effect itself: slot 0 offers IFX2 to IFX5, slot 2 only IFX4 and
      // IFX5. Passing slot + 2 as the first code makes each code equal the number in its label.
      for (int d = slot + 2; d <= 5; ++d) names.push_back("IFX" + std::to_string(d));
      all[static_cast<size_t>(slot)] = CodedLines(names, slot + 2);
    }
    return all;
  }();
  return k >= 0 && k < 3 ? rules[static_cast<size_t>(k)].c_str() : "";
}

}  // namespace program_lists
