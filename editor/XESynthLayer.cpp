#include "editor/XESynthLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "editor/GraphBinders.h"
#include "editor/XEControlContainer.h"
#include "model/StringConverter.h"
#include "controls/CXBCtrlCatImage.h"
#include "controls/XEDropdownList.h"
#include "controls/XEKnob.h"
#include "controls/XESoundSelector.h"
#include "controls/graphs/ArpControls.h"
#include "controls/graphs/CXBCtrlEnvelopeGraph.h"
#include "controls/graphs/CXBCtrlFxRoutingGraph.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "controls/graphs/CXBCtrlKeyTrkGraph.h"
#include "controls/graphs/CXBCtrlVeloZoneGraph.h"
#include "model/ValueText.h"
#include "toolkit/GsvControl.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvSwitches.h"

using Q52730::ISection;

XESynthLayer::XESynthLayer(Q52730::IRemoteSynth* model) : model_(model) {}

XESynthLayer::~XESynthLayer() {
  Destroy();  // the base's destructor cannot reach Detach
  for (XEControlContainer* container : containers_) delete container;
  for (int kind = 0; kind < kBinderKindCount; ++kind) DeleteBinders(static_cast<BinderKind>(kind));
}

bool XESynthLayer::Attach() {
  if (model_ && !sinkAdded_) sinkAdded_ = model_->AddSink(this);
  return true;
}

bool XESynthLayer::Detach() {
  if (model_ && sinkAdded_) model_->RemoveSink(this);
  sinkAdded_ = false;
  UnbindAllControls();
  for (XEControlContainer* container : containers_) delete container;
  containers_.clear();
  // Every binder: their proxies and graphs are among the controls the page lets go.
  for (int kind = 0; kind < kBinderKindCount; ++kind) DeleteBinders(static_cast<BinderKind>(kind));
  drivers_.clear();
  return true;
}

void XESynthLayer::MarkDriver(const CGsvControl* control) {
  if (control && !IsDriver(control)) drivers_.push_back(control);
}

bool XESynthLayer::RemoveControl(CGsvControl* control) {
  drivers_.erase(std::remove(drivers_.begin(), drivers_.end(), control), drivers_.end());
  return XELayerBase::RemoveControl(control);
}

bool XESynthLayer::IsDriver(const CGsvControl* control) const {
  return std::find(drivers_.begin(), drivers_.end(), control) != drivers_.end();
}

bool XESynthLayer::Show(bool now) {
  if (!pending_.empty()) SetRedraw(true);
  RefreshAllControls(true);
  return XELayerBase::Show(now);
}

void XESynthLayer::OnIdle(uint32_t) { ProcessEvents(); }

void XESynthLayer::Draw() {
  if (!IsVisible()) return;
  if (CGsvOffscreenContext* offscreen = GetOffscreen()) {
    PaintBackground(offscreen);
    // The group boxes, in the order they were added, behind the overlay and the controls.
    for (XEControlContainer* container : containers_) container->Draw();
    DrawOverlay(offscreen);
  }
  UpdateAllControls();
  Invalidate(false);
}

// --- sections and bindings ---

ISection* XESynthLayer::GetSection(int32_t sectionType, int32_t id) {
  if (!model_) return nullptr;
  auto known = [id](ISection* section) { return section && section->GetParamIndex(id) != -1 ? section : nullptr; };
  switch (sectionType) {
    case 0: case 1: case 2: case 3: case 4: {
      auto* sound = dynamic_cast<Q52730::ISoundSection*>(model_->GetSoundSection(sectionType));
      ISection* owner = nullptr;
      return sound && sound->FindSectionForParam(id, &owner) ? owner : nullptr;
    }
    case 6: return known(model_->GetGlobalSection());
    case 8: return known(model_->GetFavoriteSection());
    case 9: return known(model_->GetDrumKitSection());
    case 10: return known(model_->GetArpPatternSection());
    case 11: {
      ISection* rtc = model_->GetSystemRTCSection();
      if (auto* sound = dynamic_cast<Q52730::ISoundSection*>(rtc)) {
        ISection* owner = nullptr;
        return sound->FindSectionForParam(id, &owner) ? owner : nullptr;
      }
      return known(rtc);
    }
    case 12: return known(model_->GetSetupSection());
    default: return nullptr;
  }
}

bool XESynthLayer::BindControlToParam(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return false;
  ISection* section = GetSection(sectionType, id);
  if (!section || section->GetParamIndex(id) == -1) {
    RefuseBinding(control, "BindControlToParam", sectionType, id);
    return false;
  }
  return BindControl(control, section, id);
}

bool XESynthLayer::BindControl(CGsvControl* control, ISection* section, int32_t id) {
  if (!control) return false;
  if (!section || section->GetParamIndex(id) == -1) {
    RefuseBinding(control, "BindControl", kNoSectionType, id);
    return false;
  }
  bindings_[RegistryKey(control->GetId(), control->GetTag())] = Binding{section, id};
  if (typeid(*control) == typeid(XEDropdownList)) {
    CParamRow row;
    if (section->GetParamInfo(id, row)) FillDropdownFromParam(static_cast<XEDropdownList*>(control), row);
  }
  section->AddSink(this);
  return true;
}

