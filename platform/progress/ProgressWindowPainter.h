#pragma once
#include <cairo.h>

#include <string_view>

#include "platform/x11/DialogButtons.h"

// The progress window's face: up to two lines of text, the bar and the Cancel button, in a
// 325 x 72 window. Shared by the X11 window and headless renders.
namespace progress_window {

inline constexpr int kWidth = 325;
inline constexpr int kHeight = 72;
inline constexpr plimb2::x11::Rect kBar{20, 42, 205, 10};
inline constexpr plimb2::x11::Rect kCancel{238, 31, 72, 24};
inline constexpr const char* kCancelLabel = "Cancel";

plimb2::x11::DialogButtons MakeButtons();
void Paint(cairo_t* cr, std::string_view text, int percent, const plimb2::x11::DialogButtons& buttons);

}  // namespace progress_window
