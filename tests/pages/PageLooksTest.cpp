// Every page the editor builds, looked at as a whole: each shown over the simulated instrument
// (the modes, tabs and sub-tabs as the walk takes them), then checked for what a musician sees
// as unfinished: a label cut short by its own width, a hole in the page (pixels a control left
// transparent, through which the layer beneath shows), a control running out of the drawn box
// it starts in. One walk shows every page once and gives it to every look; each look is a test
// of its own, with only its own failures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "controls/CMMPCtrlFlash.h"
#include "controls/CMMPCtrlList.h"
#include "controls/CXBCtrlCatImage.h"
#include "controls/XEDropdownList.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/CTabPageLayer.h"
#include "editor/XEControlContainer.h"
#include "model/ImageLayout.h"
#include "pages/global_browsers/FavoritePages.h"
#include "tests/host/HostWalkFixture.h"
#include "tests/host/HostWalkPlan.h"
#include "tests/toolkit/TextInk.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/LayoutTable.h"

namespace {

using hostwalk::WalkStep;

// The editor over the simulated instrument, opened outside a test's own fixture: one walk serves
// every check.
class OpenedEditor : public hostwalk::WalkOnSimulator {
 public:
  OpenedEditor() { SetUp(); }
  ~OpenedEditor() override { TearDown(); }
  void TestBody() override {}
  bool IsOpen() const { return root != nullptr; }
  void Draw() {
    view.SetNeedsDisplay();
    view.DisplayNow();
  }

