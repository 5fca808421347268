// The program Filter page: the response graphs follow type, bypass, frequency and resonance and
// are dragged within the resonance's range, the routing enables filter B, the oscillator mode
// the OSC2 area, the keyboard-track graphs and break keys of the sub-pages, and the routing
// pictures drawn between the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "pages/program_combination/ProgFilterLayer.h"
#include "tests/pages/PageShot.h"
#include "tests/pages/ProgEditPageFixture.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

using progedittest::kEdit;
using namespace progfilter;

bool Inside(const CGsvRect& r, const CGsvPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

std::string Where(const CGsvRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The pixels a routing picture's frame inks (any not fully transparent), where the page draws
// them for the oscillator.
std::vector<CGsvPoint> RoutingInk(int oscillator, int frame) {
  std::vector<CGsvPoint> ink;
  const CGsvBmp* image = progboxes::Bitmap("Image_FilterRouting");
  if (!image || !image->HasPixels()) return ink;
  const int h = image->GetHeight() / kRoutingFrames;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = image->Row(frame * h + y);
    for (int x = 0; x < image->GetWidth(); ++x)
      if (row[x] >> 24)
        ink.push_back({ProgFilterLayer::kRoutingImageX[oscillator] + x, ProgFilterLayer::kRoutingImageY + y});
  }
  return ink;
}

class ProgFilterPage : public progedittest::ProgEditPage {
 protected:
  void SetUp() override {
    ProgEditPage::SetUp();
    if (HasFatalFailure()) return;
    Set(kEdit, 0x0000, 1);
    // Serial: filter B takes part on both oscillators.
    Set(kEdit, kRoutingId, 1);
    Set(kEdit, kRoutingId + kOsc2, 1);
    page = Open<ProgFilterLayer>(3);
    ASSERT_NE(page, nullptr);
  }
  bool Enabled(int32_t id) {
    CGsvControl* control = page->FindControl(id, 0);
    return control && control->IsEnabled();
  }
  ProgFilterLayer* page = nullptr;
};

TEST_F(ProgFilterPage, TheSubPagesAreBuiltFromTheirLayoutsWithEveryIdBound) {
  ExpectSubPagesBound({1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056}, kEdit);
}

TEST_F(ProgFilterPage, TheRulesOfTheGraphs) {
  EXPECT_EQ(GraphOfParam(0x0806), 0);
  EXPECT_EQ(GraphOfParam(0x0907), 1);
  EXPECT_EQ(GraphOfParam(0x1801), 2);
  EXPECT_EQ(GraphOfParam(0x1900), 3);
  EXPECT_EQ(GraphOfParam(0x0802), -1);
  const struct {
    int32_t type, bypass, drawn;
  } types[] = {{0, 0, 0}, {3, 0, 3}, {1, 1, kBypassedType}, {0, 7, kBypassedType}};
  for (const auto& t : types) EXPECT_EQ(GraphType(t.type, t.bypass), t.drawn);
  const struct {
    int routing, oscillator, mode;
    bool active;
  } routings[] = {{0, 0, 1, false}, {1, 0, 0, true}, {2, 0, 2, true}, {3, 0, 1, false}, {1, 1, 1, true},
                  {2, 1, 0, false}, {1, 1, 2, false}, {-1, 0, 1, false}};
  for (const auto& r : routings)
    EXPECT_EQ(FilterBActive(r.oscillator, r.routing, r.mode), r.active) << r.routing << " " << r.oscillator;
  EXPECT_EQ(RoutingFrame(-1), 0);
  EXPECT_EQ(RoutingFrame(4), 0);
  EXPECT_EQ(RoutingFrame(3), 3);
}

// Filter A's curve is red and filter B's green, as colour words hold them (0xAARRGGBB).
TEST_F(ProgFilterPage, TheCurvesAreRedAndGreen) {
  for (int o = 0; o < 2; ++o) {
    EXPECT_EQ(page->GetResponseGraph(2 * o)->GetParams().curveColour, 0xFFFF0000u);
    EXPECT_EQ(page->GetResponseGraph(2 * o + 1)->GetParams().curveColour, 0xFF207F30u);
  }
}

// Each graph shows its own filter's values, and a bypassed filter its bypassed shape.
TEST_F(ProgFilterPage, EachGraphFollowsItsFilter) {
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    CXBCtrlFilterGraph* graph = page->GetResponseGraph(g);
    ASSERT_NE(graph, nullptr);
    const int32_t d = GraphOffset(g);
    Set(kEdit, kFrequencyId + d, 40 + g);
    Set(kEdit, kResonanceId + d, 10 + g);
    CGraphPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 0));
    EXPECT_EQ(point.time, 2 * (40 + g));
    EXPECT_EQ(point.level, 10 + g + 99);
    Set(kEdit, kBypassId + d, 0);
    Set(kEdit, kTypeId + d, 1);
    EXPECT_EQ(graph->GetFilterType(), 1);
    Set(kEdit, kBypassId + d, 1);
    EXPECT_EQ(graph->GetFilterType(), kBypassedType);
    Set(kEdit, kBypassId + d, 0);
    EXPECT_EQ(graph->GetFilterType(), 1);
  }
}

