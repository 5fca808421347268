#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// --- Arpeggiator assignment of the 16 timbres or tracks ---

// value 1: the first arpeggiator's row, 2: the second's, anything else: none.
struct CArpAssignEntry {
  int32_t index = 0;
  int32_t value = 0;
};

struct CArpAssignParams {
  int32_t x = 0, y = 0, width = 0, height = 0;
  CGsvBmp* heading = nullptr;  // drawn at the top-left in its own size
  int32_t sourceX = 0, sourceY = 0;
  uint8_t reserved[8] = {};
  CGsvBmp* background = nullptr;  // what lies beneath, the control at (sourceX, sourceY); null: cleared
};

// Two rows of 16 cells of "Image_ArpAssign" under a heading, one cell lit per timbre in the row
// of its arpeggiator. A display. Main thread only.
class CXBCtrlArpAssign : public CGsvControl {
 public:
  static constexpr int kTimbres = 16;

  CXBCtrlArpAssign() = default;
  ~CXBCtrlArpAssign() override;

  bool Create(const CArpAssignParams* params, int controlId, int tag);
  void SetAssign(int index, const CArpAssignEntry& entry, bool redraw);
  bool GetAssign(CArpAssignEntry* out, int index) const;
  void SetData(const char* data, bool redraw) override;

  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

 private:
  CArpAssignParams params_;
  std::unique_ptr<std::array<CArpAssignEntry, kTimbres>> entries_;
};

// --- Arpeggio pattern grid ---

inline constexpr int kArpPatternBytes = 552;

struct CArpPatternData {
  int32_t index = -1;
  uint8_t pattern[kArpPatternBytes] = {};
};

// The 8-byte record of step g (0..63) inside a 552-byte pattern.
inline const uint8_t* GetArpPatternStep(const uint8_t* pattern, int step) { return pattern + 40 + 8 * step; }

struct CArpPatParams {
  int32_t x = 0, y = 0, width = 0, height = 0;
  CGsvBmp* background = nullptr;
  int32_t sourceX = 0, sourceY = 0;
  uint8_t reserved[8] = {};
};

// An arpeggio pattern as a grid of 64 steps by 12 tones, lit where a step plays a tone. Preset
// patterns (index 0..4) show every cell off and the control disabled. Main thread only.
class CXBCtrlArpPat : public CGsvControl {
 public:
  static constexpr int kSteps = 64;
  static constexpr int kTones = 12;
  static constexpr int kFirstUserPattern = 5;
  static constexpr int kStepPitch = 6, kTonePitch = 7;

  CXBCtrlArpPat() = default;
  ~CXBCtrlArpPat() override;

  bool Create(const CArpPatParams* params, int controlId, int tag);
  void SetPattern(const CArpPatternData& data, bool redraw);
  // data: a CArpPatternData.
  void SetData(const char* data, bool redraw) override;
  bool GetPatternIndex(int* out) const;

  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  // The image a step's cells use and whether tone n is lit there.
  static const char* StepImageName(const CArpPatternData& data, int step);
  static bool ToneLit(const CArpPatternData& data, int step, int tone);

 private:
  CArpPatParams params_;
  std::unique_ptr<CArpPatternData> data_;
};
