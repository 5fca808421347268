/*
 * Lays out and draws the progress window from the values passed in, keeping no state between
 * calls. The background goes first, then the text, bar and buttons on top of it.
 */
#include "platform/progress/ProgressWindowPainter.h"

#include <string>
#include <vector>

#include "platform/x11/DialogStyle.h"
#include "platform/x11/Text.h"

namespace progress_window {

namespace x11 = plimb2::x11;

namespace {

constexpr double kTextLeft = 20;
constexpr double kFirstBaseline = 18;
constexpr double kLineHeight = 13;
// The first line spans the window; the second stops short of the button.
constexpr double kFirstLineWidth = kWidth - 2 * kTextLeft;
// With the button at x 238, a gap of 8 and a left margin of 20, this gives 210, against 285 for
// the first line.
constexpr double kSecondLineWidth = kCancel.x - 8 - kTextLeft;

}  // namespace

x11::DialogButtons MakeButtons() {
  x11::DialogButtons buttons;
  buttons.Add({kCancelLabel, kCancel, true, false});
  return buttons;
}

void Paint(cairo_t* cr, std::string_view text, int percent, const x11::DialogButtons& buttons) {
  x11::DrawDialogBackground(cr, kWidth, kHeight);

  x11::UseSystemFont(cr, x11::FontWeight::kRegular, x11::kBodyTextPx);
  // Wrapping uses the wider first-line width throughout, so the second line can exceed its own 210
  // and is fitted again when drawn.
  std::vector<std::string> lines = x11::WrapText(cr, x11::ToDisplayText(text), kFirstLineWidth);
  x11::SetColour(cr, x11::palette::kLabel);
  if (!lines.empty()) x11::DrawTextLine(cr, kTextLeft, kFirstBaseline, x11::Ellipsize(cr, lines[0], kFirstLineWidth));
  if (lines.size() > 1) {
    std::string second = lines[1];
    // Marks that further lines were left out.
    if (lines.size() > 2) second += "\u2026";
    x11::DrawTextLine(cr, kTextLeft, kFirstBaseline + kLineHeight, x11::Ellipsize(cr, second, kSecondLineWidth));
  }

  // Dividing by 100.0 keeps the fraction: 42 gives 0.42, where integer division would give 0 below
  // 100.
  x11::DrawProgressBar(cr, kBar, percent / 100.0);
  buttons.Paint(cr);
}

}  // namespace progress_window
