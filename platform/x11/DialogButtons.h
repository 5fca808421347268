#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/x11/DialogStyle.h"

namespace plimb2::x11 {

// The push buttons of a dialog and their pointer tracking: a button acts when the pointer is
// released over the button on which it was pressed.
class DialogButtons {
 public:
  struct Button {
    std::string label;
    Rect rect;
    bool enabled = true;
    bool isDefault = false;
  };

  std::vector<Button>& buttons() { return buttons_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  int Add(Button b);

  // Each returns true when the look of a button changed.
  bool Press(double x, double y);
  // The index of the button that acts, or -1.
  int Release(double x, double y, bool* changed = nullptr);
  bool Move(double x, double y);
  bool Leave();
  bool SetEnabled(int index, bool enabled);

  ButtonLook LookOf(int index) const;
  void Paint(cairo_t* cr) const;

 private:
  int HitTest(double x, double y) const;

  std::vector<Button> buttons_;
  int hover_ = -1;
  int pressed_ = -1;  // the button the pointer went down on
};

}  // namespace plimb2::x11