  using WalkOnSimulator::ModalPage;
  using WalkOnSimulator::Model;
  using WalkOnSimulator::Press;
  using WalkOnSimulator::root;
  using WalkOnSimulator::Settle;
};

// A look at every page of the walk. The failures a look reports are its own test's: the walk
// keeps them apart, so one look's failures neither hide nor add to another's.
class PageCheck {
 public:
  virtual ~PageCheck() = default;
  // The page shown and drawn, with the walk step's name.
  virtual void Look(CTabPageLayer& page, const std::string& name) = 0;
  // After every look has seen the page: what the look opens from it (and closes again).
  virtual void Use(OpenedEditor&, CTabPageLayer&, const std::string&) {}
  // After the walk's last page.
  virtual void End() {}
};

bool InCorner(const CGsvRect& r, int x, int y) {
  constexpr int kCorner = 3;
  const bool atSide = x < r.left + kCorner || x >= r.right - kCorner;
  const bool atEnd = y < r.top + kCorner || y >= r.bottom - kCorner;
  return atSide && atEnd;
}

// The overview's small graphs have no image of their own: they show what lies beneath them.
bool IsOverviewGraph(const CGsvControl* c) {
  const auto* envelope = dynamic_cast<const CXBCtrlEnvelopeGraph*>(c);
  const auto* filter = dynamic_cast<const CXBCtrlFilterGraph*>(c);
  return (envelope && !envelope->GetParams().background) || (filter && !filter->GetParams().background);
}

std::string Where(const std::string& page, const CGsvControl& c) {
  const CGsvRect& r = c.GetRect();
  return page + ": control " + std::to_string(c.GetId()) + " at " + std::to_string(r.left) + "," +
         std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" + std::to_string(r.Height());
}

// Labels whose room the page's design fixes narrower than their text: left as they are.
bool IsKnownNarrowLabel(const std::string& text) {
  static const char* const kTexts[] = {
      "Bus (IFX/Output) Select",                   // the drum kit's voice layout gives it 76 pixels
      "Cut(ZUB)/Presence",                         // effect parameter names have 83 pixels before the control
      "Guitar Amp Model + Parametric 4-Band EQ",  // an effect's title line has 188 pixels
  };
  for (const char* t : kTexts)
    if (text == t) return true;
  return false;
}

// The rightmost column a text inks when drawn from x 0 (every glyph's inked columns at its pen
// position), or -1 for a text that inks nothing.
int InkRight(const CGsvBitmapFont* font, const std::string& text) {
  int right = -1, pen = 0;
  for (const char ch : text) {
    const unsigned char c = CGsvBitmapFont::Code(ch);
    for (int y = 0; y < font->cellHeight; ++y) {
      const uint32_t* row = font->strip->Row(c * font->cellHeight + y);
      for (int x = 0; x < std::min(font->drawWidth[c], font->strip->GetWidth()); ++x)
        if (row[x] >> 24) right = std::max(right, pen + x);
    }
    pen += font->advance[c];
  }
  return right;
}

// Every item of every list a page or a selector shows: its text fits its cell's inner area, and
// a cell shown draws the whole text (its ink reaches as far right as the text's own).
void CheckListCells(const CTabPageLayer& page, const std::string& name) {
  const CGsvBmp* drawn = page.GetOffscreen() ? page.GetOffscreen()->GetBitmap() : nullptr;
  ASSERT_NE(drawn, nullptr) << name;
  for (int i = 0; i < page.GetControlCount(); ++i) {
    const auto* list = dynamic_cast<const CMMPCtrlList*>(page.GetControl(i));
    if (!list || !list->IsVisible()) continue;
    const CListParams& p = list->GetParams();
    if (!p.proportional || !p.font || !p.font->strip || !p.font->strip->HasPixels() || !p.background) continue;
    const CGsvRect& r = list->GetRect();
    const int cellWidth = r.Width() / std::max(p.columns, 1);
    const int innerRight = cellWidth - p.insetX;  // one past the inner area, from the cell's left
    const int textLeft = p.insetX + p.textX;      // lists with centred texts are not made here
    ASSERT_NE(p.textX, 0) << Where(name, *list);
    for (int index = 0; index < list->GetItemCount(); ++index) {
      const CGsvCtrlListItem* item = list->GetItem(index);
      if (!item || !item->IsVisible() || item->Text().empty()) continue;
      const int textRight = InkRight(p.font, item->Text());
      if (textRight < 0) continue;
      EXPECT_LT(textLeft + textRight, innerRight)
          << Where(name, *list) << " item " << index << " '" << item->Text() << "' is wider than its cell";
    }
    for (int slot = 0; slot < list->GetItemsPerPage(); ++slot) {
      const int index = list->GetIndexOfSlot(slot);
      const CGsvCtrlListItem* item = list->GetItem(index);
      if (!item || !item->IsVisible() || item->Text().empty()) continue;
      const int textRight = InkRight(p.font, item->Text());
      if (textRight < 0 || textLeft + textRight >= innerRight) continue;  // reported above
      const CGsvPoint cell = list->GetCellOfSlot(slot);
      const CGsvPoint origin = list->GetCellOrigin(cell.x, cell.y);
      const CGsvPoint end = list->GetCellOrigin(cell.x + 1, cell.y + 1);
      const int height = end.y - origin.y;
      const int cellRight = end.x - origin.x - p.insetX;
      // Where the drawn cell differs from its plain look (the item's fill, or the background),
      // inside the inner area but its one-pixel rim (an item's frame).
      int inked = -1;
      for (int y = p.insetY + 1; y < height - p.insetY - 1; ++y)
        for (int x = p.insetX + 1; x < cellRight - 1; ++x) {
          uint32_t plain = 0;
          if (item->IsSelected())
            plain = p.selectedColour;
          else if (item->HasFill())
            plain = p.fillColour;
          else
            plain = p.background->Row(p.backgroundY + origin.y - r.top + y)[p.backgroundX + origin.x - r.left + x];
          if (drawn->Row(origin.y + y)[origin.x + x] != plain) inked = std::max(inked, x);
        }
      // The faintest edge of the last glyph may blend to nothing.
      EXPECT_GE(inked, textLeft + textRight - 1)
          << Where(name, *list) << " slot " << slot << " '" << item->Text() << "' is drawn cut short";
    }
  }
}

// Every list of every page, and of each kind of selector the pages open (once, from the first
// page that has one).
class ListCellsShowTheirWholeText : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override { CheckListCells(page, name); }
  void Use(OpenedEditor& editor, CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      auto* selector = dynamic_cast<XESoundSelector*>(page.GetControl(i));
      if (!selector || !selector->IsVisible() || !selector->IsEnabled()) continue;
      if (!page.FindControlBinding(selector).section) continue;
      const int32_t kind = CTabPageLayer::BrowserKindOf(selector->GetSelectorKind());
      if (!seen_.insert(kind).second) continue;
      editor.Press(page, *selector);
      CTabPageLayer* modal = editor.ModalPage();
      EXPECT_NE(modal, nullptr) << name << ": selector kind " << kind << " opened nothing";
      if (modal) {
        editor.Draw();
        CheckListCells(*modal, name + " selector kind " + std::to_string(kind));
        editor.root->CloseModal();
      }
      editor.Settle();
    }
  }
  void End() override { EXPECT_FALSE(seen_.empty()); }

 private:
  std::set<int32_t> seen_;
};

