/*
 * Connects the dialog's progress state and the X11 events to one painted window. ShowProgress
 * stores text and percent and asks for a redraw, and Paint later reads those members. Pointer
 * events go through the button set, which reports whether its look changed, while Escape and the
 * close box take a separate path to the same cancel callback.
 */
#include "platform/progress/MyProgressWindow.h"

#include <X11/keysym.h>

#include "platform/progress/HeadlessProgressWindow.h"
#include "platform/progress/ProgressWindowPainter.h"

MyProgressWindow::MyProgressWindow(plimb2::x11::Connection& connection, const ProgressWindowSetup& setup)
    // Centred on the screen; the owner only keeps it above the owner's window.
    : Window(connection, Options{progress_window::kWidth, progress_window::kHeight, setup.title, setup.owner, true}),
      onCancel_(setup.onCancel),
      buttons_(progress_window::MakeButtons()),
      text_(setup.text),
      percent_(setup.percent) {
  Redraw();
  Map();
}

void MyProgressWindow::SetWindowTitle(const std::string& utf8) { SetTitle(utf8); }

void MyProgressWindow::ShowProgress(const std::string& text, int percent) {
  text_ = text;
  percent_ = percent;
  Redraw();
}

void MyProgressWindow::EnableCancel(bool enabled) {
  // Index 0 is Cancel, the one button MakeButtons adds.
  if (buttons_.SetEnabled(0, enabled)) Redraw();
}

// Pairs with the PopModal in EndModal; the dialog calls them around its modal loop.
void MyProgressWindow::BeginModal() { connection().PushModal(this); }

void MyProgressWindow::EndModal() { connection().PopModal(this); }

void MyProgressWindow::Paint(cairo_t* cr, int, int) { progress_window::Paint(cr, text_, percent_, buttons_); }

void MyProgressWindow::OnButtonPress(int x, int y, unsigned button) {
  if (button == 1 && buttons_.Press(x, y)) Redraw();
}

void MyProgressWindow::OnButtonRelease(int x, int y, unsigned button) {
  if (button != 1) return;
  bool changed = false;
  const int acted = buttons_.Release(x, y, &changed);
  if (changed) Redraw();
  // The callback comes last, after the redraw, so no member is touched once it has run.
  if (acted == 0 && onCancel_) onCancel_();
}

void MyProgressWindow::OnMotion(int x, int y) {
  if (buttons_.Move(x, y)) Redraw();
}

void MyProgressWindow::OnLeave() {
  if (buttons_.Leave()) Redraw();
}

void MyProgressWindow::OnKeyPress(unsigned long keysym, unsigned) {
  if (keysym == XK_Escape) CancelIfEnabled();
}

void MyProgressWindow::OnCloseRequest() { CancelIfEnabled(); }

void MyProgressWindow::CancelIfEnabled() {
  // Escape and the close box bypass the button's own press handling, so the enabled state is
  // checked here; while Cancel is disabled, both do nothing.
  if (buttons_.buttons()[0].enabled && onCancel_) onCancel_();
}

ProgressWindowFactory DefaultProgressWindowFactory() {
  return [](const ProgressWindowSetup& setup) -> std::unique_ptr<IProgressWindow> {
    // The display is looked up each time a window is made, not when the factory is created.
    // Without one, the log belongs to the headless window alone and goes with it.
    if (plimb2::x11::Connection* connection = plimb2::x11::Connection::Shared())
      return std::make_unique<MyProgressWindow>(*connection, setup);
    return std::make_unique<HeadlessProgressWindow>(setup, std::make_shared<ProgressWindowLog>());
  };
}
