#pragma once
// JUCE marks every window it makes as a target of the X drag-and-drop protocol (XdndAware) and
// answers the drags itself; sources then never reach the plug-in's view inside the window, which
// takes drops of its own only where the host's window takes none.

namespace plimb2::host {

// Takes XdndAware off window (a top-level that will hold nothing but the plug-in's editor), on
// the display named by $DISPLAY through a connection of its own; before the editor opens in it.
// False when there is no display or the window is not there.
bool LeaveDropsToThePlugIn(unsigned long window);

}  // namespace plimb2::host
