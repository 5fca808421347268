/*
 * Turns system events into log lines and hook calls. RouteSystemEvent acts at once and keeps no
 * state, while MidiSetupCoalescer counts notices between calls and holds its hooks back until the
 * set-up-changed notice.
 */
#include "Source/support/HostHooks.h"

#include "Source/support/HostLog.h"

namespace plimb2::host {

const char* SystemEventLogText(SystemEvent event) {
  switch (event) {
    case SystemEvent::Sleep: return "Sleep";
    case SystemEvent::Wake: return "Awake";
    case SystemEvent::SessionActive: return "Activate";
    case SystemEvent::SessionInactive: return "Inactivate";
  }
  return "";
}

void RouteSystemEvent(SystemEvent event, IHostHooks* app) {
  HostLog(SystemEventLogText(event));
  if (app == nullptr) return;
  switch (event) {
    case SystemEvent::Sleep: app->suspended(); break;
    case SystemEvent::Wake: app->resumed(); break;
    case SystemEvent::SessionActive: app->activate(); break;
    case SystemEvent::SessionInactive: app->inactivate(); break;
  }
}

void MidiSetupCoalescer::OnNotification(int noticeId, IHostHooks* app) {
  if (app == nullptr) return;
  switch (noticeId) {
    case kMidiObjectAdded:
      addmidicount += 1;
      removemidicount = 0;
      break;
    case kMidiObjectRemoved:
      removemidicount += 1;
      addmidicount = 0;
      break;
    case kMidiSetupChanged:
      if (removemidicount >= 1) {
        // Cleared before the hook runs, so a notice raised from inside the hook does not report
        // the same change twice. Example: added, added, changed calls midiDevAdded once; added,
        // removed, changed calls only midiDevRemoved.
        removemidicount = 0;
        app->midiDevRemoved();
      }
      if (addmidicount >= 1) {
        addmidicount = 0;
        app->midiDevAdded();
      }
      break;
    default:
      break;
  }
}

}  // namespace plimb2::host
