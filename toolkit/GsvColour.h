#pragma once
#include <cstdint>

#include "platform/x11/DialogStyle.h"

// The colour word and the pixel word: 32 bits read as 0xAARRGGBB, so that in memory byte 0 is
// blue, byte 1 green, byte 2 red and byte 3 alpha (straight unless a primitive wrote it).

constexpr uint32_t GsvColourWord(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         blue;
}

constexpr uint8_t GsvColourByte(uint32_t word, int k) { return static_cast<uint8_t>(word >> (8 * k)); }

// A colour of the skin palette (the one our X11 dialogs use) as a colour word.
constexpr uint32_t GsvColourWord(plimb2::x11::Rgb c, uint8_t alpha = 0xFF) {
  return GsvColourWord(alpha, c.r, c.g, c.b);
}

// The skin palette as colour words, for the toolkit's own drawing and text colours.
namespace gsv_palette {
namespace p = plimb2::x11::palette;
inline constexpr uint32_t kPanelTop = GsvColourWord(p::kPanelTop);
inline constexpr uint32_t kPanelBottom = GsvColourWord(p::kPanelBottom);
inline constexpr uint32_t kFrame = GsvColourWord(p::kFrame);
inline constexpr uint32_t kFace = GsvColourWord(p::kFace);
inline constexpr uint32_t kRaisedEdge = GsvColourWord(p::kRaisedEdge);
inline constexpr uint32_t kShadow = GsvColourWord(p::kShadow);
inline constexpr uint32_t kAccent = GsvColourWord(p::kAccent);
inline constexpr uint32_t kAccentBright = GsvColourWord(p::kAccentBright);
inline constexpr uint32_t kLcdBackground = GsvColourWord(p::kLcdBackground);
inline constexpr uint32_t kLabel = GsvColourWord(p::kLabel);
inline constexpr uint32_t kDim = GsvColourWord(p::kDim);
inline constexpr uint32_t kWhite = GsvColourWord(p::kWhite);
}  // namespace gsv_palette
