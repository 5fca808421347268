/*
 * Paints two arpeggiator displays from two-frame cell images: two rows of 16 assignment cells, and
 * a grid of 64 steps by 12 tones. Create allocates a control's data and Destroy frees it, so a
 * null data pointer makes the setters, getters and cell drawing do nothing. SetData copies a raw
 * record and hands it to SetAssign or SetPattern, which store it and mark the control dirty on
 * request; Draw then works out from the stored data which cells are lit.
 */
#include "controls/graphs/ArpControls.h"

#include <algorithm>
#include <cstring>

#include "controls/graphs/GraphPaint.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

CGsvBmp* Image(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

// Frame 0 (off) or 1 (on) of a two-frame cell image.
void Cell(CGsvOffscreenContext* offscreen, const CGsvBmp* image, int x, int y, bool on, float opacity) {
  if (!image) return;
  // The off frame is the upper half and the on frame the lower: an image 20 high has frames of 10,
  // and a lit cell is copied from row 10 down.
  const int h = image->GetHeight() / 2;
  offscreen->DrawBitmapAlpha(x, y, image->GetWidth(), h, image, opacity, 0, on ? h : 0);
}

}  // namespace

// --- CXBCtrlArpAssign ---

CXBCtrlArpAssign::~CXBCtrlArpAssign() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlArpAssign::Create(const CArpAssignParams* p, int controlId, int tag) {
  if (!p) return false;
  params_ = *p;
  // A size of 0 takes the heading's and the two rows of cells, so that what is drawn is also
  // redisplayed.
  const CGsvBmp* cell = Image("Image_ArpAssign");
  const int cellW = cell ? cell->GetWidth() : 0, cellH = cell ? cell->GetHeight() / 2 : 0;
  const int headW = p->heading ? p->heading->GetWidth() : 0, headH = p->heading ? p->heading->GetHeight() + 6 : 0;
  const int w = p->width > 0 ? p->width : std::max(headW, (cellW + 2) * kTimbres);
  // The second row starts 18 below the first, as in Draw, and ends one cell height later. A
  // heading 20 high and cells 12 high give 26 + 18 + 12 = 56.
  const int h = p->height > 0 ? p->height : headH + 18 + cellH;
  CGsvControl::Create(p->x, p->y, w, h, controlId);
  SetTag(tag);
  entries_ = std::make_unique<std::array<CArpAssignEntry, kTimbres>>();
  for (int i = 0; i < kTimbres; ++i) (*entries_)[i] = {i, 0};
  SetDirty(true);
  Enable(false);
  return true;
}

// Takes over the value alone: the slot keeps its own index whatever entry.index says.
void CXBCtrlArpAssign::SetAssign(int index, const CArpAssignEntry& entry, bool redraw) {
  if (!entries_ || index < 0 || index >= kTimbres) return;
  (*entries_)[index].value = entry.value;
  if (redraw) SetDirty(true);
}

bool CXBCtrlArpAssign::GetAssign(CArpAssignEntry* out, int index) const {
  if (!out || !entries_ || index < 0 || index >= kTimbres) return false;
  *out = {index, (*entries_)[index].value};
  return true;
}

void CXBCtrlArpAssign::SetData(const char* data, bool redraw) {
  if (!data) return;
  CArpAssignEntry e;
  // data must hold a whole CArpAssignEntry, as no length comes with it; copying it out avoids
  // relying on its alignment. The record's index then picks the slot, and SetAssign drops one
  // outside 0..15.
  std::memcpy(&e, data, sizeof e);
  SetAssign(e.index, e, redraw);
}

void CXBCtrlArpAssign::Destroy() {
  CGsvControl::Destroy();
  entries_.reset();
  params_ = CArpAssignParams{};
}

void CXBCtrlArpAssign::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !entries_) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, r, params_.background, params_.sourceX, params_.sourceY);
  int rows = r.top;
  if (const CGsvBmp* heading = params_.heading) {
    offscreen->DrawBitmap(r.left, r.top, heading->GetWidth(), heading->GetHeight(), heading, 0, 0);
    rows = r.top + heading->GetHeight() + 6;
  }
  const CGsvBmp* cell = Image("Image_ArpAssign");
  if (!cell) return;
  const float opacity = graph_paint::OpacityOf(*this);
  // All 32 cells are painted, lit or not. A timbre with value 2 gets an off cell in row 0 and a
  // lit one in row 1.
  for (int row = 0; row < 2; ++row)
    for (int j = 0; j < kTimbres; ++j)
      Cell(offscreen, cell, r.left + (cell->GetWidth() + 2) * j, rows + 18 * row, (*entries_)[j].value == row + 1,
           opacity);
}

