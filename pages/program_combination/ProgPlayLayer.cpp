/*
 * Draws the current program as a set of small numbered boxes and opens an edit page when one is
 * clicked. The build methods create each box and then its controls: controls with a parameter are
 * bound to it and refreshed at once, while the graphs and the oscillator mode switch stay unbound
 * and get their values from UpdateOverview. UpdateOverview therefore runs after building, on Show
 * and on four synth events. A click is matched against the containers' rectangles, and the box
 * number stored at the same index goes to progplay::ClickTarget, so both lists must keep the same
 * order.
 */
#include "pages/program_combination/ProgPlayLayer.h"

#include "controls/CTabControl.h"
#include "controls/XESoundSelector.h"
#include "controls/XEStaticControls.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFilterGraph.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/BackgroundLayer.h"
#include "editor/XEControlContainer.h"
#include "pages/program_combination/LayoutSubPages.h"
#include "pages/program_combination/PlaySubPages.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvControlPaint.h"
#include "toolkit/GsvOffscreenContext.h"

namespace {

constexpr const char* kLabelFont = "FontGeneva9";
// The drum track's pattern field: its font and the room its text leaves at the sides.
constexpr int32_t kDrumPatternId = 0x0201;
constexpr const char* kFieldFont = "FontGeneva9";
constexpr int kFieldInsets = 6;
constexpr uint32_t kLabelColour = 0xFF000000;
constexpr int32_t kOsc2 = 0x1000;
constexpr int kOscModeDouble = 1;
constexpr int kOscModeDrums = 2;
constexpr int kProgramMode = 2;
constexpr int kProgramEditMode = 3;
// The filter routings: 0 single, 1 serial, 2 parallel, 3 24 dB.
constexpr int kRoutingCount = 4;
// Given to a filter graph in place of its type when parameter 0x0801 (0x0901 for filter B) is not
// zero.
constexpr int kBypassedType = 4;

// Serial and parallel routings play filter B beside filter A.
bool ShowsFilterB(int32_t routing) { return routing == 1 || routing == 2; }
constexpr int kFilterGraphBase = 80193;  // + 15 f + j; filter EG + 2, amp EG + 3
// Oscillator 2's graphs get 80208 to 80211 and oscillator 1's 80193 to 80196, so the range
// kFirstOsc2GraphId to kLastOsc2GraphId takes in only the former.
constexpr int kOscStep = 15;
// The multisample selector's kinds: the multisample browser, or the drum kits for drums.
constexpr int kMultisampleKind = 3;
constexpr int kDrumKitKind = 0;

CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(name) : nullptr;
}

int ImageWidth(const char* name) {
  CGsvBmp* bmp = Bitmap(name);
  return bmp ? bmp->GetWidth() : 0;
}

// The box's corner is the origin, so callers give places relative to the box; the box must have
// its rect and background set before this.
XEControlCreater FactoryFor(const XEControlContainer* box) {
  return XEControlCreater(box->background, box->rect.left, box->rect.top);
}

}  // namespace

// The index is not checked, so callers keep to 0..4 for insert and 0..1 for master effects: type
// index 5 would give 0x0A05, the switch of the first insert effect.
int32_t ProgPlayLayer::GetEffectParamId(int kind, int index) {
  switch (kind) {
    case 0: return 0x0A00 + index;
    case 1: return 0x1000 + index;
    case 2: return 0x0A05 + index;
    case 3: return 0x1002 + index;
    default: return -1;
  }
}

// --- building ---

bool ProgPlayLayer::Attach() {
  BuildOverview();
  BuildArpOverview();
  BuildEffectOverview();
  BuildLowerTabs();
  UpdateOverview();
  return EditTabPageLayerBase::Attach();
}

bool ProgPlayLayer::Detach() {
  oscMode_ = nullptr;
  pitchEg_ = nullptr;
  filterEgs_ = {};
  ampEgs_ = {};
  filterGraphs_ = {};
  filterTypes_ = {};
  filterBoxes_ = {};
  // These two lists grow by push_back while the page is built; left full, the next attach would
  // pair its boxes with old numbers and switch graphs of the earlier build.
  osc2Graphs_.clear();
  boxNumbers_.clear();
  return EditTabPageLayerBase::Detach();
}

