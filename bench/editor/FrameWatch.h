#pragma once
// Watches an area of an X window after an open: reads it back over and over, keeping a hash of
// each picture with the times its read was asked for and done (answered and hashed), until the
// picture has not changed for a while. The full frame is the first picture equal to the settled
// one: the page drawn whole, not an empty strip or a half-built view. The server took the picture
// between the two times, so they bracket when it was on the window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/editor/WindowPpm.h"

struct FrameArea {
  int x = 0, y = 0, width = 0, height = 0;
};

class FrameWatch {
 public:
  using Clock = std::chrono::steady_clock;

  FrameWatch(Display* display, ::Window window, FrameArea area) : display_(display), window_(window), area_(area) {}

  // Reads the area until it has stayed the same for settle, or until limit after the first read.
  // False when no picture could be read or it never settled.
  bool WatchUntilSettled(Clock::duration settle, Clock::duration limit) {
    const Clock::time_point begin = Clock::now();
    for (;;) {
      uint64_t hash = 0;
      const Clock::time_point asked = Clock::now();
      if (!Read(&hash)) return false;
      const Clock::time_point now = Clock::now();
      if (reads_.empty() || reads_.back().hash != hash) reads_.push_back({asked, now, hash});
      if (now - reads_.back().at >= settle) return true;
      if (now - begin >= limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the plug-in may share this core
    }
  }

  // When the first read of the settled picture was done, and when it was asked for (valid after
  // WatchUntilSettled returned true).
  Clock::time_point SettledAt() const { return reads_.empty() ? Clock::time_point{} : reads_.back().at; }
  Clock::time_point SettledAskedAt() const { return reads_.empty() ? Clock::time_point{} : reads_.back().asked; }
  // How many different pictures were read on the way.
  size_t Changes() const { return reads_.size(); }

  // Writes the area as it is now to a binary PPM file (to look at what the settled frame is).
  bool Dump(const std::string& path) const {
    return WriteWindowAreaPpm(display_, window_, area_.x, area_.y, area_.width, area_.height, path.c_str());
  }

 private:
  struct Read_ {
    Clock::time_point asked, at;
    uint64_t hash;
  };

  bool Read(uint64_t* hash) const {
    XImage* image = XGetImage(display_, window_, area_.x, area_.y, area_.width, area_.height, AllPlanes, ZPixmap);
    if (!image) return false;
    // FNV-1a over the rows' pixel bytes (the padding at each row's end left out).
    uint64_t h = 1469598103934665603ull;
    const int rowBytes = area_.width * image->bits_per_pixel / 8;
    for (int y = 0; y < area_.height; ++y) {
      const auto* row = reinterpret_cast<const unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
      for (int i = 0; i < rowBytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    XDestroyImage(image);
    *hash = h;
    return true;
  }

  Display* display_;
  ::Window window_;
  FrameArea area_;
  std::vector<Read_> reads_;
};
