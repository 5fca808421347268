/*
 * Records each window call in a log shared with its creator, so the dialog runs unchanged without
 * a display and the results stay readable after the window is destroyed.
 */
#include "platform/progress/HeadlessProgressWindow.h"

bool ProgressWindowLog::PressCancel() {
  if (!open || !cancelEnabled || !onCancel) return false;
  // The callback must not destroy the window while it runs, because the destructor clears this
  // very function; the dialog's callback only posts to its loop.
  onCancel();
  return true;
}

HeadlessProgressWindow::HeadlessProgressWindow(const ProgressWindowSetup& setup, std::shared_ptr<ProgressWindowLog> log)
    : log_(std::move(log)) {
  log_->open = true;
  log_->title = setup.title;
  log_->titles.push_back(setup.title);
  log_->text = setup.text;
  log_->percent = setup.percent;
  log_->cancelEnabled = true;
  log_->onCancel = setup.onCancel;
}

HeadlessProgressWindow::~HeadlessProgressWindow() {
  log_->open = false;
  log_->modal = false;
  // The log can outlive the window, so the callback is dropped here and a later PressCancel
  // returns false.
  log_->onCancel = nullptr;
}

void HeadlessProgressWindow::SetWindowTitle(const std::string& utf8) {
  log_->title = utf8;
  log_->titles.push_back(utf8);
}

void HeadlessProgressWindow::ShowProgress(const std::string& text, int percent) {
  log_->text = text;
  log_->percent = percent;
  ++log_->refreshes;
}

void HeadlessProgressWindow::EnableCancel(bool enabled) { log_->cancelEnabled = enabled; }

void HeadlessProgressWindow::BeginModal() {
  log_->modal = true;
  ++log_->modalRuns;
}

void HeadlessProgressWindow::EndModal() { log_->modal = false; }
