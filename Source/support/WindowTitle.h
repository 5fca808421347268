#pragma once
// The title of a top-level X window as window managers of today read it: _NET_WM_NAME in UTF-8
// (JUCE sets only WM_NAME, in the locale's encoding).
#include <string>

namespace plimb2::host {

// Sets window's _NET_WM_NAME and _NET_WM_ICON_NAME on the display named by $DISPLAY, through a
// connection of its own; false when there is no display or the window is not there.
bool SetUtf8WindowTitle(unsigned long window, const std::string& title);

}  // namespace plimb2::host
