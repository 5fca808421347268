#pragma once
// One-line log of the standalone editor: standard error by default, a capturing sink in tests.
#include <functional>
#include <string_view>

namespace plimb2::host {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line (a newline is added) to the current sink.
void HostLog(std::string_view line);

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

}  // namespace plimb2::host
