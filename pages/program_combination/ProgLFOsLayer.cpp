/*
 * Draws the five LFO curves from parameters that are first marked as changed and applied later.
 * Building the boxes or a section event marks every graph, and a parameter event marks one field
 * of one graph. OnIdle then has ApplyPending read the current values and hand them to the marked
 * graphs. Enabling the OSC2 graphs is separate from this and follows the oscillator mode at once
 * in UpdateControlStates.
 */
#include "pages/program_combination/ProgLFOsLayer.h"

#include "controls/XESoundSelector.h"
#include "controls/factory/XEControlCreater.h"
#include "controls/graphs/CGsvCtrlLFOGraph.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/ProgBoxBuilder.h"

using proglfos::kGraphCount;
using proglfos::kGraphs;

namespace {

// The hidden selectors that carry the waveforms to the page.
constexpr int kWaveformSelectorKind = 13;
constexpr int kWaveformSelectorStyle = 9;

}  // namespace

// Compares id with the three ids of each graph in turn: 0x1505 is the shape of the fourth entry,
// so the result is graph 3, field 1. field may be null, and it is left untouched when nothing
// matches.
int proglfos::GraphOfParam(int32_t id, int* field) {
  for (int g = 0; g < kGraphCount; ++g) {
    const GraphIds& ids = kGraphs[static_cast<size_t>(g)];
    const int f = id == ids.waveform ? 0 : id == ids.shape ? 1 : id == ids.startPhase ? 2 : -1;
    if (f < 0) continue;
    if (field) *field = f;
    return g;
  }
  return -1;
}

bool ProgLFOsLayer::Attach() {
  // Cleared before building, because BuildLfoBoxes fills graphs_ and sets the marks.
  // UpdateControlStates comes after it, as it needs the graphs. The counts in updates_ are not
  // reset and run on across attaches.
  graphs_ = {};
  pending_ = {};
  BuildLfoBoxes();
  BuildLowerTabs();
  UpdateControlStates();
  return ProgEditLayer::Attach();
}

bool ProgLFOsLayer::Detach() {
  // The page's control list frees the graphs.
  graphs_ = {};
  // With no marks and no graphs, a later ApplyPending has nothing to touch.
  pending_ = {};
  return ProgEditLayer::Detach();
}

void ProgLFOsLayer::BuildLfoBoxes() {
  progboxes::Builder b(*this);
  static constexpr const char* kTitles[3] = {"OSC1", "OSC2", "Common"};
  static constexpr int kWidths[3] = {317, 317, 158};
  for (int c = 0; c < 3; ++c) {
    // Columns start at 9, 329 and 649; the first two are 317 wide, which leaves a gap of 3.
    const int x = 9 + 320 * c;
    b.Header(x, 5, kWidths[c], kTitles[c], 80);
    XEControlContainer* box = b.Box("Container_Base", x, 25, kWidths[c], 101);
    const XEControlCreater make = b.Factory(box);
    for (int j = 0; j < (c == 2 ? 1 : 2); ++j) {
      // Must match the order of kGraphs: the second LFO of OSC2 is 2 * 1 + 1 = 3, and the common
      // column holds only graph 4.
      const int g = c == 2 ? 4 : 2 * c + j;
      auto* graph = static_cast<CGsvCtrlLFOGraph*>(b.Place(make.CreateLfoGraph(9 + 160 * j, 10, 0)));
      if (graph) graph->Enable(false);
      graphs_[static_cast<size_t>(g)] = graph;
      const int32_t waveform = kGraphs[static_cast<size_t>(g)].waveform;
      b.Driver(make.CreateSoundSelector(0, 0, kWaveformSelectorKind, kWaveformSelectorStyle, waveform, 0), -1,
               waveform);
    }
  }
  MarkAllPending();
}

void ProgLFOsLayer::BuildLowerTabs() {
  BuildLayoutSubPages(*this, "Tab_Low_Prog_LFOs",
                      {{1057, kSectionType, MakePlainSubPage},
                       {1058, kSectionType, MakePlainSubPage},
                       {1059, kSectionType, MakePlainSubPage},
                       {1060, kSectionType, MakePlainSubPage},
                       {1061, kSectionType, MakePlainSubPage}});
}

