/*
 * Writes notices to standard error and the error log; both callback methods end in Say, a refused
 * dump with a sentence that the editor's data stays.
 */
#include "link/LinkNotice.h"

#include <cstdio>

#include "link/RemoteMIDI.h"
#include "toolkit/GsvErrorLog.h"

namespace linknotice {

void Say(const std::string& text) {
  std::fprintf(stderr, "PLIMB2 Plug-In Editor: %s\n", text.c_str());
  GsvErrorLog(text.c_str());
}

}  // namespace linknotice

void Q52730::IRemoteMIDICallback::TellMusician(const std::string& text) { linknotice::Say(text); }

void Q52730::IRemoteMIDICallback::OnDumpRefused(const std::string& what) {
  TellMusician("Received data refused: " + what + "; the editor keeps what it holds.");
}
