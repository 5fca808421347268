/*
 * Deletes the window's XdndAware property through RunWindowRequests and returns its result; a
 * window without the property also succeeds.
 */
#include "Source/support/WindowDrops.h"

#include "Source/support/WindowRequests.h"

namespace plimb2::host {

bool LeaveDropsToThePlugIn(unsigned long window) {
  return RunWindowRequests(window, [window](Display* display) {
    XDeleteProperty(display, window, XInternAtom(display, "XdndAware", False));
  });
}

}  // namespace plimb2::host
