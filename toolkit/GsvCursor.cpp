/*
 * Maps cursor ids to X cursor font glyphs and sets the glyph on the view of the window in the
 * mouse record. Without a mouse instance, window or view, nothing happens.
 */
#include "toolkit/GsvCursor.h"

#include <X11/cursorfont.h>

#include "toolkit/GsvMouse.h"
#include "toolkit/GsvView.h"
#include "toolkit/GsvWindow.h"

namespace {

// Indexed by cursor id, so the order of the entries must match the ids listed in the header.
constexpr int kShapes[kGsvCursorCount] = {
    XC_left_ptr, XC_left_ptr, XC_left_ptr, XC_left_ptr,      XC_xterm,          XC_crosshair,
    XC_left_ptr, XC_left_ptr, XC_fleur,    XC_hand1,         XC_hand2,          XC_left_ptr,
    XC_left_ptr, XC_left_ptr, XC_left_ptr, XC_sb_left_arrow, XC_sb_right_arrow, XC_sb_h_double_arrow,
};

}  // namespace

int GsvCursorShape(int id) { return id >= 0 && id < kGsvCursorCount ? kShapes[id] : -1; }

void GsvSetCursor(int id) {
  const int shape = GsvCursorShape(id);
  if (shape < 0) return;
  CGsvMouse* mouse = CGsvMouse::GetInstance();
  CGsvWindow* window = mouse ? mouse->GetRecord().window : nullptr;
  IGsvView* view = window ? window->GetContentView() : nullptr;
  if (view) view->SetCursorShape(static_cast<unsigned>(shape));
}
