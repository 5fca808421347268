#pragma once
// The one palette of the skin. The chassis, the browsers and the dialogs are dark; the edit pages
// are a light display, because the pages draw their labels, values and field texts in black.
#include <cstdint>

namespace plimb2::skin {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour Rgb(uint32_t rgb, double a = 1.0) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}
// Mix of a and b: t = 0 gives a, 1 gives b.
constexpr Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Colour WithAlpha(Colour c, double a) { return {c.r, c.g, c.b, a}; }

namespace pal {
// Chassis.
inline constexpr Colour kPanelTop = Rgb(0x1F2227);
inline constexpr Colour kPanelBottom = Rgb(0x17191D);
inline constexpr Colour kFrame = Rgb(0x2C3038);
inline constexpr Colour kFace = Rgb(0x2A2E35);
inline constexpr Colour kFaceEdge = Rgb(0x3A3F47);
inline constexpr Colour kShadow = Rgb(0x101215);
inline constexpr Colour kAccent = Rgb(0x4E62DB);
inline constexpr Colour kAccentBright = Rgb(0x7F8FF0);
inline constexpr Colour kLabel = Rgb(0xC9CDD3);
inline constexpr Colour kLabelBright = Rgb(0xEEF0F3);
inline constexpr Colour kDim = Rgb(0x7D838C);
inline constexpr Colour kWarning = Rgb(0xD94A3A);
// LCD fields carry the texts the controls draw (black or blue), so the LCD is lit: light face,
// dark ink.
inline constexpr Colour kLcd = Rgb(0xCFEFF5);
inline constexpr Colour kLcdInk = Rgb(0x0F1D21);
inline constexpr Colour kLcdDim = Rgb(0x6F9AA3);
inline constexpr Colour kLcdBezel = Rgb(0x0B1417);
// On-screen keyboard.
inline constexpr Colour kWhiteKeyTop = Rgb(0xECECEC);
inline constexpr Colour kWhiteKeyBottom = Rgb(0xD6D6D6);
inline constexpr Colour kBlackKeyTop = Rgb(0x1A1A1A);
inline constexpr Colour kBlackKeyBottom = Rgb(0x2E2E2E);
// Display of the edit pages.
inline constexpr Colour kPageTop = Rgb(0x9AA1AB);
inline constexpr Colour kPageBottom = Rgb(0x8E959F);
inline constexpr Colour kBody = Rgb(0xBCC3CC);
inline constexpr Colour kBodyEdge = Rgb(0xD6DBE1);
inline constexpr Colour kBodyLine = Rgb(0x7A838E);
inline constexpr Colour kTitle = Rgb(0xA9B3E4);
inline constexpr Colour kTitleEdge = Rgb(0xC8CEF2);
inline constexpr Colour kInk = Rgb(0x17191D);
inline constexpr Colour kInkDim = Rgb(0x4A515B);
inline constexpr Colour kField = Rgb(0xEEF2F5);
// Browsers and dialogs; their texts come in the scheme colours.
inline constexpr Colour kBrowserTop = Rgb(0x15171A);
inline constexpr Colour kBrowserBottom = Rgb(0x0F1114);
inline constexpr Colour kBlue = Rgb(0x6178C2);
inline constexpr Colour kRed = Rgb(0xC0543E);
inline constexpr Colour kParam = Rgb(0x89AD51);
}  // namespace pal

}  // namespace plimb2::skin
