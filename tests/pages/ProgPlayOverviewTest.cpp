// The play page's overview against the model: for programs of each oscillator mode, the boxes
// show what the program edit section holds (the mode, the envelopes' points, the filters' types,
// cut-off points and routings, the second oscillator's graphs only for a double program).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "link/SysExMessages.h"
#include "controls/XESoundSelector.h"
#include "editor/XEControlContainer.h"
#include "model/ImageLayout.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "tests/pages/PageShot.h"
#include "tests/pages/ProgPlayFixture.h"

namespace {

using pagetest::ProgPlayPage;

constexpr int kFilterGraph = 80193;  // + 15 per oscillator, + 1 for the second filter
constexpr int kFilterEg = 80195;     // + 15 per oscillator
constexpr int kAmpEg = 80196;        // + 15 per oscillator

struct Point {
  int32_t level, time;
};
struct Envelope {
  int id;  // the graph's control id
  Point points[6];
};
struct FilterShown {
  int id;
  int type;  // -1: not checked
  Point cutoff;  // point 0; level -1: not checked
  bool enabled;
};
struct OverviewCase {
  const char* what;
  int32_t oscMode;
  std::vector<std::pair<int32_t, int32_t>> values;  // program edit ids
  std::vector<Envelope> envelopes;
  std::vector<FilterShown> filters;
  bool osc2Graphs;
};

const OverviewCase kCases[] = {
    {"single: the pitch envelope's signed levels, a single filter",
     0,
     {{0x0100, -50}, {0x0101, 10}, {0x0102, 20}, {0x0103, 30}, {0x0104, 0}, {0x0105, 40}, {0x0106, 50},
      {0x0107, -99}, {0x0700, 0}, {0x0800, 2}, {0x0801, 0}, {0x0806, 30}, {0x0807, 10}},
     // Levels from 99 (the zero of -99..+99); the two points without a level sit at zero, the
     // sustain segment is fixed.
     {{0x500001, {{49, 0}, {119, 20}, {99, 60}, {99, 80}, {99, 198}, {0, 100}}}},
     {{kFilterGraph, 2, {109, 60}, true}, {kFilterGraph + 1, -1, {-1, -1}, false}},
     false},
    {"double: the second oscillator's amp envelope, serial filters with the first bypassed",
     1,
     {{0x1D00, 10}, {0x1D01, 5}, {0x1D02, 99}, {0x1D03, 20}, {0x1D04, 50}, {0x1D05, 60}, {0x1D06, 70},
      {0x1D07, 80}, {0x1700, 1}, {0x1800, 1}, {0x1801, 1}, {0x1900, 3}, {0x1901, 0}, {0x1906, 12}, {0x1907, 40}},
     // Levels doubled from 0; the release ends at 0.
     {{kAmpEg + 15, {{20, 0}, {198, 10}, {100, 40}, {140, 120}, {140, 198}, {0, 160}}}},
     {{kFilterGraph + 15, 4, {-1, -1}, true}, {kFilterGraph + 16, 3, {139, 24}, true}},
     true},
    {"drums: no second oscillator, whatever its routing",
     2,
     {{0x0A00, 5}, {0x0A01, 0}, {0x0A02, 7}, {0x0A03, 9}, {0x0A04, 0}, {0x0A05, 1}, {0x0A06, 2}, {0x0A07, 3},
      {0x0A08, 4}, {0x1700, 1}, {0x0700, 2}},
     {{kFilterEg, {{104, 0}, {106, 0}, {99, 18}, {101, 2}, {101, 198}, {103, 6}}}},
     {{kFilterGraph + 1, -1, {-1, -1}, true}, {kFilterGraph + 16, -1, {-1, -1}, false}},
     false},
};

TEST_F(ProgPlayPage, TheOverviewShowsTheProgramOfEachOscillatorMode) {
  for (const OverviewCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Q52730::ISection* edit = play->GetSection(ProgPlayLayer::kEditSection, 0x0000);
    ASSERT_NE(edit, nullptr);
    edit->SetValueEx(0x0000, c.oscMode, kSetNotify | kSetForce, 0);
    ASSERT_EQ(edit->GetValue(0x0000), c.oscMode);
    for (const auto& [id, value] : c.values) {
      Q52730::ISection* section = play->GetSection(ProgPlayLayer::kEditSection, id);
      ASSERT_NE(section, nullptr) << std::hex << id;
      section->SetValueEx(id, value, kSetNotify | kSetForce, 0);
      CParamRow row;
      ASSERT_TRUE(section->GetParamInfo(id, row));
      ASSERT_EQ(section->GetValue(id), value) << std::hex << id << std::dec << " " << row.minimum << ".." << row.maximum;
    }
    Tick();
    play->UpdateOverview();

    CGsvControl* mode = play->FindControl(ProgPlayLayer::kOscModeSwitchId, 0);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetValue(), c.oscMode);
    for (const Envelope& e : c.envelopes) {
      SCOPED_TRACE(e.id);
      auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(play->FindControl(e.id, 0));
      ASSERT_NE(graph, nullptr);
      for (int p = 0; p < 6; ++p) {
        CGraphPoint shown;
        ASSERT_TRUE(graph->GetPoint(&shown, p));
        EXPECT_EQ(shown.level, e.points[p].level) << "point " << p;
        EXPECT_EQ(shown.time, e.points[p].time) << "point " << p;
      }
    }
    for (const FilterShown& f : c.filters) {
      SCOPED_TRACE(f.id);
      auto* graph = dynamic_cast<CXBCtrlFilterGraph*>(play->FindControl(f.id, 0));
      ASSERT_NE(graph, nullptr);
      EXPECT_EQ(graph->IsEnabled(), f.enabled);
      if (f.type >= 0) {
        EXPECT_EQ(graph->GetFilterType(), f.type);
      }
      CGraphPoint cutoff;
      ASSERT_TRUE(graph->GetPoint(&cutoff, 0));
      if (f.cutoff.level >= 0) {
        EXPECT_EQ(cutoff.level, f.cutoff.level);
        EXPECT_EQ(cutoff.time, f.cutoff.time);
      }
    }
    int osc2 = 0;
    for (int i = 0; i < play->GetControlCount(); ++i) {
      CGsvControl* control = play->GetControl(i);
      if (control->GetId() < ProgPlayLayer::kFirstOsc2GraphId || control->GetId() > ProgPlayLayer::kLastOsc2GraphId)
        continue;
      ++osc2;
      EXPECT_EQ(control->IsEnabled(), c.osc2Graphs) << control->GetId();
    }
    EXPECT_GT(osc2, 0);
  }
}

