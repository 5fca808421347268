#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// One entry of the routing graph: 18 int32 in this order. Entries 0..4 describe IFX 1..5,
// entries 0..15 the sources; fields 15..17 are common and kept in entry 0.
struct CFxRoutingEntry {
  int32_t index = 0;
  int32_t valueA = 0;
  int32_t effectType = 0;  // entries 0..4: the effect type of IFX index + 1
  int32_t chain = 0;       // entries 0..4: non-zero when IFX index + 1 feeds another IFX
  int32_t chainTarget = 0; // entries 0..4: the IFX number (1..5) fed
  int32_t outputBus = 0;   // entries 0..4: frame 0..7 of the bus image
  int32_t valueB = 0, valueC = 0;
  int32_t useIfxList = 0;  // program source (entry 0): the oscillators feed the IFX list
  int32_t busSelect = 0;   // 0: the IFX list; 2..6: IFX 1..5 (program oscillators: 1..5)
  int32_t ifxList[5] = {-1, -1, -1, -1, -1};
  int32_t sourceKind = -1;      // common: -1 sixteen timbres or tracks, otherwise one program
  int32_t drumTrackBus = -1;    // common: coded as busSelect (0: the list in entry 1)
  int32_t stepSeqBus = -1;      // common: coded as busSelect (0: the list in entry 2)
};
static_assert(sizeof(CFxRoutingEntry) == 18 * 4);

struct CFxRoutingParams {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;  // both positive
  CGsvBmp* background = nullptr;
  CGsvBmp* sources = nullptr;     // the source labels ("FxSrc_Prog" or "FxSrc")
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t sourceOffsetX = 0;      // -14 for the program's image
};

// How the sources of a program (oscillators, drum track, step sequencer) or of a combination or
// multi (16 timbres or tracks) reach the five insert effects, how these chain and which bus each
// chain ends on. A display fed entry by entry by its binder; the 200-pixel band from 320 to 120
// pixels left of the right edge is left to the insert effects' boxes.
//
// Main thread only.
class CXBCtrlFxRoutingGraph : public CGsvControl {
 public:
  static constexpr int kEntries = 16;
  static constexpr int kLanes = 5;

  CXBCtrlFxRoutingGraph() = default;
  ~CXBCtrlFxRoutingGraph() override;

  bool Create(const CFxRoutingParams* params, int controlId, int tag);
  // Fields 1..14 into entry index, fields 15..17 into entry 0; indices outside 0..15 ignored.
  void SetEntry(int index, const CFxRoutingEntry& entry, bool redraw);
  bool GetEntry(CFxRoutingEntry* out, int index) const;
  void SetData(const char* data, bool redraw) override;

  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  // Where the output of IFX lane t + 1 ends: the lanes of its chain in order, starting at t. A
  // chain is followed only to a valid lane not yet on the path (a cycle or a target outside 1..5
  // ends it), and not to a target right after a double-size effect.
  std::vector<int> ChainPath(int lane) const;

 private:
  struct Images;
  bool DoubleSize(int lane) const;

  CFxRoutingParams params_;
  std::vector<CFxRoutingEntry> entries_;
};
