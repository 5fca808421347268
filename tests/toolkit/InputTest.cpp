// Input through a headless view as the X11 view delivers it: presses and double clicks, capture
// across a drag that leaves the window, the wheel, keys and the key focus, cursors, drops, the
// mouse's broadcasts, the message box's parent and the view's PNG dump.
#include <gtest/gtest.h>
// gtest first: the X headers' macros (None) would break it.
#include <X11/X.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/PixelSupport.h"
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/TempFolder.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCursor.h"
#include "toolkit/GsvDrag.h"
#include "toolkit/GsvKeys.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using namespace toolkit_test;

constexpr unsigned kLeft = CGsvHeadlessView::kLeftButton;
constexpr unsigned kMiddle = CGsvHeadlessView::kMiddleButton;
constexpr unsigned kRight = CGsvHeadlessView::kRightButton;
constexpr unsigned kWheelUp = CGsvHeadlessView::kWheelUp;
constexpr unsigned kWheelDown = CGsvHeadlessView::kWheelDown;

// Drops each entry that contains part anywhere. Tests pass ".Up" with its dot, so "C.Up(10,10,0)"
// goes while "P.ControlKeyUp(113,0,0)" stays.
Journal Without(const Journal& journal, const std::string& part) {
  Journal out;
  for (const std::string& e : journal)
    if (e.find(part) == std::string::npos) out.push_back(e);
  return out;
}

// C starts at (10, 10) of a layer that starts at (0, 0), so a view point (20, 30) is logged as
// (10, 20) by C and as (20, 30) by L. The expected journals below depend on these offsets.
class InputTest : public WindowFixture {
 protected:
  // A layer over the whole view with one control C at (10, 10, 60, 60) that takes every event.
  void SetUp() override {
    WindowFixture::SetUp();
    layer = MakeLayer("L", 0, 0, kWidth, kHeight);
    control = MakeControl("C", *layer, 10, 10, 50, 50);
    // A true answer ends the way of an event at C. Without it the layer would log the same event
    // as well, as L does in the capture test, where O leaves its events unanswered.
    for (const char* e : {"LDown", "LDbl", "Up", "RDown", "RDbl", "MDown", "MDbl", "Drag", "Wheel"})
      control->rec.Answer(e, true);
    // Throws away what the setup itself logged, so that each test starts from an empty journal.
    TakeJournal();
  }
  // The control goes before the layer it was placed in, and both go before the base fixture is
  // torn down.
  void TearDown() override {
    control.reset();
    layer.reset();
    WindowFixture::TearDown();
  }
  std::unique_ptr<RecordingLayer> layer;
  std::unique_ptr<RecordingControl> control;
};

