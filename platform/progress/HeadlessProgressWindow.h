#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/progress/ProgressWindow.h"

// What a headless progress window was told; it outlives the window, so a test can read it
// after the dialog closed. Main thread only.
struct ProgressWindowLog {
  std::string title;
  std::string text;
  int percent = 0;
  bool cancelEnabled = true;
  bool open = true;
  bool modal = false;
  int refreshes = 0;    // ShowProgress calls
  int modalRuns = 0;    // BeginModal calls
  std::vector<std::string> titles;  // every title, in order

  // As a click on the window's Cancel button: false when the window is closed or the button
  // disabled.
  bool PressCancel();

  std::function<void()> onCancel;  // the window's, while it is open
};

// The progress window without a display: it records, and the dialog's modal loop pumps the run
// loop as it does with a real window.
class HeadlessProgressWindow final : public IProgressWindow {
 public:
  HeadlessProgressWindow(const ProgressWindowSetup& setup, std::shared_ptr<ProgressWindowLog> log);
  ~HeadlessProgressWindow() override;

  void SetWindowTitle(const std::string& utf8) override;
  void ShowProgress(const std::string& text, int percent) override;
  void EnableCancel(bool enabled) override;
  void BeginModal() override;
  void EndModal() override;

 private:
  std::shared_ptr<ProgressWindowLog> log_;
};
