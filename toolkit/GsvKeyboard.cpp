/*
 * Turns presses on a picture of piano keys into note reports, and incoming notes into lit keys.
 * Both directions go through tables copied at creation: a per-pixel note map tells the mouse
 * handlers which note is hit, and each note's segments and bits tell SetValue which state words to
 * change. The two are separate: a press only reports to the listener, and a key lights when
 * SetValue is called. A state word holds both the picture number and a redraw mark, which Draw
 * clears while it widens the band that Update then invalidates. Mouse gestures live from taking
 * the capture to losing it, and the last note is released at the loss.
 */
#include "toolkit/GsvKeyboard.h"

#include <algorithm>

#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvControllerKeyboard.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

// The low three bits of a state word select the picture, 0 to 7; bit 31 of the same word is the
// redraw mark, so it has to be masked off before the word is used as a number.
constexpr uint32_t kStateBits = 7;

// The result can still be null, so the callers test it before use.
CGsvMouse* MouseOf(CGsvMouse* mouse) { return mouse ? mouse : CGsvMouse::GetInstance(); }

}  // namespace

// --- the front panel's keyboard ---

GsvControllerKeyboardData GsvMakeControllerKeyboardData() {
  namespace kb = gsv_controller_keyboard;
  GsvControllerKeyboardData data;
  for (int s = 0; s < kb::kSegments; ++s) {
    const int right = s + 1 < kb::kSegments ? kb::kSegmentLeft[s + 1] : kb::kWidth;
    data.segments.push_back({kb::kSegmentLeft[s], 0, right, kb::kHeight});
  }
  // White key j covers segments j and j + 1 (the last one only its own), with bit 2 for even j
  // and 1 for odd j; a black key the segment its two white neighbours share, with bit 4.
  std::vector<int> whiteNote;
  // Here white counts the white keys passed so far. For keys white, black, white the records are
  // {0, 1, 2}, {1, -1, 4} and {1, 2, 1}: segment 1 gets a different bit from each of the three, so
  // its state tells every combination apart.
  for (int n = 0, white = 0; n < kb::kNotes; ++n) {
    if (kb::IsBlack(kb::kBaseNote + n)) {
      data.notes.push_back({white, -1, 4});
    } else {
      data.notes.push_back({white, white + 1 < kb::kSegments ? white + 1 : -1, white % 2 == 0 ? 2 : 1});
      // Leads from a white key's index back to its note index, for the rows below the black keys;
      // with keys white, black, white it starts 0, 2.
      whiteNote.push_back(n);
      ++white;
    }
  }
  data.noteMap.assign(static_cast<size_t>(kb::kWidth) * kb::kHeight, CGsvCtrlKeyboard::kNoNote);
  for (int y = 0; y < kb::kHeight; ++y) {
    uint8_t* row = data.noteMap.data() + static_cast<size_t>(y) * kb::kWidth;
    // In the upper rows each note owns the run up to the next note's start; lower down only white
    // keys remain, at a constant width.
    if (y < kb::kBlackKeyRows) {
      for (int n = 0; n < kb::kNotes; ++n) {
        const int end = n + 1 < kb::kNotes ? kb::kRunStart[n + 1] : kb::kWidth;
        std::fill(row + kb::kRunStart[n], row + end, static_cast<uint8_t>(n));
      }
    } else {
      for (int j = 0; j < kb::kWhiteKeys; ++j)
        std::fill(row + j * kb::kWhiteKeyWidth, row + (j + 1) * kb::kWhiteKeyWidth, static_cast<uint8_t>(whiteNote[j]));
    }
  }
  return data;
}

