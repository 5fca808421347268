#pragma once
// What an editor benchmark's process runs the plug-in in: the private Xvfb server as the display,
// the instance lock, the preferences (HOME, XDG_CONFIG_HOME) and a MIDI folder without an
// instrument in fresh temporary folders, so that runs exclude neither each other nor the user's
// own editor.
#include <stdlib.h>

#include <string>

#include "tests/support/TempLockDir.h"
#include "tests/x11/XvfbServer.h"

// Empty when the process is set for server; else why it cannot be. stem names the folders.
inline std::string UsePrivateSession(const XvfbServer& server, const std::string& stem) {
  if (!XvfbServer::Available()) return "Xvfb is not installed";
  if (!server.running()) return server.error();
  setenv("DISPLAY", server.displayName().c_str(), 1);
  fakehost::UseTempLockDir();
  std::string config = "/tmp/plimb2-bench-" + stem + "-XXXXXX";
  std::string midi = "/tmp/plimb2-bench-midi-XXXXXX";
  if (!mkdtemp(config.data()) || !mkdtemp(midi.data())) return "no temporary folder";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", config.c_str(), 1);
  setenv("PLIMB2_MIDI_DIR", midi.c_str(), 1);
  return {};
}
