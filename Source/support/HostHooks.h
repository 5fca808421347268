#pragma once
// The application hooks that the system event sources reach, and the routing of those events:
// each event writes its log line and then, when an application exists, calls its hook.

namespace plimb2::host {

// The hooks of the application object that the event sources call.
class IHostHooks {
 public:
  virtual ~IHostHooks() = default;
  virtual void suspended() = 0;
  virtual void resumed() = 0;
  virtual void activate() = 0;
  virtual void inactivate() = 0;
  virtual void midiDevRemoved() = 0;
  virtual void midiDevAdded() = 0;
};

enum class SystemEvent { Sleep, Wake, SessionActive, SessionInactive };

// "Sleep", "Awake", "Activate", "Inactivate".
const char* SystemEventLogText(SystemEvent event);

// Logs the event's line, then calls the matching hook of app (suspended, resumed, activate,
// inactivate) when app is not null.
void RouteSystemEvent(SystemEvent event, IHostHooks* app);

// Notices of the MIDI set-up, numbered as the set-up-change callback numbers them.
enum MidiSetupNotice : int { kMidiSetupChanged = 1, kMidiObjectAdded = 2, kMidiObjectRemoved = 3 };

// Folds a burst of added or removed MIDI objects into one hook call when the set-up-changed
// notice follows: an addition clears the removal count and the reverse; the notice calls
// midiDevRemoved, then midiDevAdded, for the counts that are set. Without an application
// a notice does nothing.
class MidiSetupCoalescer {
 public:
  void OnNotification(int noticeId, IHostHooks* app);

  int addmidicount = 0;
  int removemidicount = 0;
};

}  // namespace plimb2::host
