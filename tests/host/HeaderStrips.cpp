#include "tests/host/HeaderStrips.h"

#include <algorithm>
#include <cstdlib>

#include "controls/XEStaticControls.h"
#include "editor/CTabPageLayer.h"
#include "editor/XEControlContainer.h"
#include "tests/toolkit/TextInk.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"

namespace hostwalk {

namespace {

constexpr int kEdgeSlack = 4;
constexpr const char* kStripImages[] = {"Container_Horizontal_1", "Container_Horizontal_Sub",
                                        "Container_Horizontal_Sub1", "Container_Horizontal_Sub2",
                                        "Container_Horizontal_Sub4"};

bool Overlap(const CGsvRect& a, const CGsvRect& b) { return a.left < b.right && a.right > b.left; }

std::string Where(const CGsvRect& r) {
  return "strip at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

}  // namespace

std::vector<std::string> HeaderStripFaults(const std::vector<StripItem>& items, const std::vector<StripTitle>& titles) {
  std::vector<std::string> out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].strip) continue;
    const CGsvRect& s = items[i].rect;
    // Its boxes start below the strips stacked right under it.
    int below = s.bottom;
    for (bool stacked = true; stacked;) {
      stacked = false;
      for (const StripItem& under : items)
        if (under.strip && under.rect.top == below && Overlap(under.rect, s)) below = under.rect.bottom, stacked = true;
    }
    int left = s.right, right = s.left;
    for (const StripItem& box : items) {
      if (box.strip || std::abs(box.rect.top - below) > kEdgeSlack || !Overlap(box.rect, s)) continue;
      left = std::min<int>(left, box.rect.left), right = std::max<int>(right, box.rect.right);
    }
    if (left >= right)
      out.push_back(Where(s) + " heads no box");
    else if (s.right > right)
      out.push_back(Where(s) + " runs past its boxes, which end at " + std::to_string(right));
    for (size_t j = i + 1; j < items.size(); ++j) {
      const CGsvRect& o = items[j].rect;
      if (items[j].strip && o.top < s.bottom && o.bottom > s.top && Overlap(o, s))
        out.push_back(Where(s) + " lies under the " + Where(o));
    }
    for (const StripTitle& t : titles) {
      if (t.rect.top < s.top || t.rect.top >= s.bottom || t.rect.left < s.left || t.rect.left >= s.right) continue;
      if (t.ink > t.rect.Width()) out.push_back(Where(s) + ": \"" + t.text + "\" is cut by its width");
      if (t.rect.left + t.ink > s.right) out.push_back(Where(s) + ": \"" + t.text + "\" runs out of its strip");
    }
  }
  return out;
}

std::vector<std::string> HeaderStripFaults(const CTabPageLayer& page, int* strips) {
  CBitmapRepository* images = CBitmapRepository::GetInstance();
  const auto isStrip = [&](const CGsvBmp* bmp) {
    return bmp && std::any_of(std::begin(kStripImages), std::end(kStripImages),
                              [&](const char* name) { return images && images->GetBitmap(name) == bmp; });
  };
  std::vector<StripItem> items;
  for (const XEControlContainer* c : page.GetContainers()) {
    // A click area is no drawn box.
    if (!c->visible || !c->background || c->background->GetWidth() < c->rect.Width() ||
        c->background->GetHeight() < c->rect.Height())
      continue;
    items.push_back({c->rect, isStrip(c->background)});
    if (strips) *strips += items.back().strip;
  }
  std::vector<StripTitle> titles;
  for (int i = 0; i < page.GetControlCount(); ++i) {
    const auto* text = dynamic_cast<const XEStaticText*>(page.GetControl(i));
    if (!text || !text->IsVisible() || !text->GetFont() || !*text->GetData()) continue;
    titles.push_back({text->GetRect(), texttest::InkWidth(text->GetFont(), text->GetData()), text->GetData()});
  }
  return HeaderStripFaults(items, titles);
}

}  // namespace hostwalk
