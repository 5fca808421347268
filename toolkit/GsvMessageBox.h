#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/GsvView.h"

class CGsvWindow;

// The editor's modal alert. caption is the bold line, text the message below it; both are shown
// character for character. type 0: "OK"; 1: "OK", "Cancel"; 2: "Yes", "No"; any other: "OK",
// "Cancel", "Don't Save". Returns 1 for the first (default) button, 2 for the second, 3 for the
// third, -1 when no alert could be shown. The alert is transient for parent's top-level window
// and centred over it (without a parent, or a parent not shown, on the screen); style has no
// effect. Main thread only:
// it runs the run loop's modal loop, so timers and posted work go on meanwhile.
//
// Without a display, and off the main thread, it fails (-1) and writes the alert to standard
// error. While a gsv::MessageBoxScript exists, the script answers instead of a window.
int GsvMessageBox(const char* text, const char* caption, CGsvWindow* parent, int type, int style);

namespace gsv {

inline constexpr int kMessageBoxFailed = -1;

// The buttons of a type in result order: buttons[i] gives result i + 1.
std::vector<std::string> MessageBoxButtons(int type);

struct MessageBoxCall {
  std::string text;
  std::string caption;
  int type;
  int style;
  CGsvWindow* parent;
  GsvNativeWindow owner;  // the parent's native window, 0 for none
  std::vector<std::string> buttons;
  int result;
};

// Scripted answers for the message boxes of a test, one per box, in order: a press of the button
// with a given label, or a failure. A box finding the script empty, or pressing a label it does
// not have, fails. Scripts nest; the newest answers. Main thread only.
class MessageBoxScript {
 public:
  MessageBoxScript();
  ~MessageBoxScript();
  MessageBoxScript(const MessageBoxScript&) = delete;
  MessageBoxScript& operator=(const MessageBoxScript&) = delete;

  MessageBoxScript& Press(std::string label);
  MessageBoxScript& Fail();
  // Runs whileUp as the next box is up, before its answer (what a host or the user does meanwhile).
  MessageBoxScript& WhileUp(std::function<void()> whileUp);

  const std::vector<MessageBoxCall>& calls() const { return calls_; }
  size_t pending() const { return answers_.size(); }

  // The answer to one box (used by GsvMessageBox).
  int Answer(MessageBoxCall call);

 private:
  MessageBoxScript* previous_;
  std::deque<std::string> answers_;  // empty string: fail
  std::function<void()> whileUp_;
  std::vector<MessageBoxCall> calls_;
};

}  // namespace gsv
