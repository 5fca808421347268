/*
 * Listens on D-Bus for the login manager's signals and passes them to a handler as SystemEvent
 * values. Start connects, subscribes to the sleep signal and asks for the login session; the reply
 * makes OnSessionReply subscribe to that session's property changes, which OnSessionMatchReply
 * sees confirmed. After Start, progress depends on Dispatch being called when the descriptor from
 * Fd is readable, since it runs the filter and the reply callbacks. These methods share
 * connection_ and pending_ without a lock, so they belong on one thread.
 */
#include "Source/support/LogindMonitor.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "Source/support/HostLog.h"

namespace plimb2::host {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 5000;

// Returns the value of "Active" in a PropertiesChanged dictionary (a{sv}); -1 when absent.
int FindActive(DBusMessageIter* dict) {
  while (dbus_message_iter_get_arg_type(dict) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter entry;
    dbus_message_iter_recurse(dict, &entry);
    if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
      const char* name = nullptr;
      dbus_message_iter_get_basic(&entry, &name);
      // The key is compared first, then the iterator steps on to its value. Any mismatch falls
      // through to the next entry.
      if (std::strcmp(name, "Active") == 0 && dbus_message_iter_next(&entry) &&
          dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
        DBusMessageIter value;
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
          // libdbus writes a full dbus_bool_t here, which is wider than a C++ bool.
          dbus_bool_t active = FALSE;
          dbus_message_iter_get_basic(&value, &active);
          return active ? 1 : 0;
        }
      }
    }
    dbus_message_iter_next(dict);
  }
  return -1;
}

std::string ErrorText(const DBusError& error) {
  return dbus_error_is_set(&error) ? error.message : "unknown error";
}

}  // namespace

// Static functions with the signatures libdbus expects; self is the monitor passed at
// registration.
struct LogindCallbacks {
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self) {
    return static_cast<DBusHandlerResult>(static_cast<LogindMonitor*>(self)->Filter(message));
  }
  static void SessionReply(DBusPendingCall* pending, void* self) {
    static_cast<LogindMonitor*>(self)->OnSessionReply(pending);
  }
  static void SessionMatchReply(DBusPendingCall* pending, void* self) {
    static_cast<LogindMonitor*>(self)->OnSessionMatchReply(pending);
  }
};

LogindMonitor::LogindMonitor(Handler handler) : handler_(std::move(handler)) {}

LogindMonitor::~LogindMonitor() { Stop(); }

// True means that the sleep subscription stands; the session's answer arrives later, through
// Dispatch. On false the monitor is left stopped.
bool LogindMonitor::Start(const std::string& busAddress, const std::string& sessionId) {
  Stop();
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* c = nullptr;
  if (busAddress.empty()) {
    // A private connection, because Stop closes it and libdbus does not let a shared one be closed
    // by its users.
    c = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
  } else {
    c = dbus_connection_open_private(busAddress.c_str(), &error);
    // A connection opened by address has not yet introduced itself to the bus, which must happen
    // before other calls; dbus_bus_get_private does it itself.
    if (c != nullptr && !dbus_bus_register(c, &error)) {
      dbus_connection_close(c);
      dbus_connection_unref(c);
      c = nullptr;
    }
  }
  if (c == nullptr) {
    HostLog("PLIMB2 Editor: no system bus (" + ErrorText(error) + "): sleep, wake and session hooks are off");
    dbus_error_free(&error);
    return false;
  }
  // libdbus otherwise ends the whole process when a bus connection drops.
  dbus_connection_set_exit_on_disconnect(c, FALSE);

  const std::string sleepRule = std::string("type='signal',sender='") + kLogind + "',path='" +
                                kManagerPath + "',interface='" + kManagerInterface +
                                "',member='PrepareForSleep'";
  // With an error argument this call waits for the bus's answer, so a refusal is known before
  // Start goes on.
  dbus_bus_add_match(c, sleepRule.c_str(), &error);
  if (dbus_error_is_set(&error)) {
    HostLog("PLIMB2 Editor: the system bus refused the sleep subscription (" + ErrorText(error) +
            "): sleep, wake and session hooks are off");
    dbus_error_free(&error);
    dbus_connection_close(c);
    dbus_connection_unref(c);
    return false;
  }
  connection_ = c;
  lostLogged_ = false;
  dbus_connection_add_filter(connection_, &LogindCallbacks::Filter, this, nullptr);

  DBusMessage* call = nullptr;
  // Without a session ID the login manager is asked which session this process belongs to.
  if (!sessionId.empty()) {
    call = dbus_message_new_method_call(kLogind, kManagerPath, kManagerInterface, "GetSession");
    const char* id = sessionId.c_str();
    dbus_message_append_args(call, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID);
  } else {
    call = dbus_message_new_method_call(kLogind, kManagerPath, kManagerInterface, "GetSessionByPID");
    dbus_uint32_t pid = static_cast<dbus_uint32_t>(::getpid());
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
  }
  CallAsync(call, &LogindCallbacks::SessionReply);
  Flush();
  return true;
}

// Takes over the caller's reference to call and releases it whether or not sending succeeds. There
// is room for one outstanding call: the second is sent only after the first reply has cleared
// pending_.
bool LogindMonitor::CallAsync(DBusMessage* call, void (*notify)(DBusPendingCall*, void*)) {
  if (call == nullptr) return false;
  DBusPendingCall* pending = nullptr;
  // libdbus can report success yet give no pending call when the connection is already closed, so
  // both are checked.
  const bool sent = dbus_connection_send_with_reply(connection_, call, &pending, kCallTimeoutMs) && pending != nullptr;
  dbus_message_unref(call);
  if (!sent) return false;
  pending_ = pending;
  dbus_pending_call_set_notify(pending_, notify, this, nullptr);
  return true;
}

