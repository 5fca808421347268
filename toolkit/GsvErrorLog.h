#pragma once
#include <functional>
#include <string>

// The toolkit's error log. Toolkit classes report failures with a message such as
// "CGsvPopupMenu::Create() - %s"; the message is taken as it is (no format is interpreted) and
// written nowhere. A sink may watch it, for tests and debugging. Any thread.
void GsvErrorLog(const char* message);

using GsvErrorLogSink = std::function<void(const std::string& message)>;
// Installs sink (empty: none) and returns the one it replaces.
GsvErrorLogSink GsvSetErrorLogSink(GsvErrorLogSink sink);

// While one exists, the messages of its thread reach no sink (work whose failures another thread
// reports).
class GsvErrorLogMute {
 public:
  GsvErrorLogMute();
  ~GsvErrorLogMute();
  GsvErrorLogMute(const GsvErrorLogMute&) = delete;
  GsvErrorLogMute& operator=(const GsvErrorLogMute&) = delete;

 private:
  bool before_;
};
