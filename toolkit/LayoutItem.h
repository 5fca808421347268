#pragma once
#include <cstdint>

// One record of the static page-layout table: a page ("Layer") with its children, or one child
// (label, container image or control). Constant data.
struct CLayoutItem {
  const char* kind;       // "Layer" for a page; a child's kind keyword ("text", "bmp", "knob" ...)
  const char* text;       // a label's text, else ""
  const char* resource;   // a label's font or an image's name; "" when the factory chooses by size
  int32_t code;           // a page's layout code; a child's item class (GsvLayoutClass)
  int32_t id;             // the control id (the bound parameter); -1 for none
  int32_t x, y;           // within the page; 0, 0 for a page
  int32_t width, height;  // 0, 0 for an image: its own size
  int32_t childCount;
  const CLayoutItem* children;  // childCount consecutive records; null for a child
};

// Item classes of the children.
namespace GsvLayoutClass {
inline constexpr int32_t kHeading = 1024;          // section headings
inline constexpr int32_t kLabel = 1025;            // labels, fixed pictures and the small graphs
inline constexpr int32_t kSelector = 1026;         // popup menus and selectors
inline constexpr int32_t kSwitch = 1027;           // check boxes, push buttons, image switches
inline constexpr int32_t kValueBar = 1028;         // value bars
inline constexpr int32_t kEditText = 1029;         // edit fields
inline constexpr int32_t kKnob = 1030;             // knobs
inline constexpr int32_t kContainer = 1031;        // the container image of the controls after it
inline constexpr int32_t kHeaderContainer = 1032;  // a header's container image
}  // namespace GsvLayoutClass

inline constexpr const char* kGsvLayoutPageKind = "Layer";
inline constexpr int32_t kGsvLayoutPageWidth = 559;
inline constexpr int32_t kGsvLayoutPageHeight = 230;
