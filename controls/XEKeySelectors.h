#pragma once
#include <cstdint>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// Two selectors drawn over the keyboard image ("Image_Keyboard", 49 pixels per octave) that the
// pages build themselves: a key selector (a MIDI note 0 .. 127, marked by an arrow above its
// key) and an octave selector (0 .. 10, framed on the keyboard). The page loads the images,
// sets value and minimum 0 and the maximum, places the control and enables it.
//
// Neither has a timed part: their page's idle tick refreshes them through OnIdle.
//
// Main thread only.

struct CKeySelectorParams {
  int32_t x = 0, y = 0;
  CGsvBmp* keyboard = nullptr;  // "Image_Keyboard"
  CGsvBmp* arrow = nullptr;     // "Image_RedArrow_Down"; the key selector only
  CGsvBmp* background = nullptr;
  int32_t backgroundX = 0, backgroundY = 0;
};

// Pixels of one octave of the keyboard image.
inline constexpr int kXEOctaveWidth = 49;

class XEKeySelector : public CGsvControl {
 public:
  // The x of each key of an octave within the keyboard image.
  static constexpr int kKeyX[12] = {4, 8, 11, 15, 20, 25, 29, 32, 36, 39, 43, 48};

  XEKeySelector() = default;
  ~XEKeySelector() override;

  // false for a null record or one without keyboard or arrow. Keyboard width + 4 by keyboard
  // height + arrow height + 1; created, hidden, not yet enabled.
  bool Create(const CKeySelectorParams* params, int id, int tag);

  // The listener's OnControlClicked (true ends it), else the capture; the value stays (the page
  // sets it).
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // OnControlButtonUp (true ends it), else the capture released.
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // Stored as it comes; dirty with redraw.
  void SetValue(int value, bool redraw) override;

  // The arrow's x from the control's left for note (held to 0 .. 127).
  static int ArrowX(int note);

 private:
  CKeySelectorParams params_;
};

class XEOctaveSelector : public CGsvControl {
 public:
  static constexpr uint32_t kFrameColour = 0xFF4E62DB;
  static constexpr int kLastOctave = 10;

  XEOctaveSelector() = default;
  ~XEOctaveSelector() override;

  // false for a null record or one without keyboard. Keyboard width + 4 by keyboard height + 4;
  // created, hidden, not yet enabled.
  bool Create(const CKeySelectorParams* params, int id, int tag);

  // The listener first; then the capture, the octave under x stored and reported.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // With the capture: a changed octave stored and reported.
  bool OnMouseDrag(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw(CGsvOffscreenContext* offscreen) override;

  // The octave under control-local x, held to the range.
  int OctaveAt(int x) const;

 private:
  CKeySelectorParams params_;
};