// The pixels a text inks when drawn at (0, 0), as a rectangle; empty for a text that inks nothing.
CGsvRect InkBox(const CGsvBitmapFont* font, const std::string& text) {
  CGsvRect box{0, 0, 0, 0};
  const int right = InkRight(font, text);
  if (right < 0) return box;
  int top = font->cellHeight, bottom = 0;
  for (const char ch : text) {
    const unsigned char c = CGsvBitmapFont::Code(ch);
    for (int y = 0; y < font->cellHeight; ++y) {
      const uint32_t* row = font->strip->Row(c * font->cellHeight + y);
      for (int x = 0; x < std::min(font->drawWidth[c], font->strip->GetWidth()); ++x)
        if (row[x] >> 24) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  box.Set(0, top, right + 1, bottom);
  return box;
}

// Where a label's text inks on its page; empty for a label that shows nothing.
CGsvRect DrawnInk(const XEStaticText& text) {
  const CGsvBitmapFont* font = text.GetFont();
  if (!text.IsVisible() || !font || !font->strip || !font->strip->HasPixels() || !*text.GetData()) return {};
  const CGsvRect ink = InkBox(font, text.GetData());
  if (ink.Width() <= 0) return {};
  const XEStaticTextPlacement at = text.TextPlacement();
  const CGsvRect& r = text.GetRect();
  const int left = r.left + at.x, top = r.top + at.y;
  return {left + ink.left, top + ink.top, left + std::min<int>(ink.right, at.width), top + ink.bottom};
}

bool Overlap(const CGsvRect& a, const CGsvRect& b) {
  return a.Width() > 0 && b.Width() > 0 && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

bool Contains(const CGsvRect& outer, const CGsvRect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// No label's text lies under another control, nor partly over one, nor over another label's
// text; a picture, or a control drawn before it, that holds the whole text is what it stands on.
class LabelsShareNoPixels : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      const auto* text = dynamic_cast<const XEStaticText*>(page.GetControl(i));
      if (!text) continue;
      const CGsvRect drawn = DrawnInk(*text);
      if (drawn.Width() <= 0) continue;
      for (int j = 0; j < page.GetControlCount(); ++j) {
        const CGsvControl* other = page.GetControl(j);
        if (j == i || !other->IsVisible()) continue;
        CGsvRect o = other->GetRect();
        if (const auto* label = dynamic_cast<const XEStaticText*>(other)) {
          if (j < i) continue;  // each pair once
          o = DrawnInk(*label);
        } else if ((j < i || dynamic_cast<const XEStaticBmp*>(other)) && Contains(o, drawn)) {
          continue;  // what the text is drawn on: a box's frame, a graph with its labels over it
        }
        if (Overlap(drawn, o))
          ADD_FAILURE() << Where(name, *text) << " '" << text->GetData() << "' shares pixels with "
                        << Where(name, *other) << " " << typeid(*other).name()
                        << (dynamic_cast<const XEStaticText*>(other) ? std::string(" '") + other->GetData() + "'" : "");
      }
    }
  }
};

// Value bars known to show their text cut ("page:0xID"). Each entry is expected to fail until
// it is mended; an entry that fits fails the check so that the list stays exact.
const std::set<std::string> kKnownCutValues = {
};

// Every value bar that shows its number shows the whole display text in its number box.
class ValueBarsShowTheirWholeValue : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      const auto* bar = dynamic_cast<const CXBCtrlHorizontalValueBar*>(page.GetControl(i));
      if (!bar || !bar->IsVisible() || !*bar->GetData()) continue;
      const CValueBarParams& p = bar->GetParams();
      if (!p.showNumber || !p.digitStrip) continue;
      const std::string text = bar->GetData();
      const bool proportional = p.fontKind != 0 && p.font && p.font->strip && p.font->strip->HasPixels();
      const bool fits = proportional ? InkRight(p.font, text) < p.digitCount * p.cellWidth
                                     : static_cast<int>(text.size()) <= p.digitCount;
      char id[16];
      std::snprintf(id, sizeof id, "0x%04X", static_cast<unsigned>(page.FindControlBinding(bar).id));
      const std::string key = name + ":" + id;
      if (kKnownCutValues.count(key)) {
        cut_.insert(key);
        EXPECT_FALSE(fits) << key << " '" << text << "' fits now: take it off the known cut values";
        continue;
      }
      EXPECT_TRUE(fits) << Where(name, *bar) << " parameter " << id << " '" << text << "' is cut by its "
                        << p.digitCount << "-digit box";
    }
  }
  void End() override {
    for (const std::string& key : kKnownCutValues)
      EXPECT_TRUE(cut_.count(key)) << key << " is no longer shown: take it off the known cut values";
  }

 private:
  std::set<std::string> cut_;
};

