/*
 * Lays out, draws and runs a modal alert. LayoutAlert turns the content into positions,
 * AlertButtons builds the clickable buttons from these, and PaintAlert draws both, so the three
 * work without a window. AlertWindow ties them to X events: a click, a key or the close box ends
 * in Choose, which sets result_, and that value ends the modal loop in Run. A button has the same
 * index in the content, the layout, the buttons and the result.
 */
#include "platform/x11/AlertWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>

#include "platform/x11/Text.h"

namespace plimb2::x11 {

namespace {

constexpr int kMinWidth = 420;
constexpr int kMaxWidth = 640;
constexpr int kPadding = 20;
constexpr int kCaptionGap = 8;
constexpr int kButtonHeight = 26;
constexpr int kButtonMinWidth = 84;
constexpr int kButtonGap = 8;
constexpr int kFooterPadding = 14;
constexpr int kMaxTextLines = 30;

// Measures with a scratch surface: layout needs no window.
struct Measure {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Measure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// Drops the lines past maxLines and marks the cut with an ellipsis on the last one kept. Ellipsize
// then fits that line to width again, since the added character may make it too long.
void LimitLines(cairo_t* cr, std::vector<std::string>& lines, size_t maxLines, double width) {
  if (lines.size() <= maxLines) return;
  lines.resize(maxLines);
  lines.back() = Ellipsize(cr, lines.back() + "\u2026", width);
}

}  // namespace

AlertLayout LayoutAlert(const AlertContent& content) {
  Measure m;
  AlertLayout layout;

  UseSystemFont(m.cr, FontWeight::kRegular, kButtonTextPx);
  std::vector<double> buttonWidths;
  double rowWidth = 0;
  for (size_t i = 0; i < content.buttons.size(); ++i) {
    // 28 is the side room for both ends together. DrawPushButton lets a label take the width less
    // 12, so one measured here in the same font fits uncut. A short label still gets 84.
    double w = std::max<double>(kButtonMinWidth, std::ceil(TextWidth(m.cr, ToDisplayText(content.buttons[i]))) + 28);
    buttonWidths.push_back(w);
    rowWidth += w + (i ? kButtonGap : 0);
  }
  if (content.buttons.size() > 2) rowWidth += 3 * kButtonGap;  // the left group stands apart
  // Two buttons of 84 give 84 + 8 + 84 = 176, with the padding 216, which is raised to 420.
  layout.width = std::clamp(static_cast<int>(rowWidth) + 2 * kPadding, kMinWidth, kMaxWidth);
  const double textWidth = layout.width - 2 * kPadding;

  double y = kPadding;
  UseSystemFont(m.cr, FontWeight::kBold, kAlertCaptionPx);
  FontMetrics fm = CurrentFontMetrics(m.cr);
  layout.captionLineHeight = std::ceil(fm.lineHeight);
  const std::string caption = ToDisplayText(content.caption);
  if (!caption.empty()) layout.captionLines = WrapText(m.cr, caption, textWidth);
  LimitLines(m.cr, layout.captionLines, 4, textWidth);
  layout.captionTop = y;
  y += layout.captionLines.size() * layout.captionLineHeight;

  UseSystemFont(m.cr, FontWeight::kRegular, kAlertTextPx);
  fm = CurrentFontMetrics(m.cr);
  layout.textLineHeight = std::ceil(fm.lineHeight) + 1;
  const std::string text = ToDisplayText(content.text);
  if (!text.empty()) layout.textLines = WrapText(m.cr, text, textWidth);
  LimitLines(m.cr, layout.textLines, kMaxTextLines, textWidth);
  // The gap separates the two blocks, so it is left out when either is empty.
  if (!layout.captionLines.empty() && !layout.textLines.empty()) y += kCaptionGap;
  layout.textTop = y;
  y += layout.textLines.size() * layout.textLineHeight;

  layout.footerTop = std::ceil(y + kPadding);
  layout.height = static_cast<int>(layout.footerTop) + kFooterPadding * 2 + kButtonHeight;

  // Default at the right, the second button to its left, any others from the left edge.
  const double buttonTop = layout.footerTop + kFooterPadding;
  layout.buttonRects.resize(content.buttons.size());
  // At width 420 with two buttons of 84, the default starts at 400 - 84 = 316 and the second at
  // 316 - 8 - 84 = 224.
  double right = layout.width - kPadding;
  for (size_t i = 0; i < content.buttons.size() && i < 2; ++i) {
    right -= buttonWidths[i];
    layout.buttonRects[i] = {right, buttonTop, buttonWidths[i], kButtonHeight};
    right -= kButtonGap;
  }
  double left = kPadding;
  for (size_t i = 2; i < content.buttons.size(); ++i) {
    layout.buttonRects[i] = {left, buttonTop, buttonWidths[i], kButtonHeight};
    left += buttonWidths[i] + kButtonGap;
  }
  return layout;
}

// Keeps the order of the content, so the index that DialogButtons::Release returns can go to
// Choose as it is.
DialogButtons AlertButtons(const AlertContent& content, const AlertLayout& layout) {
  DialogButtons buttons;
  for (size_t i = 0; i < content.buttons.size(); ++i)
    buttons.Add({content.buttons[i], layout.buttonRects[i], true, i == 0});
  return buttons;
}

void PaintAlert(cairo_t* cr, const AlertLayout& layout, const DialogButtons& buttons) {
  DrawDialogBackground(cr, layout.width, layout.height);
  // The button row on a darker footer.
  SetColour(cr, palette::kPanelBottom);
  // Inset by one pixel at the sides and bottom to keep the frame that DrawDialogBackground has
  // just drawn.
  cairo_rectangle(cr, 1, layout.footerTop, layout.width - 2, layout.height - layout.footerTop - 1);
  cairo_fill(cr);
  SetColour(cr, palette::kFrame);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 1, layout.footerTop + 0.5);
  cairo_line_to(cr, layout.width - 1, layout.footerTop + 0.5);
  cairo_stroke(cr);

