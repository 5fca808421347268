#pragma once

// Mouse cursors by id:
//   0-3, 6, 7, 11-14 arrow; 4 text beam; 5 crosshair; 8 closed hand; 9 open hand;
//   10 pointing hand; 15 resize left; 16 resize right; 17 resize left and right.
// The cursor is set on the view of the window that the current mouse event went to (the mouse
// record's window); ids outside 0 to 17 are ignored. Main thread only.
void GsvSetCursor(int id);

inline constexpr int kGsvCursorCount = 18;
// The X cursor font glyph for an id, or -1 for an id outside the table.
int GsvCursorShape(int id);