XEControlContainer* ProgPlayLayer::AddBox(int number, const char* image, int x, int y, int w, int h) {
  auto* box = new XEControlContainer;
  box->layer = this;
  box->background = Bitmap(image);
  // A size left at 0 comes from the picture. Without a picture it stays 0, so the box has no
  // extent in that direction.
  if (box->background && w == 0) w = box->background->GetWidth();
  if (box->background && h == 0) h = box->background->GetHeight();
  box->rect.Set(x, y, x + w, y + h);
  AddContainer(box);
  // The number has to be stored because boxes are not added in number order: the filter loop adds
  // 11, 13, 15 and then 12, 14, 16.
  boxNumbers_.push_back(number);
  return box;
}

CGsvControl* ProgPlayLayer::Place(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return nullptr;
  // The page takes ownership here. A control it refuses is destroyed at once and null is returned,
  // so the member pointers set from the result stay null.
  if (!AddControl(control, false)) {
    control->Destroy();
    delete control;
    return nullptr;
  }
  control->SetListener(this);
  control->Show(false);
  // Labels, graphs and the oscillator mode switch arrive with -1 and are left unbound.
  if (sectionType >= 0) {
    BindControlToParam(control, sectionType, id);
    RefreshControl(control, true);
  }
  const int32_t cid = control->GetId();
  // Collected by id, so that UpdateOverview can enable or disable the second oscillator's graphs
  // together.
  if (cid >= kFirstOsc2GraphId && cid <= kLastOsc2GraphId) osc2Graphs_.push_back(control);
  return control;
}

void ProgPlayLayer::Label(XEControlContainer* box, const std::string& text, int width) {
  Place(FactoryFor(box).CreateStaticTextNamedFont(4, 1, width, 13, text.c_str(), kLabelFont, kLabelColour, 0, 0, -1));
}

void ProgPlayLayer::OnControlUpdated(CGsvControl* control, Q52730::ISection* section, int32_t id) {
  // The base goes first, because both steps below correct what it has just shown: the visibility
  // of filter B's picture and the length of the pattern text.
  EditTabPageLayerBase::OnControlUpdated(control, section, id);
  // A full refresh shows every bound control: filter B's picture stays hidden while its routing
  // plays one filter.
  for (int f = 0; f < 2; ++f)
    if (control && control == filterTypes_[static_cast<size_t>(f)][1] && !ShowsFilterB(Edit(0x0700 + kOsc2 * f)))
      control->Hide(true);
  if (id != kDrumPatternId || control->GetId() != kDrumPatternId || !dynamic_cast<CGsvCtrlCharEditText*>(control))
    return;
  const CGsvBitmapFont* font = CFontRegistry::GetInstance() ? CFontRegistry::GetInstance()->FindFont(kFieldFont) : nullptr;
  if (!font) return;
  // A field 64 pixels wide leaves 64 - 6 = 58 for the text, measured in the font named by
  // kFieldFont.
  const std::string shown = progplay::FitPatternText(control->GetData(), control->GetRect().Width() - kFieldInsets,
                                                     [font](const std::string& t) { return GsvGetTextWidth(font, t.c_str()); });
  if (shown != control->GetData()) control->SetData(shown.c_str(), true);
}