// The returned record borrows this object's vectors, so the object must stay alive and unchanged
// until Create has copied the tables.
CGsvKeyboardParams GsvControllerKeyboardData::Params(int x, int y, CGsvBmp* keyBitmap) const {
  namespace kb = gsv_controller_keyboard;
  CGsvKeyboardParams p;
  p.x = x;
  p.y = y;
  p.w = kb::kWidth;
  p.h = kb::kHeight;
  p.keyBitmap = keyBitmap;
  p.noteCount = static_cast<int32_t>(notes.size());
  p.segmentCount = static_cast<int32_t>(segments.size());
  p.segments = segments.data();
  p.notes = notes.data();
  p.noteMap = noteMap.data();
  p.baseNote = kb::kBaseNote;
  return p;
}

// --- CGsvCtrlKeyboard ---

CGsvCtrlKeyboard::~CGsvCtrlKeyboard() {
  // A virtual call in a destructor resolves to this class's own Destroy, which still finds the
  // tables in place.
  if (IsCreated()) Destroy();
}

bool CGsvCtrlKeyboard::Create(const CGsvKeyboardParams* p, int id, int tag) {
  const char* failure = nullptr;
  if (!p) {
    failure = "pParam = 0.";
  } else if (!p->keyBitmap) {
    failure = "m_pBmpKeys = 0.";
  } else if (p->noteCount < 1 || p->noteCount >= kNoNote || p->segmentCount < 1 || !p->segments || !p->notes ||
             !p->noteMap) {
    failure = "CGsvCtrlKeyboard::Create() - bad tables.";
  } else {
    // SetValue later indexes the states with these segment numbers and checks only for a negative
    // one, so a bad index has to be refused here.
    for (int n = 0; n < p->noteCount && !failure; ++n) {
      const CGsvKeyboardNote& note = p->notes[n];
      const bool second = note.secondSegment == -1 || (note.secondSegment >= 0 && note.secondSegment < p->segmentCount);
      if (note.firstSegment < 0 || note.firstSegment >= p->segmentCount || !second)
        failure = "CGsvCtrlKeyboard::Create() - a note outside the segments.";
    }
  }
  const int w = p && p->keyBitmap ? (p->w > 0 ? p->w : p->keyBitmap->GetWidth()) : 0;
  const int h = p && p->keyBitmap ? (p->h > 0 ? p->h : p->keyBitmap->GetHeight() / kPictures) : 0;
  if (!failure && (w <= 0 || h <= 0)) failure = "CGsvCtrlKeyboard::Create() - no size.";
  if (failure) {
    GsvErrorLog(failure);
    // A failed Create also tears down whatever an earlier successful one had set up.
    Destroy();
    return false;
  }
  keys_ = p->keyBitmap;
  noteCount_ = p->noteCount;
  baseNote_ = p->baseNote;
  segments_.assign(p->segments, p->segments + p->segmentCount);
  notes_.assign(p->notes, p->notes + p->noteCount);
  noteMap_.assign(p->noteMap, p->noteMap + static_cast<size_t>(w) * h);
  // No note bits and the mark set: every key starts unlit and is painted by the first Draw.
  states_.assign(segments_.size(), kRedraw);
  CGsvControl::Create(p->x, p->y, w, h, id);
  SetTag(tag);
  noteUnder_ = lastNote_ = kNoNote;
  tracking_ = false;
  Enable(false);
  return true;
}

void CGsvCtrlKeyboard::Destroy() {
  // The base lets the capture go first, which releases a note still held.
  CGsvControl::Destroy();
  keys_ = nullptr;
  noteCount_ = 0;
  // Swapping with an empty vector gives the memory back, which clear() need not do. The empty map
  // also makes NoteAt answer kNoNote from now on.
  std::vector<CGsvKeyboardSegment>().swap(segments_);
  std::vector<CGsvKeyboardNote>().swap(notes_);
  std::vector<uint8_t>().swap(noteMap_);
  std::vector<uint32_t>().swap(states_);
}