// Every drop-down shows the whole text of its choice left of its arrow.
class DropDownsShowTheirWholeChoice : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      const auto* dropdown = dynamic_cast<const XEDropdownList*>(page.GetControl(i));
      if (!dropdown || !dropdown->IsVisible()) continue;
      const CGsvBitmapFont* font = dropdown->GetFont();
      const std::string text = dropdown->ShownText();
      if (!font || !font->strip || !font->strip->HasPixels() || text.empty()) continue;
      EXPECT_LT(InkRight(font, text), dropdown->GetRect().Width() - dropdown->GetRightInset())
          << Where(name, *dropdown) << " '" << text << "' runs under its arrow";
    }
  }
};

class LabelsFitTheirWidth : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      const auto* text = dynamic_cast<const XEStaticText*>(page.GetControl(i));
      if (!text || !text->IsVisible() || !text->GetFont() || !*text->GetData()) continue;
      if (IsKnownNarrowLabel(text->GetData())) continue;
      EXPECT_LE(texttest::InkWidth(text->GetFont(), text->GetData()), text->GetRect().Width())
          << Where(name, *text) << " '" << text->GetData() << "'";
    }
  }
};

// No pixel of a drawn page is left transparent (the layer beneath would show through it); each
// hole is laid at the door of the topmost control over it. The rounded corners of a control's
// frame image (three pixels each way) do not count.
class NoHoles : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    const CGsvOffscreenContext* offscreen = page.GetOffscreen();
    ASSERT_NE(offscreen, nullptr) << name;
    const CGsvBmp* bmp = offscreen->GetBitmap();
    std::map<const CGsvControl*, int> holes;
    std::map<const CGsvControl*, CGsvRect> spans;  // where each one's holes lie
    for (int y = 0; y < bmp->GetHeight(); ++y)
      for (int x = 0; x < bmp->GetWidth(); ++x) {
        if ((bmp->Row(y)[x] >> 24) == 0xFF) continue;
        const CGsvControl* top = nullptr;
        for (int i = 0; i < page.GetControlCount(); ++i) {
          const CGsvControl* c = page.GetControl(i);
          const CGsvRect& r = c->GetRect();
          if (c->IsVisible() && x >= r.left && x < r.right && y >= r.top && y < r.bottom) top = c;
        }
        if (top && InCorner(top->GetRect(), x, y)) continue;
        if (IsOverviewGraph(top)) continue;
        ++holes[top];
        CGsvRect& span = spans.try_emplace(top, CGsvRect{x, y, x + 1, y + 1}).first->second;
        span.Set(std::min<int>(span.left, x), std::min<int>(span.top, y), std::max<int>(span.right, x + 1),
                 std::max<int>(span.bottom, y + 1));
      }
    for (const auto& [control, count] : holes)
      ADD_FAILURE() << (control ? Where(name, *control) + " " + typeid(*control).name() : name + ": the page itself")
                    << ": " << count << " transparent pixels within " << spans[control].left << ","
                    << spans[control].top << " to " << spans[control].right << "," << spans[control].bottom;
  }
};

