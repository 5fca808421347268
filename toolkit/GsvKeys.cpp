/*
 * Maps an X11 keysym and modifier mask to the toolkit's key codes. GsvTranslateKey searches the
 * table of special keys first and falls back to a character computed from the keysym, with virtual
 * key 0.
 */
#include "toolkit/GsvKeys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include "toolkit/GsvListeners.h"

namespace {

struct SpecialKey {
  unsigned long keysym;
  int ch;
  int virtualKey;
};

// Editing and keypad keys have keysyms outside the character ranges, so they need entries here.
// The two enter keys share character 13 and differ only in the virtual key.
constexpr SpecialKey kSpecialKeys[] = {
    {XK_Return, 13, 0},      {XK_KP_Enter, 13, 13},     {XK_BackSpace, 8, 8},     {XK_Tab, 9, 0},
    {XK_ISO_Left_Tab, 9, 0}, {XK_KP_Tab, 9, 0},         {XK_Escape, 27, 27},      {XK_Delete, 127, 46},
    {XK_KP_Delete, 127, 46}, {XK_Left, 28, 37},         {XK_KP_Left, 28, 37},     {XK_Right, 29, 39},
    {XK_KP_Right, 29, 39},   {XK_Up, 30, 38},           {XK_KP_Up, 30, 38},       {XK_Down, 31, 40},
    {XK_KP_Down, 31, 40},    {XK_KP_Space, ' ', 0},     {XK_KP_Equal, '=', 0},    {XK_KP_Multiply, '*', 0},
    {XK_KP_Add, '+', 0},     {XK_KP_Separator, ',', 0}, {XK_KP_Subtract, '-', 0}, {XK_KP_Decimal, '.', 0},
    {XK_KP_Divide, '/', 0},
};

constexpr unsigned long kUnicodeKeysym = 0x01000000;

int CharacterOf(unsigned long keysym) {
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>('0' + (keysym - XK_KP_0));
  // Latin-1 keysyms are their own codes.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) return static_cast<int>(keysym);
  // Other characters: the first UTF-16 unit.
  if ((keysym & 0xff000000) == kUnicodeKeysym) {
    // A Unicode keysym is 0x01000000 plus the code point: 0x010020AC gives 0x20AC, while
    // 0x0101F600 lies beyond 16 bits and gives the high surrogate 0xD83D.
    const unsigned long u = keysym & 0x00ffffff;
    if (u > 0x10ffff) return 0;
    return static_cast<int>(u <= 0xffff ? u : 0xd800 + ((u - 0x10000) >> 10));
  }
  return 0;
}

}  // namespace

// Each bit is tested on its own, so Shift with Control gives 3; lock keys and other bits are
// dropped.
uint32_t GsvModifiersFromState(unsigned state) {
  uint32_t m = 0;
  if (state & ShiftMask) m |= kGsvModShift;
  if (state & ControlMask) m |= kGsvModCommand;
  if (state & Mod1Mask) m |= kGsvModOption;
  if (state & Mod4Mask) m |= kGsvModControl;
  return m;
}

GsvKeyCodes GsvTranslateKey(unsigned long keysym, unsigned state) {
  GsvKeyCodes codes;
  codes.modifiers = GsvModifiersFromState(state);
  for (const SpecialKey& key : kSpecialKeys)
    if (key.keysym == keysym) {
      codes.ch = key.ch;
      codes.virtualKey = key.virtualKey;
      return codes;
    }
  codes.ch = CharacterOf(keysym);
  return codes;
}
