#pragma once
// Plays the part of a window manager on an X display: finds a top-level window by its title,
// reads its UTF-8 name and sends it WM_PROTOCOLS / WM_DELETE_WINDOW.
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace plimb2::test {

class XWindowCloser {
 public:
  ~XWindowCloser();
  // Connects before the program under test starts, trying again for as long as a server may take
  // to start (false after that). Interns the window-manager atoms, which a
  // bare X server lacks until a window manager creates them: JUCE looks them up only if they
  // exist, so without them it would never take a close request.
  bool Connect(const std::string& display);
  // Waits up to timeoutSeconds for a mapped window titled title and asks it to close. Returns
  // false when no such window appeared.
  bool CloseWhenMapped(const std::string& title, int timeoutSeconds);
  // Waits as CloseWhenMapped does, then the first such window's _NET_WM_NAME if it is
  // UTF8_STRING (empty when it lacks one or no window appeared).
  std::string Utf8NameWhenMapped(const std::string& title, int timeoutSeconds);

 private:
  std::vector<unsigned long> WaitForMapped(const std::string& title, int timeoutSeconds);
  Display* display_ = nullptr;
};

}  // namespace plimb2::test
