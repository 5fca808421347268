/*
 * Writes the same title bytes to two window properties through RunWindowRequests and returns its
 * result.
 */
#include "Source/support/WindowTitle.h"

#include "Source/support/WindowRequests.h"

namespace plimb2::host {

bool SetUtf8WindowTitle(unsigned long window, const std::string& title) {
  return RunWindowRequests(window, [window, &title](Display* display) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    // With format 8 the length counts bytes, not characters: "é" is sent as 2.
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
      XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace, bytes,
                      static_cast<int>(title.size()));
  });
}

}  // namespace plimb2::host
