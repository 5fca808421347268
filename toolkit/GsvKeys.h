#pragma once
#include <cstdint>

// Translation of X11 key events into the toolkit's characters, virtual keys and modifier bits.
//
// Characters: printable Latin-1 as typed; return and keypad enter 13, backspace 8, tab 9, escape
// 27, forward delete 127, the arrows left 28, right 29, up 30, down 31; keypad keys as the
// characters they type; other keys 0. Virtual keys: backspace 8, escape 27, keypad enter 13,
// forward delete 46, left 37, up 38, right 39, down 40; every other key 0 (so the main return
// key is character 13 with virtual key 0).
//
// Modifiers from the X state mask: Shift -> shift (1), Control -> command (2), Mod1 (Alt) ->
// option (4), Mod4 (Super) -> control (8).
//
// Pure functions; any thread.

struct GsvKeyCodes {
  int ch = 0;
  int virtualKey = 0;
  uint32_t modifiers = 0;
};

// keysym as XLookupString reports it (the shift level already applied), state the event's mask.
GsvKeyCodes GsvTranslateKey(unsigned long keysym, unsigned state);
uint32_t GsvModifiersFromState(unsigned state);
// Characters 32 to 126 are printable: a key down with one is followed by OnChar.
inline bool GsvIsPrintable(int ch) { return ch >= 32 && ch <= 126; }