  UseSystemFont(cr, FontWeight::kBold, kAlertCaptionPx);
  FontMetrics fm = CurrentFontMetrics(cr);
  SetColour(cr, palette::kCaption);
  for (size_t i = 0; i < layout.captionLines.size(); ++i)
    DrawTextLine(cr, kPadding, std::round(layout.captionTop + i * layout.captionLineHeight + fm.ascent),
                 layout.captionLines[i]);

  UseSystemFont(cr, FontWeight::kRegular, kAlertTextPx);
  fm = CurrentFontMetrics(cr);
  SetColour(cr, palette::kLabel);
  for (size_t i = 0; i < layout.textLines.size(); ++i)
    DrawTextLine(cr, kPadding, std::round(layout.textTop + i * layout.textLineHeight + fm.ascent),
                 layout.textLines[i]);

  buttons.Paint(cr);
}

AlertWindow::AlertWindow(Connection& connection, const AlertContent& content, XWindowId owner)
    : AlertWindow(connection, content, LayoutAlert(content), owner) {}

// Takes the layout ready made because the Window base needs its size before any member exists.
// content_ and layout_ are declared before buttons_, which is built from both.
AlertWindow::AlertWindow(Connection& connection, const AlertContent& content, AlertLayout layout, XWindowId owner)
    : Window(connection, Options{layout.width, layout.height, content.caption, owner}),
      content_(content),
      layout_(std::move(layout)),
      buttons_(AlertButtons(content_, layout_)) {}

int AlertWindow::Run() {
  // Choose accepts no index here, so the modal loop would have no way to end.
  if (content_.buttons.empty()) return -1;
  Redraw();
  Map();
  connection().PushModal(this);
  connection().loop().RunModal([this] { return result_ >= 0; });
  connection().PopModal(this);
  return result_;
}

// An index out of range is ignored, so OnButtonRelease may pass on the -1 of a release that hit
// nothing. A cancelButton of -1 likewise makes Escape and the close box do nothing.
void AlertWindow::Choose(int index) {
  if (index >= 0 && index < static_cast<int>(content_.buttons.size())) result_ = index;
}

void AlertWindow::Paint(cairo_t* cr, int, int) { PaintAlert(cr, layout_, buttons_); }

void AlertWindow::OnButtonPress(int x, int y, unsigned button) {
  if (button == 1 && buttons_.Press(x, y)) Invalidate();
}

void AlertWindow::OnButtonRelease(int x, int y, unsigned button) {
  if (button != 1) return;
  bool changed = false;
  const int acted = buttons_.Release(x, y, &changed);
  if (changed) Invalidate();
  Choose(acted);
}

void AlertWindow::OnMotion(int x, int y) {
  if (buttons_.Move(x, y)) Invalidate();
}

void AlertWindow::OnLeave() {
  if (buttons_.Leave()) Invalidate();
}

void AlertWindow::OnKeyPress(unsigned long keysym, unsigned) {
  if (keysym == XK_Return || keysym == XK_KP_Enter) Choose(0);
  if (keysym == XK_Escape) Choose(content_.cancelButton);
}

void AlertWindow::OnCloseRequest() { Choose(content_.cancelButton); }

}  // namespace plimb2::x11
