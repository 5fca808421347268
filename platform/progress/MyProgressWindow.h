/*
 * Declares a window that is both an X11 event receiver and the dialog's drawing surface: the
 * dialog drives it through the IProgressWindow calls, and the connection's events come back
 * through the private overrides.
 */
#pragma once
#include <string>

#include "platform/progress/ProgressWindow.h"
#include "platform/x11/DialogButtons.h"
#include "platform/x11/Window.h"

// The progress dialog's X11 window: text, bar and Cancel (also Escape and the close box).
class MyProgressWindow final : public plimb2::x11::Window, public IProgressWindow {
 public:
  MyProgressWindow(plimb2::x11::Connection& connection, const ProgressWindowSetup& setup);

  void SetWindowTitle(const std::string& utf8) override;
  void ShowProgress(const std::string& text, int percent) override;
  void EnableCancel(bool enabled) override;
  void BeginModal() override;
  void EndModal() override;

  // The state last given to the constructor or ShowProgress, whether or not it has been painted
  // yet.
  const std::string& text() const { return text_; }
  int percent() const { return percent_; }

 private:
  void Paint(cairo_t* cr, int width, int height) override;
  void OnButtonPress(int x, int y, unsigned button) override;
  void OnButtonRelease(int x, int y, unsigned button) override;
  void OnMotion(int x, int y) override;
  void OnLeave() override;
  void OnKeyPress(unsigned long keysym, unsigned state) override;
  void OnCloseRequest() override;
  // Shared by OnKeyPress and OnCloseRequest; a mouse click reaches onCancel_ through
  // OnButtonRelease instead.
  void CancelIfEnabled();

  // May be empty, so it is tested before each call.
  std::function<void()> onCancel_;
  plimb2::x11::DialogButtons buttons_;
  std::string text_;
  int percent_;
};
