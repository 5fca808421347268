#pragma once
#include <algorithm>
#include <cstdint>

// Toolkit coordinates: integers, origin at the top left, y growing downwards.

struct CGsvPoint {
  int32_t x = 0;
  int32_t y = 0;

  void Set(int32_t px, int32_t py) {
    x = px;
    y = py;
  }
};

// right and bottom are exclusive.
struct CGsvRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  void Set(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // Stores the smallest rectangle that holds both a and b.
  void Union(const CGsvRect& a, const CGsvRect& b) {
    Set(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
  }
};
