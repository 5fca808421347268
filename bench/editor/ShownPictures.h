#pragma once
// Reads back what an X window shows in an area, as the server holds it (the window's children
// included), through shared memory when the server offers it and over the socket otherwise, and
// hashes each picture, leaving out areas that animate on their own (a blinking LED). A picture
// that is all one colour with the window's own background (nothing drawn yet) is blank.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/editor/WindowPpm.h"

struct ShownArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class ShownPictures {
 public:
  // area: in the window's pixels; left out: areas of it (in the same pixels) the hash skips.
  ShownPictures(Display* display, ::Window window, ShownArea area, std::vector<ShownArea> leftOut,
                unsigned long background)
      : display_(display), window_(window), area_(area), leftOut_(std::move(leftOut)), background_(background) {
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display_, &major, &minor, &pixmaps)) return;
    const int screen = DefaultScreen(display_);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), static_cast<unsigned>(DefaultDepth(display_, screen)),
                             ZPixmap, nullptr, &info_, static_cast<unsigned>(area_.width),
                             static_cast<unsigned>(area_.height));
    if (!image_) return;
    info_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    if (info_.shmid < 0) {
      Drop();
      return;
    }
    info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
    info_.readOnly = False;
    if (info_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display_, &info_)) {
      Drop();
      return;
    }
    XSync(display_, False);
    shmctl(info_.shmid, IPC_RMID, nullptr);  // gone with the last detach
    attached_ = true;
  }
  ~ShownPictures() { Drop(); }
  ShownPictures(const ShownPictures&) = delete;
  ShownPictures& operator=(const ShownPictures&) = delete;

  bool UsesSharedMemory() const { return attached_; }

  // One picture: its hash, and whether it is blank. False when the server gave none.
  bool Read(uint64_t* hash, bool* blank) {
    XImage* image = image_;
    if (attached_) {
      if (!XShmGetImage(display_, window_, image_, area_.x, area_.y, AllPlanes)) return false;
    } else {
      image = XGetImage(display_, window_, area_.x, area_.y, static_cast<unsigned>(area_.width),
                        static_cast<unsigned>(area_.height), AllPlanes, ZPixmap);
      if (!image) return false;
    }
    // FNV-1a over the pixels outside the left-out areas.
    uint64_t h = 1469598103934665603ull;
    bool allBackground = true;
    for (int y = 0; y < area_.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      for (int x = 0; x < area_.width; ++x) {
        if (LeftOut(area_.x + x, area_.y + y)) continue;
        const uint32_t p = row[x] & 0xFFFFFFu;
        allBackground = allBackground && p == (background_ & 0xFFFFFFu);
        h = (h ^ p) * 1099511628211ull;
      }
    }
    if (image != image_) XDestroyImage(image);
    *hash = h;
    *blank = allBackground;
    return true;
  }

  // The area as it is now, as a binary PPM file.
  bool Dump(const char* path) {
    return WriteWindowAreaPpm(display_, window_, area_.x, area_.y, area_.width, area_.height, path);
  }

 private:
  bool LeftOut(int x, int y) const {
    for (const ShownArea& a : leftOut_)
      if (a.Contains(x, y)) return true;
    return false;
  }
  void Drop() {
    if (attached_) XShmDetach(display_, &info_);
    attached_ = false;
    if (info_.shmaddr && info_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info_.shmaddr);
    info_.shmaddr = nullptr;
    if (image_) {
      image_->data = nullptr;
      XDestroyImage(image_);
      image_ = nullptr;
    }
  }

  Display* display_;
  ::Window window_;
  ShownArea area_;
  std::vector<ShownArea> leftOut_;
  unsigned long background_;
  XShmSegmentInfo info_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};