// A drag writes frequency and resonance of its own filter; below the resonance's origin it
// writes 0, and the graph shows what was stored.
TEST_F(ProgFilterPage, ADraggedGraphWritesFrequencyAndAResonanceNeverBelowZero) {
  const struct {
    int g;
    CGraphPoint dragged;
    int32_t frequency, resonance;
  } cases[] = {{0, {0, 99 + 30, 81}, 40, 30}, {1, {0, 50, 20}, 10, 0}, {3, {0, -5, 199}, 99, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    CGraphPoint point = c.dragged;
    page->OnControlTextEntered(page->GetResponseGraph(c.g), &point);
    Tick();
    EXPECT_EQ(Get(kEdit, kFrequencyId + GraphOffset(c.g)), c.frequency);
    EXPECT_EQ(Get(kEdit, kResonanceId + GraphOffset(c.g)), c.resonance);
    CGraphPoint shown;
    ASSERT_TRUE(page->GetResponseGraph(c.g)->GetPoint(&shown, 0));
    EXPECT_EQ(shown.level, Get(kEdit, kResonanceId + GraphOffset(c.g)) + 99);
  }
}

TEST_F(ProgFilterPage, TheRoutingEnablesFilterBAndTheModeTheOsc2Area) {
  for (int32_t routing : {0, 1, 2, 3}) {
    SCOPED_TRACE(routing);
    Edit(page, kRoutingId, routing);
    EXPECT_EQ(Get(kEdit, kRoutingId), routing);
    const bool on = routing == 1 || routing == 2;
    EXPECT_EQ(Enabled(kTypeId + kFilterB), on);
    EXPECT_EQ(page->GetResponseGraph(1)->IsEnabled(), on);
    EXPECT_TRUE(page->GetResponseGraph(0)->IsEnabled());
  }
  Set(kEdit, kRoutingId + kOsc2, 1);
  EXPECT_TRUE(Enabled(kTypeId + kFilterB + kOsc2));
  for (int32_t mode : {0, 2}) {
    SCOPED_TRACE(mode);
    Set(kEdit, 0x0000, mode);
    for (int32_t id : {kEnvelopeGraphId + 1, kRoutingId + kOsc2, kTypeId + kOsc2, kTypeId + kOsc2 + kFilterB,
                       kResponseGraphId + 2, kResponseGraphId + 3})
      EXPECT_FALSE(Enabled(id)) << std::hex << id;
  }
  Set(kEdit, 0x0000, 1);
  EXPECT_TRUE(Enabled(kResponseGraphId + 2));
  EXPECT_TRUE(Enabled(kTypeId + kOsc2 + kFilterB));
}

// The OSC2 routing picture is drawn faded while OSC2 does not play, and as before once it does.
TEST_F(ProgFilterPage, TheOsc2RoutingPictureFadesOutsideDoubleMode) {
  const auto picture = [this] {
    page->SetRedraw(true);
    Tick();
    std::vector<uint32_t> out;
    CGsvOffscreenContext* offscreen = page->GetOffscreen();
    if (!offscreen || !offscreen->GetBitmap()) return out;
    const CGsvBmp* bmp = offscreen->GetBitmap();
    const CGsvBmp* image = progboxes::Bitmap("Image_FilterRouting");
    if (!image) return out;
    const int h = image->GetHeight() / kRoutingFrames;
    for (int y = ProgFilterLayer::kRoutingImageY; y < ProgFilterLayer::kRoutingImageY + h; ++y)
      for (int x = ProgFilterLayer::kRoutingImageX[1]; x < ProgFilterLayer::kRoutingImageX[1] + image->GetWidth(); ++x)
        out.push_back(bmp->Row(y)[x]);
    return out;
  };
  const std::vector<uint32_t> playing = picture();
  ASSERT_FALSE(playing.empty());
  Set(kEdit, 0x0000, 0);
  const std::vector<uint32_t> faded = picture();
  EXPECT_NE(faded, playing);
  Set(kEdit, 0x0000, 1);
  EXPECT_EQ(picture(), playing);
}

// Received program data brings the graphs up to date before the controls; other data does not.
TEST_F(ProgFilterPage, ReceivedProgramDataRefreshesTheGraphs) {
  const int before = page->GetFullUpdateCount();
  page->OnDataReceived(&Model(), 2, nullptr);
  EXPECT_EQ(page->GetFullUpdateCount(), before);
  page->OnDataReceived(&Model(), kEdit, nullptr);
  EXPECT_EQ(page->GetFullUpdateCount(), before + 1);
  Tick();
}

// The keyboard-track graphs of both oscillators follow their break keys, and a break key set
// past its neighbour is put back beside it.
TEST_F(ProgFilterPage, TheKeyTrackGraphsFollowTheirKeysKeptInOrder) {
  const struct {
    int tab;
    int32_t graphId, base;
  } cases[] = {{1, 0x12502, 0x0B00}, {5, 0x12503, 0x1B00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ShowTab(c.tab);
    auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(Sub(c.tab)->FindControl(c.graphId, 0));
    ASSERT_NE(graph, nullptr);
    // Low and high out to their ends first, so that the centre can go anywhere between.
    Set(kEdit, c.base, 0);
    Set(kEdit, c.base + 2, 127);
    Set(kEdit, c.base + 1, 60);
    Set(kEdit, c.base + 2, 90);
    Set(kEdit, c.base, 30);
    CKeyTrkPoint point;
    ASSERT_TRUE(graph->GetPoint(&point, 1));
    EXPECT_EQ(point.key, 60);
    Set(kEdit, c.base + 2, 40);  // high below the centre
    Tick();
    EXPECT_EQ(Get(kEdit, c.base + 2), 60);
    ASSERT_TRUE(graph->GetPoint(&point, 2));
    EXPECT_EQ(point.key, 60);
  }
}

// Each routing's picture is wires only, in the room between the controls of the box of the response
// graphs: none of its ink lies on a header, label, drop-down or graph, nor outside the box's frame.
// The wires run into filter A's row from the left and from its drop-down to its graph, and do
// the same for filter B only where B takes part; no two routings look alike.
TEST_F(ProgFilterPage, EachRoutingPictureWiresItsFiltersBetweenTheControls) {
  std::vector<CGsvControl*> shown;
  for (int i = 0; i < page->GetControlCount(); ++i)
    if (CGsvControl* c = page->GetControl(i); c && c->IsVisible()) shown.push_back(c);
  std::vector<std::vector<CGsvPoint>> looks;
  for (int o = 0; o < 2; ++o) {
    const CGsvRect graphA = page->GetResponseGraph(2 * o)->GetRect();
    const XEControlContainer* box = nullptr;
    for (const XEControlContainer* c : page->GetContainers())
      if (Inside(c->rect, {graphA.left, graphA.top})) box = c;
    ASSERT_NE(box, nullptr);
    // Inside the box's one-pixel frame.
    const CGsvRect room{box->rect.left + 1, box->rect.top + 1, box->rect.right - 1, box->rect.bottom - 1};
    struct Row {
      CGsvRect label, type, graph;
    } rows[2];
    for (int f = 0; f < 2; ++f) {
      const CGsvControl* type = page->FindControl(kTypeId + GraphOffset(2 * o + f), 0);
      ASSERT_NE(type, nullptr);
      rows[f].type = type->GetRect();
      rows[f].graph = page->GetResponseGraph(2 * o + f)->GetRect();
      const CGsvControl* label = nullptr;
      for (const CGsvControl* c : shown)
        if (c->GetId() == -1 && c->GetRect().top == rows[f].type.top && c->GetRect().right <= rows[f].type.left &&
            c->GetRect().left >= room.left)
          label = c;
      ASSERT_NE(label, nullptr) << f;
      rows[f].label = label->GetRect();
    }
    for (int32_t routing = 0; routing < kRoutingFrames; ++routing) {
      SCOPED_TRACE("oscillator " + std::to_string(o + 1) + " routing " + std::to_string(routing));
      Set(kEdit, kRoutingId + kOsc2 * o, routing);
      const std::vector<CGsvPoint> ink = RoutingInk(o, RoutingFrame(Get(kEdit, kRoutingId + kOsc2 * o)));
      ASSERT_FALSE(ink.empty());
      int stray = 0;
      std::string first;
      for (const CGsvPoint& p : ink) {
        std::string on;
        if (!Inside(room, p)) on = "outside the box " + Where(box->rect);
        for (const CGsvControl* c : shown)
          if (Inside(c->GetRect(), p))
            on = "on the control " + std::to_string(c->GetId()) + " at " + Where(c->GetRect());
        if (on.empty()) continue;
        if (stray++ == 0) first = std::to_string(p.x) + "," + std::to_string(p.y) + " " + on;
      }
      EXPECT_EQ(stray, 0) << "first: " << first;
      for (int f = 0; f < 2; ++f) {
        const Row& r = rows[f];
        const CGsvRect in{room.left, r.label.top, r.label.left, r.label.bottom};
        const CGsvRect chain{r.type.right, r.type.top, r.graph.left, r.type.bottom};
        int inInk = 0, chainInk = 0;
        for (const CGsvPoint& p : ink) {
          inInk += Inside(in, p);
          chainInk += Inside(chain, p);
        }
        const bool takesPart = f == 0 || routing == 1 || routing == 2;
        EXPECT_EQ(inInk > 0, takesPart) << "into filter " << "AB"[f] << " " << Where(in);
        EXPECT_EQ(chainInk > 0, takesPart) << "filter " << "AB"[f] << " drop-down to graph " << Where(chain);
      }
      if (o == 0) looks.push_back(ink);
    }
  }
  const auto same = [](const std::vector<CGsvPoint>& a, const std::vector<CGsvPoint>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](CGsvPoint p, CGsvPoint q) { return p.x == q.x && p.y == q.y; });
  };
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) EXPECT_FALSE(same(looks[i], looks[j])) << i << " and " << j;

  // Shots for the contact sheet: both oscillators in each routing, and OSC2 faded in single mode.
  static const char* const kNames[] = {"single", "serial", "parallel", "24db"};
  std::string error;
  for (int32_t routing = 0; routing < kRoutingFrames; ++routing) {
    Set(kEdit, kRoutingId, routing);
    Set(kEdit, kRoutingId + kOsc2, routing);
    EXPECT_TRUE(pagetest::WritePageShot(view, *page, std::string("prog-filter-routing-") + kNames[routing], &error))
        << error;
  }
  Set(kEdit, kRoutingId, 2);
  Set(kEdit, kRoutingId + kOsc2, 1);
  Set(kEdit, 0x0000, 0);
  EXPECT_TRUE(pagetest::WritePageShot(view, *page, "prog-filter-routing-single-mode", &error)) << error;
}

}  // namespace
