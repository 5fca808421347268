// Each graph drawn on the generated skin, compared with its reference picture in reference/
// within a small tolerance (antialiasing may differ by a step or two between cairo builds).
// PLIMB2_WRITE_GRAPH_REFERENCES=1 writes the pictures instead; look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "controls/graphs/ArpControls.h"
#include "controls/graphs/CGsvCtrlLFOGraph.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "controls/graphs/Q87ZoneSlopeBar.h"
#include "tests/graphs/GraphSupport.h"
#include "tests/toolkit/PngWriter.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWindowLayer.h"

namespace {

using namespace graphs_test;
using toolkit_test::MakeBitmap;

// It applies to each colour byte on its own, so small differences in several bytes of one pixel do
// not add up.
constexpr int kTolerance = 6;  // per byte
// Used both for the page bitmap handed to the controls and for the layer under them, so a
// background restored from the page matches its surroundings.
constexpr uint32_t kPage = 0xFFD8DBE0;

struct Scene {
  // Serves as the file name of the picture and as the test's name, so it must be unique and made
  // of letters, digits and underscores.
  const char* name;
  int width, height;
  // Creates the control (kept alive by the scene), sets it up; the layer draws it.
  std::function<CGsvControl*(CGsvBmp* page)> build;
};

// Owns the control of the running scene. The layer and the test body use plain pointers to it.
std::unique_ptr<CGsvControl> g_control;

// Takes ownership but returns the derived type, so a scene can go on to call the setters of its
// own control. Keeping a new control deletes the one held before.
template <class T>
T* Keep(T* control) {
  g_control.reset(control);
  return control;
}

// Static storage keeps the array alive after the lambda that passes its address has returned.
const uint8_t kEnvelopeFlags[6] = {1, 1, 1, 1, 0, 1};

// The images are looked up inside the lambdas, not in the table itself: the table is initialised
// before the tests run, while the repository and fonts exist only during a test, held by the
// fixture's Skin.
const Scene kScenes[] = {
    {"value_bar", 110, 20,
     [](CGsvBmp* page) -> CGsvControl* {
       auto* bar = Keep(new CXBCtrlHorizontalValueBar);
       CValueBarParams p;
       p.x = 6, p.y = 4, p.backgroundX = 6, p.backgroundY = 4, p.pageBackground = page;
       p.barX = 2, p.barY = 1, p.barImage = Skin::Image("HorizontalValueBar"), p.barWidth = 63;
       p.numberX = 71, p.numberY = 2, p.digitCount = 4;
       p.digitStrip = Skin::Image("FontGeneva9"), p.fontKind = 1, p.font = Skin::Font("FontGeneva9");
       p.minimum = -64, p.maximum = 63, p.origin = 0, p.showNumber = 1;
       p.skin = Skin::Image("HorizontalValueBarBack_96X13_4C");
       bar->Create(&p, 1, 0);
       // The bar and its number are fed by separate calls, so both are given -20. With the origin
       // at 0 in a range of -64 to 63, the bar lies on the negative side.
       bar->SetValue(-20, false);
       bar->SetData("-20", false);
       return bar;
     }},
    {"zone_slope_bar", 690, 12,
     [](CGsvBmp*) -> CGsvControl* {
       auto* bar = Keep(new Q87ZoneSlopeBar);
       CZoneSlopeBarParams p;
       p.x = 6, p.y = 4, p.background = Skin::Image("ZoneSlopeBarBack"), p.zone = Skin::Image("ZoneBar");
       p.slope = Skin::Image("SlopeBar");
       bar->Create(&p, 1, 0);
       // The slope from 40 to 90 is nested inside the zone from 24 to 108, so all four edges can
       // be told apart.
       bar->SetZoneBottom(24, false), bar->SetSlopeBottom(40, false);
       bar->SetSlopeTop(90, false), bar->SetZoneTop(108, false);
       bar->Command({4, 60}, false), bar->Command({4, 115}, false);
       return bar;
     }},
    {"envelope_graph", 160, 85,
     [](CGsvBmp*) -> CGsvControl* {
       auto* g = Keep(new CXBCtrlEnvelopeGraph);
       CEnvelopeGraphParams p;
       p.x = 8, p.y = 8, p.width = 140, p.height = 65, p.background = Skin::Image("Container_Graph_Large");
       p.backgroundX = 2, p.backgroundY = 2, p.pointCount = 6, p.handleSize = 11;
       p.labels = Skin::Image("PointNameFilterAmpEg"), p.minimum = 0, p.maximum = 198;
       p.lineColour = 0xFF0000FF, p.fillColour = 0x7E0000FF, p.handleFillColour = 0xFF000099;
       p.keyStepAdjust = 0, p.signedLevels = 1, p.pointFlags = kEnvelopeFlags;
       g->Create(&p, 1, 0);
       // The first number of each row runs from 0 to 198, so 99 is the middle level. The six rows
       // must match pointCount and the six flags.
       const int points[6][2] = {{99, 0}, {198, 60}, {40, 120}, {140, 90}, {140, 150}, {99, 110}};
       for (int i = 0; i < 6; ++i) g->SetPoint(i, CGraphPoint{i, points[i][0], points[i][1]}, false);
       return g;
     }},
    {"filter_graph", 80, 60,
     [](CGsvBmp*) -> CGsvControl* {
       auto* g = Keep(new CXBCtrlVU07FilterGraph);
       CFilterGraphParams p;
       p.x = 8, p.y = 8, p.width = 62, p.height = 39, p.container = Skin::Image("Container_Graph_Small");
       p.backgroundX = 2, p.backgroundY = 2, p.filterType = 0, p.handleSize = 9;
       p.labels = Skin::Image("PointNameFilter");
       p.curveColour = 0xFF0000FF, p.fillColour = 0x100000FF, p.handleFillColour = 0xFF000099;
       g->Create(&p, 1, 0);
       g->SetPoint(0, CGraphPoint{0, 160, 90}, false);
       return g;
     }},
    {"fx_routing_graph", 580, 132,
     [](CGsvBmp* page) -> CGsvControl* {
       auto* g = Keep(new CXBCtrlFxRoutingGraph);
       CFxRoutingParams p;
       p.x = 10, p.y = 25, p.width = 560, p.height = 90, p.background = page;
       p.backgroundX = 10, p.backgroundY = 25, p.sources = Skin::Image("FxSrc");
       g->Create(&p, 1, 0);
       // Bus select 1 draws no line and 2 to 6 lead to IFX 1 to 5. Timbre 4 has bus select 0 and
       // is the one given a list of effects.
       const int buses[16] = {2, 2, 3, 0, 4, 1, 6, 5, 2, 1, 1, 1, 1, 1, 1, 1};
       for (int i = 0; i < 16; ++i) {
         CFxRoutingEntry e;
         // SetEntry replaces the whole entry, so the current one is read first to keep the fields
         // this scene does not set.
         g->GetEntry(&e, i);
         e.busSelect = buses[i];
         if (i == 3) e.ifxList[0] = 4, e.ifxList[1] = 5;
         // The first five entries describe an effect as well as a timbre. IFX 1 and IFX 2 both
         // chain into IFX 3, which ends the chain and goes to an output bus.
         if (i == 0) e.chain = 1, e.chainTarget = 3, e.outputBus = 0;
         if (i == 1) e.chain = 1, e.chainTarget = 3;
         if (i == 2) e.chain = 0, e.outputBus = 2;
         // Effect 125 is double-size, so IFX 4 also takes the slot of IFX 5. Timbre 7, with bus
         // select 6, leads to that taken slot.
         if (i == 3) e.chain = 0, e.outputBus = 6, e.effectType = 125;
         if (i == 4) e.chain = 0, e.outputBus = 1;
         g->SetEntry(i, e, false);
       }
       return g;
     }},
    {"key_track_graph", 393, 66,
     [](CGsvBmp*) -> CGsvControl* {
       auto* g = Keep(new CXBCtrlKeyTrkGraph);
       CKeyTrkParams p;
       p.x = 5, p.y = 3, p.graph = Skin::Image("Image_KeyTrk"), p.keyStrip = Skin::Image("Image_KeyTrk_Key");
       // The size comes from the image, so the image must be assigned before this line.
       p.width = p.graph->GetWidth(), p.height = p.graph->GetHeight();
       g->Create(&p, 1, 0);
       g->SetPoint(0, CKeyTrkPoint{0, 36, -40, 1}, false);
       g->SetPoint(1, CKeyTrkPoint{1, 60, 50, 1}, false);
       g->SetPoint(2, CKeyTrkPoint{2, 84, 70, 1}, false);
       // The last point has no key of its own; its ramp shapes the stretch up to key 127.
       g->SetPoint(3, CKeyTrkPoint{3, 0, -30, 1}, false);
       return g;
     }},
    {"velocity_zone_graph", 112, 185,
     [](CGsvBmp*) -> CGsvControl* {
       auto* g = Keep(new CXBCtrlVeloZoneGraph);
       CVeloZoneParams p;
       p.x = 5, p.y = 5, p.width = 102, p.height = 175, p.image = Skin::Image("Image_VeloZone2");
       g->Create(&p, 1, 0);
       // Each row holds on, bottom, fade and fade shape. The bottoms fall from 96 to 1, so every
       // zone has some height; a bottom above that of the zone before would leave it empty.
       const int zones[4][4] = {{1, 96, 12, 1}, {1, 60, 20, 0}, {1, 24, 8, 1}, {1, 1, 0, 2}};
       for (int i = 0; i < 4; ++i) {
         CVeloZoneRecord z;
         z.index = i, z.on = zones[i][0], z.bottom = zones[i][1], z.fade = zones[i][2], z.fadeShape = zones[i][3];
         z.upperMarker = 120, z.lowerMarker = 10;
         g->SetZone(i, z, false);
       }
       return g;
     }},
    {"lfo_graph", 152, 87,
     [](CGsvBmp*) -> CGsvControl* {
       auto* g = Keep(new CGsvCtrlLFOGraph);
       CLfoGraphParams p;
       p.x = 5, p.y = 5, p.width = 142, p.height = 77, p.background = Skin::Image("Container_Graph_LFOwave");
       g->Create(&p, 1, 0);
       g->Enable(false);
       // Waveform 3 follows the phase. Waveforms 12 to 20 ignore it, and the phase set below would
       // not show.
       g->SetWaveform(3);
       g->SetShapeAmount(60);
       g->SetPhase(90);
       return g;
     }},
    {"arp_assign", 240, 60,
     [](CGsvBmp*) -> CGsvControl* {
       auto* a = Keep(new CXBCtrlArpAssign);
       CArpAssignParams p;
       p.x = 6, p.y = 4, p.width = 230, p.height = 52, p.heading = Skin::Image("ArpTrack");
       a->Create(&p, 1, 0);
       // The values cycle through 0, 1 and 2, so unassigned cells and both arpeggiators' rows
       // appear.
       for (int i = 0; i < 16; ++i) a->SetAssign(i, {i, i % 3}, false);
       return a;
     }},
    {"arp_pattern", 396, 92,
     [](CGsvBmp*) -> CGsvControl* {
       auto* a = Keep(new CXBCtrlArpPat);
       CArpPatParams p;
       p.x = 6, p.y = 4;
       a->Create(&p, 1, 0);
       CArpPatternData d;
       // Index 7 is not a preset; a preset would show every cell off.
       d.index = 7;
       // The pattern's length: steps from 24 on use the dimmed images.
       d.pattern[25] = 24;
       for (int g = 0; g < 64; ++g) {
         uint8_t* s = d.pattern + 40 + 8 * g;
         s[1] = g % 8 == 4 ? 101 : 0;
         // One bit per tone. Steps of 5 modulo 12 visit all twelve tones in twelve steps, and
         // every fourth step adds tone 0. Step 7 gives 35 % 12 = 11, the mask 0x800, so byte 4
         // holds 0x08 and byte 5 holds 0.
         const unsigned tones = 1u << (g * 5 % 12) | (g % 4 == 0 ? 1u : 0u);
         s[4] = static_cast<uint8_t>(tones >> 8), s[5] = static_cast<uint8_t>(tones);
       }
       a->SetPattern(d, false);
       return a;
     }},
    // The slide switches at the position the pages show for value 0 ("Single", "A"): the knob at
    // the top (left) band, the name beside it the value's.
    {"oscillator_mode_switch", 84, 74,
     [](CGsvBmp*) -> CGsvControl* {
       auto* s = Keep(new CGsvCtrlSlideSwitch);
       CGsvSlideSwitchParams p;
       p.x = 6, p.y = 4, p.strip = Skin::Image("Switch_OscillatorMode"), p.positions = 3;
       s->Create(&p, 1, 0);
       // The switch counts from the opposite end to the page: with 3 positions, page value 0 is 3
       // - 1 - 0 = 2.
       s->SetValue(2, false);
       return s;
     }},
    {"ab_switch", 52, 21,
     [](CGsvBmp*) -> CGsvControl* {
       auto* s = Keep(new CGsvCtrlHorizontalSlideSwitch);
       CGsvSlideSwitchParams p;
       p.x = 6, p.y = 4, p.strip = Skin::Image("Switch_AB"), p.positions = 2;
       s->Create(&p, 1, 0);
       s->SetValue(1, false);
       return s;
     }},
};

// Pixels are stored as 0xAARRGGBB and the PNG writer takes the bytes R, G, B, A, so 0xFFD8DBE0
// becomes D8 DB E0 FF. Going through Row for each line makes no assumption about how rows follow
// each other in memory.
std::vector<uint8_t> Rgba(const CGsvBmp& bmp) {
  std::vector<uint8_t> out;
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x) {
      const uint32_t p = bmp.Row(y)[x];
      out.insert(out.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)});
    }
  return out;
}

