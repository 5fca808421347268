#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// A vertical slice of the keyboard's picture, in control coordinates.
struct CGsvKeyboardSegment {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A note: the one or two segments it lies in (second -1: none) and the state bits it sets there.
struct CGsvKeyboardNote {
  int32_t firstSegment = 0;
  int32_t secondSegment = -1;
  int32_t bits = 0;
};

struct CGsvKeyboardParams {
  int32_t x = 0, y = 0;
  // 0: the key bitmap's width, respectively its height / 8.
  int32_t w = 0, h = 0;
  // Eight pictures of the whole keyboard stacked vertically: picture k shows every segment in
  // state k (bits 1, 2 and 4 stand for up to three keys overlapping the slice). Required.
  CGsvBmp* keyBitmap = nullptr;
  int32_t noteCount = 0;
  int32_t segmentCount = 0;
  const CGsvKeyboardSegment* segments = nullptr;  // segmentCount records
  const CGsvKeyboardNote* notes = nullptr;        // noteCount records
  // w x h bytes, row after row: the note index under each pixel, kNoNote for none.
  const uint8_t* noteMap = nullptr;
  int32_t baseNote = 0;  // the MIDI note of note index 0
};

// The records of the front panel's keyboard (GsvControllerKeyboard.h); the params point into it.
struct GsvControllerKeyboardData {
  std::vector<CGsvKeyboardSegment> segments;
  std::vector<CGsvKeyboardNote> notes;
  std::vector<uint8_t> noteMap;
  // At (x, y), 676 x 70, with the given key bitmap (the skin's "ControllerKeyboard").
  CGsvKeyboardParams Params(int x, int y, CGsvBmp* keyBitmap) const;
};
GsvControllerKeyboardData GsvMakeControllerKeyboardData();

// An on-screen musical keyboard: presses and glissandi become note-on and note-off reports, and
// SetValue, fed with the notes that sound, lights the keys. A note-on reports
// (baseNote + n) | 0x80000000, a note-off baseNote + n; a glissando sounds each new note before
// it releases the previous one; losing the capture releases the note held. Tracking begins with
// the first note of a gesture and ends with its last. Only the segments that changed are drawn,
// and only their band is invalidated.
//
// The record's tables are copied at Create.
//
// Main thread only.
class CGsvCtrlKeyboard : public CGsvControl {
 public:
  static constexpr uint8_t kNoNote = 255;
  static constexpr uint32_t kNoteOn = 0x80000000u;
  static constexpr uint32_t kRedraw = 0x80000000u;
  static constexpr int kPictures = 8;

  CGsvCtrlKeyboard() = default;
  ~CGsvCtrlKeyboard() override;

  // false (everything undone) for a null record, no key bitmap, or tables that do not fit
  // together (a count below 1 or notes beyond 254, a missing table, a segment index outside the
  // segments); the note map must hold w x h bytes. Both notes none, every segment to be drawn;
  // enabled and created.
  virtual bool Create(const CGsvKeyboardParams* params, int id, int tag);

  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnLButtonDblClk(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnCaptureLost(CGsvMouse* mouse) override;
  // Frees the tables and the segment states.
  void Destroy() override;
  // The segments marked for drawing, each from the picture of its state; the drawn band grows.
  void Draw(CGsvOffscreenContext* offscreen) override;
  void Erase(CGsvOffscreenContext* offscreen) override;
  // With force every segment is drawn; only the band from the leftmost to the rightmost drawn
  // segment is invalidated.
  void Update(bool force, bool now) override;
  // A note-on (bit 31) or note-off of MIDI note value & 0x7FFFFFFF; notes outside the keyboard
  // change nothing.
  void SetValue(int value, bool redraw) override;

  // The note index under a local point, kNoNote outside the control or on a pixel of none.
  uint8_t NoteAt(int x, int y) const;
  // Bits 0-2 of a segment's state (the notes on in it); 0 for an index outside.
  int SegmentState(int segment) const;
  bool SegmentNeedsDrawing(int segment) const;
  uint8_t GetNoteUnderPointer() const { return noteUnder_; }
  uint8_t GetLastNote() const { return lastNote_; }
  // The band drawn by the last Draw, left and right x in layer coordinates (left >= right: none).
  int DrawnLeft() const { return drawnLeft_; }
  int DrawnRight() const { return drawnRight_; }

 private:
  void NoteOn(uint8_t n);
  void NoteOff(uint8_t n);

  CGsvBmp* keys_ = nullptr;
  int32_t noteCount_ = 0;
  int32_t baseNote_ = 0;
  std::vector<CGsvKeyboardSegment> segments_;
  std::vector<CGsvKeyboardNote> notes_;
  std::vector<uint8_t> noteMap_;
  std::vector<uint32_t> states_;
  uint8_t noteUnder_ = kNoNote;
  uint8_t lastNote_ = kNoNote;
  bool tracking_ = false;
  int drawnLeft_ = 0, drawnRight_ = 0;
};
