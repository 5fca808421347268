/*
 * Tracks the pointer over a set of buttons with two indices, hover_ and pressed_, both -1 for
 * none. Press sets both, Move and Leave change only hover_, and Release clears pressed_ and
 * reports that button if the pointer is on it. LookOf derives the look from the pair for Paint.
 */
#include "platform/x11/DialogButtons.h"

namespace plimb2::x11 {

int DialogButtons::Add(Button b) {
  buttons_.push_back(std::move(b));
  return static_cast<int>(buttons_.size()) - 1;
}

int DialogButtons::HitTest(double x, double y) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].enabled && buttons_[i].rect.Contains(x, y)) return static_cast<int>(i);
  return -1;
}

bool DialogButtons::Press(double x, double y) {
  const int hit = HitTest(x, y);
  const bool changed = hit != pressed_ || hit != hover_;
  pressed_ = hit;
  hover_ = hit;
  return changed;
}

int DialogButtons::Release(double x, double y, bool* changed) {
  const int hit = HitTest(x, y);
  const int acted = (pressed_ >= 0 && hit == pressed_) ? pressed_ : -1;
  // The end of a press can bring back the hover look, so it counts as a change on its own.
  if (changed) *changed = pressed_ >= 0 || hover_ != hit;
  pressed_ = -1;
  hover_ = hit;
  return acted;
}

bool DialogButtons::Move(double x, double y) {
  const int hit = HitTest(x, y);
  if (hit == hover_) return false;
  hover_ = hit;
  return true;
}

bool DialogButtons::Leave() {
  if (hover_ < 0) return false;
  hover_ = -1;
  return true;
}

bool DialogButtons::SetEnabled(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || buttons_[index].enabled == enabled) return false;
  buttons_[index].enabled = enabled;
  if (!enabled) {
    // Forgotten here so that a button disabled while held can't act on release, even if enabled
    // again before it.
    if (hover_ == index) hover_ = -1;
    if (pressed_ == index) pressed_ = -1;
  }
  return true;
}

ButtonLook DialogButtons::LookOf(int index) const {
  if (!buttons_[index].enabled) return ButtonLook::kDisabled;
  // Dragged off, a held button looks normal, and no other lights up until the release.
  if (pressed_ == index && hover_ == index) return ButtonLook::kPressed;
  if (hover_ == index && pressed_ < 0) return ButtonLook::kHover;
  return ButtonLook::kNormal;
}

void DialogButtons::Paint(cairo_t* cr) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    DrawPushButton(cr, buttons_[i].rect, buttons_[i].label, LookOf(static_cast<int>(i)), buttons_[i].isDefault);
}

}  // namespace plimb2::x11
