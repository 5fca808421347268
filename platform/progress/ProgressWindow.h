#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/progress/AsyncProgressUI.h"

// What a progress dialog draws on: the X11 window, or a headless stand-in. Main thread only.
class IProgressWindow {
 public:
  virtual ~IProgressWindow() = default;
  virtual void SetWindowTitle(const std::string& utf8) = 0;
  virtual void ShowProgress(const std::string& text, int percent) = 0;
  virtual void EnableCancel(bool enabled) = 0;
  // Around the modal loop of Show: other windows of ours take no input meanwhile.
  virtual void BeginModal() = 0;
  virtual void EndModal() = 0;
};

struct ProgressWindowSetup {
  ProgressOwnerWindow owner = 0;
  std::string title;
  std::string text;
  int percent = 0;
  // The window's Cancel: called on the main thread, from the window's event handling.
  std::function<void()> onCancel;
};

using ProgressWindowFactory = std::function<std::unique_ptr<IProgressWindow>(const ProgressWindowSetup&)>;

// The X11 window on the shared display when there is one, else the headless stand-in.
ProgressWindowFactory DefaultProgressWindowFactory();
