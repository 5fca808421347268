#pragma once
// An area of an X window written as a binary PPM file, to look at what a benchmark saw.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

inline bool WriteWindowAreaPpm(Display* display, Window window, int x, int y, int width, int height,
                               const char* path) {
  XImage* image =
      XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return false;
  FILE* out = std::fopen(path, "wb");
  if (out) {
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const unsigned long p = XGetPixel(image, column, row);
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
      }
    std::fclose(out);
  }
  XDestroyImage(image);
  return out != nullptr;
}
