#pragma once
// Reads back what an X window shows in an area, as the server holds it (the window's children
// included), through shared memory when the server offers it and over the socket otherwise, and
// compares each picture with the last, leaving out areas that animate on their own (a blinking
// LED). A picture that is all one colour with the window's own background (nothing drawn yet) is
// blank.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/editor/WindowPpm.h"

struct ShownArea {
  int x = 0, y = 0, width = 0, height = 0;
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

  // One picture: whether it differs from the last one read, and whether it is blank. False when
  // the server gave none. Whole rows are compared as bytes (the left-out areas filled first),
  // so that reading beside an open on the same core takes little of its time.
  bool Read(bool* changed, bool* blank) {
    XImage* image = image_;
    if (attached_) {
      if (!XShmGetImage(display_, window_, image_, area_.x, area_.y, AllPlanes)) return false;
    } else {
      image = XGetImage(display_, window_, area_.x, area_.y, static_cast<unsigned>(area_.width),
                        static_cast<unsigned>(area_.height), AllPlanes, ZPixmap);
      if (!image) return false;
    }
    const size_t rowBytes = static_cast<size_t>(area_.width) * 4;
    if (backgroundRow_.size() != static_cast<size_t>(area_.width))
      backgroundRow_.assign(static_cast<size_t>(area_.width), static_cast<uint32_t>(background_ & 0xFFFFFFu));
    // The left-out areas read as the background.
    for (const ShownArea& a : leftOut_) {
      const int left = std::max(a.x - area_.x, 0), right = std::min(a.x + a.width - area_.x, area_.width);
      for (int y = std::max(a.y - area_.y, 0); y < std::min(a.y + a.height - area_.y, area_.height) && left < right; ++y)
        std::memcpy(image->data + static_cast<size_t>(y) * image->bytes_per_line + static_cast<size_t>(left) * 4,
                    backgroundRow_.data(), static_cast<size_t>(right - left) * 4);
    }
    bool allBackground = true;
    bool differs = last_.size() != rowBytes * static_cast<size_t>(area_.height);
    last_.resize(rowBytes * static_cast<size_t>(area_.height));
    for (int y = 0; y < area_.height; ++y) {
      const char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
      char* kept = last_.data() + rowBytes * static_cast<size_t>(y);
      if (allBackground && std::memcmp(row, backgroundRow_.data(), rowBytes) != 0) allBackground = RowIsBackground(row);
      if (std::memcmp(row, kept, rowBytes) != 0) {
        differs = true;
        std::memcpy(kept, row, rowBytes);
      }
    }
    if (image != image_) XDestroyImage(image);
    *changed = differs;
    *blank = allBackground;
    return true;
  }

  // Keeps the picture read last as the first one shown; whether the picture read last is that one.
  void KeepAsFirst() { first_ = last_; }
  bool LastIsFirst() const { return !first_.empty() && first_ == last_; }

  // The area as it is now, as a binary PPM file.
  bool Dump(const char* path) {
    return WriteWindowAreaPpm(display_, window_, area_.x, area_.y, area_.width, area_.height, path);
  }

 private:
  // The colour bits alone: a server may set the others.
  bool RowIsBackground(const char* row) const {
    const auto* pixels = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < area_.width; ++x)
      if ((pixels[x] & 0xFFFFFFu) != (background_ & 0xFFFFFFu)) return false;
    return true;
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
  std::vector<uint32_t> backgroundRow_;
  std::vector<char> last_;  // the last picture, row after row
  std::vector<char> first_;
  XShmSegmentInfo info_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};
