/*
 * Shows a modal alert and turns the pressed button into a 1-based result, or -1 on failure. A call
 * is first packed into a record with its button labels. It is then refused off the main thread,
 * answered by the newest script if one exists, or run as an alert window when there is a display.
 * Scripts form a stack through a global pointer.
 */
#include "toolkit/GsvMessageBox.h"

#include <cstdio>
#include <utility>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/AlertWindow.h"
#include "platform/x11/Connection.h"
#include "toolkit/GsvWindow.h"

namespace gsv {

namespace {

MessageBoxScript* gScript = nullptr;

void ReportUnshown(const char* why, const MessageBoxCall& call) {
  std::fprintf(stderr, "GsvMessageBox: %s; not shown: \"%s\": %s\n", why, call.caption.c_str(), call.text.c_str());
}

}  // namespace

std::vector<std::string> MessageBoxButtons(int type) {
  switch (type) {
    case 0:
      return {"OK"};
    case 1:
      return {"OK", "Cancel"};
    case 2:
      return {"Yes", "No"};
    default:
      return {"OK", "Cancel", "Don't Save"};
  }
}

MessageBoxScript::MessageBoxScript() : previous_(gScript) { gScript = this; }

// Puts back the script that was current at construction, so nested scripts must end in reverse
// order of their creation.
MessageBoxScript::~MessageBoxScript() { gScript = previous_; }

MessageBoxScript& MessageBoxScript::Press(std::string label) {
  answers_.push_back(std::move(label));
  return *this;
}

MessageBoxScript& MessageBoxScript::Fail() {
  answers_.emplace_back();
  return *this;
}

MessageBoxScript& MessageBoxScript::WhileUp(std::function<void()> whileUp) {
  whileUp_ = std::move(whileUp);
  return *this;
}

int MessageBoxScript::Answer(MessageBoxCall call) {
  // The callback is moved out before it runs, so it runs once even if it opens another box. Such
  // an inner box takes the front answer, because this one pops its own only afterwards.
  if (std::function<void()> whileUp = std::exchange(whileUp_, nullptr)) whileUp();
  call.result = kMessageBoxFailed;
  if (!answers_.empty()) {
    const std::string label = std::move(answers_.front());
    answers_.pop_front();
    // For type 1, the label "Cancel" matches index 1 and gives 2. A label that matches nothing, or
    // the empty one queued by Fail, leaves -1.
    for (size_t i = 0; i < call.buttons.size(); ++i)
      if (!label.empty() && call.buttons[i] == label) call.result = static_cast<int>(i) + 1;
  } else {
    ReportUnshown("the script has no answer left", call);
  }
  calls_.push_back(call);
  return call.result;
}

}  // namespace gsv

int GsvMessageBox(const char* text, const char* caption, CGsvWindow* parent, int type, int style) {
  const GsvNativeWindow owner = parent ? parent->GetNativeWindow() : 0;
  gsv::MessageBoxCall call{
      text ? text : "",      caption ? caption : "", type, style, parent, owner, gsv::MessageBoxButtons(type),
      gsv::kMessageBoxFailed};
  // Tested before the script, so a call from another thread uses up no answer.
  if (!plimb2::RunLoop::Main().IsOwnerThread()) {
    gsv::ReportUnshown("called off the main thread", call);
    return gsv::kMessageBoxFailed;
  }
  if (gsv::gScript) return gsv::gScript->Answer(std::move(call));

  plimb2::x11::Connection* connection = plimb2::x11::Connection::Shared();
  if (!connection) {
    gsv::ReportUnshown("no display", call);
    return gsv::kMessageBoxFailed;
  }
  plimb2::x11::AlertContent content;
  content.caption = call.caption;
  content.text = call.text;
  content.buttons = call.buttons;
  // Index 1 is "Cancel" or "No" in the button sets with several entries; a lone "OK" serves as its
  // own cancel button.
  content.cancelButton = call.buttons.size() > 1 ? 1 : 0;
  plimb2::x11::AlertWindow window(*connection, content, owner);
  const int index = window.Run();
  return index < 0 ? gsv::kMessageBoxFailed : index + 1;
}
