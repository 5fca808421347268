#include "pages/program_combination/ProgFilterLayer.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBoxBuilder.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"

namespace progfilter {

int GraphOfParam(int32_t id) {
  for (int g = 0; g < 4; ++g) {
    const int32_t d = id - GraphOffset(g);
    if (d == kTypeId || d == kBypassId || d == kFrequencyId || d == kResonanceId) return g;
  }
  return -1;
}

CGraphPoint ResponsePoint(int32_t frequency, int32_t resonance) { return {0, resonance + 99, 2 * frequency}; }

void ValuesOfPoint(const CGraphPoint& point, int32_t* frequency, int32_t* resonance) {
  *frequency = point.time / 2;
  *resonance = std::max(point.level, 99) - 99;
}

int GraphType(int32_t type, int32_t bypass) { return bypass != 0 ? kBypassedType : type; }

bool FilterBActive(int oscillator, int32_t routing, int32_t oscillatorMode) {
  if (routing != 1 && routing != 2) return false;
  return oscillator == 0 || oscillatorMode == ProgEditLayer::kDouble;
}

int RoutingFrame(int32_t routing) { return routing >= 0 && routing < kRoutingFrames ? routing : 0; }

}  // namespace progfilter

using namespace progfilter;

namespace {

constexpr int kKeyTrackBase = 0x0B00;

}  // namespace

bool ProgFilterLayer::Attach() {
  graphs_ = {};
  lastOscillatorBuilt_ = -1;
  BuildFilterBoxes(0);
  BuildFilterBoxes(1);
  BuildLowerTabs();
  RefreshAllControls(true);
  UpdateFilterGraphs(-1);
  return ProgEditLayer::Attach();
}

bool ProgFilterLayer::Detach() {
  graphs_ = {};
  lastOscillatorBuilt_ = -1;
  return ProgEditLayer::Detach();
}

void ProgFilterLayer::BuildFilterBoxes(int o) {
  progboxes::Builder b(*this);
  const int wh = progboxes::ImageWidth("Container_Horizontal_1");
  const int h = progboxes::ImageHeight("Container_Horizontal_1");
  const int wb = progboxes::ImageWidth("Container_Base");
  const int32_t d = kOsc2 * o;
  const int left = o == 0 ? 9 : wb / 2 + 10;
  b.Header(o == 0 ? 9 : wh / 2 + 10, 5, 160, o == 0 ? "Filter1" : "Filter2", 100);

  XEControlContainer* box = b.Box("Container_Base", left, h + 5, 160, 21);
  b.Label(box, 10, 4, "Routing", 40);
  b.Place(b.Factory(box).CreateDropdownList(54, 4, 5, kRoutingId + d), -1, kRoutingId + d);

  box = b.Box("Container_Base", left, h + 27, 160, 79);
  auto* envelope = static_cast<CXBCtrlEnvelopeGraph*>(
      b.Place(b.Factory(box).CreateEnvelopeGraph(12, 7, 1, kEnvelopeGraphId + o)));
  if (envelope)
    AddGraphBinder(kEnvelopeBinders,
                   new CEnvelopeGraphBinder(this, envelope, {0x0A00 + d, 0x0A02 + d, 0x0A04 + d, 0x0A06 + d, -1, 0x0A08 + d},
                                            {-1, 0x0A01 + d, 0x0A03 + d, 0x0A05 + d, -1, 0x0A07 + d}));

  box = b.Box("Container_Base", o == 0 ? 170 : wb / 2 + 171, 5, wb / 2 - (o == 0 ? 163 : 162), 121);
  const XEControlCreater make = b.Factory(box);
  for (int f = 0; f < 2; ++f) {
    const int y = 11 + 58 * f;
    const int g = 2 * o + f;
    graphs_[static_cast<size_t>(g)] =
        static_cast<CXBCtrlFilterGraph*>(b.Place(make.CreateFilterGraph(118, y, kCurveColours[f], kResponseGraphId + g)));
    b.Label(box, 10, y, f == 0 ? "Filter A" : "Filter B", 40);
    b.Place(make.CreateDropdownList(52, y, 8, kTypeId + GraphOffset(g)), -1, kTypeId + GraphOffset(g));
  }
  lastOscillatorBuilt_ = o;
}

void ProgFilterLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_Filter",
                      {{1049, kSectionType, MakePlainSubPage},
                       {1050, kSectionType, MakePlainSubPage},
                       {1051, kSectionType, MakePlainSubPage},
                       {1052, kSectionType, MakePlainSubPage},
                       {1053, kSectionType, MakePlainSubPage},
                       {1054, kSectionType, MakePlainSubPage},
                       {1055, kSectionType, MakePlainSubPage},
                       {1056, kSectionType, MakePlainSubPage}});
}

CXBCtrlFilterGraph* ProgFilterLayer::GetResponseGraph(int g) const {
  return g >= 0 && g < 4 ? graphs_[static_cast<size_t>(g)] : nullptr;
}

// --- the graphs ---

void ProgFilterLayer::UpdateRouting(int o) {
  const bool active = FilterBActive(o, Value(kRoutingId + kOsc2 * o), GetOscillatorMode());
  progboxes::SetEnabled(*this, kTypeId + GraphOffset(2 * o + 1), active);
  if (CXBCtrlFilterGraph* graph = GetResponseGraph(2 * o + 1)) {
    if (active)
      graph->Enable(true);
    else
      graph->Disable(true);
  }
  SetRedraw(true);  // the routing picture
}