void XESynthLayer::RefuseBinding(CGsvControl* control, const char* call, int32_t sectionType, int32_t id) {
  // The control names no parameter now: whatever it was bound to before, it edits nothing.
  UnbindControl(control);
  char text[160];
  std::snprintf(text, sizeof text, "XESynthLayer::%s() - no parameter 0x%X in section type %d for control 0x%X/%d",
                call, static_cast<unsigned>(id), static_cast<int>(sectionType), static_cast<unsigned>(control->GetId()),
                static_cast<int>(control->GetTag()));
  GsvErrorLog(text);
}

bool XESynthLayer::IsBoundToSection(ISection* section) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [section](const auto& entry) { return entry.second.section == section; });
}

void XESynthLayer::UnbindControl(CGsvControl* control) {
  if (!control) return;
  auto found = bindings_.find(RegistryKey(control->GetId(), control->GetTag()));
  if (found == bindings_.end()) return;
  ISection* section = found->second.section;
  bindings_.erase(found);
  if (section && !IsBoundToSection(section)) section->RemoveSink(this);
}

bool XESynthLayer::RebindControl(CGsvControl* control, int32_t sectionType, int32_t id) {
  if (!control) return false;
  ISection* section = GetSection(sectionType, id);
  if (!section || section->GetParamIndex(id) == -1) {
    RefuseBinding(control, "RebindControl", sectionType, id);
    return false;
  }
  UnbindControl(control);
  bindings_[RegistryKey(control->GetId(), control->GetTag())] = Binding{section, id};
  section->AddSink(this);
  return true;
}

void XESynthLayer::UnbindAllControls() {
  std::vector<ISection*> sections;
  for (const auto& entry : bindings_)
    if (entry.second.section && std::find(sections.begin(), sections.end(), entry.second.section) == sections.end())
      sections.push_back(entry.second.section);
  bindings_.clear();
  for (ISection* section : sections) section->RemoveSink(this);
}

XESynthLayer::Binding XESynthLayer::FindBinding(int32_t id, int32_t tag) const {
  auto found = bindings_.find(RegistryKey(id, tag));
  return found == bindings_.end() ? Binding{} : found->second;
}

XESynthLayer::Binding XESynthLayer::FindControlBinding(const CGsvControl* control) const {
  return control ? FindBinding(control->GetId(), control->GetTag()) : Binding{};
}

void XESynthLayer::CollectControlsOfParam(ISection* section, int32_t id, std::vector<uint64_t>* out) const {
  if (!out) return;
  for (const auto& [key, binding] : bindings_)
    if (binding.section == section && binding.id == id) out->push_back(key);
}

void XESynthLayer::RefreshControl(CGsvControl* control, bool full) {
  const Binding binding = FindControlBinding(control);
  if (binding.section) UpdateControl(control, binding.section, binding.id, full);
}

void XESynthLayer::RefreshAllControls(bool full) {
  // A refresh may rebind (a page's OnControlUpdated): walk a copy.
  const std::map<uint64_t, Binding> bindings = bindings_;
  for (const auto& [key, binding] : bindings) {
    if (!binding.section) continue;
    CGsvControl* control = FindControl(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xFFFFFFFFu));
    if (control) UpdateControl(control, binding.section, binding.id, full);
  }
}

bool XESynthLayer::GetParamInfo(CParamRow& out, int32_t sectionType, int32_t id) {
  ISection* section = GetSection(sectionType, id);
  return section && section->GetParamInfo(id, out);
}

int32_t XESynthLayer::GetParamValue(int32_t sectionType, int32_t id) {
  ISection* section = GetSection(sectionType, id);
  return section ? section->GetValue(id) : -1;
}

int32_t XESynthLayer::SetParamValue(int32_t sectionType, int32_t id, int32_t value) {
  ISection* section = GetSection(sectionType, id);
  return section ? section->SetValue(id, value) : -1;
}

void XESynthLayer::SetParamText(int32_t sectionType, int32_t id, const char* text) {
  if (ISection* section = GetSection(sectionType, id)) section->SetValueText(id, text ? text : "");
}

// --- containers and binders ---

void XESynthLayer::AddContainer(XEControlContainer* container) {
  if (container) containers_.push_back(container);
}

void XESynthLayer::HighlightContainer(int index) {
  for (size_t i = 0; i < containers_.size(); ++i) containers_[i]->highlighted = static_cast<int>(i) == index;
  SetRedraw(true);
}

int XESynthLayer::GetHighlightedContainer() const {
  for (size_t i = 0; i < containers_.size(); ++i)
    if (containers_[i]->highlighted) return static_cast<int>(i);
  return -1;
}

void XESynthLayer::AddGraphBinder(BinderKind kind, XEGraphBinder* binder) {
  if (binder && kind >= 0 && kind < kBinderKindCount) binders_[kind].push_back(binder);
}

