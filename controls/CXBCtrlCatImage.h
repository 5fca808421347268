#pragma once
#include <cstdint>
#include <memory>

#include "toolkit/GsvControl.h"

class CGsvBmp;

// The category icon of the oscillator and sound pages: one of the 20 frames of a vertical strip,
// chosen from seven state words that the page fills from the sound's parameters. A disabled
// icon lies under a translucent white veil. Presses are swallowed.
//
// The icon has no timed part: its page's idle tick refreshes it through OnIdle.
//
// Main thread only.

struct CCatImageParams {
  int32_t x = 0, y = 0, w = 0, h = 0;
  CGsvBmp* background = nullptr;
  CGsvBmp* strip = nullptr;  // kFrames frames stacked vertically
  int32_t backgroundX = 0, backgroundY = 0;
  int32_t unused[4] = {};
};

struct CCatImageState {
  int32_t s[7] = {};
};

class CXBCtrlCatImage : public CGsvControl {
 public:
  static constexpr int kFrames = 20;
  static constexpr uint32_t kDimColour = 0x80FFFFFF;

  CXBCtrlCatImage() = default;
  ~CXBCtrlCatImage() override;

  // false for a null record. A fresh zero state; dirty, enabled, created, hidden.
  bool Create(const CCatImageParams* params, int id, int tag);

  // Answers true and does nothing.
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  // Frees the state, forgets the record, then the base's Destroy.
  void Destroy() override;
  void Draw(CGsvOffscreenContext* offscreen) override;
  // The background area of the record's size, when there is a background.
  void Erase(CGsvOffscreenContext* offscreen) override;
  // text is a CCatImageState (SetState).
  void SetData(const char* text, bool redraw) override;

  void SetState(const CCatImageState& state, bool redraw);
  // false when there is no state.
  bool GetState(CCatImageState* out) const;

  // The frame for a state and the low four bits of the control id, always a frame of the strip
  // (0 .. kFrames - 1).
  static int FrameFor(const CCatImageState& state, int idLowBits);

 private:
  CCatImageParams params_;
  std::unique_ptr<CCatImageState> state_;
  uint32_t dimColour_ = kDimColour;
};