// A program the instrument sends (its edit buffer, as after a program change on its panel)
// shows in the overview after the next tick.
TEST_F(ProgPlayPage, TheOverviewFollowsAProgramTheInstrumentSends) {
  namespace img = Q52730::image;
  constexpr int kOscModeByte = 1288;
  const uint8_t* image = Model().GetImage();
  synthtest::Bytes program(image + img::kCurrentProgramOffset, image + img::kCurrentProgramOffset + img::kProgramSize);
  Q52730::ISection* edit = play->GetSection(ProgPlayLayer::kEditSection, 0x0000);
  ASSERT_NE(edit, nullptr);
  const int32_t before = edit->GetValue(0x0000);
  const int32_t mode = before == 1 ? 2 : 1;
  program[kOscModeByte] = static_cast<uint8_t>((program[kOscModeByte] & ~0x07) | mode);
  CGsvControl* shown = play->FindControl(ProgPlayLayer::kOscModeSwitchId, 0);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetValue(), before);

  sim.SendMessage(sysex::BuildCurrentBufferDump(0, sysex::kCurrentProgram, program));
  EXPECT_TRUE(synthtest::Eventually([&] {
    loop.RunUntilIdle();
    return edit->GetValue(0x0000) == mode;
  }));
  Tick();
  EXPECT_EQ(shown->GetValue(), mode);
  // The second oscillator's graphs follow the mode (its filter B graph also follows its routing).
  for (int i = 0; i < play->GetControlCount(); ++i) {
    CGsvControl* control = play->GetControl(i);
    const int id = control->GetId();
    if (id >= ProgPlayLayer::kFirstOsc2GraphId && id <= ProgPlayLayer::kLastOsc2GraphId && id != kFilterGraph + 16) {
      EXPECT_EQ(control->IsEnabled(), mode == 1) << id;
    }
  }
}

}  // namespace

