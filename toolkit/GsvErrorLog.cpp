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

}  // namespace

void GsvErrorLog(const char* message) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (Sink()) Sink()(message ? message : "");
}

GsvErrorLogSink GsvSetErrorLogSink(GsvErrorLogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  GsvErrorLogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}