// The last logged number is the sum of the modifiers: Shift 1, Ctrl 2, Alt 4, Super 8. Shift with
// Ctrl thus gives 3, and a left press with Super arrives as a right press that still carries the
// 8.
TEST_F(InputTest, PressesByButtonAndModifier) {
  struct Case {
    const char* what;
    unsigned button;
    unsigned state;
    const char* expected;
  } cases[] = {
      {"left", kLeft, 0, "C.LDown(10,20,0)"},
      {"right", kRight, 0, "C.RDown(10,20,0)"},
      {"middle", kMiddle, 0, "C.MDown(10,20,0)"},
      {"Super with left is a right press", kLeft, Mod4Mask, "C.RDown(10,20,8)"},
      {"Shift and Ctrl", kLeft, ShiftMask | ControlMask, "C.LDown(10,20,3)"},
      {"Alt", kLeft, Mod1Mask, "C.LDown(10,20,4)"},
      {"Caps and Num lock are no modifiers", kLeft, LockMask | Mod2Mask, "C.LDown(10,20,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several rows in a row press the left button at the same point. The pause is longer than the
    // 400 ms of a double click, without which the later ones would be logged as LDbl.
    Wait(1000);
    view.Press(c.button, 20, 30, c.state);
    EXPECT_TRUE(view.Input().IsMouseTracking());
    view.Release(c.button, 20, 30, c.state);
    EXPECT_FALSE(view.Input().IsMouseTracking());
    // The release is expected at the same place with the same modifiers. They are computed from
    // the state here, while the press has them written out in the table.
    EXPECT_EQ(TakeJournal(),
              (Journal{c.expected, std::string("C.Up(10,20,") + std::to_string(GsvModifiersFromState(c.state)) + ")"}));
    // The press was recorded as the event of the window.
    EXPECT_EQ(mouse->GetRecord().window, &window);
    // The record holds the position twice: in the view, and on the screen as the view's origin
    // plus that position.
    EXPECT_EQ(mouse->GetRecord().screen.x, kOriginX + 20);
    EXPECT_EQ(mouse->GetRecord().view.y, 30);
  }
}

// The limits are inclusive: 400 ms and 4 pixels still make a double click, 401 ms or 5 pixels do
// not. Each press is compared with the one just before it, so the third of a triple click is a
// double click again and a press of another button breaks the pair. With Super the button compared
// is the real left one, which is why the second press comes out as LDbl and not as RDbl.
TEST_F(InputTest, DoubleClicksAreCountedByButtonTimeAndDistance) {
  struct Press {
    unsigned button;
    int64_t after;  // ms since the previous press
    int x;
    unsigned state;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    Journal expected;
  } cases[] = {
      {"within 400 ms", {{kLeft, 0, 20, 0}, {kLeft, 400, 20, 0}}, {"C.LDown(10,10,0)", "C.LDbl(10,10,0)"}},
      {"after 401 ms", {{kLeft, 0, 20, 0}, {kLeft, 401, 20, 0}}, {"C.LDown(10,10,0)", "C.LDown(10,10,0)"}},
      {"4 pixels away", {{kLeft, 0, 20, 0}, {kLeft, 100, 24, 0}}, {"C.LDown(10,10,0)", "C.LDbl(14,10,0)"}},
      {"5 pixels away", {{kLeft, 0, 20, 0}, {kLeft, 100, 25, 0}}, {"C.LDown(10,10,0)", "C.LDown(15,10,0)"}},
      {"another button between",
       {{kLeft, 0, 20, 0}, {kRight, 100, 20, 0}, {kLeft, 100, 20, 0}},
       {"C.LDown(10,10,0)", "C.RDown(10,10,0)", "C.LDown(10,10,0)"}},
      {"a triple click",
       {{kLeft, 0, 20, 0}, {kLeft, 100, 20, 0}, {kLeft, 100, 20, 0}},
       {"C.LDown(10,10,0)", "C.LDbl(10,10,0)", "C.LDbl(10,10,0)"}},
      {"right", {{kRight, 0, 20, 0}, {kRight, 100, 20, 0}}, {"C.RDown(10,10,0)", "C.RDbl(10,10,0)"}},
      {"middle", {{kMiddle, 0, 20, 0}, {kMiddle, 100, 20, 0}}, {"C.MDown(10,10,0)", "C.MDbl(10,10,0)"}},
      {"Super: the second is a left double click",
       {{kLeft, 0, 20, Mod4Mask}, {kLeft, 100, 20, Mod4Mask}},
       {"C.RDown(10,10,8)", "C.LDbl(10,10,8)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Separates the rows, so that the first press of one is not paired with the last press of the
    // row before, which is at the same point.
    Wait(5000);
    for (const Press& p : c.presses) {
      Wait(p.after);
      view.Click(p.button, p.x, 20, p.state);
    }
    // Click also releases the button. The releases are left out to keep the table to the presses.
    EXPECT_EQ(Without(TakeJournal(), ".Up"), c.expected);
  }
}

// K captures on a press; a layer T on top covers the right half of the view with control O.
TEST_F(InputTest, CaptureHoldsAcrossADragThatLeavesTheWindow) {
  // K lies below C, which ends at y 60, so the press at (20, 80) reaches K and not C. In K's own
  // coordinates that is (10, 10).
  auto k = std::make_unique<CapturingControl>("K", journal);
  k->Place(*layer, 10, 70, 40, 40);
  k->SetCursorId(8);
  auto top = MakeLayer("T", 100, 0, 100, 150);
  auto o = MakeControl("O", *top, 0, 0, 100, 150);
  TakeJournal();

  view.Press(kLeft, 20, 80);
  EXPECT_EQ(mouse->GetCapture(), k.get());
  // The press also applied the cursor of the control it hit: id 8 is the fleur.
  EXPECT_EQ(view.LastCursorShape(), XC_fleur);
  view.Move(150, 80);   // over T and O
  // While captured, the position stays relative to K's corner at (10, 70) and is not cut to the
  // window: (-30, 200) becomes (-40, 130), and (300, -50) becomes (290, -120).
  view.Move(-30, 200);  // outside the window
  view.Move(300, -50);
  EXPECT_TRUE(view.Input().IsMouseTracking());
  view.Release(kLeft, 300, -50);
  // O and T log nothing although the pointer passed over them. K hears the release first and the
  // loss of the capture after it.
  EXPECT_EQ(TakeJournal(), (Journal{"K.LDown(10,10,0)", "K.Drag(140,10,0)", "K.Drag(-40,130,0)", "K.Drag(290,-120,0)",
                                    "K.Up(290,-120,0)", "K.CaptureLost"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);

  // Without a button the pointer hovers: what lies under it gets the move as a drag.
  view.Move(150, 80);
  view.Move(20, 80);
  // With no capture the move goes from front to back until someone answers it. Nobody does here,
  // so O, T and L all log it, each in its own coordinates: x 150 is 50 in O and T, which start at
  // 100.
  EXPECT_EQ(TakeJournal(),
            (Journal{"O.Drag(50,80,0)", "T.Drag(50,80,0)", "L.Drag(150,80,0)", "K.Drag(10,10,0)", "L.Drag(20,80,0)"}));
  // A release without a capture takes the window's road.
  view.Press(kRight, 150, 80);
  view.Release(kRight, 150, 80);
  // The same order holds for presses and releases: O does not answer, so T and then L hear each of
  // them too.
  EXPECT_EQ(TakeJournal(), (Journal{"O.RDown(50,80,0)", "T.RDown(50,80,0)", "L.RDown(150,80,0)", "O.Up(50,80,0)",
                                    "T.Up(50,80,0)", "L.Up(150,80,0)"}));
}

// A disabled holder is still sent the moves, here (25, 85) as (15, 15), but not the release. As
// the release is what would end the capture, K goes on holding it.
TEST_F(InputTest, ADisabledCaptureTargetStillGetsDragsButNotTheRelease) {
  auto k = std::make_unique<CapturingControl>("K", journal);
  k->Place(*layer, 10, 70, 40, 40);
  view.Press(kLeft, 20, 80);
  k->Disable(false);
  view.Move(25, 85);
  view.Release(kLeft, 25, 85);
  EXPECT_EQ(TakeJournal(), (Journal{"K.LDown(10,10,0)", "K.Drag(15,15,0)"}));
  EXPECT_EQ(mouse->GetCapture(), k.get());  // the release never reached it
  // Destroying the holder has to clear the capture, or the mouse would be left with a pointer to a
  // dead control.
  k.reset();
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

// The fourth logged number is the amount, ten for a line. A precise amount is taken as it is and
// cut toward zero: -12.7 becomes -12, and 0.4 becomes 0 and is not sent. A line amount is
// multiplied before it is made whole, so 1.5 gives 15.
TEST_F(InputTest, TheWheel) {
  struct Case {
    const char* what;
    unsigned button;  // 0: a scroll amount instead
    float delta;
    bool precise;
    Journal expected;
  } cases[] = {
      {"button 4: a line up", kWheelUp, 0, false, {"C.Wheel(10,10,0,10,0)"}},
      {"button 5: a line down", kWheelDown, 0, false, {"C.Wheel(10,10,0,-10,0)"}},
      {"buttons 6 and 7 are ignored", 6, 0, false, {}},
      {"a precise 0.4 is dropped", 0, 0.4f, true, {}},
      {"a precise amount is truncated", 0, -12.7f, true, {"C.Wheel(10,10,0,-12,0)"}},
      {"a line amount counts ten", 0, 1.5f, false, {"C.Wheel(10,10,0,15,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.button)
      view.Press(c.button, 20, 20);
    else
      view.Scroll(c.delta, c.precise, 20, 20);
    // The wheel buttons are released like real ones, yet no row expects an Up: the release of such
    // a button is not passed on.
    if (c.button) view.Release(c.button, 20, 20);
    EXPECT_EQ(TakeJournal(), c.expected);
  }
  // The wheel follows the pointer, not the control, and is no click.
  view.Press(kWheelUp, 100, 100);
  // A second press at once at the same point would be a double click for a real button; here it is
  // just another wheel step. The point lies outside C, so L gets both.
  view.Press(kWheelUp, 100, 100);
  EXPECT_EQ(TakeJournal(), (Journal{"L.Wheel(100,100,0,10,0)", "L.Wheel(100,100,0,10,0)"}));
  EXPECT_FALSE(view.Input().IsMouseTracking());
}

TEST_F(InputTest, TheWheelGoesToTheCaptureTarget) {
  auto top = MakeLayer("T", 100, 0, 100, 150);
  mouse->SetCapture(top.get());
  TakeJournal();
  view.Scroll(1, false, 20, 20);  // over C, but T holds the capture
  // T starts at x 100, so the pointer at 20 is -80 for it. The position is converted for the
  // holder even when it lies outside it.
  EXPECT_EQ(TakeJournal(), (Journal{"T.Wheel(-80,20,0,10,0)"}));
  // A control holding the capture has no wheel of its own: the event ends there.
  mouse->SetCapture(control.get());
  // Drops what the hand-over of the capture may have logged, so that the check below sees the
  // wheel alone.
  TakeJournal();
  view.Scroll(1, false, 20, 20);
  EXPECT_TRUE(TakeJournal().empty());
  mouse->ReleaseCapture();
}

// The logged numbers are the character, the key code and the modifiers. Keypad Enter and Return
// share the character 13 and differ in the key code, 13 against 0. OnChar follows only for the
// characters 32 to 126: space and tilde have it, while 127, 233 and 8364 do not. Ctrl, Alt and
// Super do not hold it back. A keysym of 0x1000000 plus a code point gives that code point, so
// 0x10020ac is 0x20ac, or 8364.
TEST_F(InputTest, KeyTranslation) {
  struct Case {
    const char* what;
    unsigned long keysym;
    unsigned state;
    // The key down has to come first, as the expected key up is made from the first entry.
    Journal expected;
  } cases[] = {
      {"keypad enter", XK_KP_Enter, 0, {"F.KeyDown(13,13,0)"}},
      {"return", XK_Return, 0, {"F.KeyDown(13,0,0)"}},
      {"left arrow, no character", XK_Left, 0, {"F.KeyDown(28,37,0)"}},
      {"right arrow", XK_Right, 0, {"F.KeyDown(29,39,0)"}},
      {"up arrow", XK_Up, 0, {"F.KeyDown(30,38,0)"}},
      {"down arrow", XK_Down, 0, {"F.KeyDown(31,40,0)"}},
      {"keypad arrow", XK_KP_Left, 0, {"F.KeyDown(28,37,0)"}},
      {"a", XK_a, 0, {"F.KeyDown(97,0,0)", "F.Char(97)"}},
      {"shift a", XK_A, ShiftMask, {"F.KeyDown(65,0,1)", "F.Char(65)"}},
      {"ctrl a (command)", XK_a, ControlMask, {"F.KeyDown(97,0,2)", "F.Char(97)"}},
      {"alt and super a", XK_a, Mod1Mask | Mod4Mask, {"F.KeyDown(97,0,12)", "F.Char(97)"}},
      {"space", XK_space, 0, {"F.KeyDown(32,0,0)", "F.Char(32)"}},
      {"tilde", XK_asciitilde, ShiftMask, {"F.KeyDown(126,0,1)", "F.Char(126)"}},
      {"backspace", XK_BackSpace, 0, {"F.KeyDown(8,8,0)"}},
      {"escape", XK_Escape, 0, {"F.KeyDown(27,27,0)"}},
      {"forward delete", XK_Delete, 0, {"F.KeyDown(127,46,0)"}},
      {"tab", XK_Tab, 0, {"F.KeyDown(9,0,0)"}},
      {"keypad digit", XK_KP_4, Mod2Mask, {"F.KeyDown(52,0,0)", "F.Char(52)"}},
      {"keypad point", XK_KP_Decimal, Mod2Mask, {"F.KeyDown(46,0,0)", "F.Char(46)"}},
      {"e acute is no printable character", XK_eacute, 0, {"F.KeyDown(233,0,0)"}},
      {"a Unicode keysym", 0x10020ac, 0, {"F.KeyDown(8364,0,0)"}},
      {"a function key", XK_F1, 0, {"F.KeyDown(0,0,0)"}},
  };
  RecordingFocusListener f("F", journal);
  ASSERT_TRUE(window.SetKeyFocus(&f));
  TakeJournal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.KeyDown(c.keysym, c.state);
    EXPECT_EQ(TakeJournal(), c.expected);
    // Key up: only OnKeyUp, with the same codes.
    view.KeyUp(c.keysym, c.state);
    // The count is asserted before up[0] is read; it also shows that a key up brings no second
    // character.
    Journal up = TakeJournal();
    ASSERT_EQ(up.size(), 1u);
    // Only the name is exchanged: "F.KeyDown(97,0,2)" becomes "F.KeyUp(97,0,2)".
    EXPECT_EQ(up[0], "F.KeyUp" + c.expected[0].substr(std::strlen("F.KeyDown")));
  }
  // The listener lives on the stack, so the window has to let go of it before the test returns.
  window.KillKeyFocus(nullptr);
}

TEST_F(InputTest, KeysWithoutAHolderAreDropped) {
  // No listener has been given the focus in this test, so there is nobody to pass the keys to.
  view.Key(XK_a);
  view.Key(XK_Return);
  EXPECT_TRUE(TakeJournal().empty());
  // Entering the view takes no keyboard.
  view.Input().Enter();
  EXPECT_FALSE(view.HoldsKeyboard());
}

// A holder that answers OnKeyDown still gets the character; one that hands the focus on during
// OnKeyDown leaves the character to the new holder.
TEST_F(InputTest, TheCharacterGoesToWhoeverHoldsTheFocusAfterTheKeyDown) {
  struct Passing : RecordingFocusListener {
    using RecordingFocusListener::RecordingFocusListener;
    // Logs first and hands the focus on afterwards, so that the journal shows the key down before
    // the change of focus. While next is null, the focus stays where it is.
    bool OnKeyDown(CGsvKeyFocus* sender, int ch, int vk, uint32_t m) override {
      RecordingFocusListener::OnKeyDown(sender, ch, vk, m);
      if (next) window->SetKeyFocus(next);
      return true;
    }
    CGsvWindow* window = nullptr;
    CGsvKeyFocusListener* next = nullptr;
  };
  Passing a("A", journal);
  RecordingFocusListener b("B", journal);
  a.window = &window;
  ASSERT_TRUE(window.SetKeyFocus(&a));
  view.KeyDown(XK_x);
  a.next = &b;
  view.KeyDown(XK_y);
  // The true answer to x does not suppress A's character. For y the holder is looked up again
  // after OnKeyDown, so B gets the character of a key whose key down it never saw.
  EXPECT_EQ(TakeJournal(), (Journal{"A.FocusGained", "A.KeyDown(120,0,0)", "A.Char(120)", "A.KeyDown(121,0,0)",
                                    "A.FocusLost", "B.FocusGained", "B.Char(121)"}));
  // A holder that lets go in OnKeyDown leaves the character to nobody.
  struct LettingGo : RecordingFocusListener {
    using RecordingFocusListener::RecordingFocusListener;
    // Gives up the focus through the sender while the key down is still being delivered. The false
    // answer alone would let the character through, so its absence comes from the missing holder.
    bool OnKeyDown(CGsvKeyFocus* sender, int ch, int vk, uint32_t m) override {
      RecordingFocusListener::OnKeyDown(sender, ch, vk, m);
      sender->KillFocus();
      return false;
    }
  } c("C", journal);
  ASSERT_TRUE(window.SetKeyFocus(&c));
  view.KeyDown(XK_z);
  EXPECT_EQ(TakeJournal(), (Journal{"B.FocusLost", "C.FocusGained", "C.KeyDown(122,0,0)", "C.FocusLost"}));
  // No holder is left, so none of the listeners on the stack is still referred to when the test
  // ends.
  EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
}

// Controls A and B take the key focus when pressed; keys follow the focus.
TEST_F(InputTest, FocusMovesByClickAndKeysFollowIt) {
  struct Focusing : RecordingControl {
    using RecordingControl::RecordingControl;
    // Logs before it takes the focus, so LDown stands ahead of the focus entries. The true answer
    // keeps the press from going on to the layer.
    bool OnLButtonDown(CGsvMouse*, int x, int y, uint32_t m) override {
      rec.Log("LDown", Args(x, y, m));
      SetKeyFocus(0);
      return true;
    }
  };
  // Declared before the controls, so that it is destroyed after them: both keep a pointer to it as
  // their listener.
  RecordingControlListener page("P", journal);
  auto a = std::make_unique<Focusing>("A", journal);
  auto b = std::make_unique<Focusing>("B", journal);
  a->Place(*layer, 100, 10, 20, 20);
  b->Place(*layer, 130, 10, 20, 20);
  a->SetListener(&page);
  b->SetListener(&page);
  TakeJournal();

  view.Click(kLeft, 105, 15);
  view.Key(XK_q);
  // The listener hears each key before the control does. The page answers false at this point, so
  // every key event goes on to A.
  EXPECT_EQ(Without(TakeJournal(), ".Up"),
            (Journal{"A.LDown(5,5,0)", "P.ControlFocusGained", "A.OnSetFocus", "P.ControlKeyDown(113,0,0)",
                     "A.DoKeyDown(113,0,0)", "P.ControlChar(113)", "A.DoChar(113)", "P.ControlKeyUp(113,0,0)",
                     "A.DoKeyUp(113,0,0)"}));
  EXPECT_TRUE(view.HoldsKeyboard());

  Wait(1000);
  view.Click(kLeft, 135, 15);
  page.rec.Answer("ControlKeyDown", true);  // the page consumes key downs: the control never sees them
  view.KeyDown(XK_Escape);
  // The old holder has lost the focus before the new one is told that it has it. Escape is no
  // printable character, so no ControlChar follows the key down.
  EXPECT_EQ(Without(TakeJournal(), ".Up"),
            (Journal{"B.LDown(5,5,0)", "P.ControlRefreshRequest", "A.OnKillFocus", "P.ControlFocusGained",
                     "B.OnSetFocus", "P.ControlKeyDown(27,27,0)"}));
  // The part is the number given to SetKeyFocus, here 0, and -1 for a control without the focus.
  EXPECT_EQ(a->GetFocusPart(), -1);
  EXPECT_EQ(b->GetFocusPart(), 0);

  // Pressing the holder again gives it the focus again, without a loss.
  const int takes = view.KeyboardTakes();
  // This click is on the same point as the one before. Without the pause it would arrive as a
  // double click, and Focusing takes the focus only on a single press.
  Wait(1000);
  view.Click(kLeft, 135, 15);
  EXPECT_EQ(Without(TakeJournal(), ".Up"), (Journal{"B.LDown(5,5,0)", "P.ControlFocusGained", "B.OnSetFocus"}));
  // The view takes the keyboard once more even though the focus did not change hands.
  EXPECT_EQ(view.KeyboardTakes(), takes + 1);

  // Taking the layer out of the window ends the focus; keys go nowhere.
  window.RemoveLayer(layer.get(), false);
  EXPECT_EQ(TakeJournal(), (Journal{"P.ControlRefreshRequest", "B.OnKillFocus"}));
  EXPECT_FALSE(view.HoldsKeyboard());
  view.Key(XK_a);
  EXPECT_TRUE(TakeJournal().empty());
}

// Ids inside the range without a shape of their own, such as 3, 7 and 14, give the left arrow. Ids
// outside it are ignored and leave the shape that was set last.
TEST_F(InputTest, CursorsById) {
  struct Case {
    int id;
    int shape;
  } cases[] = {
      {0, XC_left_ptr},  {1, XC_left_ptr},  {3, XC_left_ptr},       {4, XC_xterm},           {5, XC_crosshair},
      {6, XC_left_ptr},  {7, XC_left_ptr},  {8, XC_fleur},          {9, XC_hand1},           {10, XC_hand2},
      {11, XC_left_ptr}, {14, XC_left_ptr}, {15, XC_sb_left_arrow}, {16, XC_sb_right_arrow}, {17, XC_sb_h_double_arrow},
  };
  view.Click(kLeft, 20, 20);  // the mouse's record names the window
  for (const Case& c : cases) {
    GsvSetCursor(c.id);
    EXPECT_EQ(view.LastCursorShape(), c.shape) << c.id;
  }
  // The expected shape is the one left by the last row above, id 17, so that row has to stay last.
  for (int id : {18, -1, 1000}) {
    GsvSetCursor(id);
    EXPECT_EQ(view.LastCursorShape(), XC_sb_h_double_arrow) << id;
  }
  // A control without a cursor leaves it alone; one with a cursor sets it.
  control->ApplyCursor();
  EXPECT_EQ(view.LastCursorShape(), XC_sb_h_double_arrow);
  control->SetCursorId(4);
  control->ApplyCursor();
  EXPECT_EQ(view.LastCursorShape(), XC_xterm);
}

// Adds a file that exists on disk to the window and control of the base, since a path counts as a
// drag item only if it can be resolved.
class DropTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The unnamed stream is closed at the end of the statement, so the file is there when realpath
    // looks for it.
    std::ofstream(folder / "song.PMB2all") << "x";
    char resolved[PATH_MAX];
    // Items carry the resolved path. The temporary folder may be reached through a symbolic link,
    // in which case the plain path would not compare equal.
    ASSERT_NE(realpath((folder / "song.PMB2all").c_str(), resolved), nullptr);
    file = resolved;
  }
  TempFolder folder;
  std::string file;  // as a file item names it
};

// The file itself would make a usable item. The refusal comes from the missing Acquire, and
// nothing in the window hears of the drag.
TEST_F(DropTest, NothingIsServedWithoutTheDropTarget) {
  GsvDragData data;
  data.paths = {file};
  EXPECT_EQ(view.DragEnter(data, 20, 20), kGsvDropNone);
  EXPECT_EQ(view.DragOver(data, 20, 20), kGsvDropNone);
  view.DragLeave(data);
  EXPECT_FALSE(view.Drop(data, 20, 20));
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(DropTest, EveryDropIsOfferedAndRefused) {
  CGsvDropTarget::Acquire();
  auto top = MakeLayer("T", 100, 0, 100, 150);
  GsvDragData data;
  data.paths = {file};
  TakeJournal();
  // Bottom layer first; the window's own handler last; every answer is no.
  EXPECT_EQ(view.DragEnter(data, 20, 20, ShiftMask | ControlMask | Mod1Mask | Mod4Mask), kGsvDropNone);
  // All four modifiers are held but 7 arrives: Shift 1, Ctrl 2 and Alt 4, without the 8 of Super.
  // T is offered the drag although the pointer is 80 pixels to its left.
  EXPECT_EQ(TakeJournal(), (Journal{"C.DragEnter(10,10,7)", "L.DragEnter(20,20,7)", "T.DragEnter(-80,20,7)",
                                    "Window.UnhandledDragEnter(20,20,7)"}));
  EXPECT_EQ(view.DragOver(data, 21, 20), kGsvDropNone);
  EXPECT_FALSE(view.Drop(data, 21, 20));
  // The refusals do not stop the drop from being offered down the whole row. C, which the pointer
  // is over, is also told that the drag has left, right after its own Drop.
  EXPECT_EQ(TakeJournal(), (Journal{"C.DragOver(11,10,0)", "L.DragOver(21,20,0)", "T.DragOver(-79,20,0)",
                                    "Window.UnhandledDragOver(21,20,0)", "C.Drop(11,10,0)", "C.DragLeave",
                                    "L.Drop(21,20,0)", "T.Drop(-79,20,0)", "Window.UnhandledDrop(21,20,0)"}));
  // Balances the Acquire above. The test that expects no service at all relies on the target not
  // being held any more.
  CGsvDropTarget::Release();
}

TEST_F(DropTest, TheOperationAHandlerChooses) {
  CGsvDropTarget::Acquire();
  GsvDragData data;
  data.paths = {file};
  // Only 1, 2 and 3 name an operation. With 0, 4 or -1 the view answers none, and the drop then
  // fails as well although C answers true to it.
  struct Case {
    int chosen;
    int answered;
    bool dropped;
  } cases[] = {{0, kGsvDropNone, false}, {1, kGsvDropMove, true},  {2, kGsvDropCopy, true},
               {3, kGsvDropLink, true},  {4, kGsvDropNone, false}, {-1, kGsvDropNone, false}};
  control->rec.Answer("DragEnter", true);
  control->rec.Answer("Drop", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    control->dropOperation = c.chosen;
    EXPECT_EQ(view.DragEnter(data, 20, 20), c.answered);
    EXPECT_EQ(view.Drop(data, 20, 20), c.dropped);
  }
  // Every call starts from none.
  control->rec.Answer("DragEnter", false);
  *window.GetDropOperation() = kGsvDropCopy;
  // The copy planted in the window must not show through: the operation is set back to none before
  // C is asked, and C refuses.
  EXPECT_EQ(view.DragEnter(data, 20, 20), kGsvDropNone);
  EXPECT_EQ(*window.GetDropOperation(), kGsvDropNone);
  CGsvDropTarget::Release();
}

// One drag has only text, the other a path that does not exist and an empty one. Neither yields an
// item, so the view refuses them before anything in the window is asked.
TEST_F(DropTest, DragsWithoutUsableItemsAreRefusedUndispatched) {
  CGsvDropTarget::Acquire();
  GsvDragData text;
  text.hasText = true;
  GsvDragData missing;
  missing.paths = {folder / "gone", ""};
  for (const GsvDragData* data : {&text, &missing}) {
    EXPECT_EQ(view.DragEnter(*data, 20, 20), kGsvDropNone);
    view.DragLeave(*data);
    EXPECT_FALSE(view.Drop(*data, 20, 20));
  }
  EXPECT_TRUE(TakeJournal().empty());
  CGsvDropTarget::Release();
}

// Private data from a list of words and bytes, in host byte order.
std::vector<uint8_t> Private(std::initializer_list<uint32_t> words, const std::string& tail = "") {
  // The layout is a first word, the number of items, and then for each item its type, its length
  // and its bytes without padding. Private({0, 1, kData, 3}, "abc") is 16 bytes of words and 3 of
  // text, 19 in all.
  std::vector<uint8_t> out;
  for (uint32_t w : words) {
    const auto* p = reinterpret_cast<const uint8_t*>(&w);
    out.insert(out.end(), p, p + 4);
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

constexpr uint32_t kData = 0x44415441;  // 'DATA'

TEST_F(DropTest, DragInformationFromPathsAndPrivateData) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<uint8_t> privateData;
    // The rows with a second item write its type and length as raw bytes, low byte first, because
    // they follow the odd byte of the first item and cannot be given as words. Their strings are
    // built with explicit lengths since they contain NULs. One second item claims 9 bytes where 5
    // follow; the other is complete and is left out only because the count is 1.
    std::vector<std::string> items;  // type:index:path-or-bytes
  } cases[] = {
      {"two files, the second unresolved", {file, folder / "missing"}, {}, {"FILE:0:" + file}},
      {"12 bytes: no item", {}, Private({0, 1, kData}), {}},
      {"an empty item at the end is not read", {}, Private({0, 1, kData, 0}), {}},
      {"first word 1: ignored", {}, Private({1, 1, kData, 3}, "abc"), {}},
      {"count 0: ignored", {}, Private({0, 0, kData, 3}, "abc"), {}},
      {"one data item", {}, Private({0, 1, kData, 3}, "abc"), {"DATA:0:abc"}},
      {"files first, then private items", {file}, Private({0, 1, kData, 3}, "abc"), {"FILE:0:" + file, "DATA:1:abc"}},
      {"a file item carries a path", {}, Private({0, 1, kGsvDragFileType, 6}, "/a/b.c"), {"FILE:0:/a/b.c"}},
      {"an empty file item stops the reading", {}, Private({0, 2, kGsvDragFileType, 0, kData, 1}, "x"), {}},
      {"a NUL in a path stops the reading", {}, Private({0, 1, kGsvDragFileType, 3}, std::string("a\0b", 3)), {}},
      {"an item longer than the data stops the reading; earlier items stay",
       {},
       Private({0, 2, kData, 1}, std::string("x") + std::string("\x41\x54\x41\x44\x09\0\0\0", 8) + "short"),
       {"DATA:0:x"}},
      {"the count limits the reading",
       {},
       Private({0, 1, kData, 1}, std::string("x") + std::string("\x41\x54\x41\x44\x01\0\0\0y", 9)),
       {"DATA:0:x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GsvDragData data;
    data.paths = c.paths;
    data.hasPrivateData = !c.privateData.empty();
    data.privateData = c.privateData;
    CGsvDragInfo info;
    // Fill answers whether there is at least one item. The image is made in either case, as the
    // next check shows.
    EXPECT_EQ(info.Fill(data), !c.items.empty());
    ASSERT_NE(info.GetImage(), nullptr);
    EXPECT_EQ(info.GetImage()->GetBitmap()->GetWidth(), 32);
    std::vector<std::string> items;
    for (const CGsvDragItem& item : info.Items()) {
      // The bytes of a data item have no terminator, so its size has to be used. The index runs on
      // over both sources: after one file, the first private item is number 1.
      const std::string type = item.type == kGsvDragFileType ? "FILE" : item.type == kData ? "DATA" : "?";
      const std::string what = item.type == kGsvDragFileType
                                   ? item.path
                                   : std::string(static_cast<const char*>(item.data), static_cast<size_t>(item.size));
      items.push_back(type + ":" + std::to_string(item.index) + ":" + what);
    }
    EXPECT_EQ(items, c.items);
  }
}

TEST_F(DropTest, PrivateItemsAreCopies) {
  GsvDragData data;
  data.hasPrivateData = true;
  data.privateData = Private({0, 1, kData, 2}, "ab");
  CGsvDragInfo info;
  ASSERT_TRUE(info.Fill(data));
  // Overwrites the source after Fill. An item that still pointed into it would now read zeros
  // instead of "ab".
  data.privateData.assign(data.privateData.size(), 0);
  EXPECT_EQ(std::string(static_cast<const char*>(info.Items()[0].data), 2), "ab");
  EXPECT_FALSE(info.CreateImage(32, 32));  // the image exists
  info.Clear();
  EXPECT_TRUE(info.Items().empty());
  EXPECT_EQ(info.GetImage(), nullptr);
}

// A mouse listener with a fixed answer, which decides whether a broadcast goes on to the next one.
// It writes to the fixture's journal by reference.
struct Answering : CGsvMouseListener {
  Answering(std::string n, Journal& j, bool a) : name(std::move(n)), journal(j), answer(a) {}
  bool OnMouseMoveNotify(CGsvMouse*, const GsvMouseEvent* e, IGsvView*) override {
    journal.push_back(name + ".Move" + Args(e->viewX, e->viewY));
    // Leaves the list from inside the broadcast that is walking over it.
    if (removeSelf) CGsvMouse::GetInstance()->RemoveListener(this);
    return answer;
  }
  bool OnCaptureLost(CGsvMouse*) override {
    journal.push_back(name + ".CaptureLost");
    return false;
  }
  std::string name;
  Journal& journal;
  bool answer;
  bool removeSelf = false;
};

TEST_F(InputTest, BroadcastsStopAtTheFirstTrueAnswer) {
  // The window is a listener too and would pass the moves to its layers, so it is taken out for
  // this test and put back at the end.
  mouse->RemoveListener(&window);
  Answering a("A", journal, false), b("B", journal, true), c("C", journal, false);
  // Listeners are called in the order they were added.
  for (Answering* l : {&a, &b, &c}) mouse->AddListener(l);
  view.Move(3, 4);
  EXPECT_EQ(TakeJournal(), (Journal{"A.Move(3,4)", "B.Move(3,4)"}));
  // A listener that leaves during a broadcast: the rest still hear it, it does not again.
  a.removeSelf = true;
  // B has to let the move pass now, or C would not be reached and the effect of A's leaving on the
  // rest would not show.
  b.answer = false;
  view.Move(5, 6);
  view.Move(7, 8);
  EXPECT_EQ(TakeJournal(), (Journal{"A.Move(5,6)", "B.Move(5,6)", "C.Move(5,6)", "B.Move(7,8)", "C.Move(7,8)"}));
  // A has already removed itself. The other two live on the stack and must not stay in the list.
  for (Answering* l : {&b, &c}) mouse->RemoveListener(l);
  mouse->AddListener(&window);
}

TEST_F(InputTest, CaptureHandOver) {
  Answering a("A", journal, false), b("B", journal, false);
  mouse->SetCapture(&a);
  mouse->SetCapture(&a);  // the same receiver again: told it lost it, and keeps it
  EXPECT_EQ(mouse->GetCapture(), &a);
  mouse->SetCapture(&b);
  mouse->ReleaseCapture();
  // With nobody holding the capture this does nothing. The three entries come from the second
  // SetCapture(&a), the change to B and the first release.
  mouse->ReleaseCapture();
  EXPECT_EQ(TakeJournal(), (Journal{"A.CaptureLost", "A.CaptureLost", "B.CaptureLost"}));
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

// A receiver that hands the capture on while it is told it lost it: the new target keeps it.
TEST_F(InputTest, ACaptureTakenDuringItsLossStays) {
  struct Handing : Answering {
    using Answering::Answering;
    // Sets a new capture while ReleaseCapture is still running.
    bool OnCaptureLost(CGsvMouse* m) override {
      Answering::OnCaptureLost(m);
      if (next) m->SetCapture(next);
      return false;
    }
    CGsvMouseListener* next = nullptr;
  };
  Handing a("A", journal, false);
  Answering b("B", journal, false);
  a.next = &b;
  mouse->SetCapture(&a);
  mouse->ReleaseCapture();
  // The old holder must be cleared before it is told. Clearing it afterwards would wipe out the
  // capture B has just been given.
  EXPECT_EQ(mouse->GetCapture(), &b);
  EXPECT_EQ(TakeJournal(), (Journal{"A.CaptureLost"}));
  mouse->ReleaseCapture();
  EXPECT_EQ(mouse->GetCapture(), nullptr);
}

// A holder that releases the focus again from OnFocusLost (as an edit field ending its edit
// does) hears of the loss once.
TEST_F(InputTest, AHolderReleasingTheFocusFromItsLossHearsOnce) {
  struct Releasing : RecordingFocusListener {
    using RecordingFocusListener::RecordingFocusListener;
    // Calls back into the window while the loss is being reported. The window must no longer count
    // this listener as the holder by then, or it would be told again, and so on without end.
    void OnFocusLost(CGsvKeyFocus* sender) override {
      RecordingFocusListener::OnFocusLost(sender);
      window->KillKeyFocus(this);
    }
    CGsvWindow* window = nullptr;
  };
  Releasing a("A", journal);
  a.window = &window;
  RecordingFocusListener b("B", journal);
  ASSERT_TRUE(window.SetKeyFocus(&a));
  window.KillKeyFocus(&a);
  ASSERT_TRUE(window.SetKeyFocus(&a));
  // The second way to lose the focus, by a hand-over. A's release from inside it must not take the
  // focus away from B either.
  ASSERT_TRUE(window.SetKeyFocus(&b));
  EXPECT_EQ(TakeJournal(), (Journal{"A.FocusGained", "A.FocusLost", "A.FocusGained", "A.FocusLost", "B.FocusGained"}));
  EXPECT_TRUE(window.HasKeyFocus(&b));
  window.KillKeyFocus(nullptr);
}

TEST_F(InputTest, OnlyTheWindowsOwnViewMovesIt) {
  CGsvHeadlessView other(50, 50);
  GsvMouseEvent e;
  e.screenX = kOriginX + 20;
  e.screenY = kOriginY + 20;
  e.viewX = 20;
  e.viewY = 20;
  e.deltaY = 1;
  EXPECT_FALSE(window.ForwardPointerMove(mouse, &e, &other));
  EXPECT_FALSE(window.ForwardWheel(mouse, &e, &other));
  EXPECT_TRUE(TakeJournal().empty());
  // Forwarding answers false for the window's own view too, although C takes the event. The
  // journal is what tells the two cases apart.
  EXPECT_FALSE(window.ForwardWheel(mouse, &e, &view));
  EXPECT_EQ(TakeJournal(), (Journal{"C.Wheel(10,10,0,10,0)"}));
}

TEST_F(InputTest, TheMessageBoxIsParentedToTheWindow) {
  view.SetNativeWindow(0x3a00011);
  gsv::MessageBoxScript script;
  // The buttons are used up in order: OK answers the first box, which returns 1, and No the
  // second, which returns 2.
  script.Press("OK").Press("No");
  EXPECT_EQ(GsvMessageBox("Receive All Prog Error\nTimeOut", "PLIMB2 Editor", &window, 0, 4), 1);
  EXPECT_EQ(GsvMessageBox("Rescan all the MIDI devices?", "PLIMB2 Editor", nullptr, 2, 5), 2);
  ASSERT_EQ(script.calls().size(), 2u);
  EXPECT_EQ(script.calls()[0].parent, &window);
  // The owner is the native window of the view that shows the parent. A box without a parent has
  // owner 0.
  EXPECT_EQ(script.calls()[0].owner, 0x3a00011u);
  EXPECT_EQ(script.calls()[1].parent, nullptr);
  EXPECT_EQ(script.calls()[1].owner, 0u);
}

TEST_F(InputTest, TheViewDumpsWhatItShows) {
  layer->GetOffscreen()->SetFillColor(0xFF2060A0);
  // Covers the whole view, so that the point outside the smaller rectangle has a known colour too.
  layer->GetOffscreen()->FillRect(0, 0, kWidth, kHeight);
  layer->GetOffscreen()->SetFillColor(0xFFE0C020);
  layer->GetOffscreen()->FillRect(30, 40, 50, 20);
  window.InvalidateRectNow(nullptr);
  // The pixels are read from what was drawn last, so the window has to be invalidated and
  // displayed before they are checked.
  view.DisplayNow();
  // (35, 45) lies in the rectangle from (30, 40) to (80, 60), and (5, 5) outside it.
  EXPECT_EQ(Hex(view.PixelAt(35, 45)), "FFE0C020");
  EXPECT_EQ(Hex(view.PixelAt(5, 5)), "FF2060A0");
  TempFolder out;
  const std::string path = out / "view.png";
  ASSERT_TRUE(view.DumpPng(path));
  CGsvBmp loaded;
  ASSERT_TRUE(loaded.LoadPNGFromFile(path.c_str(), nullptr, 0));
  // Reading the file back must give every pixel of the back buffer unchanged, not just the two
  // points checked above.
  EXPECT_EQ(Snapshot(loaded), Snapshot(view.BackBuffer()));
}

}  // namespace
