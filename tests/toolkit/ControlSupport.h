#pragma once
// Support for the tests of the toolkit's controls: a listener that records every report as text
// (with answers and hooks a test sets), strips whose frames tell which one is shown, and a
// fixture that shows a window in a wide headless view on the manual clock with one layer over
// the whole view, the mouse held as the open editor holds it.
#include <X11/X.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/Recorders.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvKnobMode.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"
#include "toolkit/GsvWindowLayer.h"

namespace toolkit_test {

// A reported value: "5", or "5|P" for one with bit 31 (a press or a note-on).
inline std::string ValueText(int v) {
  const auto u = static_cast<uint32_t>(v);
  return (u & 0x80000000u) ? std::to_string(u & 0x7FFFFFFFu) + "|P" : std::to_string(v);
}

// Every report as "Name(args)"; the filters answer what answers says (false when unlisted).
class ListenerLog : public CGsvControlListener {
 public:
  void OnControlValueChanged(CGsvControl* c, int v) override {
    Log("Value(" + ValueText(v) + ")");
    if (onValue) onValue(c, v);
  }
  void OnControlTextEntered(CGsvControl* c, const void* data) override {
    Log(std::string("Text(") + static_cast<const char*>(data) + ")");
    if (onText) onText(c, static_cast<const char*>(data));
  }
  bool GetControlDefaultValue(CGsvControl*, int* value) override {
    Log("Default");
    if (hasDefault) *value = defaultValue;
    return hasDefault;
  }
  void OnControlTrackingBegin(CGsvControl*) override { Log("Begin"); }
  void OnControlTrackingEnd(CGsvControl*) override { Log("End"); }
  bool OnControlClicked(CGsvControl*, int x, int y, uint32_t m) override { return Filter("Clicked", x, y, m); }
  bool OnControlDblClk(CGsvControl*, int x, int y, uint32_t m) override { return Filter("DblClk", x, y, m); }
  bool OnControlButtonUp(CGsvControl*, int x, int y, uint32_t m) override { return Filter("ButtonUp", x, y, m); }
  bool OnControlRButtonDown(CGsvControl*, int x, int y, uint32_t m) override { return Filter("RDown", x, y, m); }
  bool OnControlRButtonUp(CGsvControl*, int x, int y, uint32_t m) override { return Filter("RUp", x, y, m); }
  bool OnControlMouseDrag(CGsvControl*, int x, int y, uint32_t m) override {
    return logDrags ? Filter("Drag", x, y, m) : Answer("Drag");
  }
  void OnControlCaptureLost(CGsvControl*) override { Log("CaptureLost"); }
  bool OnControlNotify(CGsvControl* c, int code, int value, void* data) override {
    Log("Notify(" + std::to_string(code) + "," + std::to_string(value) + (describe ? describe(code, data) : "") + ")");
    if (onNotify) onNotify(c, code, value, data);
    return Answer("Notify");
  }
  bool OnControlDragEnter(CGsvControl*, CGsvDragInfo*, int x, int y, uint32_t m, int*) override {
    return Filter("DragEnter", x, y, m);
  }
  bool OnControlDrop(CGsvControl*, CGsvDragInfo*, int x, int y, uint32_t m, int*) override {
    return Filter("Drop", x, y, m);
  }

  void Log(const std::string& entry) { entries.push_back(entry); }
  bool Answer(const std::string& event) const {
    auto it = answers.find(event);
    return it != answers.end() && it->second;
  }
  bool Filter(const std::string& event, int x, int y, uint32_t m) {
    Log(event + Args(x, y, m));
    return Answer(event);
  }
  Journal Take() {
    Journal out;
    out.swap(entries);
    return out;
  }

