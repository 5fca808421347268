#pragma once
// What a page's boxes hide of each other: a box is drawn over the boxes added before it, so
// where it lies over one of them its image must be clear, unless that is the point (a box on
// the body that holds it).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/XEControlContainer.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"

namespace pagetest {

// The pixels of later's image, placed at its rectangle, that are not clear where it lies over
// earlier's rectangle.
inline int CoveringPixels(const XEControlContainer& earlier, const XEControlContainer& later) {
  if (!later.background) return 0;
  const CGsvRect& a = earlier.rect;
  const CGsvRect& b = later.rect;
  const int left = std::max(a.left, b.left), right = std::min(a.right, b.right);
  const int top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
  int covering = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const int ix = x - b.left, iy = y - b.top;
      if (ix >= later.background->GetWidth() || iy >= later.background->GetHeight()) continue;
      covering += (later.background->Row(iy)[ix] >> 24) != 0;
    }
  return covering;
}

// The pixels of box's image that are not clear.
inline int InkedPixels(const XEControlContainer& box) { return CoveringPixels(box, box); }

// The page's boxes showing the image name, in the order they were added.
inline std::vector<const XEControlContainer*> BoxesOf(const std::vector<XEControlContainer*>& boxes,
                                                      const char* image) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  const CGsvBmp* bitmap = repository ? repository->GetBitmap(image) : nullptr;
  std::vector<const XEControlContainer*> out;
  for (const XEControlContainer* box : boxes)
    if (bitmap && box->background == bitmap) out.push_back(box);
  return out;
}

// A master effect page: the routing frame is added after the effect slots and the return boxes
// and drawn over them without hiding any; neither it nor any other box drawn after the "MFX SETUP"
// header crosses the header.
inline void ExpectTheRoutingFrameOverTheSlots(const std::vector<XEControlContainer*>& boxes) {
  const std::vector<const XEControlContainer*> headers = BoxesOf(boxes, "Container_Horizontal_1");
  const std::vector<const XEControlContainer*> routing = BoxesOf(boxes, "Container_MasterFX_Routing");
  std::vector<const XEControlContainer*> slots = BoxesOf(boxes, "Container_FxSel");
  const std::vector<const XEControlContainer*> returns = BoxesOf(boxes, "Container_FxKnob");
  ASSERT_EQ(headers.size(), 1u);
  ASSERT_EQ(routing.size(), 1u);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_EQ(returns.size(), 2u);
  const auto at = [&](const XEControlContainer* box) { return std::find(boxes.begin(), boxes.end(), box) - boxes.begin(); };
  slots.insert(slots.end(), returns.begin(), returns.end());
  for (const XEControlContainer* box : slots) {
    EXPECT_LT(at(box), at(routing[0])) << box->rect.left << "," << box->rect.top;
    EXPECT_EQ(CoveringPixels(*box, *routing[0]), 0) << box->rect.left << "," << box->rect.top;
  }
  EXPECT_GT(InkedPixels(*routing[0]), 0);  // the frame is drawn
  for (const XEControlContainer* box : boxes)
    if (at(box) > at(headers[0]))
      EXPECT_EQ(CoveringPixels(*headers[0], *box), 0) << box->rect.left << "," << box->rect.top;
}

}  // namespace pagetest