// The map is read row by row: in a control 676 wide, point (10, 2) is byte 2 * 676 + 10 = 1362.
// Map bytes at or above the note count are treated as no note.
uint8_t CGsvCtrlKeyboard::NoteAt(int x, int y) const {
  const int w = GetWidth(), h = GetHeight();
  if (x < 0 || y < 0 || x >= w || y >= h || noteMap_.empty()) return kNoNote;
  const uint8_t n = noteMap_[static_cast<size_t>(y) * w + x];
  return n < noteCount_ ? n : kNoNote;
}

int CGsvCtrlKeyboard::SegmentState(int segment) const {
  if (segment < 0 || segment >= static_cast<int>(states_.size())) return 0;
  return static_cast<int>(states_[static_cast<size_t>(segment)] & kStateBits);
}

bool CGsvCtrlKeyboard::SegmentNeedsDrawing(int segment) const {
  return segment >= 0 && segment < static_cast<int>(states_.size()) && (states_[static_cast<size_t>(segment)] & kRedraw);
}

// Tracking starts with the first note that sounds, not with the press, so a gesture that never
// touches a key reports nothing. With base note 48, index 12 is reported as 0x8000003C, and its
// release as 60.
void CGsvCtrlKeyboard::NoteOn(uint8_t n) {
  CGsvControlListener* l = GetListener();
  if (!l) return;
  if (!tracking_) {
    tracking_ = true;
    l->OnControlTrackingBegin(this);
  }
  // Fetched again, because the listener may have been replaced during the call before.
  if ((l = GetListener())) l->OnControlValueChanged(this, static_cast<int>(kNoteOn | static_cast<uint32_t>(baseNote_ + n)));
}

void CGsvCtrlKeyboard::NoteOff(uint8_t n) {
  if (CGsvControlListener* l = GetListener()) l->OnControlValueChanged(this, baseNote_ + n);
}

// A listener that claims the click stops everything here: no capture, hence no drag and no note.
bool CGsvCtrlKeyboard::OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  if (!IsEnabled()) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlClicked(this, x, y, modifiers)) return true;
  // The capture is taken even off the keys, so that a glissando can start anywhere on it.
  if (CGsvMouse* m = MouseOf(mouse)) m->SetCapture(this);
  ApplyCursor();
  const uint8_t n = NoteAt(x, y);
  noteUnder_ = n;
  if (n != kNoNote) NoteOn(n);
  lastNote_ = n;
  return true;
}

bool CGsvCtrlKeyboard::OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // The second press of a quick pair is a strike like the first, so repeated notes are not
  // swallowed.
  return OnLButtonDown(mouse, x, y, modifiers);
}

bool CGsvCtrlKeyboard::OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  CGsvMouse* m = MouseOf(mouse);
  if (!m || !m->HasCapture(this)) return false;
  if (CGsvControlListener* l = GetListener(); l && l->OnControlMouseDrag(this, x, y, modifiers)) return true;
  const uint8_t n = NoteAt(x, y);
  noteUnder_ = n;
  // Movement inside one key, or entirely off the keys, reports nothing.
  if (n == lastNote_) return true;
  // The new note sounds before the previous one is released.
  const uint8_t previous = lastNote_;
  // Stored before the reports, so that a capture lost during them releases the new note; the
  // previous one is still released below from its copy. Going from note 5 to 7 gives on 7, off 5;
  // leaving the keys gives only the off.
  lastNote_ = n;
  if (n != kNoNote) NoteOn(n);
  if (previous != kNoNote) NoteOff(previous);
  return true;
}

// The held note is not released here: that is left to OnCaptureLost, which also covers a capture
// that ends without a button up.
bool CGsvCtrlKeyboard::OnButtonUp(CGsvMouse* mouse, int, int, uint32_t) {
  CGsvMouse* m = MouseOf(mouse);
  if (m && m->HasCapture(this)) m->ReleaseCapture();
  return true;
}

