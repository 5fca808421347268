#pragma once
// The title strips a page's code builds (containers showing a "Container_Horizontal_*" image),
// held to the rules the layouts' strips keep: a strip ends with the boxes it heads, no later strip
// lies over it, and its title is drawn whole in its own width and inside the strip.
#include <string>
#include <vector>

#include "toolkit/GsvGeometry.h"

class CTabPageLayer;

namespace hostwalk {

struct StripItem {
  CGsvRect rect;
  bool strip = false;  // a title strip; else a box
};
struct StripTitle {
  CGsvRect rect;
  int ink = 0;  // the columns its text inks
  std::string text;
};

// What breaks the rules, one line each.
std::vector<std::string> HeaderStripFaults(const std::vector<StripItem>& items, const std::vector<StripTitle>& titles);
// The same for the shown containers and labels of a page; strips, when given, counts the page's
// title strips.
std::vector<std::string> HeaderStripFaults(const CTabPageLayer& page, int* strips = nullptr);

}  // namespace hostwalk
