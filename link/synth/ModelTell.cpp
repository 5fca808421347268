// What the musician is told of what was not done: a refused chunk or dump, a transmission that did
// not reach the instrument. Standard error always; a box when the editor is open, shown from the
// outermost loop (never under a progress window), one box for all that came meanwhile.
#include <cstdio>
#include <string>
#include <vector>

#include "link/synth/RemoteSynthImpl.h"
#include "toolkit/GsvErrorLog.h"

namespace Q52730 {

void CRemoteSynthImpl::Tell(const std::string& text) {
  std::fprintf(stderr, "PLIMB2 Plug-In Editor: %s\n", text.c_str());
  GsvErrorLog(text.c_str());
  std::lock_guard<std::mutex> lock(toldLock_);
  told_.push_back(text);
  if (tellQueued_) return;
  tellQueued_ = true;
  loop_.PostOutermost(outermost_, [this] { ShowTold(); });
}

std::string CRemoteSynthImpl::TakeTold() {
  std::vector<std::string> texts;
  {
    std::lock_guard<std::mutex> lock(toldLock_);
    texts.swap(told_);
  }
  std::string text;
  for (const std::string& t : texts) text += (text.empty() ? "" : "\n\n") + t;
  return text;
}

void CRemoteSynthImpl::ShowTold() {
  {
    std::lock_guard<std::mutex> lock(toldLock_);
    tellQueued_ = false;
  }
  const std::string text = TakeTold();
  if (!window_.window || text.empty()) return;
  ApplicationBox(text.c_str(), 0);
}

}  // namespace Q52730