void XESynthLayer::DeleteBinders(BinderKind kind) {
  for (XEGraphBinder* binder : binders_[kind]) delete binder;
  binders_[kind].clear();
}

void XESynthLayer::OfferToBinders(CGsvControl* control, int32_t id) {
  // Velocity-zone and routing binders each see every change; the others stop at the first taker.
  for (int kind = 0; kind < kBinderKindCount; ++kind) {
    const bool everyBinder = kind == kVeloZoneBinders || kind == kFxRoutingBinders;
    for (XEGraphBinder* binder : binders_[kind])
      if (binder->Update(control, id, sectionType_) && !everyBinder) break;
  }
}

// --- the user's changes ---

void XESynthLayer::OnControlValueChanged(CGsvControl* control, int value) {
  if (!control) return;
  const std::type_info& type = typeid(*control);
  if (type == typeid(CGsvCtrlSwitch)) {
    // The press toggles; the release reports the switch's own (not yet refreshed) value, which
    // would undo the toggle.
    if (value >= 0) return;
    value = static_cast<uint32_t>(value) == kGsvPressMark ? 1 : 0;
  } else if (type == typeid(CGsvCtrlSlideSwitch) || type == typeid(CGsvCtrlHorizontalSlideSwitch)) {
    value = control->GetMax() - value;
  }
  const Binding binding = FindControlBinding(control);
  if (binding.section) WriteUserValue(binding, value);
}

bool ParseWholeNumber(const char* text, int64_t* out) {
  if (!text) return false;
  while (*text == ' ') ++text;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  *out = n;
  return true;
}

namespace {

// Typed text of a numeric parameter (flags bit 8): the number, clamped, or a value outside the
// range when the converter should decide. Only a whole decimal text is a number ("0" is one,
// "12abc" and "C-1" are not).
int32_t TypedNumber(const char* text, const CParamRow& row) {
  int64_t n;
  if (!ParseWholeNumber(text, &n))
    n = static_cast<int64_t>(row.minimum) - 2;
  else
    n = std::clamp<int64_t>(n, row.minimum, row.maximum);
  if (row.flags & kFlagNumberPlusOne) ++n;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

}  // namespace

void XESynthLayer::OnControlTextEntered(CGsvControl* control, const void* data) {
  if (!control) return;
  const Binding binding = FindControlBinding(control);
  CParamRow row;
  if (binding.section && data && binding.section->GetParamInfo(binding.id, row)) {
    const char* text = static_cast<const char*>(data);
    if (row.kind == kParamString) {
      binding.section->SetValueText(binding.id, text);
    } else {
      bool decided = false;
      int32_t result = 0;
      if (row.flags & kFlagNumberFirst) {
        result = TypedNumber(text, row);
        decided = result >= row.minimum && result <= row.maximum;
      }
      if (!decided && row.converter) {
        result = row.converter->TextToValue(text);
        decided = true;
      }
      if (decided) WriteUserValue(binding, result);
    }
  }
  const std::type_info& type = typeid(*control);
  BinderKind kind;
  if (type == typeid(CXBCtrlEnvelopeGraph)) kind = kEnvelopeBinders;
  else if (type == typeid(CXBCtrlKeyTrkGraph)) kind = kKeyTrackBinders;
  else if (type == typeid(CXBCtrlVeloZoneGraph)) kind = kVeloZoneBinders;
  else if (type == typeid(CXBCtrlFxRoutingGraph)) kind = kFxRoutingBinders;
  else if (type == typeid(CXBCtrlArpPat)) kind = kArpPatternBinders;
  else if (type == typeid(CXBCtrlArpAssign)) kind = kArpAssignBinders;
  else if (type == typeid(CXBCtrlCatImage)) kind = kCategoryImageBinders;
  else return;
  for (XEGraphBinder* binder : binders_[kind])
    if (binder->Apply(control, data)) break;
}

void XESynthLayer::OnControlRefreshRequest(CGsvControl* control) { RefreshControl(control, true); }

// --- notifications ---

void XESynthLayer::OnSynthEvent5(void*, int32_t, const uint8_t*) { RefreshAllControls(true); }

void XESynthLayer::OnSynthEvent6(void*, bool) { RefreshAllControls(true); }

void XESynthLayer::OnSynthEvent13(ISection* section) {
  if (IsVisible()) {
    RefreshAllControls(true);
    SetRedraw(true);
  } else if (std::find(pending_.begin(), pending_.end(), section) == pending_.end()) {
    pending_.push_back(section);
  }
}

void XESynthLayer::OnSynthEvent14(ISection* section, int32_t id) {
  std::vector<uint64_t> keys;
  CollectControlsOfParam(section, id, &keys);
  for (uint64_t key : keys)
    if (CGsvControl* control = FindControl(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key)))
      UpdateControl(control, section, id, true);
}

void XESynthLayer::OnSynthEvent15(ISection* section, int32_t id) {
  std::vector<uint64_t> keys;
  CollectControlsOfParam(section, id, &keys);
  for (uint64_t key : keys)
    if (CGsvControl* control = FindControl(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key)))
      UpdateControl(control, section, id, false);
}