namespace {

// A selector or field that starts in a box of the overview drawn at its image's size ends in it: a
// selector or field running past the box's edge draws over the page beside it.
TEST_F(ProgPlayPage, EverySelectorAndFieldOfAnOverviewBoxLiesInsideTheBox) {
  int boxes = 0;
  for (const XEControlContainer* box : play->GetContainers()) {
    if (!box->background || box->background->GetWidth() != box->rect.Width() ||
        box->background->GetHeight() != box->rect.Height())
      continue;  // a click area, not a drawn box
    ++boxes;
    for (int i = 0; i < play->GetControlCount(); ++i) {
      const CGsvControl* c = play->GetControl(i);
      const CGsvRect& r = c->GetRect();
      if (!dynamic_cast<const XESoundSelector*>(c) && !dynamic_cast<const CGsvCtrlCharEditText*>(c)) continue;
      if (!c->IsVisible() || r.left < box->rect.left || r.left >= box->rect.right || r.top < box->rect.top ||
          r.top >= box->rect.bottom)
        continue;  // starts outside this box
      SCOPED_TRACE("control " + std::to_string(c->GetId()) + " at " + std::to_string(r.left) + "," +
                   std::to_string(r.top));
      EXPECT_GE(r.left, box->rect.left);
      EXPECT_GE(r.top, box->rect.top);
      EXPECT_LE(r.right, box->rect.right);
      EXPECT_LE(r.bottom, box->rect.bottom);
    }
  }
  EXPECT_GT(boxes, 10);  // the drawn boxes were found
}

// The drum track's pattern field shows its number and as much of the name as its room holds.
TEST_F(ProgPlayPage, TheDrumTrackPatternFitsItsField) {
  const CGsvControl* field = play->FindControl(0x0201, 0);
  ASSERT_NE(field, nullptr);
  const CGsvBitmapFont* font = CFontRegistry::GetInstance()->FindFont("FontGeneva9");
  ASSERT_NE(font, nullptr);
  const std::string shown = field->GetData();
  EXPECT_NE(shown.find(':'), std::string::npos) << shown;
  EXPECT_LE(GsvGetTextWidth(font, shown.c_str()), field->GetRect().Width() - 6) << shown;
}

// The filter-type pictures of each routing (0 single, 1 serial, 2 parallel, 3 24 dB) stand on the
// face of their filter box: inside its edge, above its graphs, clear of its title, apart from
// each other (one drawn over the other would change with the order they are redrawn in); the
// second shows for serial and parallel only.
TEST_F(ProgPlayPage, TheFilterTypePicturesOfEveryRoutingStandApartOnTheirBox) {
  const CGsvBitmapFont* font = CFontRegistry::GetInstance()->FindFont("FontGeneva9");
  ASSERT_NE(font, nullptr);
  const auto overlap = [](const CGsvRect& a, const CGsvRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const auto where = [](const CGsvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  for (int f = 0; f < 2; ++f) {
    const int32_t base = 0x1000 * f;
    const XEControlContainer* box = nullptr;
    for (const XEControlContainer* c : play->GetContainers())
      if (c->rect.left == 203 && c->rect.top == 6 + 60 * f) box = c;
    ASSERT_NE(box, nullptr);
    const CGsvControl* a = play->FindControl(0x0800 + base, 0);
    const CGsvControl* b = play->FindControl(0x0900 + base, 0);
    const CGsvControl* graph = play->FindControl(kFilterGraph + 15 * f, 0);
    ASSERT_TRUE(a && b && graph);
    const std::string title = "Filter" + std::to_string(f + 1);
    const CGsvRect titleRect{box->rect.left + 4, box->rect.top + 1,
                             box->rect.left + 4 + GsvGetTextWidth(font, title.c_str()), box->rect.top + 14};
    for (int32_t routing = 0; routing < 4; ++routing) {
      SCOPED_TRACE("filter " + std::to_string(f + 1) + " routing " + std::to_string(routing));
      Q52730::ISection* edit = play->GetSection(ProgPlayLayer::kEditSection, 0x0700 + base);
      ASSERT_NE(edit, nullptr);
      edit->SetValueEx(0x0700 + base, routing, kSetNotify | kSetForce, 0);
      ASSERT_EQ(edit->GetValue(0x0700 + base), routing);
      Tick();
      play->UpdateOverview();
      play->RefreshAllControls(true);  // shows every bound control it may
      EXPECT_TRUE(a->IsVisible());
      EXPECT_EQ(b->IsVisible(), routing == 1 || routing == 2);
      for (const CGsvControl* picture : {a, b}) {
        if (!picture->IsVisible()) continue;
        const CGsvRect& r = picture->GetRect();
        // The box image's outer line is its edge; the graphs start below the pictures' room.
        EXPECT_GE(r.left, box->rect.left + 1) << where(r);
        EXPECT_GE(r.top, box->rect.top + 1) << where(r);
        EXPECT_LE(r.right, box->rect.right - 1) << where(r);
        EXPECT_LE(r.bottom, graph->GetRect().top) << where(r);
        EXPECT_FALSE(overlap(r, titleRect)) << where(r) << " over the title";
      }
      if (b->IsVisible()) EXPECT_FALSE(overlap(a->GetRect(), b->GetRect())) << where(a->GetRect()) << " " << where(b->GetRect());
    }
  }
  // A shot for the contact sheet: a double program, the first filter parallel, the second serial.
  for (const auto& [id, value] : {std::pair{0x0000, 1}, {0x0700, 2}, {0x1700, 1}})
    play->GetSection(ProgPlayLayer::kEditSection, id)->SetValueEx(id, value, kSetNotify | kSetForce, 0);
  Tick();
  play->UpdateOverview();
  Tick();
  std::string error;
  EXPECT_TRUE(pagetest::WritePageShot(view, *play, "prog-play-parallel-serial", &error)) << error;
}

// A routing changed while the page is shown moves the pictures: where they stood shows the box and
// its routing picture again, as the page drawn afresh shows it.
TEST_F(ProgPlayPage, APictureMovedByANewRoutingLeavesNoTraceWhereItStood) {
  CTabControl* strip = root->GetMainTab(pagetest::kProgramTab);
  ASSERT_NE(strip, nullptr);
  const auto select = [&](int tab) {
    strip->SelectTab(tab, true);
    strip->OnIdle();
    Tick();
  };
  select(0);
  ASSERT_TRUE(play->IsVisible());
  const XEControlContainer* box = nullptr;
  for (const XEControlContainer* c : play->GetContainers())
    if (c->rect.left == 203 && c->rect.top == 6) box = c;
  ASSERT_NE(box, nullptr);
  const auto boxPixels = [&] {
    CGsvPoint origin{0, 0};
    EXPECT_TRUE(play->ClientToScreen(origin) && view.ScreenToView(origin));
    view.SetNeedsDisplay();
    view.DisplayNow();
    std::vector<uint32_t> out;
    for (int y = box->rect.top; y < box->rect.bottom; ++y)
      for (int x = box->rect.left; x < box->rect.right; ++x) out.push_back(view.PixelAt(origin.x + x, origin.y + y));
    return out;
  };
  Q52730::ISection* edit = play->GetSection(ProgPlayLayer::kEditSection, 0x0700);
  ASSERT_NE(edit, nullptr);
  const auto route = [&](int32_t routing) {
    edit->SetValueEx(0x0700, routing, kSetNotify | kSetForce, 0);
    Tick();
    play->UpdateOverview();
    Tick();
  };
  const std::pair<int32_t, int32_t> changes[] = {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 2}};
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
    route(from);
    route(to);
    const std::vector<uint32_t> moved = boxPixels();
    select(1);
    select(0);
    const std::vector<uint32_t> fresh = boxPixels();
    ASSERT_EQ(moved.size(), fresh.size());
    int differing = 0;
    for (size_t i = 0; i < moved.size(); ++i) differing += moved[i] != fresh[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
