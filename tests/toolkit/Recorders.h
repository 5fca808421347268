#pragma once
// Recording layers, controls and listeners for the window tests: every event they receive goes
// to one journal as "<name>.<event>(<arguments>)"; each answers what its answers map says for
// the event (false when unlisted). A fixture shows a window in a headless view on a manual-clock
// loop, with the mouse singleton held as the editor holds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvKeyFocus.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"
#include "toolkit/GsvWindowLayer.h"

namespace toolkit_test {

using Journal = std::vector<std::string>;

inline std::string Args(int a, int b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }
inline std::string Args(int a, int b, uint32_t m) {
  return "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(m) + ")";
}

class Recorder {
 public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  // Answer for an event name ("LDown", "Drag", "DragEnter" ...).
  void Answer(const std::string& event, bool answer) { answers_[event] = answer; }
  bool Log(const std::string& event, const std::string& args = "") {
    journal_.push_back(name_ + "." + event + args);
    auto it = answers_.find(event);
    return it != answers_.end() && it->second;
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Journal& journal_;
  std::map<std::string, bool> answers_;
};

// The local mouse forms and the drag handlers of a layer or control, recorded.
#define TOOLKIT_TEST_RECORD_MOUSE                                                                                  \
  bool OnLButtonDown(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("LDown", Args(x, y, m)); }    \
  bool OnLButtonDblClk(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("LDbl", Args(x, y, m)); }   \
  bool OnButtonUp(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("Up", Args(x, y, m)); }          \
  bool OnRButtonDown(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("RDown", Args(x, y, m)); }    \
  bool OnRButtonDblClk(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("RDbl", Args(x, y, m)); }   \
  bool OnMButtonDown(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("MDown", Args(x, y, m)); }    \
  bool OnMButtonDblClk(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("MDbl", Args(x, y, m)); }   \
  bool OnMouseDrag(CGsvMouse*, int x, int y, uint32_t m) override { return rec.Log("Drag", Args(x, y, m)); }       \
  bool OnMouseWheel(CGsvMouse*, int x, int y, int axis, int delta, uint32_t m) override {                          \
    return rec.Log("Wheel", "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(axis) + "," + \
                                std::to_string(delta) + "," + std::to_string(m) + ")");                            \
  }                                                                                                                \
  bool OnCaptureLost(CGsvMouse*) override { return rec.Log("CaptureLost"); }                                       \
  bool OnDragEnter(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int* op) override {                   \
    return Operate(op, rec.Log("DragEnter", Args(x, y, m)));                                                       \
  }                                                                                                                \
  bool OnDragOver(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int* op) override {                    \
    return Operate(op, rec.Log("DragOver", Args(x, y, m)));                                                        \
  }                                                                                                                \
  bool OnDragLeave(CGsvDropTarget*) override { return rec.Log("DragLeave"); }                                      \
  bool OnDrop(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int* op) override {                        \
    return Operate(op, rec.Log("Drop", Args(x, y, m)));                                                            \
  }                                                                                                                \
  /* A handler that answers true also sets the drop operation it was given. */                                     \
  int dropOperation = 0;                                                                                           \
  bool Operate(int* op, bool answer) {                                                                             \
    if (answer && op) *op = dropOperation;                                                                         \
    return answer;                                                                                                 \
  }

class RecordingLayer : public CGsvWindowLayer {
 public:
  RecordingLayer(std::string name, Journal& journal) : rec(std::move(name), journal) {}
  // A layer whose hooks do work calls Destroy from its own destructor.
  ~RecordingLayer() override {
    if (destroyInDestructor) Destroy();
  }
  TOOLKIT_TEST_RECORD_MOUSE
  bool Attach() override {
    rec.Log("Attach");
    return !failAttach;
  }
  bool Detach() override {
    rec.Log("Detach");
    return !vetoDetach;
  }
  void OnFocusLost(CGsvKeyFocus*) override { rec.Log("FocusLost"); }
  void OnFocusGained(CGsvKeyFocus*) override { rec.Log("FocusGained"); }

  Recorder rec;
  bool failAttach = false;
  bool vetoDetach = false;
  bool destroyInDestructor = true;
};

// A control with the listed answers; with captureOnPress a left press takes the mouse capture
// and a release gives it back, as the toolkit's controls do.
class RecordingControl : public CGsvControl {
 public:
  RecordingControl(std::string name, Journal& journal) : rec(std::move(name), journal) {}
  ~RecordingControl() override { rec.Log("Deleted"); }
  TOOLKIT_TEST_RECORD_MOUSE
  void Draw(CGsvOffscreenContext* offscreen) override {
    rec.Log("Draw");
    CGsvControl::Draw(offscreen);
  }
  void Erase(CGsvOffscreenContext*) override { rec.Log("Erase"); }
  bool DoKeyDown(int ch, int vk, uint32_t m) override { return rec.Log("DoKeyDown", Args(ch, vk, m)); }
  bool DoKeyUp(int ch, int vk, uint32_t m) override { return rec.Log("DoKeyUp", Args(ch, vk, m)); }
  bool DoChar(int ch) override { return rec.Log("DoChar", "(" + std::to_string(ch) + ")"); }
  void OnSetFocus() override { rec.Log("OnSetFocus"); }
  void OnKillFocus() override { rec.Log("OnKillFocus"); }

  // Created, enabled and shown at (x, y, x + w, y + h) in layer.
  void Place(CGsvWindowLayer& layer, int x, int y, int w, int h) {
    Create(x, y, w, h, 0);
    Enable(false);
    layer.AddControl(this, false);
    Show(false);
  }

  Recorder rec;
};

// Takes the capture on a left press and gives it back on the release.
class CapturingControl : public RecordingControl {
 public:
  using RecordingControl::RecordingControl;
  bool OnLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t m) override {
    rec.Log("LDown", Args(x, y, m));
    mouse->SetCapture(this);
    ApplyCursor();
    return true;
  }
  bool OnButtonUp(CGsvMouse* mouse, int x, int y, uint32_t m) override {
    rec.Log("Up", Args(x, y, m));
    if (mouse->HasCapture(this)) mouse->ReleaseCapture();
    return true;
  }
};

class RecordingControlListener : public CGsvControlListener {
 public:
  RecordingControlListener(std::string name, Journal& journal) : rec(std::move(name), journal) {}
  void OnControlFocusGained(CGsvControl*) override { rec.Log("ControlFocusGained"); }
  void OnControlRefreshRequest(CGsvControl*) override { rec.Log("ControlRefreshRequest"); }
  bool OnControlKeyDown(CGsvControl*, int ch, int vk, uint32_t m) override {
    return rec.Log("ControlKeyDown", Args(ch, vk, m));
  }
  bool OnControlKeyUp(CGsvControl*, int ch, int vk, uint32_t m) override {
    return rec.Log("ControlKeyUp", Args(ch, vk, m));
  }
  bool OnControlChar(CGsvControl*, int ch) override { return rec.Log("ControlChar", "(" + std::to_string(ch) + ")"); }
  Recorder rec;
};

class RecordingFocusListener : public CGsvKeyFocusListener {
 public:
  RecordingFocusListener(std::string name, Journal& journal) : rec(std::move(name), journal) {}
  void OnFocusGained(CGsvKeyFocus*) override { rec.Log("FocusGained"); }
  void OnFocusLost(CGsvKeyFocus*) override { rec.Log("FocusLost"); }
  bool OnKeyDown(CGsvKeyFocus*, int ch, int vk, uint32_t m) override { return rec.Log("KeyDown", Args(ch, vk, m)); }
  bool OnKeyUp(CGsvKeyFocus*, int ch, int vk, uint32_t m) override { return rec.Log("KeyUp", Args(ch, vk, m)); }
  bool OnChar(CGsvKeyFocus*, int ch) override { return rec.Log("Char", "(" + std::to_string(ch) + ")"); }
  Recorder rec;
};

// A window whose broadcast receivers act as the editor's do; drags that no layer takes are
// recorded as "Window.Unhandled...".
class EditorLikeWindow : public CGsvWindow {
 public:
  bool OnUnhandledDragEnter(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int*) override {
    return Log("UnhandledDragEnter" + Args(x, y, m));
  }
  bool OnUnhandledDragOver(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int*) override {
    return Log("UnhandledDragOver" + Args(x, y, m));
  }
  bool OnUnhandledDragLeave(CGsvDropTarget*) override { return Log("UnhandledDragLeave"); }
  bool OnUnhandledDrop(CGsvDropTarget*, CGsvDragInfo*, int x, int y, uint32_t m, int*) override {
    return Log("UnhandledDrop" + Args(x, y, m));
  }
  bool Log(const std::string& entry) {
    if (journal) journal->push_back("Window." + entry);
    return false;
  }
  Journal* journal = nullptr;

