#include "toolkit/GsvErrorLog.h"

#include <mutex>

namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

GsvErrorLogSink& Sink() {
  static GsvErrorLogSink sink;
  return sink;
}

thread_local bool tMuted = false;

}  // namespace

void GsvErrorLog(const char* message) {
  if (tMuted) return;
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (Sink()) Sink()(message ? message : "");
}

GsvErrorLogSink GsvSetErrorLogSink(GsvErrorLogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  GsvErrorLogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

GsvErrorLogMute::GsvErrorLogMute() : before_(tMuted) { tMuted = true; }

GsvErrorLogMute::~GsvErrorLogMute() { tMuted = before_; }