// A control that starts in a box a page draws (a container showing its image, or a part of it)
// ends in it: one running past the box's edge is cut there or draws over what lies beside.
class ControlsEndInTheirBox : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (const XEControlContainer* box : page.GetContainers()) {
      if (!box->background || box->background->GetWidth() < box->rect.Width() ||
          box->background->GetHeight() < box->rect.Height())
        continue;  // a click area, not a drawn box
      const CGsvRect& b = box->rect;
      for (int i = 0; i < page.GetControlCount(); ++i) {
        const CGsvControl* c = page.GetControl(i);
        const CGsvRect& r = c->GetRect();
        if (!c->IsVisible() || r.left < b.left || r.left >= b.right || r.top < b.top || r.top >= b.bottom) continue;
        // A timbre's MIDI indicator is a badge larger than the number box it lights; it shows only
        // while the timbre plays.
        if (dynamic_cast<const CMMPCtrlFlash*>(c)) continue;
        EXPECT_TRUE(r.right <= b.right && r.bottom <= b.bottom)
            << Where(name, *c) << " " << typeid(*c).name() << " runs out of the box at " << b.left << "," << b.top
            << " " << b.Width() << "x" << b.Height();
      }
    }
  }
};

// Where a control draws when it draws alone on a clear layer of the given size: the box of the
// pixels it sets.
CGsvRect InkOfControlAlone(CGsvControl& control, int width, int height) {
  CGsvOffscreenContext alone(width, height);
  if (!alone.IsCreated()) return {};
  control.Draw(&alone);
  const CGsvBmp* bmp = alone.GetBitmap();
  CGsvRect ink{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bmp->Row(y)[x] != 0)
        ink.Set(std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x + 1),
                std::max<int>(ink.bottom, y + 1));
  return ink.right > ink.left ? ink : CGsvRect{};
}

// A category badge is whole: it draws inside its own rectangle only, and no other control shown
// on its layer lies over any part of it, nor under it but a box that holds it whole and is drawn
// first (what it stands on).
void CheckBadgeStandsClear(const CGsvWindowLayer& layer, CGsvControl& badge, const std::string& name) {
  const CGsvOffscreenContext* drawn = layer.GetOffscreen();
  ASSERT_NE(drawn, nullptr) << name;
  const CGsvRect& r = badge.GetRect();
  const CGsvRect ink = InkOfControlAlone(badge, drawn->GetBitmap()->GetWidth(), drawn->GetBitmap()->GetHeight());
  EXPECT_GT(ink.Width(), 0) << Where(name, badge) << " draws nothing";
  EXPECT_TRUE(Contains(r, ink)) << Where(name, badge) << " draws from " << ink.left << "," << ink.top << " to "
                                << ink.right << "," << ink.bottom << ", beyond its rectangle";
  int index = -1;
  for (int i = 0; i < layer.GetControlCount(); ++i)
    if (layer.GetControl(i) == &badge) index = i;
  for (int j = 0; j < layer.GetControlCount(); ++j) {
    const CGsvControl* other = layer.GetControl(j);
    if (other == &badge || !other->IsVisible()) continue;
    const CGsvRect& o = other->GetRect();
    if (j < index && Contains(o, r)) continue;
    const CGsvRect drawnArea = Contains(r, ink) ? r : ink;
    EXPECT_FALSE(Overlap(drawnArea, o)) << Where(name, badge) << " shares pixels with " << Where(name, *other) << " "
                                        << typeid(*other).name();
  }
}