  bool OnMouseMoveNotify(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) override {
    return ForwardPointerMove(mouse, event, sender);
  }
  bool OnMouseWheelNotify(CGsvMouse* mouse, const GsvMouseEvent* event, IGsvView* sender) override {
    return ForwardWheel(mouse, event, sender);
  }
};

// A window shown in a 200 x 150 headless view whose screen origin is (1000, 500), on a manual
// clock (the loop's and the toolkit's tick), with the mouse held and the window registered for
// its broadcasts, as the open editor has them.
class WindowFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;
  static constexpr int kOriginX = 1000;
  static constexpr int kOriginY = 500;

  void SetUp() override {
    plimb2::RunLoop::SetMainForTesting(&loop_);
    GsvSetTickClockForTesting(&clock_);
    clock_.Set(100000);
    CGsvMouse::Acquire();
    mouse = CGsvMouse::GetInstance();
    view.SetScreenOrigin(kOriginX, kOriginY);
    view.Attach(&window);
    window.journal = &journal;
    mouse->AddListener(&window);
  }
  void TearDown() override {
    window.KillKeyFocus(nullptr);
    mouse->RemoveListener(&window);
    view.Detach();
    CGsvMouse::Release();
    GsvSetTickClockForTesting(nullptr);
    plimb2::RunLoop::SetMainForTesting(nullptr);
  }
  // Advances the tick (and the loop's clock).
  void Wait(int64_t ms) { clock_.Advance(ms); }

  // A created, shown layer of the window.
  std::unique_ptr<RecordingLayer> MakeLayer(const std::string& name, int x, int y, int w, int h) {
    auto layer = std::make_unique<RecordingLayer>(name, journal);
    EXPECT_TRUE(layer->Create(x, y, w, h, &window));
    layer->Show(false);
    return layer;
  }
  std::unique_ptr<RecordingControl> MakeControl(const std::string& name, CGsvWindowLayer& layer, int x, int y, int w,
                                                int h) {
    auto control = std::make_unique<RecordingControl>(name, journal);
    control->Place(layer, x, y, w, h);
    return control;
  }
  Journal TakeJournal() {
    Journal out;
    out.swap(journal);
    return out;
  }

  plimb2::ManualClock clock_;
  plimb2::RunLoop loop_{&clock_};
  Journal journal;
  EditorLikeWindow window;
  CGsvHeadlessView view{kWidth, kHeight};
  CGsvMouse* mouse = nullptr;
};

}  // namespace toolkit_test
