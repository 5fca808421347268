#include "toolkit/LayoutBuilder.h"

#include <cstring>

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

CLayoutItem Item(const char* kind, const char* text, const char* resource, int32_t itemClass, int32_t id, int x, int y,
                 int w, int h) {
  return {kind, text, resource, itemClass, id, x, y, w, h, 0, nullptr};
}

struct KindClass {
  const char* kind;
  int32_t itemClass;
};

constexpr KindClass kKindClasses[] = {
    {"popupmenu", kSelector},   {"paramsel", kSelector},    {"paramselAMS", kSelector},   {"paramselLL", kSelector},
    {"paramselLLL", kSelector}, {"paramselM", kSelector},   {"paramselML", kSelector},    {"paramselSS", kSelector},
    {"progselectS", kSelector}, {"progselectS_SS", kSelector}, {"drmpatsel", kSelector},  {"drmpatselL", kSelector},
    {"drmsndsel", kSelector},   {"checkbox", kSwitch},      {"push", kSwitch},            {"catimage", kSwitch},
    {"arpptsw", kSwitch},       {"arpassign", kSwitch},     {"valuebar", kValueBar},      {"valuebar2", kValueBar},
    {"edittext", kEditText},    {"knob", kKnob},            {"keytrk", kLabel},           {"velozone", kLabel},
    {"velozonedr", kLabel},
};

}  // namespace

int32_t ClassOfKind(const char* kind) {
  if (!kind) return -1;
  for (const KindClass& k : kKindClasses)
    if (std::strcmp(k.kind, kind) == 0) return k.itemClass;
  return -1;
}

Layout& Layout::Add(const Box& box) {
  // The frame images are wider than any box: drawn at their own width they would run across the
  // boxes beside and to the page's edge.
  const int frameWidth = box.frameWidth > 0 ? box.frameWidth : box.width;
  items_.push_back(Item("bmp", "", box.frame, box.frameClass, kNoId, box.x, box.y, frameWidth, 0));
  Text(box.title, box.x + 5, box.y + 4, box.titleWidth, kTitleFont);
  const int bx = box.bodyX >= 0 ? box.bodyX : box.x;
  const int by = box.bodyY >= 0 ? box.bodyY : box.y + 20;
  return Image(kBody, kContainer, bx, by, box.width, box.height);
}

Layout& Layout::Text(const char* text, int x, int y, int width, const char* font, int32_t id) {
  const int32_t itemClass = std::strcmp(font, kTitleFont) == 0 ? kHeading : kLabel;
  items_.push_back(Item("text", text, font, itemClass, id, x, y, width, 13));
  return *this;
}

Layout& Layout::OwnText(const std::string& text, int x, int y, int width, const char* font, int32_t id) {
  texts_->push_back(text);
  return Text(texts_->back().c_str(), x, y, width, font, id);
}

Layout& Layout::Image(const char* image, int32_t itemClass, int x, int y, int width, int height) {
  items_.push_back(Item("bmp", "", image, itemClass, kNoId, x, y, width, height));
  return *this;
}

Layout& Layout::Picture(const char* kind, const char* image, int32_t id, int x, int y, int width, int height) {
  items_.push_back(Item(kind, "", image, kLabel, id, x, y, width, height));
  return *this;
}

Layout& Layout::Control(const char* kind, int32_t id, int x, int y, int width, int height, const char* image) {
  items_.push_back(Item(kind, "", image, ClassOfKind(kind), id, x, y, width, height));
  return *this;
}

Layout& Layout::Add(const Row& row) {
  if (row.label)
    Text(row.label, row.labelX, row.y, row.labelWidth, kLabelFont, row.labelled ? row.id + kLabelIdOffset : kNoId);
  return Control(row.kind, row.id, row.x, row.y, row.width, row.height, row.image);
}

Layout& Layout::Add(std::initializer_list<Row> rows) {
  for (const Row& row : rows) Add(row);
  return *this;
}

Layout& Layout::Column(int boxX, int y, std::initializer_list<Cell> cells, const ColumnStyle& style) {
  const int labelX = boxX + style.labelOffset;
  for (const Cell& c : cells) {
    if (!c.kind) {
      Heading(c.label, labelX, y, style.labelWidth + 40);
    } else if (std::strcmp(c.kind, "checkbox") == 0) {
      Add(Row{.label = c.label, .kind = c.kind, .id = c.id, .x = labelX, .y = y, .width = 13, .labelX = labelX + 20,
              .labelWidth = style.labelWidth + 60, .labelled = style.labelled});
    } else {
      Add(Row{.label = c.label, .kind = c.kind, .id = c.id, .x = boxX + style.controlOffset, .y = y, .width = c.width,
              .labelX = labelX, .labelWidth = style.labelWidth, .labelled = style.labelled});
    }
    y += style.step;
  }
  return *this;
}

Layout& Layout::CopyOf(const Layout& other, const std::function<void(CLayoutItem&)>& fn) {
  for (CLayoutItem item : other.items_) {
    if (fn) fn(item);
    items_.push_back(item);
  }
  return *this;
}

std::function<void(CLayoutItem&)> ShiftIds(int32_t offset) {
  return [offset](CLayoutItem& item) {
    const bool view = item.id >= kFirstViewId && item.id < kLabelIdOffset;
    if (item.id != kNoId && !view) item.id += offset;
  };
}

Layout& LayoutSet::New(int32_t code) { return layouts_.emplace_back(code, &texts_); }

Layout& LayoutSet::Copy(int32_t code, int32_t from, const std::function<void(CLayoutItem&)>& fn) {
  const Layout* source = Find(from);
  Layout& made = New(code);
  if (source) made.CopyOf(*source, fn);
  return made;
}

const char* LayoutSet::Keep(const std::string& text) {
  texts_.push_back(text);
  return texts_.back().c_str();
}

const Layout* LayoutSet::Find(int32_t code) const {
  for (const Layout& layout : layouts_)
    if (layout.Code() == code) return &layout;
  return nullptr;
}

std::vector<CLayoutItem> LayoutSet::Pages(std::span<const int32_t> codes) const {
  std::vector<CLayoutItem> pages;
  for (int32_t code : codes) {
    const Layout* layout = Find(code);
    const auto count = layout ? static_cast<int32_t>(layout->Items().size()) : 0;
    pages.push_back({kGsvLayoutPageKind, "", "", code, kNoId, 0, 0, kGsvLayoutPageWidth, kGsvLayoutPageHeight, count,
                     count ? layout->Items().data() : nullptr});
  }
  return pages;
}

}  // namespace gsvlayout