// Every category badge a page shows (the timbres' and tracks' icons of the mixers, the
// favorite's badge) stands clear.
class BadgesStandClear : public PageCheck {
 public:
  void Look(CTabPageLayer& page, const std::string& name) override {
    for (int i = 0; i < page.GetControlCount(); ++i) {
      CGsvControl* c = page.GetControl(i);
      const bool badge = dynamic_cast<CXBCtrlCatImage*>(c) || c->GetId() == FavoriteMainLayer::kCategoryImageId;
      if (!badge || !c->IsVisible()) continue;
      ++seen_;
      CheckBadgeStandsClear(page, *c, name);
    }
  }
  // Both mixers' 16 rows, and the favorites' two halves.
  void End() override { EXPECT_GE(seen_, 2 * 16 + 2); }

 private:
  int seen_ = 0;
};

// The looks, one test each.
enum Look {
  kListCells,
  kLabelsApart,
  kValueBars,
  kDropDowns,
  kLabelWidths,
  kHoles,
  kBoxes,
  kBadges,
  kLookCount
};

std::unique_ptr<PageCheck> MakeCheck(Look look) {
  switch (look) {
    case kListCells: return std::make_unique<ListCellsShowTheirWholeText>();
    case kLabelsApart: return std::make_unique<LabelsShareNoPixels>();
    case kValueBars: return std::make_unique<ValueBarsShowTheirWholeValue>();
    case kDropDowns: return std::make_unique<DropDownsShowTheirWholeChoice>();
    case kLabelWidths: return std::make_unique<LabelsFitTheirWidth>();
    case kHoles: return std::make_unique<NoHoles>();
    case kBoxes: return std::make_unique<ControlsEndInTheirBox>();
    case kBadges: return std::make_unique<BadgesStandClear>();
    case kLookCount: break;
  }
  return nullptr;
}

using Failures = std::vector<testing::TestPartResult>;

