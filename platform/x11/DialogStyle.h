#pragma once
#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace plimb2::x11 {

// The editor's dark panel look for our own dialogs: palette, background, push buttons and the
// progress bar. All of it draws with cairo only, so headless renders and the windows match.

struct Rgb {
  uint8_t r, g, b;
};

namespace palette {
inline constexpr Rgb kPanelTop{0x1F, 0x22, 0x27};
inline constexpr Rgb kPanelBottom{0x17, 0x19, 0x1D};
inline constexpr Rgb kFrame{0x2C, 0x30, 0x38};
inline constexpr Rgb kFace{0x2A, 0x2E, 0x35};
inline constexpr Rgb kFaceHover{0x32, 0x37, 0x40};
inline constexpr Rgb kFacePressed{0x22, 0x25, 0x2B};
inline constexpr Rgb kRaisedEdge{0x3A, 0x3F, 0x47};
inline constexpr Rgb kShadow{0x10, 0x12, 0x15};
inline constexpr Rgb kAccent{0x4E, 0x62, 0xDB};
inline constexpr Rgb kAccentBright{0x7F, 0x8F, 0xF0};
inline constexpr Rgb kAccentPressed{0x3F, 0x50, 0xB8};
inline constexpr Rgb kLcdBackground{0x0F, 0x1D, 0x21};
inline constexpr Rgb kLabel{0xC9, 0xCD, 0xD3};
inline constexpr Rgb kCaption{0xEC, 0xEE, 0xF1};
inline constexpr Rgb kDim{0x7D, 0x83, 0x8C};
inline constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
}  // namespace palette

// Pixel sizes of the dialog fonts.
inline constexpr double kBodyTextPx = 11;
inline constexpr double kButtonTextPx = 12;
inline constexpr double kAlertCaptionPx = 13;
inline constexpr double kAlertTextPx = 12;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  double CentreX() const { return x + w / 2; }
  double CentreY() const { return y + h / 2; }
};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, const Rect& r, double radius);

// The window's background: the panel gradient and a 1 px frame inside the edge.
void DrawDialogBackground(cairo_t* cr, int width, int height);

enum class ButtonLook { kNormal, kHover, kPressed, kDisabled };
// A push button; the default button is filled with the accent colour.
void DrawPushButton(cairo_t* cr, const Rect& r, std::string_view label, ButtonLook look, bool isDefault);

// A determinate bar, fraction 0..1 filled from the left.
void DrawProgressBar(cairo_t* cr, const Rect& r, double fraction);

}  // namespace plimb2::x11
