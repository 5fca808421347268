#pragma once
// The write dialog of the current sound and the rename dialog of drum kits and arpeggio
// patterns, as the root layer opens them on its modal stack.
//
// Main thread only.
#include "pages/global_browsers/RenameBrowser.h"
#include "pages/global_browsers/WriteBrowser.h"