// Can be called repeatedly. The pending call is cancelled and the filter removed before the
// connection closes, so no callback reaches this object afterwards.
void LogindMonitor::Stop() {
  if (connection_ == nullptr) return;
  if (pending_ != nullptr) {
    dbus_pending_call_cancel(pending_);
    dbus_pending_call_unref(pending_);
    pending_ = nullptr;
  }
  dbus_connection_remove_filter(connection_, &LogindCallbacks::Filter, this);
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
  connection_ = nullptr;
  sessionPath_.clear();
  sessionWatched_ = false;
}

// The descriptor still belongs to the connection; callers may watch it but not close it.
int LogindMonitor::Fd() const {
  int fd = -1;
  if (connection_ == nullptr || !dbus_connection_get_unix_fd(connection_, &fd)) return -1;
  return fd;
}

std::string LogindMonitor::UniqueName() const {
  const char* name = connection_ != nullptr ? dbus_bus_get_unique_name(connection_) : nullptr;
  return name != nullptr ? name : "";
}

// False tells the caller to stop watching the descriptor, because the connection is gone.
bool LogindMonitor::Dispatch() {
  if (connection_ == nullptr) return false;
  // A zero timeout keeps this from blocking the message loop.
  dbus_connection_read_write(connection_, 0);
  // One read can bring in several messages and each dispatch handles one. Any left over would wait
  // until new data woke the descriptor. The handler runs inside this loop, which relies on
  // connection_ staying set.
  while (dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS)
    dbus_connection_dispatch(connection_);
  // Checked after the queue is drained, so signals received before the loss still reach the
  // handler.
  if (!dbus_connection_get_is_connected(connection_)) {
    if (!lostLogged_) HostLog("PLIMB2 Editor: the system bus went away: sleep, wake and session hooks are off");
    lostLogged_ = true;
    Stop();
    return false;
  }
  // Callbacks may have queued a call, such as the session subscription, and it should not wait for
  // the next incoming message.
  Flush();
  return true;
}

void LogindMonitor::Flush() {
  if (connection_ != nullptr) dbus_connection_flush(connection_);
}

int LogindMonitor::Filter(DBusMessage* message) {
  // Signals sent to us directly bypass the bus's sender match: only broadcasts count.
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL ||
      dbus_message_get_destination(message) != nullptr)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;

  if (dbus_message_is_signal(message, kManagerInterface, "PrepareForSleep") &&
      dbus_message_has_path(message, kManagerPath)) {
    dbus_bool_t sleeping = FALSE;
    // The argument is true just before sleep and false after waking. A body without a boolean
    // calls no handler.
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_BOOLEAN, &sleeping, DBUS_TYPE_INVALID))
      handler_(sleeping ? SystemEvent::Sleep : SystemEvent::Wake);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  // Session signals are passed over until the session's path is known.
  if (!sessionPath_.empty() && dbus_message_is_signal(message, kProperties, "PropertiesChanged") &&
      dbus_message_has_path(message, sessionPath_.c_str())) {
    DBusMessageIter args;
    if (!dbus_message_iter_init(message, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
      return DBUS_HANDLER_RESULT_HANDLED;
    const char* interface = nullptr;
    dbus_message_iter_get_basic(&args, &interface);
    if (std::strcmp(interface, kSessionInterface) != 0 || !dbus_message_iter_next(&args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
      return DBUS_HANDLER_RESULT_HANDLED;
    DBusMessageIter dict;
    dbus_message_iter_recurse(&args, &dict);
    const int active = FindActive(&dict);
    // Changes to other properties give -1 and are dropped.
    if (active >= 0) handler_(active ? SystemEvent::SessionActive : SystemEvent::SessionInactive);
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void LogindMonitor::OnSessionReply(DBusPendingCall* pending) {
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  // Released and cleared before CallAsync stores the next call in the same field.
  dbus_pending_call_unref(pending_);
  pending_ = nullptr;
  if (reply == nullptr) return;
  const char* path = nullptr;
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
      dbus_message_get_args(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID)) {
    // Copied, since path points into reply, which is released below.
    sessionPath_ = path;
    const std::string rule = std::string("type='signal',sender='") + kLogind + "',path='" + sessionPath_ +
                             "',interface='" + kProperties + "',member='PropertiesChanged',arg0='" +
                             kSessionInterface + "'";
    // Sent without waiting, unlike the sleep rule: this runs inside Dispatch, where a blocking
    // call would hold up the message loop.
    DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "AddMatch");
    const char* text = rule.c_str();
    if (call != nullptr) dbus_message_append_args(call, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    CallAsync(call, &LogindCallbacks::SessionMatchReply);
  } else {
    // Only an error reply has a name; for a reply of another kind this is null.
    const char* why = dbus_message_get_error_name(reply);
    HostLog(std::string("PLIMB2 Editor: no login session (") + (why != nullptr ? why : "no answer") +
            "): session active and inactive hooks are off");
  }
  dbus_message_unref(reply);
}

void LogindMonitor::OnSessionMatchReply(DBusPendingCall* pending) {
  DBusMessage* reply = dbus_pending_call_steal_reply(pending);
  dbus_pending_call_unref(pending_);
  pending_ = nullptr;
  if (reply == nullptr) return;
  // The session counts as watched only once the bus has confirmed the rule; a refusal leaves the
  // sleep subscription working.
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN)
    sessionWatched_ = true;
  else
    HostLog("PLIMB2 Editor: the system bus refused the session subscription: session active and inactive hooks are off");
  dbus_message_unref(reply);
}

}  // namespace plimb2::host
