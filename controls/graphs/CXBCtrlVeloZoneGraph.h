#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// The exchanged record of one zone (48 bytes). The markers and the mode are graph-wide and read
// from zone 0.
struct CVeloZoneRecord {
  int32_t index = 0;
  int32_t on = 0;
  int32_t bottom = 1;        // bottom velocity
  int32_t fade = 0;          // velocity units
  int32_t fadeShape = 0;     // 0 straight, 1 curved, 2 square
  int32_t upperMarker = 127;
  int32_t lowerMarker = 0;
  uint8_t unused[16] = {};
  int32_t mode = 0;          // 2: every zone starts at velocity 1 and only zone 0 is drawn
};
static_assert(sizeof(CVeloZoneRecord) == 48);

struct CVeloZoneParams {
  int32_t x = 0, y = 0, width = 0, height = 0;  // both at least 1
  int32_t zoneAreaWidth = 50;
  int32_t reserved = 0;
  CGsvBmp* image = nullptr;
  int32_t sourceX = 0, sourceY = 0;
  int32_t zoneCount = 4;
  int32_t minimum = 0, maximum = 127;
  uint32_t reservedColour = 0xFF0000FF;
  int32_t reserved2 = 0;
};

// A zone's place in the control (control-local; top == bottom at the graph bottom when empty).
struct VeloZoneLayout {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return top >= bottom; }
};

// How the timbres or tracks divide the velocity range: one zone per timbre stacked by bottom
// velocity, with fade shapes and marker lines. A display.
//
// Main thread only.
class CXBCtrlVeloZoneGraph : public CGsvControl {
 public:
  static constexpr int kMargin = 6;
  // The page whose graph is only shown faded unless zone 0's mode is 1.
  static constexpr int kFadedId = 75265;
  // The page whose graph has no marker column.
  static constexpr int kNoColumnId = 75266;

  CXBCtrlVeloZoneGraph() = default;
  ~CXBCtrlVeloZoneGraph() override;

  bool Create(const CVeloZoneParams* params, int controlId, int tag);
  void SetZone(int index, const CVeloZoneRecord& zone, bool redraw);
  bool GetZone(CVeloZoneRecord* out, int index) const;
  void SetData(const char* data, bool redraw) override;
  void ShowMarks();
  void HideMarks();

  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;

  // The zones' places as the next draw lays them out.
  std::vector<VeloZoneLayout> Layout() const;
  // The height of a velocity above the graph bottom (at least 1).
  int HeightOf(int velocity) const;
  bool MarksShown() const { return marksShown_; }

 private:
  struct Zone {
    CVeloZoneRecord record;
    int32_t range = 0;
    int32_t width = 0;
    int32_t gap = 2;
    int32_t linked = 0;
    uint8_t mark = 1;
  };
  int Bottom() const { return GetHeight() - kMargin; }

  CVeloZoneParams params_;
  std::vector<Zone> zones_;
  int range_ = 1;
  int columnWidth_ = 2;
  bool marksShown_ = true;
};