CGsvCtrlLFOGraph* ProgLFOsLayer::GetGraph(int g) const {
  return g >= 0 && g < kGraphCount ? graphs_[static_cast<size_t>(g)] : nullptr;
}

int ProgLFOsLayer::GetGraphUpdateCount(int g) const {
  return g >= 0 && g < kGraphCount ? updates_[static_cast<size_t>(g)] : 0;
}

void ProgLFOsLayer::MarkAllPending() {
  for (Pending& p : pending_) p = Pending{true, true, true};
}

void ProgLFOsLayer::ApplyPending() {
  Q52730::IRemoteSynth* model = GetModel();
  // Returning here leaves the marks set, so the changes are applied on a later tick once the
  // section exists.
  if (!model || !model->GetSoundSection(kSectionType)) return;
  for (int g = 0; g < kGraphCount; ++g) {
    Pending& p = pending_[static_cast<size_t>(g)];
    CGsvCtrlLFOGraph* graph = graphs_[static_cast<size_t>(g)];
    if (!p.dirty() || !graph) continue;
    const proglfos::GraphIds& ids = kGraphs[static_cast<size_t>(g)];
    // Read now and not when marked, so after several changes only the latest value reaches the
    // graph.
    const int32_t waveform = GetParamValue(kSectionType, ids.waveform);
    const int32_t shape = GetParamValue(kSectionType, ids.shape);
    const int32_t phase = GetParamValue(kSectionType, ids.startPhase);
    // Each setter rebuilds the curve; the waveform's generator takes the shape already set.
    if (p.shape) graph->SetShapeAmount(shape < 0 ? 0 : shape);
    // A waveform the graph already has is not set again, except 0: a graph that reports 0 is set
    // even if the model's value is 0 too.
    if (p.waveform && (graph->GetWaveform() == 0 || graph->GetWaveform() != waveform))
      graph->SetWaveform(waveform < 0 ? 0 : waveform);
    if (p.startPhase) graph->SetPhase(phase < 0 ? 0 : phase);
    ++updates_[static_cast<size_t>(g)];
    p = Pending{};
  }
}

void ProgLFOsLayer::OnIdle(uint32_t elapsedMs) {
  // Applies marks left from before this tick. The second pass costs little when the base class
  // call marked nothing new.
  ApplyPending();
  ProgEditLayer::OnIdle(elapsedMs);
  // What the queued events marked is drawn on this tick, once per graph.
  ApplyPending();
}

void ProgLFOsLayer::OnSynthEvent6(void* model, bool active) {
  ProgEditLayer::OnSynthEvent6(model, active);
  if (!active && IsVisible()) MarkAllPending();
}

void ProgLFOsLayer::OnSynthEvent13(Q52730::ISection* section) {
  ProgEditLayer::OnSynthEvent13(section);
  MarkAllPending();
}

void ProgLFOsLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  ProgEditLayer::OnSynthEvent15(section, id);
  int field = -1;
  const int g = proglfos::GraphOfParam(id, &field);
  if (g < 0) return;
  // Only marks the field. The section is not compared; an equal id from another section costs just
  // a refresh, as ApplyPending reads from kSectionType.
  Pending& p = pending_[static_cast<size_t>(g)];
  (field == 0 ? p.waveform : field == 1 ? p.shape : p.startPhase) = true;
}

void ProgLFOsLayer::UpdateControlStates() {
  const int32_t mode = GetOscillatorMode();
  const bool on = mode != kSingle && mode != kDrums;
  // Graphs 2 and 3 belong to OSC2, which single and drums modes do not use. The other three are
  // not touched here.
  for (int g : {2, 3}) {
    CGsvCtrlLFOGraph* graph = graphs_[static_cast<size_t>(g)];
    if (!graph) continue;
    if (on)
      graph->Enable(true);
    else
      graph->Disable(true);
  }
}
