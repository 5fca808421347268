#pragma once
// A private bus daemon, and a bus connection of the test that plays logind (or an impostor).
#include <dbus/dbus.h>

#include <string>

#include "tests/host/Subprocess.h"

namespace plimb2::test {

// Starts dbus-daemon with a permissive configuration in folder and returns its address once the
// bus has let a client in; empty when it did not within 30 s, and *error then says why, with
// what the daemon printed.
std::string StartPrivateBus(BackgroundProcess& daemon, const std::string& folder, std::string* error = nullptr);

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_37";

// One connection of the test (logind itself, or an impostor).
class Peer {
 public:
  explicit Peer(const std::string& address) {
    DBusError e;
    dbus_error_init(&e);
    c_ = dbus_connection_open_private(address.c_str(), &e);
    if (c_ != nullptr && !dbus_bus_register(c_, &e)) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
      c_ = nullptr;
    }
    dbus_error_free(&e);
    if (c_ != nullptr) dbus_connection_set_exit_on_disconnect(c_, FALSE);
  }
  ~Peer() {
    if (c_ == nullptr) return;
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
  }
  bool ok() const { return c_ != nullptr; }
  DBusConnection* get() const { return c_; }

  bool OwnLogind() {
    DBusError e;
    dbus_error_init(&e);
    const int r = dbus_bus_request_name(c_, "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &e);
    dbus_error_free(&e);
    return r == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
  }

  // Sends PrepareForSleep(sleeping), to everyone or to one destination, and waits until the bus
  // has routed it (a round trip to the bus behind it).
  void SendPrepareForSleep(bool sleeping, const char* destination = nullptr) {
    DBusMessage* m = dbus_message_new_signal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    dbus_bool_t b = sleeping;
    dbus_message_append_args(m, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
    if (destination != nullptr) dbus_message_set_destination(m, destination);
    dbus_connection_send(c_, m, nullptr);
    dbus_message_unref(m);
    RoundTrip();
  }

  void SendActive(bool active, const char* path = kSessionPath) {
    DBusMessage* m = dbus_message_new_signal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    DBusMessageIter args, dict, entry, variant, invalidated;
    dbus_message_iter_init_append(m, &args);
    const char* iface = "org.freedesktop.login1.Session";
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iface);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    const char* name = "Active";
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &variant);
    dbus_bool_t b = active;
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &b);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
    dbus_message_iter_close_container(&args, &dict);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &invalidated);
    dbus_message_iter_close_container(&args, &invalidated);
    dbus_connection_send(c_, m, nullptr);
    dbus_message_unref(m);
    RoundTrip();
  }

  void RoundTrip() {
    DBusError e;
    dbus_error_init(&e);
    char* id = dbus_bus_get_id(c_, &e);
    dbus_free(id);
    dbus_error_free(&e);
  }

  // Answers one waiting GetSession / GetSessionByPID call, with the session's path or an error.
  // Returns false when none is waiting.
  bool AnswerSessionCall(bool withSession) {
    dbus_connection_read_write(c_, 0);
    while (DBusMessage* m = dbus_connection_pop_message(c_)) {
      const bool isCall = dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "GetSession") ||
                          dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "GetSessionByPID");
      if (isCall) {
        DBusMessage* reply = nullptr;
        if (withSession) {
          reply = dbus_message_new_method_return(m);
          const char* path = kSessionPath;
          dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
        } else {
          reply = dbus_message_new_error(m, "org.freedesktop.login1.NoSessionForPID", "no session");
        }
        dbus_connection_send(c_, reply, nullptr);
        dbus_connection_flush(c_);
        dbus_message_unref(reply);
        dbus_message_unref(m);
        return true;
      }
      dbus_message_unref(m);
    }
    return false;
  }

 private:
  DBusConnection* c_ = nullptr;
};

}  // namespace plimb2::test
