#pragma once
// The application base of the standalone editor: JUCE's application with the hooks that the
// system's sleep, wake, session and MIDI set-up events reach. Constructing it starts those event
// sources on JUCE's message loop; each source that is missing says so in one log line.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "Source/support/HostHooks.h"

namespace plimb2::host {

class HostApplicationBase : public juce::JUCEApplication, public IHostHooks {
 public:
  HostApplicationBase();
  ~HostApplicationBase() override;

  // Sleep and wake (from the system's sleep notices).
  void suspended() override {}
  void resumed() override {}

  void midiDevRemoved() override {}
  void midiDevAdded() override {}
  virtual void midiDevChanged() {}
  virtual void midiDevOpened() {}
  virtual void midiDevOpenedDelayed() {}
  virtual void start() {}
  virtual void restart() {}
  virtual void stop() {}
  virtual void saveInstanceState() {}
  // The user's login session became active, or was resigned.
  void activate() override {}
  void inactivate() override {}

  // The running application as a hook target, or null.
  static IHostHooks* RunningHooks();

 private:
  class SystemEventMonitor;
  std::unique_ptr<SystemEventMonitor> monitor_;
};

}  // namespace plimb2::host