void ProgFilterLayer::UpdateFilterGraphType(int g) {
  if (CXBCtrlFilterGraph* graph = GetResponseGraph(g))
    graph->SetFilterType(GraphType(Value(kTypeId + GraphOffset(g)), Value(kBypassId + GraphOffset(g))), true);
}

void ProgFilterLayer::UpdateFilterGraphPoint(int g) {
  if (CXBCtrlFilterGraph* graph = GetResponseGraph(g))
    graph->SetPoint(0, ResponsePoint(Value(kFrequencyId + GraphOffset(g)), Value(kResonanceId + GraphOffset(g))), true);
}

void ProgFilterLayer::UpdateFilterGraphs(int32_t p) {
  if (p == -1) {
    ++fullUpdates_;
    UpdateRouting(0);
    UpdateRouting(1);
    for (int g = 0; g < 4; ++g) {
      UpdateFilterGraphType(g);
      UpdateFilterGraphPoint(g);
    }
    return;
  }
  if (p == kRoutingId || p == kRoutingId + kOsc2) {
    UpdateRouting(p == kRoutingId ? 0 : 1);
    return;
  }
  const int g = GraphOfParam(p);
  if (g < 0) return;
  const int32_t d = p - GraphOffset(g);
  if (d == kTypeId || d == kBypassId)
    UpdateFilterGraphType(g);
  else
    UpdateFilterGraphPoint(g);
}

void ProgFilterLayer::UpdateControlStates() {
  UpdateRouting(0);
  if (lastOscillatorBuilt_ >= 1) {
    const bool on = GetOscillatorMode() == kDouble;
    for (int32_t id : {kEnvelopeGraphId + 1, kRoutingId + kOsc2, kTypeId + kOsc2, kTypeId + kOsc2 + kFilterB,
                       kResponseGraphId + 2, kResponseGraphId + 3})
      progboxes::SetEnabled(*this, id, on);
  }
  UpdateRouting(1);
}

void ProgFilterLayer::DrawOverlay(CGsvOffscreenContext* offscreen) {
  DrawRoutingImage(offscreen, 0);
  DrawRoutingImage(offscreen, 1);
}

void ProgFilterLayer::DrawRoutingImage(CGsvOffscreenContext* offscreen, int o) {
  CGsvBmp* image = progboxes::Bitmap("Image_FilterRouting");
  if (!offscreen || !image) return;
  const int frameHeight = image->GetHeight() / kRoutingFrames;
  const int frame = RoutingFrame(Value(kRoutingId + kOsc2 * o));
  float opacity = 1.0f;
  if (o == 1) {
    CGsvControl* routing = FindControl(kRoutingId + kOsc2, 0);
    if (routing && !routing->IsEnabled()) opacity = kDisabledRoutingOpacity;
  }
  offscreen->DrawBitmapAlpha(kRoutingImageX[o], kRoutingImageY, image->GetWidth(), frameHeight, image, opacity, 0,
                             frame * frameHeight);
}

// --- edits and notifications ---

void ProgFilterLayer::OnControlValueChanged(CGsvControl* control, int value) {
  ProgEditLayer::OnControlValueChanged(control, value);
  if (!control) return;
  const int32_t id = control->GetId();
  if (id == kRoutingId || id == kRoutingId + kOsc2) UpdateRouting(id == kRoutingId ? 0 : 1);
}

void ProgFilterLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  const int32_t id = control ? control->GetId() : -1;
  const int g = id - kResponseGraphId;
  if (g < 0 || g > 3 || control != GetResponseGraph(g)) {
    ProgEditLayer::OnControlTextEntered(control, data);
    return;
  }
  if (!data) return;
  auto* point = static_cast<CGraphPoint*>(const_cast<void*>(data));
  int32_t frequency = 0, resonance = 0;
  ValuesOfPoint(*point, &frequency, &resonance);
  SetParamValue(kSectionType, kFrequencyId + GraphOffset(g), frequency);
  SetParamValue(kSectionType, kResonanceId + GraphOffset(g), resonance);
  const CGraphPoint shown = ResponsePoint(Value(kFrequencyId + GraphOffset(g)), Value(kResonanceId + GraphOffset(g)));
  point->level = shown.level;
  point->time = shown.time;
  GetResponseGraph(g)->SetPoint(0, shown, true);
}

void ProgFilterLayer::OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) {
  if (kind == GetSectionType()) UpdateFilterGraphs(-1);
  ProgEditLayer::OnDataReceived(model, kind, bankIndex);
}

void ProgFilterLayer::OnSectionChanged(Q52730::ISection* section) {
  UpdateFilterGraphs(-1);
  ProgEditLayer::OnSectionChanged(section);
}

void ProgFilterLayer::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  UpdateFilterGraphs(id);
  ProgEditLayer::OnParamValueChanged(section, id);
}

void ProgFilterLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  ProgEditLayer::OnSynthEvent15(section, id);
  progboxes::OrderKeyTrack(*this, kSectionType, kKeyTrackBase, id);
  progboxes::OrderKeyTrack(*this, kSectionType, kKeyTrackBase + kOsc2, id);
}