bool CGsvCtrlKeyboard::OnCaptureLost(CGsvMouse*) {
  // The fields are cleared before the listener is called, so a nested call finds no note to
  // release a second time. The note-off comes before the end of tracking.
  const uint8_t held = lastNote_;
  noteUnder_ = lastNote_ = kNoNote;
  if (held != kNoNote) NoteOff(held);
  if (tracking_) {
    tracking_ = false;
    if (CGsvControlListener* l = GetListener()) l->OnControlTrackingEnd(this);
  }
  return true;
}

// Only changes the picture; the listener is not told. The subtraction is done in 64 bits so that
// no base note can overflow it: 0x8000003C with base 48 gives index 12, switched on.
void CGsvCtrlKeyboard::SetValue(int value, bool redraw) {
  const int64_t n = int64_t{static_cast<int32_t>(static_cast<uint32_t>(value) & 0x7FFFFFFFu)} - baseNote_;
  if (n < 0 || n >= noteCount_ || notes_.empty()) return;
  const CGsvKeyboardNote& note = notes_[static_cast<size_t>(n)];
  const bool on = static_cast<uint32_t>(value) & kNoteOn;
  const uint32_t bits = static_cast<uint32_t>(note.bits) & kStateBits;
  for (int s : {note.firstSegment, note.secondSegment}) {
    if (s < 0) continue;
    uint32_t& state = states_[static_cast<size_t>(s)];
    // Only this note's bits change, so neighbours sharing the segment stay lit: state 2 with bit 4
    // switched on becomes 6, and switching 2 off again leaves 4.
    state = (on ? state | bits : state & ~bits) | kRedraw;
  }
  if (redraw) SetDirty(true);
}

// Marks survive an early return, so changes made while the control is hidden are still painted
// later.
void CGsvCtrlKeyboard::Draw(CGsvOffscreenContext* offscreen) {
  if (!offscreen || !IsVisible() || !keys_) return;
  const CGsvRect& r = GetRect();
  const int w = r.Width(), h = r.Height();
  for (size_t s = 0; s < states_.size(); ++s) {
    if (!(states_[s] & kRedraw)) continue;
    states_[s] &= ~kRedraw;
    const int left = std::clamp(segments_[s].left, 0, w), right = std::clamp(segments_[s].right, left, w);
    if (left == right) continue;
    const int picture = static_cast<int>(states_[s] & kStateBits);
    // State k lies k heights down the bitmap: state 6 at height 70 is copied from row 420.
    GsvCopyArea(offscreen, {r.left + left, r.top, r.left + right, r.top + h}, keys_, left, picture * h);
    // An empty band is replaced by the first segment drawn, otherwise its zeros would pull the
    // minimum to the left edge. Later segments widen it, gaps included.
    if (drawnLeft_ >= drawnRight_) {
      drawnLeft_ = r.left + left;
      drawnRight_ = r.left + right;
    } else {
      drawnLeft_ = std::min(drawnLeft_, r.left + left);
      drawnRight_ = std::max(drawnRight_, r.left + right);
    }
  }
}

void CGsvCtrlKeyboard::Erase(CGsvOffscreenContext* offscreen) {
  if (offscreen) offscreen->ClearRect(GetRect());
}

void CGsvCtrlKeyboard::Update(bool force, bool now) {
  CGsvWindowLayer* layer = GetLayer();
  CGsvOffscreenContext* offscreen = layer ? layer->GetOffscreen() : nullptr;
  if (!offscreen) return;
  if (!IsVisible()) {
    CGsvControl::Update(force, now);
    return;
  }
  // Reset even when nothing turns out to need drawing, so the band never describes an older pass.
  drawnLeft_ = drawnRight_ = 0;
  if (force)
    for (uint32_t& state : states_) state |= kRedraw;
  if (!IsDirty() && !force) return;
  SetDirty(false);
  Draw(offscreen);
  if (drawnLeft_ < drawnRight_) {
    const CGsvRect band{drawnLeft_, GetRect().top, drawnRight_, GetRect().bottom};
    layer->InvalidateRect(&band, now);
  }
}