void ProgPlayLayer::BuildOverview() {
  XEControlContainer* box = AddBox(0, "Container_ProgPlay_Overview_Basic", 10, 5);
  Label(box, "OSC Mode", 50);
  oscMode_ = Place(FactoryFor(box).CreateSwitch(3, 14, "Switch_OscillatorMode_s", 4, kOscModeSwitchId, 0));

  box = AddBox(1, "Container_ProgPlay_Overview_FEG", 10, 36);
  Label(box, "Pitch EG", 50);
  pitchEg_ = static_cast<CXBCtrlEnvelopeGraph*>(Place(FactoryFor(box).CreateEnvelopeGraphMini(2, 15, 0, kPitchEgId)));

  box = AddBox(2, "Container_ProgPlay_Overview_Basic", 10, 95);
  Label(box, "Drum Track", 60);
  Place(FactoryFor(box).CreateEditTextBySize(3, 14, 64, 13, kDrumPatternId, true), kSectionType, kDrumPatternId);

  // Four multisample rows per oscillator; a drum program's rows open the drum kits.
  const int selectorKind = Edit(0x0000) == kOscModeDrums ? kDrumKitKind : kMultisampleKind;
  for (int o = 0; o < 2; ++o)
    for (int i = 0; i < 4; ++i) {
      // The explicit 13 x 13 size keeps each box within its 15 pixel row, so rows do not overlap
      // as click areas. The numbers run 3 to 6 for oscillator 1 and 7 to 10 for oscillator 2,
      // which ClickTarget sends to different sub-tabs.
      box = AddBox(3 + 4 * o + i, "Container_Plane_170X31", 83, (o == 0 ? 6 : 66) + 15 * i, 13, 13);
      // The same ids as progpitch::SlotSwitchId and the two after it: o = 1, i = 3 gives 0x0300 +
      // 0x1000 + 18 = 0x1312.
      const int32_t base = 0x0300 + kOsc2 * o + 6 * i;
      const XEControlCreater f = FactoryFor(box);
      Place(f.CreateSwitch(0, 0, "Switch_CheckBox", 2, base, 1), kEditSection, base);
      Place(f.CreateEditText(14, 0, 23, 13, 3, base + 1, false, 0, 1), kEditSection, base + 1);
      Place(f.CreateSoundSelector(38, 0, selectorKind, 18, base + 2, 1), kEditSection, base + 2);
    }

  for (int f = 0; f < 2; ++f) {
    const int32_t base = kOsc2 * f;
    const int y = 6 + 60 * f;
    box = AddBox(11 + f, "Container_ProgPlay_Overview_FLT", 203, y);
    filterBoxes_[static_cast<size_t>(f)] = box;
    Label(box, "Filter" + std::to_string(f + 1), 50);
    const XEControlCreater make = FactoryFor(box);
    filterRoutings_[static_cast<size_t>(f)] =
        Place(make.CreateSwitch(46, 5, "Image_FilterRouting_mini", 4, 0x0700 + base, 1), kEditSection, 0x0700 + base);
    for (int j = 0; j < 2; ++j) {
      // j chooses filter A or B and f the oscillator: f = 1, j = 1 gives 0x1900.
      const int32_t type = 0x0800 + 0x100 * j + base;
      // Both pictures start hidden on the same spot; PlaceFilterTypes shows and moves them once
      // UpdateOverview has read the routing.
      CGsvControl* image = make.CreateSwitch(47, 6, "Image_FilterType", 4, type, 0);
      filterTypes_[static_cast<size_t>(f)][static_cast<size_t>(j)] = Place(image, kEditSection, type);
      if (image) image->Hide(false);
    }
    for (int j = 0; j < 2; ++j)
      filterGraphs_[static_cast<size_t>(f)][static_cast<size_t>(j)] = static_cast<CXBCtrlFilterGraph*>(
          Place(make.CreateFilterGraphMini(3 + 43 * j, 28, kFilterGraphBase + kOscStep * f + j)));

    box = AddBox(13 + f, "Container_ProgPlay_Overview_FEG", 296, y);
    Label(box, "Filter" + std::to_string(f + 1) + " EG", 60);
    filterEgs_[static_cast<size_t>(f)] = static_cast<CXBCtrlEnvelopeGraph*>(
        Place(FactoryFor(box).CreateEnvelopeGraphMini(1, 16, 1, kFilterGraphBase + 2 + kOscStep * f)));

    box = AddBox(15 + f, "Container_ProgPlay_Overview_AEG", 369, y);
    Label(box, "Amp" + std::to_string(f + 1) + " EG", 50);
    ampEgs_[static_cast<size_t>(f)] = static_cast<CXBCtrlEnvelopeGraph*>(
        Place(FactoryFor(box).CreateEnvelopeGraphMini(1, 16, 2, kFilterGraphBase + 3 + kOscStep * f)));
  }

  for (int o = 0; o < 2; ++o) {
    box = AddBox(17 + o, "Container_ProgPlay_Overview_LFO2", 443, 6 + 60 * o);
    Label(box, "LFO (OSC" + std::to_string(o + 1) + ")", 50);
    const XEControlCreater make = FactoryFor(box);
    // The 50 pixel step puts the second LFO at 54, just right of the split at 51 by which
    // ClickTarget tells the two apart.
    for (int k = 0; k < 2; ++k) {
      // k = 1, o = 1 gives 0x1500, with the frequency at 0x1503. The common LFO below keeps its
      // frequency at + 2 instead.
      const int32_t base = 0x0400 + 0x100 * k + kOsc2 * o;
      Place(make.CreateSwitch(4 + 50 * k, 17, "Image_LFO", 18, base, 1), kEditSection, base);
      Place(make.CreateStaticTextNamedFont(4 + 50 * k, 44, 16, 13, "Frq", kLabelFont, kLabelColour, 0, 0, -1));
      Place(make.CreateHorizontalValueBar(21 + 50 * k, 44, 30, 0, 100, 0, base + 3, false), kEditSection, base + 3);
    }
  }
  // The next two boxes are placed by picture width, 3 pixels apart: the LFO boxes start at 443, so
  // the following one stands at 443 + w1 + 3. A missing picture counts as width 0 and moves them
  // left.
  const int w1 = ImageWidth("Container_ProgPlay_Overview_LFO2");
  const int w2 = ImageWidth("Container_ProgPlay_Overview_LFO");
  box = AddBox(19, "Container_ProgPlay_Overview_LFO", 446 + w1, 6);
  Label(box, "Common", 40);
  {
    const XEControlCreater make = FactoryFor(box);
    Place(make.CreateSwitch(5, 17, "Image_LFO", 18, 0x0200, 0), kEditSection, 0x0200);
    Place(make.CreateStaticTextNamedFont(5, 44, 16, 13, "Frq", kLabelFont, kLabelColour, 0, 0, -1));
    Place(make.CreateHorizontalValueBar(22, 44, 30, 0, 100, 0, 0x0202, false), kEditSection, 0x0202);
  }
  box = AddBox(20, "Container_ProgPlay_Overview_EQ", 449 + w1 + w2, 6);
  Label(box, "AMS Mixer", 50);
  constexpr int kMixerSelectorStyle = 20;  // "SoundSelector_Box_64X11": the box is 68 wide
  constexpr int32_t kMixerTypes[] = {0x1000, 0x2000, 0x1100, 0x2100};
  for (int k = 0; k < 4; ++k)
    Place(FactoryFor(box).CreateSoundSelector(2, 13 + 11 * k, 13, kMixerSelectorStyle, kMixerTypes[k], 1), kEditSection,
          kMixerTypes[k]);
}

