/*
 * Draws one frame of a vertical strip, picked from a seven-word state and the low four bits of the
 * control id. SetData turns raw bytes into a state and passes it to SetState; Draw later asks
 * FrameFor for the frame number and multiplies it by the frame height. The state exists from
 * Create to Destroy, and outside that span SetState and GetState do nothing.
 */
#include "controls/CXBCtrlCatImage.h"

#include <algorithm>
#include <cstring>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

// Control ids whose low bits are these show their own frame while the matching word is 0.
constexpr int kFirstSpecialId = 14;
constexpr int kSecondSpecialId = 15;
constexpr int kFirstSpecialFrame = 18;
constexpr int kSecondSpecialFrame = 19;

}  // namespace

CXBCtrlCatImage::~CXBCtrlCatImage() {
  if (IsCreated()) Destroy();
}

bool CXBCtrlCatImage::Create(const CCatImageParams* p, int id, int tag) {
  if (!p) return false;
  params_ = *p;
  state_ = std::make_unique<CCatImageState>();
  CGsvControl::Create(p->x, p->y, p->w, p->h, id);
  SetTag(tag);
  SetDirty(true);
  Enable(false);
  return true;
}

void CXBCtrlCatImage::Destroy() {
  state_.reset();
  params_ = CCatImageParams{};
  CGsvControl::Destroy();
}

bool CXBCtrlCatImage::OnLButtonDown(CGsvMouse*, int, int, uint32_t) { return true; }

void CXBCtrlCatImage::SetData(const char* text, bool redraw) {
  if (!text) return;
  CCatImageState state;
  // The bytes are a binary record, not a string: 28 are read whatever they hold, and a zero byte
  // does not end them. Copying also spares the caller any alignment.
  std::memcpy(&state, text, sizeof state);
  SetState(state, redraw);
}

void CXBCtrlCatImage::SetState(const CCatImageState& state, bool redraw) {
  if (!state_) return;
  *state_ = state;
  if (redraw) SetDirty(true);
}

bool CXBCtrlCatImage::GetState(CCatImageState* out) const {
  if (!state_ || !out) return false;
  *out = *state_;
  return true;
}

int CXBCtrlCatImage::FrameFor(const CCatImageState& st, int k) {
  const int32_t* s = st.s;
  if (k == kFirstSpecialId && s[5] == 0) return kFirstSpecialFrame;
  if (k == kSecondSpecialId && s[6] == 0) return kSecondSpecialFrame;
  int64_t f = 0;
  // For example s[3] = 3 gives frame 16, and s[3] = 7 gives 20, which the clamp below brings to
  // 19. A negative s[3] matches no branch and stays at 0. The sum is 64-bit so that a huge word
  // cannot overflow before the clamp.
  if (s[3] == 0)
    f = s[2] != 0 ? 17 : 13;
  else if (s[3] >= 2)
    f = int64_t{s[3]} + 13;
  else if (s[3] == 1)
    f = s[4] == 1 ? 12 : (s[0] == 11 ? 14 : s[0]);
  // Words from outside the known range still name a frame of the strip.
  return static_cast<int>(std::clamp<int64_t>(f, 0, kFrames - 1));
}

void CXBCtrlCatImage::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible()) return;
  const CGsvRect& r = GetRect();
  const CGsvBmp* strip = params_.strip;
  const int sw = strip ? strip->GetWidth() : r.Width();
  // A strip less than 20 pixels high gives 0 here, and then no frame is drawn.
  const int fh = strip ? strip->GetHeight() / kFrames : r.Height();
  const CGsvRect area{r.left, r.top, r.left + sw, r.top + fh};
  GsvCopyArea(offscreen, area, params_.background, params_.backgroundX, params_.backgroundY);
  if (strip && state_ && fh > 0) {
    const int f = FrameFor(*state_, GetId() & 0xF);
    offscreen->DrawBitmap(area, strip, 0, f * fh);
  }
  if (!IsEnabled()) GsvFillStraight(offscreen, area, dimColour_);
}

void CXBCtrlCatImage::Erase(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !params_.background) return;
  const CGsvRect& r = GetRect();
  GsvCopyArea(offscreen, {r.left, r.top, r.left + params_.w, r.top + params_.h}, params_.background,
              params_.backgroundX, params_.backgroundY);
}
