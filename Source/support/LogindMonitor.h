#pragma once
// Sleep, wake and login-session changes from systemd-logind on the system bus.
//
// Listens for the manager's PrepareForSleep signal (true: going to sleep, false: woken) and for
// changes of the Active property of the caller's own session. Only signals that the bus routes
// from the owner of org.freedesktop.login1 count. The connection is driven from the owner's
// event loop: watch Fd() for input and call Dispatch().
#include <functional>
#include <string>

#include "Source/support/HostHooks.h"

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

namespace plimb2::host {

class LogindMonitor {
 public:
  using Handler = std::function<void(SystemEvent)>;

  explicit LogindMonitor(Handler handler);
  ~LogindMonitor();
  LogindMonitor(const LogindMonitor&) = delete;
  LogindMonitor& operator=(const LogindMonitor&) = delete;

  // Connects to busAddress (empty: the system bus) and subscribes. Without a bus it writes one
  // log line and returns false; the monitor then stays idle. sessionId names the login session
  // to watch (empty: the session of this process, looked up by PID).
  bool Start(const std::string& busAddress = {}, const std::string& sessionId = {});
  void Stop();

  bool Running() const { return connection_ != nullptr; }
  // The connection's socket, -1 when not running.
  int Fd() const;
  // Reads what has arrived and delivers the events. Returns false when the bus went away (one
  // log line, the monitor stops).
  bool Dispatch();

  // The object path of the watched session, empty until logind has answered.
  const std::string& SessionPath() const { return sessionPath_; }
  // True once the bus has taken the subscription to the session's changes.
  bool SessionWatched() const { return sessionWatched_; }
  // This connection's unique bus name.
  std::string UniqueName() const;

 private:
  friend struct LogindCallbacks;
  int Filter(DBusMessage* message);
  void OnSessionReply(DBusPendingCall* pending);
  void OnSessionMatchReply(DBusPendingCall* pending);
  bool CallAsync(DBusMessage* call, void (*notify)(DBusPendingCall*, void*));
  void Flush();

  Handler handler_;
  DBusConnection* connection_ = nullptr;
  DBusPendingCall* pending_ = nullptr;  // the one call in flight
  std::string sessionPath_;
  bool sessionWatched_ = false;
  bool lostLogged_ = false;
};

}  // namespace plimb2::host