void ProgPlayLayer::BuildArpOverview() {
  XEControlContainer* box = AddBox(21, "Container_ProgPlay_Overview_ARP", 550, 66);
  Label(box, "ARP", 40);
  const XEControlCreater make = FactoryFor(box);
  const struct {
    const char* label;
    int kind;
    int32_t id;
  } rows[] = {{"Pat", 8, 0x0700}, {"Res", 13, 0x0701}, {"Oct", 13, 0x0702}};
  for (int r = 0; r < 3; ++r) {
    Place(make.CreateStaticTextNamedFont(4, 18 + 13 * r, 22, 13, rows[r].label, kLabelFont, kLabelColour, 0, 0, -1));
    // An id has meaning only with its section: 0x0700 in kSectionType is the arpeggiator's
    // pattern, while in kEditSection it is a filter routing.
    Place(make.CreateSoundSelector(26, 17 + 13 * r, rows[r].kind, 16, rows[r].id, 0), kSectionType, rows[r].id);
  }
}

void ProgPlayLayer::BuildEffectOverview() {
  XEControlContainer* box = AddBox(22, "Container_CombiPlay_FX", 677, 6);
  const XEControlCreater make = FactoryFor(box);
  for (int n = 0; n < 5; ++n) {
    // The 17 pixel step must agree with ClickTarget, which finds the row by division: dy = 40
    // gives 40 / 17 + 1 = 3, the third effect's sub-tab.
    const int32_t on = GetEffectParamId(2, n), type = GetEffectParamId(0, n);
    Place(make.CreateSwitch(3, 3 + 17 * n, "Switch_CheckBox_Medium", 2, on, 0), kSectionType, on);
    Place(make.CreateSoundSelector(14, 2 + 17 * n, 2, 17, type, 0), kSectionType, type);
  }
  for (int m = 0; m < 2; ++m) {
    // The master rows are 16 pixels apart, and ClickTarget counts them from 87: the second row's
    // selector starts at 105, and (105 - 87) / 16 = 1.
    const int32_t on = GetEffectParamId(3, m), type = GetEffectParamId(1, m);
    Place(make.CreateSwitch(3, 90 + 16 * m, "Switch_CheckBox_Medium", 2, on, 0), kSectionType, on);
    Place(make.CreateSoundSelector(14, 89 + 16 * m, 2, 17, type, 0), kSectionType, type);
  }
}

