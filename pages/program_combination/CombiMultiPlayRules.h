#pragma once
// The rules of the combination and multi play pages, apart from the pages: the ids each page
// edits, the boxes' navigation and the program clamp.
#include <array>
#include <cstdint>
#include <optional>

namespace combiplay {

// What differs between the combination and the multi play page.
struct Variant {
  int32_t sectionType;
  int32_t firstBlock;  // timbre or track n at firstBlock + 0x100 n
  int32_t arpBlocks[2];
  int32_t insertTypes, insertOn;  // five each
  int32_t masterTypes, masterOn;  // two each
  int32_t clampStatus;            // the Status that allows programs 0-127 only
  int32_t stepSeqSwitch;          // 0: the last timbre plays the step sequencer, unclamped
  int32_t navigationMode;         // the mode in which the boxes open edit pages
  int32_t targetMode;             // the mode the root layer switches to for them
  const char* lowerTabImage;
  std::array<int32_t, 4> subPageLayouts;
};

extern const Variant kCombination;
extern const Variant kMulti;

inline constexpr int kTimbres = 16;

// (item, n): 0 program, 1 pan, 2 volume of timbre n; 3 insert effect type, 4 master effect type,
// 5 insert effect on, 6 master effect on of effect n; -1 for another item.
int32_t ParamId(const Variant& v, int item, int n);

// The timbre or track whose block holds id, -1 when id lies in no timbre block.
int TimbreOfId(const Variant& v, int32_t id);

// The value the page writes back after id took value, or none. Only a timbre's program is
// clamped (its block's first id): to 127 when its Status is the variant's and the program is 128
// or more, except the last timbre while the step sequencer plays it. status and stepSeq are the
// values of the timbre's Status and of the step-sequencer switch.
std::optional<int32_t> ClampProgram(const Variant& v, int32_t id, int32_t value, int32_t status, int32_t stepSeq);

// The edit page and sub-tab a click on a box opens (container id 0 and 1 the arpeggiators, 2 the
// effect box; dy below the box's top); page -1 for none.
struct Target {
  int page = -1;
  int subTab = 0;
  friend bool operator==(const Target&, const Target&) = default;
};
Target BoxTarget(int containerId, int dy);

}  // namespace combiplay
