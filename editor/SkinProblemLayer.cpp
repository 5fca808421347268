/*
 * Draws a fixed text panel into the layer's offscreen once that exists: a bold caption, then the
 * reason with advice on reinstalling, both wrapped to the panel's width. Through both loops y is
 * the top of the next line.
 */
#include "editor/SkinProblemLayer.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/x11/DialogStyle.h"
#include "platform/x11/Text.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr double kPadding = 32;
constexpr double kCaptionPx = 18;
constexpr double kTextPx = 13;
constexpr double kCaptionGap = 14;

}  // namespace

SkinProblemLayer::SkinProblemLayer(std::string reason)
    : text_(std::move(reason) +
            ".\n\nInstall the plug-in bundle again, with its Contents/Resources folder, and load the plug-in "
            "anew. Until then the editor can show only this message.") {}

void SkinProblemLayer::OnOffscreenMade() {
  CGsvOffscreenContext* offscreen = GetOffscreen();
  cairo_t* cr = offscreen ? offscreen->GetContext() : nullptr;
  if (!cr) return;
  namespace x11 = plimb2::x11;
  const int width = GetWidth(), height = GetHeight();
  cairo_save(cr);
  x11::DrawDialogBackground(cr, width, height);
  // Padding on both sides: a panel 820 wide leaves 756 for text.
  const double textWidth = width - 2 * kPadding;
  double y = kPadding;

  x11::UseSystemFont(cr, x11::FontWeight::kBold, kCaptionPx);
  x11::FontMetrics fm = x11::CurrentFontMetrics(cr);
  x11::SetColour(cr, x11::palette::kCaption);
  for (const std::string& line : x11::WrapText(cr, kCaption, textWidth)) {
    x11::DrawTextLine(cr, kPadding, std::round(y + fm.ascent), line);
    y += std::ceil(fm.lineHeight);
  }
  y += kCaptionGap;

  x11::UseSystemFont(cr, x11::FontWeight::kRegular, kTextPx);
  // Metrics belong to the selected font, so they are read again after the change; the caption's
  // would space these lines wrongly.
  fm = x11::CurrentFontMetrics(cr);
  x11::SetColour(cr, x11::palette::kLabel);
  const double lineHeight = std::ceil(fm.lineHeight) + 2;
  for (const std::string& line : x11::WrapText(cr, x11::ToDisplayText(text_), textWidth)) {
    // In a panel 600 high, a line that would end below 568 is not drawn.
    if (y + lineHeight > height - kPadding) break;  // a reason longer than the panel is cut
    x11::DrawTextLine(cr, kPadding, std::round(y + fm.ascent), line);
    y += lineHeight;
  }
  cairo_restore(cr);
  // Cairo may hold back drawing; the flush completes it before the pixels are read outside cairo.
  cairo_surface_flush(cairo_get_target(cr));
}