void ProgPlayLayer::BuildLowerTabs() {
  // The mixer page must stay first, since GetPageMenuEntries takes index 0 of this strip to mean
  // that it is shown.
  BuildLayoutSubPages(*this, "Tab_Low_Prog_Play",
                      {{1036, kSectionType, MakeProgPlayMixerPage},
                       {1037, kSectionType, MakeAutomationPage},
                       {1034, 11, MakeSystemRTCPage}});
}

// --- the overview ---

void ProgPlayLayer::UpdateOverview() {
  const int32_t m = Edit(0x0000);
  if (oscMode_) oscMode_->SetValue(m, true);
  // This loop also covers oscillator 2's filter B graph, whose state the filter loop below sets
  // again from the routing, so it has to run first.
  for (CGsvControl* graph : osc2Graphs_) {
    if (m == kOscModeDouble)
      graph->Enable(true);
    else
      graph->Disable(true);
  }
  const auto read = [this](int32_t id) { return Edit(id); };
  const auto show = [](CXBCtrlEnvelopeGraph* graph, const std::array<CGraphPoint, 6>& points) {
    if (!graph) return;
    for (const CGraphPoint& p : points) graph->SetPoint(p.index, p, true);
  };
  show(pitchEg_, progplay::EnvelopePoints(progplay::kPitchEg, 0, read));
  for (int f = 0; f < 2; ++f) {
    const int32_t base = kOsc2 * f;
    show(ampEgs_[static_cast<size_t>(f)], progplay::EnvelopePoints(progplay::kAmpEg, base, read));
    show(filterEgs_[static_cast<size_t>(f)], progplay::EnvelopePoints(progplay::kFilterEg, base, read));
    // An unknown routing draws as a single filter.
    int32_t r = Edit(0x0700 + base);
    // The limit also keeps r a valid index into kPlaces in PlaceFilterTypes, which does not check
    // it.
    if (r < 0 || r >= kRoutingCount) r = 0;
    for (int j = 0; j < 2; ++j) {
      CXBCtrlFilterGraph* graph = filterGraphs_[static_cast<size_t>(f)][static_cast<size_t>(j)];
      if (!graph) continue;
      const int32_t ids = 0x0100 * j + base;
      graph->SetFilterType(Edit(0x0801 + ids) != 0 ? kBypassedType : Edit(0x0800 + ids), true);
      // One value is shifted by 99 and the other doubled, as EnvelopePoints does with signed
      // levels and times: -20 and 40 give {0, 79, 80}.
      graph->SetPoint(0, {0, Edit(0x0807 + ids) + 99, 2 * Edit(0x0806 + ids)}, true);
      if (j == 1) {
        // Filter B is off wherever ShowsFilterB is false, and for oscillator 2 also outside double
        // mode. In double mode with routing 0, this disables the graph that the loop above has
        // just enabled.
        const bool off = r == 0 || r == 3 || (f == 1 && m != kOscModeDouble);
        if (off)
          graph->Disable(true);
        else
          graph->Enable(true);
      }
    }
    PlaceFilterTypes(f, r);
  }
}