class ReferenceImage : public ::testing::TestWithParam<Scene> {
 protected:
  // Built before the test body and released after it, so the images outlive the control that draws
  // them.
  Skin skin;
};

TEST_P(ReferenceImage, MatchesItsPicture) {
  const Scene& scene = GetParam();
  auto page = MakeBitmap(scene.width, scene.height, kPage);
  CGsvWindowLayer layer;
  ASSERT_TRUE(layer.Create(0, 0, scene.width, scene.height, nullptr));
  ASSERT_TRUE(layer.Show(false));  // a shown layer holds the pixels drawn into
  CGsvControl* control = scene.build(page.get());
  // The scenes ignore the result of Create, so a failed one is caught here.
  ASSERT_TRUE(control->IsCreated());
  ASSERT_TRUE(layer.AddControl(control, false));
  control->Show(false);
  // Wipes whatever adding and showing the control may have drawn. Translucent curves then land
  // once on a plain page; drawn twice, they would come out darker than the reference.
  toolkit_test::Fill(*layer.GetOffscreen()->GetBitmap(), kPage);
  control->SetDirty(true);
  control->Update(true, true);
  const CGsvBmp& drawn = *layer.GetOffscreen()->GetBitmap();
  const std::string path = std::string(PLIMB2_REFERENCE_DIR) + "/" + scene.name + ".png";
  if (const char* write = std::getenv("PLIMB2_WRITE_GRAPH_REFERENCES"); write && *write == '1') {
    // The comparison below still runs and reads back the file just written, which checks the PNG
    // round trip too.
    toolkit_test::WriteFile(path, toolkit_test::WriteRgbaPng(drawn.GetWidth(), drawn.GetHeight(), Rgba(drawn)));
  }
  // A four-times enlarged copy for looking at the picture.
  if (const char* preview = std::getenv("PLIMB2_GRAPH_PREVIEW_DIR")) {
    // Written before the comparison, so the picture is there to look at when the test fails.
    const std::vector<uint8_t> rgba = Rgba(drawn);
    const int w = drawn.GetWidth(), h = drawn.GetHeight();
    std::vector<uint8_t> big;
    // Each pixel is repeated in a 4 by 4 block. In a picture 110 wide, the enlarged pixel (6,9)
    // comes from (1,2), at byte (2 x 110 + 1) x 4 = 884.
    for (int y = 0; y < 4 * h; ++y)
      for (int x = 0; x < 4 * w; ++x)
        for (int k = 0; k < 4; ++k) big.push_back(rgba[(static_cast<size_t>(y / 4) * w + x / 4) * 4 + k]);
    toolkit_test::WriteFile(std::string(preview) + "/" + scene.name + ".png", toolkit_test::WriteRgbaPng(4 * w, 4 * h, big));
  }
  CGsvBmp reference;
  ASSERT_TRUE(reference.LoadPNGFromFile(path.c_str(), nullptr, 0)) << path;
  // A size mismatch must stop the test, since the loop below reads the reference with the drawn
  // picture's coordinates.
  ASSERT_EQ(reference.GetWidth(), drawn.GetWidth());
  ASSERT_EQ(reference.GetHeight(), drawn.GetHeight());
  int off = 0;
  for (int y = 0; y < drawn.GetHeight(); ++y)
    for (int x = 0; x < drawn.GetWidth(); ++x)
      if (!toolkit_test::NearPixel(drawn.Row(y)[x], reference.Row(y)[x], kTolerance)) {
        // Every differing pixel is counted, but only the first five are reported, to keep a wholly
        // different picture from flooding the log.
        if (off++ < 5)
          ADD_FAILURE() << scene.name << " differs at (" << x << "," << y << "): "
                        << toolkit_test::Hex(drawn.Row(y)[x]) << " for " << toolkit_test::Hex(reference.Row(y)[x]);
      }
  EXPECT_EQ(off, 0);
  // The control goes first, while the layer it was added to and the skin's images still exist.
  control->Destroy();
  g_control.reset();
  layer.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Graphs, ReferenceImage, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
