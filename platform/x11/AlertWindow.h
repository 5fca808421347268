#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/x11/DialogButtons.h"
#include "platform/x11/Window.h"

namespace plimb2::x11 {

// A modal alert: a bold caption, a wrapped message and a row of push buttons. The first button
// is the default (at the right, and Return); cancelButton answers Escape and the window's close
// box. Buttons after the second sit at the left end of the row.
struct AlertContent {
  std::string caption;  // shown character for character (ToDisplayText)
  std::string text;
  std::vector<std::string> buttons;
  int cancelButton = 0;
};

struct AlertLayout {
  int width = 0;
  int height = 0;
  std::vector<std::string> captionLines;
  std::vector<std::string> textLines;
  double captionTop = 0, captionLineHeight = 0;
  double textTop = 0, textLineHeight = 0;
  double footerTop = 0;
  std::vector<Rect> buttonRects;  // in the order of AlertContent::buttons
};

AlertLayout LayoutAlert(const AlertContent& content);
DialogButtons AlertButtons(const AlertContent& content, const AlertLayout& layout);
void PaintAlert(cairo_t* cr, const AlertLayout& layout, const DialogButtons& buttons);

class AlertWindow final : public Window {
 public:
  AlertWindow(Connection& connection, const AlertContent& content, XWindowId owner = 0);

  // Shows the alert and runs the loop's modal loop until a button is chosen; its index.
  int Run();
  // As a click on button index (for keyboard handling and tests).
  void Choose(int index);
  const DialogButtons& buttons() const { return buttons_; }
  const AlertLayout& layout() const { return layout_; }

 private:
  AlertWindow(Connection& connection, const AlertContent& content, AlertLayout layout, XWindowId owner);
  void Paint(cairo_t* cr, int width, int height) override;
  void OnButtonPress(int x, int y, unsigned button) override;
  void OnButtonRelease(int x, int y, unsigned button) override;
  void OnMotion(int x, int y) override;
  void OnLeave() override;
  void OnKeyPress(unsigned long keysym, unsigned state) override;
  void OnCloseRequest() override;

  AlertContent content_;
  AlertLayout layout_;
  DialogButtons buttons_;
  int result_ = -1;
};

}  // namespace plimb2::x11