void ProgPlayLayer::PlaceFilterTypes(int f, int32_t r) {
  XEControlContainer* box = filterBoxes_[static_cast<size_t>(f)];
  CGsvControl* a = filterTypes_[static_cast<size_t>(f)][0];
  CGsvControl* b = filterTypes_[static_cast<size_t>(f)][1];
  // The box and both pictures are needed; if one is missing nothing is moved or shown.
  if (!box || !a || !b) return;
  struct Place2 {
    int ax, ay, bx, by;
  };
  // The 24 x 14 pictures stand between the title and the graphs (rows 1 to 27) and off the box's
  // right edge (column 89), apart, so that neither draws over the other: serial side by side;
  // parallel side by side with A raised and B lowered, as the branches run in the routing picture.
  constexpr Place2 kPlaces[kRoutingCount] = {
      {58, 12, 58, 12}, {41, 12, 65, 12}, {41, 3, 65, 13}, {58, 12, 58, 12}};
  const Place2& p = kPlaces[r];
  const bool showB = ShowsFilterB(r);
  const int x = box->rect.left, y = box->rect.top;
  // The old places and B's visibility are taken before anything moves, as the repair below needs
  // them.
  const CGsvRect oldA = a->GetRect(), oldB = b->GetRect();
  const bool shownB = b->IsVisible();
  // When nothing changes the repair is skipped, so repeated synth events do not repaint the same
  // area. A picture that is hidden, as after building, counts as a change.
  const bool moves = !a->IsVisible() || shownB != showB || oldA.left != x + p.ax || oldA.top != y + p.ay ||
                     oldB.left != x + p.bx || oldB.top != y + p.by;
  // A moved or hidden picture leaves its old place to the box beneath and its routing picture.
  CGsvOffscreenContext* offscreen = GetOffscreen();
  if (moves && offscreen && box->background) {
    for (const CGsvRect* old : {a->IsVisible() ? &oldA : nullptr, shownB ? &oldB : nullptr}) {
      if (!old) continue;
      // The source is the same spot within the box's own picture: in a box at (203, 6), an old
      // place at (244, 18) is filled from (41, 12).
      GsvCopyArea(offscreen, *old, box->background, old->left - x, old->top - y);
      InvalidateRect(old, false);
    }
    if (CGsvControl* routing = filterRoutings_[static_cast<size_t>(f)]) routing->SetDirty(true);
  }
  a->Show(true);
  if (showB)
    b->Show(true);
  else
    b->Hide(true);
  a->MoveTo(x + p.ax, y + p.ay, true);
  // B is moved even while hidden, so that its place matches kPlaces next time; otherwise the
  // comparison above would report a move on each call.
  b->MoveTo(x + p.bx, y + p.by, true);
}

bool ProgPlayLayer::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  // Runs whatever the base returns, so the overview also takes in values that changed before the
  // page was shown.
  UpdateOverview();
  return shown;
}

// The graphs have no parameter binding of their own, so these events read the whole overview again
// from the current values.
void ProgPlayLayer::OnSynthEvent4(void*, const uint8_t*) { UpdateOverview(); }

void ProgPlayLayer::OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) {
  EditTabPageLayerBase::OnSynthEvent5(model, kind, code);
  UpdateOverview();
}

void ProgPlayLayer::OnSynthEvent6(void* model, bool active) {
  EditTabPageLayerBase::OnSynthEvent6(model, active);
  UpdateOverview();
}

void ProgPlayLayer::OnSynthEvent13(Q52730::ISection* section) {
  EditTabPageLayerBase::OnSynthEvent13(section);
  UpdateOverview();
}

// --- clicks and the menu ---

bool ProgPlayLayer::OnLButtonDown(CGsvMouse*, int x, int y, uint32_t) {
  KillKeyFocus(nullptr);
  Q52730::IRemoteSynth* model = GetModel();
  // Boxes lead to the edit pages only in program mode; in another mode the click just drops the
  // key focus.
  if (model && model->GetMode() == kProgramMode) {
    const std::vector<XEControlContainer*>& boxes = GetContainers();
    for (size_t i = 0; i < boxes.size() && i < boxNumbers_.size(); ++i) {
      const CGsvRect& r = boxes[i]->rect;
      // The right and bottom edges count as inside, and the first box that holds the point wins.
      if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
      // The point is made relative to the box: a click at (500, 20) in box 17, which starts at
      // (443, 6), has dx = 57, beyond the split at 51, and opens the second LFO's sub-tab.
      const progplay::Target t = progplay::ClickTarget(boxNumbers_[i], x - r.left, y - r.top);
      CTabControl* strip = GetOwningTabControl();
      // The page switch belongs to the layer that holds this page's tab strip; without a strip, or
      // with a layer of another class, the click opens nothing.
      auto* root = strip ? dynamic_cast<BackgroundLayer*>(strip->GetLayer()) : nullptr;
      if (t.page >= 0 && root) root->ShowPage(kProgramEditMode, t.page, t.subTab);
      // The search ends at the box that was hit, even when its target has page -1, as in the space
      // below the effect rows.
      break;
    }
  }
  KillKeyFocus(nullptr);
  return true;
}

void ProgPlayLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  std::vector<int32_t> utilities = {1002, 1003};
  // "Copy Arpeggiator..." while the mixer, with the arpeggiator, is shown.
  if (CTabControl* lower = GetLowerTabStrip(); lower && lower->GetCurrentIndex() == 0) utilities.push_back(1039);
  // Fill puts the write entry in front of these ids and the shared entries after them, so only the
  // page's own entries are gathered here.
  progmenu::Fill(out, GetModel(), utilities);
}