  Journal entries;
  std::map<std::string, bool> answers;
  bool hasDefault = false;
  int defaultValue = 0;
  // Drags go to the journal only when asked (a drag step is offered to the listener each time).
  bool logDrags = false;
  std::function<void(CGsvControl*, int)> onValue;
  std::function<void(CGsvControl*, const char*)> onText;
  std::function<void(CGsvControl*, int, int, void*)> onNotify;
  // Extra text for a notification's data.
  std::function<std::string(int, void*)> describe;
};

// Every byte of a within tolerance of b's.
inline bool NearPixel(uint32_t a, uint32_t b, int tolerance) {
  for (int k = 0; k < 4; ++k) {
    const int d = static_cast<int>((a >> (8 * k)) & 0xFF) - static_cast<int>((b >> (8 * k)) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Frame k of a test strip is filled with FrameColour(k), so a pixel tells which frame is shown.
inline uint32_t FrameColour(int k) { return 0xFF000000u | static_cast<uint32_t>(k) << 16 | 0x5A3C; }
inline int FrameOf(uint32_t pixel) {
  return (pixel & 0xFF00FFFFu) == 0xFF005A3Cu ? static_cast<int>((pixel >> 16) & 0xFF) : -1;
}
inline std::unique_ptr<CGsvBmp> MakeStrip(int w, int frameHeight, int frames) {
  auto bmp = MakeBitmap(w, frameHeight * frames);
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < frameHeight; ++y)
      for (int x = 0; x < w; ++x) bmp->Row(k * frameHeight + y)[x] = FrameColour(k);
  bmp->MarkDirty();
  return bmp;
}

// A window in an 800 x 300 headless view at screen (1000, 500), one layer over all of it, the
// manual clock as the toolkit's tick, the mouse held and the window registered for its
// broadcasts; the knob mode back to linear afterwards.
class ControlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 300;

  void SetUp() override {
    plimb2::RunLoop::SetMainForTesting(&loop_);
    GsvSetTickClockForTesting(&clock_);
    clock_.Set(100000);
    CGsvMouse::Acquire();
    mouse = CGsvMouse::GetInstance();
    view.SetScreenOrigin(1000, 500);
    view.Attach(&window);
    mouse->AddListener(&window);
    ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
    layer.Show(false);
  }
  void TearDown() override {
    GsvSetKnobMode(kGsvKnobLinear);
    window.KillKeyFocus(nullptr);
    if (mouse->GetCapture()) mouse->ReleaseCapture();
    window.RemoveLayer(&layer, false);
    layer.Destroy();
    mouse->RemoveListener(&window);
    view.Detach();
    CGsvMouse::Release();
    GsvSetTickClockForTesting(nullptr);
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }

  // Adds a created control to the layer, shows it and makes log its listener.
  void Place(CGsvControl& c) {
    c.SetListener(&log);
    ASSERT_TRUE(layer.AddControl(&c, false));
    c.Show(false);
  }
  // A press and its release well apart from any earlier click (no double click).
  void Click(int x, int y, unsigned state = 0) {
    Wait(1000);
    view.Press(CGsvHeadlessView::kLeftButton, x, y, state);
    view.Release(CGsvHeadlessView::kLeftButton, x, y, state);
  }
  void Press(int x, int y, unsigned state = 0) {
    Wait(1000);
    view.Press(CGsvHeadlessView::kLeftButton, x, y, state);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    Wait(50);
    view.Press(CGsvHeadlessView::kLeftButton, x, y);
    view.Release(CGsvHeadlessView::kLeftButton, x, y);
  }
  void Release(int x, int y, unsigned state = 0) { view.Release(CGsvHeadlessView::kLeftButton, x, y, state); }
  // A drag with the left button held (Press first).
  void DragTo(int x, int y, unsigned state = 0) { view.Move(x, y, state | Button1Mask); }
  void Wait(int64_t ms) { clock_.Advance(ms); }
  // Draws what is dirty into the layer and returns the layer's pixel.
  uint32_t LayerPixel(int x, int y) { return PixelAt(*layer.GetOffscreen()->GetBitmap(), x, y); }
  CGsvOffscreenContext* Offscreen() { return layer.GetOffscreen(); }

  plimb2::ManualClock clock_;
  plimb2::RunLoop loop_{&clock_};
  ListenerLog log;
  EditorLikeWindow window;
  CGsvHeadlessView view{kWidth, kHeight};
  CGsvWindowLayer layer;
  CGsvMouse* mouse = nullptr;
};

}  // namespace toolkit_test
