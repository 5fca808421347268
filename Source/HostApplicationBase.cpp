/*
 * Connects two event sources, the login manager's signals and the sequencer's announcements, to
 * the hooks of the running application. The monitor's constructor starts each source and registers
 * its descriptors with JUCE's event loop, whose callbacks dispatch the waiting events. The
 * application is looked up again for each event, so a source holds no pointer to it.
 */
#include "Source/HostApplicationBase.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/support/LogindMonitor.h"
#include "Source/support/SeqAnnounceMonitor.h"

namespace plimb2::host {

// The logind and ALSA sequencer sources, read on JUCE's message thread through its event loop.
class HostApplicationBase::SystemEventMonitor {
 public:
  SystemEventMonitor()
      : logind_([](SystemEvent e) { RouteSystemEvent(e, RunningHooks()); }),
        seq_([this](int notice) { coalescer_.OnNotification(notice, RunningHooks()); }) {
    const char* session = std::getenv("XDG_SESSION_ID");
    if (logind_.Start({}, session != nullptr ? session : "")) {
      logindFd_ = logind_.Fd();
      if (logindFd_ >= 0)
        juce::LinuxEventLoop::registerFdCallback(logindFd_, [this](int) {
          if (!logind_.Dispatch()) Unregister(logindFd_);
        });
    }
    if (seq_.Start()) {
      seqFds_ = seq_.Fds();
      for (int fd : seqFds_) juce::LinuxEventLoop::registerFdCallback(fd, [this](int) { seq_.Dispatch(); });
    }
  }

  ~SystemEventMonitor() {
    // The callbacks go before the sources stop, so the loop no longer watches descriptors that
    // Stop closes. After a lost bus logindFd_ is already -1 and this does nothing.
    Unregister(logindFd_);
    for (int fd : seqFds_) juce::LinuxEventLoop::unregisterFdCallback(fd);
    seqFds_.clear();
    logind_.Stop();
    seq_.Stop();
  }

 private:
  // Safe from inside the fd's own callback: JUCE's loop keeps the running callback alive.
  static void Unregister(int& fd) {
    if (fd >= 0) juce::LinuxEventLoop::unregisterFdCallback(fd);
    fd = -1;
  }

  // Declared ahead of seq_, whose handler uses it, so it is destroyed later.
  MidiSetupCoalescer coalescer_;
  LogindMonitor logind_;
  SeqAnnounceMonitor seq_;
  int logindFd_ = -1;
  std::vector<int> seqFds_;
};

HostApplicationBase::HostApplicationBase() : monitor_(std::make_unique<SystemEventMonitor>()) {}

HostApplicationBase::~HostApplicationBase() = default;

// The cast gives null both without an application and for one of another type.
IHostHooks* HostApplicationBase::RunningHooks() {
  return dynamic_cast<HostApplicationBase*>(juce::JUCEApplicationBase::getInstance());
}

}  // namespace plimb2::host