void CXBCtrlArpAssign::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.heading, params_.sourceX, params_.sourceY);
}

// --- CXBCtrlArpPat ---

CXBCtrlArpPat::~CXBCtrlArpPat() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlArpPat::Create(const CArpPatParams* p, int controlId, int tag) {
  if (!p) return false;
  params_ = *p;
  // A size of 0 takes the grid's, so that what is drawn is also redisplayed.
  const int gridLeft = p->background ? p->background->GetWidth() + 3 : 0;
  // With sizes of 0 and no background the control is 6 * 64 = 384 wide and 7 * 12 = 84 high; a
  // background 30 wide adds 33 to the width.
  const int w = p->width > 0 ? p->width : gridLeft + kStepPitch * kSteps;
  const int h = p->height > 0 ? p->height : kTonePitch * kTones;
  CGsvControl::Create(p->x, p->y, w, h, controlId);
  SetTag(tag);
  // The new data has index -1, which is below kFirstUserPattern, so Draw treats it like a preset
  // and disables the control until a user pattern is set.
  data_ = std::make_unique<CArpPatternData>();
  SetDirty(true);
  Enable(false);
  return true;
}

void CXBCtrlArpPat::SetPattern(const CArpPatternData& data, bool redraw) {
  if (!data_) return;
  *data_ = data;
  if (redraw) SetDirty(true);
}

void CXBCtrlArpPat::SetData(const char* data, bool redraw) {
  if (!data) return;
  CArpPatternData d;
  std::memcpy(&d, data, sizeof d);
  SetPattern(d, redraw);
}

bool CXBCtrlArpPat::GetPatternIndex(int* out) const {
  if (!out || !data_) return false;
  *out = data_->index;
  return true;
}

void CXBCtrlArpPat::Destroy() {
  CGsvControl::Destroy();
  data_.reset();
  params_ = CArpPatParams{};
}

const char* CXBCtrlArpPat::StepImageName(const CArpPatternData& d, int step) {
  static const char* const kNames[2][2][2] = {
      {{"Switch_ArpS_SolidCircle", "Switch_ArpS_FrameCircle"}, {"Switch_ArpS_SolidSquare", "Switch_ArpS_FrameSquare"}},
      {{"Switch_ArpS_SolidCircle_D", "Switch_ArpS_FrameCircle_D"},
       {"Switch_ArpS_SolidSquare_D", "Switch_ArpS_FrameSquare_D"}}};
  // With 16 in pattern[25], steps 0 to 15 take the plain images and steps 16 to 63 the "_D" ones.
  const bool beyond = step >= d.pattern[25];
  const bool square = GetArpPatternStep(d.pattern, step)[1] == 101;
  const bool frame = (d.pattern[24] & 0x10) != 0;
  return kNames[beyond][square][frame];
}

bool CXBCtrlArpPat::ToneLit(const CArpPatternData& d, int step, int tone) {
  if (d.index < kFirstUserPattern) return false;
  const uint8_t* s = GetArpPatternStep(d.pattern, step);
  // Bytes 4 and 5 are joined high byte first, and tone n is bit n: 0x01 followed by 0x01 gives
  // 0x0101, which lights tones 0 and 8.
  const unsigned bits = static_cast<unsigned>(s[4]) << 8 | s[5];
  return (bits >> tone & 1) != 0;
}

void CXBCtrlArpPat::Draw(CGsvOffscreenContext* offscreen) {
  if (!data_) return;
  const bool user = data_->index >= kFirstUserPattern;
  // The enabled state follows the pattern's index. It is settled ahead of the visibility test, so
  // a hidden control is brought up to date too.
  if (user != IsEnabled()) {
    if (user)
      Enable(false);
    else
      Disable(false);
  }
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  int gridX = r.left;
  if (const CGsvBmp* bg = params_.background) {
    offscreen->DrawBitmap(r.left, r.top, bg->GetWidth(), bg->GetHeight(), bg, 0, 0);
    gridX = r.left + bg->GetWidth() + 3;
  }
  const float opacity = graph_paint::OpacityOf(*this);
  for (int g = 0; g < kSteps; ++g) {
    const CGsvBmp* image = Image(StepImageName(*data_, g));
    // Tone 0 belongs on the bottom row: n = 0 lands 7 * 11 = 77 below the top.
    for (int n = kTones - 1; n >= 0; --n)
      Cell(offscreen, image, gridX + kStepPitch * g, r.top + kTonePitch * (kTones - 1 - n), ToneLit(*data_, g, n),
           opacity);
  }
}

void CXBCtrlArpPat::Erase(CGsvOffscreenContext* offscreen) {
  GsvCopyArea(offscreen, GetRect(), params_.background, params_.sourceX, params_.sourceY);
}