// Runs fn with the failures it reports (on this thread) kept in into instead of the running test's.
template <class Fn>
void KeepFailures(Failures& into, Fn fn) {
  testing::TestPartResultArray results;
  {
    const testing::ScopedFakeTestPartResultReporter keep(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    fn();
  }
  for (int i = 0; i < results.size(); ++i)
    if (results.GetTestPartResult(i).failed()) into.push_back(results.GetTestPartResult(i));
}

struct WalkFindings {
  Failures walk;  // the walk's own (the editor that did not open, a step that failed): every look's
  std::array<Failures, kLookCount> looks;
};

// The walk through every page, each page shown and drawn once and given to every look, then to
// what they open from it. What a look opens and closes must leave the image as it was, or the
// pages after it would show the others another instrument.
WalkFindings WalkEveryPage() {
  WalkFindings found;
  std::vector<std::unique_ptr<PageCheck>> checks;
  for (int look = 0; look < kLookCount; ++look) checks.push_back(MakeCheck(static_cast<Look>(look)));
  KeepFailures(found.walk, [&] {
    OpenedEditor editor;
    ASSERT_TRUE(editor.IsOpen());
    const std::vector<WalkStep> plan = hostwalk::MakePlan(*editor.root);
    ASSERT_FALSE(plan.empty());
    for (const WalkStep& step : plan) {
      hostwalk::Apply(*editor.root, step);
      editor.Settle();
      if (step.tab < 0) continue;
      CTabPageLayer* page = hostwalk::PageOf(*editor.root, step);
      if (!page || !page->IsVisible()) continue;
      editor.Draw();
      for (int look = 0; look < kLookCount; ++look)
        KeepFailures(found.looks[look], [&] { checks[look]->Look(*page, step.name); });
      const uint8_t* image = editor.Model().GetImage();
      const std::vector<uint8_t> before(image, image + Q52730::image::kImageSize);
      for (int look = 0; look < kLookCount; ++look)
        KeepFailures(found.looks[look], [&] { checks[look]->Use(editor, *page, step.name); });
      EXPECT_TRUE(std::equal(before.begin(), before.end(), editor.Model().GetImage()))
          << step.name << ": what the looks opened from the page changed the image";
    }
    for (int look = 0; look < kLookCount; ++look) KeepFailures(found.looks[look], [&] { checks[look]->End(); });
  });
  return found;
}

// Every look's test reports what the one walk (made by the first of them to run) found.
class PageLooks : public ::testing::Test {
 protected:
  static void Report(Look look) {
    static const WalkFindings found = WalkEveryPage();
    for (const Failures* failures : {&found.walk, &found.looks[look]})
      for (const testing::TestPartResult& f : *failures)
        ADD_FAILURE_AT(f.file_name() ? f.file_name() : __FILE__, f.line_number()) << f.message();
  }
};

TEST_F(PageLooks, EveryListCellShowsItsWholeText) { Report(kListCells); }
TEST_F(PageLooks, NoLabelSharesItsPixelsWithAnotherControl) { Report(kLabelsApart); }
TEST_F(PageLooks, EveryValueBarShowsItsWholeValue) { Report(kValueBars); }
TEST_F(PageLooks, EveryDropDownShowsItsWholeChoice) { Report(kDropDowns); }
TEST_F(PageLooks, EveryLabelFitsItsWidth) { Report(kLabelWidths); }
TEST_F(PageLooks, NoControlLeavesAHoleInItsPage) { Report(kHoles); }
TEST_F(PageLooks, EveryControlThatStartsInABoxEndsInIt) { Report(kBoxes); }
TEST_F(PageLooks, EveryCategoryBadgeIsWholeAndClearOfOtherControls) { Report(kBadges); }

// The front panel's category badge, in each mode the panel shows one in.
TEST_F(PageLooks, TheFrontPanelCategoryBadgeIsWholeAndClearOfOtherControls) {
  constexpr int kCategoryPicture = 80140;
  OpenedEditor editor;
  ASSERT_TRUE(editor.IsOpen());
  int shown = 0;
  for (const int mode : {0, 2}) {
    editor.root->ShowPage(mode, 0, 0);
    editor.Settle();
    editor.Draw();
    CGsvControl* badge = editor.root->FindControl(kCategoryPicture, 0);
    ASSERT_NE(badge, nullptr);
    if (!badge->IsVisible()) continue;
    ++shown;
    CheckBadgeStandsClear(*editor.root, *badge, "front panel, mode " + std::to_string(mode));
  }
  EXPECT_GT(shown, 0);
}

// A picture shows the box it stands in through its clear pixels: the arpeggio page's tone numbers
// over the edit box, not the page's background (nor a hole) around the digits.
TEST_F(PageLooks, APictureShowsTheBoxItStandsInThroughItsClearPixels) {
  constexpr int kGlobalMode = 6, kGlobalTab = 3, kArpPage = 4;
  OpenedEditor editor;
  ASSERT_TRUE(editor.IsOpen());
  editor.root->ShowPage(kGlobalMode, kArpPage, 0);
  editor.Settle();
  CTabPageLayer* page = hostwalk::PageOf(*editor.root, WalkStep{"arp", kGlobalTab, kArpPage, -1});
  ASSERT_NE(page, nullptr);
  editor.Draw();
  CGsvBmp* tone = CBitmapRepository::GetInstance()->GetBitmap("Image_Arp_Tone");
  ASSERT_NE(tone, nullptr);
  const XEStaticBmp* picture = nullptr;
  for (int i = 0; i < page->GetControlCount(); ++i)
    if (const auto* p = dynamic_cast<const XEStaticBmp*>(page->GetControl(i)); p && p->GetBitmap() == tone) picture = p;
  ASSERT_NE(picture, nullptr);
  const XEControlContainer* box = nullptr;
  const CGsvRect& r = picture->GetRect();
  for (const XEControlContainer* c : page->GetContainers())
    if (c->background && r.left >= c->rect.left && r.top >= c->rect.top && r.right <= c->rect.right &&
        r.bottom <= c->rect.bottom)
      box = c;
  ASSERT_NE(box, nullptr) << "the tone numbers stand in no box";
  const CGsvBmp* drawn = page->GetOffscreen()->GetBitmap();
  int clear = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      if (tone->Row(y)[x] >> 24) continue;
      ++clear;
      ASSERT_EQ(drawn->Row(r.top + y)[r.left + x],
                box->background->Row(r.top + y - box->rect.top)[r.left + x - box->rect.left])
          << "at " << x << "," << y << " of the tone numbers";
    }
  EXPECT_GT(clear, r.Width() * r.Height() / 2);  // the picture is mostly clear
}

}  // namespace
