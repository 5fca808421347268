// The layout items' keywords and the controls they build.
#include <map>
#include <string>

#include "controls/factory/XEControlCreater.h"
#include "controls/factory/FactoryControls.h"
#include "toolkit/GsvControl.h"
#include "toolkit/LayoutItem.h"

namespace {

// The 39 keywords and their kinds; kinds 1 to 10, 24 and 31 have none.
struct Keyword {
  const char* word;
  int kind;
};
constexpr Keyword kKeywords[] = {
    {"text", 0},          {"checkbox", 11},      {"edittext", 12},       {"popupmenu", 13},
    {"valuebar", 14},     {"valuebar2", 15},     {"knob", 16},           {"knob2", 17},
    {"push", 18},         {"keytrk", 19},        {"velozone", 20},       {"velozonedr", 21},
    {"bmp", 22},          {"sndsel", 23},        {"sndselLL", 25},       {"sndselLLNUM", 26},
    {"drmsndsel", 27},    {"drmpatsel", 28},     {"drmpatselL", 29},     {"drmkitsndsel", 30},
    {"audriffsel", 32},   {"exctrlsel", 33},     {"paramsel", 34},       {"paramselSS", 35},
    {"paramselS", 36},    {"paramselM", 37},     {"paramselML", 38},     {"paramselL", 39},
    {"paramselLL", 40},   {"paramselLLL", 41},   {"paramselNL", 42},     {"paramselAMS", 43},
    {"progselect", 44},   {"progselectS", 45},   {"progselectL", 46},    {"progselectS_SS", 47},
    {"arpptsw", 48},      {"arpassign", 49},     {"catimage", 50},
};
// The count is written out by hand, so adding or dropping a keyword stops the build until this
// number follows. A repeated word would still pass, and KeywordMap would keep the later kind.
static_assert(std::size(kKeywords) == 39);

// The sound-selector keywords: selector kind and style.
struct Selector {
  int kind, selectorKind, style;
};
// Searched by kind at the end of CreateFromLayoutItem, so a kind that also has a case in the
// switch there would not reach its row. For example "sndselLLNUM" is kind 26, and its row asks for
// selector kind 4 in style 9.
constexpr Selector kSelectors[] = {
    {23, 4, 4},   {25, 4, 10},  {26, 4, 9},   {27, 9, 10},  {28, 10, 4},  {29, 10, 11}, {30, 11, 11},
    {34, 13, 3},  {35, 13, 0},  {36, 13, 1},  {37, 13, 6},  {38, 13, 7},  {39, 13, 8},  {40, 13, 11},
    {41, 13, 12}, {43, 14, 3},  {44, 5, 8},   {45, 4, 5},   {46, 5, 11},  {47, 6, 5},
};

const std::map<std::string, int>& KeywordMap() {
  // Filled on the first call and never deleted, so the returned reference stays valid until the
  // process ends, even for code that runs during static destruction.
  static std::map<std::string, int>* map = [] {
    auto* m = new std::map<std::string, int>;
    for (const Keyword& k : kKeywords) (*m)[k.word] = k.kind;
    return m;
  }();
  return *map;
}

bool Is(const char* s, const char* t) { return s && std::string(s) == t; }

}  // namespace

// Answers -1 for a null item, an item without a keyword and a word not in the table. The match is
// exact, case included.
int XEControlCreater::LookupControlKind(const CLayoutItem* item) {
  if (!item || !item->kind) return -1;
  const std::map<std::string, int>& map = KeywordMap();
  const auto it = map.find(item->kind);
  return it == map.end() ? -1 : it->second;
}

// The limits run from wide to narrow and the first one met wins, so their order matters. A width
// of 100 fails 154, 128 and 115 but meets 96, giving style 5; a width of 30 meets none and gives
// -1.
int XEControlCreater::DropdownStyleForWidth(int w) {
  if (w >= 154) return 1;
  if (w >= 128) return 2;
  if (w >= 115) return 3;
  if (w >= 96) return 5;
  if (w >= 80) return 6;
  if (w >= 65) return 7;
  if (w >= 40) return 8;
  if (w >= 31) return 10;
  return -1;
}

CGsvControl* XEControlCreater::CreateFromLayoutItem(const CLayoutItem* item) const {
  const int kind = LookupControlKind(item);
  // The upper limit applies to the table as well: a keyword added with a kind above kLastKind
  // builds nothing until that constant is raised.
  if (kind < 0 || kind > kLastKind) return nullptr;
  const int id = item->id, x = item->x, y = item->y, w = item->width, h = item->height;
  const char* text = item->text ? item->text : "";
  const char* resource = item->resource ? item->resource : "";
  switch (kind) {
    case 0: {
      // A resource that is neither of these two names, or is absent, falls back to style 0.
      const int style = Is(resource, "FontArialB12") ? 1 : Is(resource, "FontHelvB11") ? 2 : 0;
      return CreateLabel(x, y, text, w, h, style, 0, 1, id);
    }
    case 11: return CreateCheckBox(x, y, id, 0);
    case 12: return CreateEditTextBySize(x, y, w, h, id, false);
    case 13: {
      const int style = DropdownStyleForWidth(w);
      // An item under 31 wide has no style, so it builds nothing rather than passing -1 on.
      return style < 0 ? nullptr : CreateDropdownList(x, y, style, id);
    }
    case 14: return CreateHorizontalValueBar(x, y, w, 0, 100, 0, id, false);
    case 15: return CreateHorizontalValueBar(x, y, w, 0, 100, 0, id, true);
    case 16: return CreateKnob(x, y, 0, 100, 0, 0, 3, id, false);
    case 17: return CreateKnob(x, y, 0, 100, 0, 0, 3, id, true);
    case 18: return CreateSwitch(x, y, resource, 2, id, 0);
    case 19: return CreateKeyTrackGraph(x, y, w, id);  // the item's width is the graph mode
    case 20: return CreateVelocityZoneGraph(x, y, id, true);
    case 21: return CreateVelocityZoneGraph(x, y, id, false);
    case 22: return CreateStaticBitmap(x, y, w, h, resource, id);
    case 48: return CreateArpPatternView(x, y, id);
    case 49: return CreateArpAssign(x, y, id);
    case 50: return CreateCategoryImage(x, y, id);
    default: break;
  }
  for (const Selector& s : kSelectors)
    if (s.kind == kind) return CreateSoundSelector(x, y, s.selectorKind, s.style, id, 0);
  return nullptr;  // 32, 33 and 42 make no control
}
