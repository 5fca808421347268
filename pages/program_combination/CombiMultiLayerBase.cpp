/*
 * Ties the indicators, the two container groups and the track highlight of a sixteen-timbre page
 * to the model. A page fills the lists through AddTimbreIndicator and AddToGroup while it builds
 * itself, and Detach empties them again. A note-on is matched against each timbre's channel
 * parameter to flash its indicator; a click on an indicator goes the other way, to the highlight
 * and, in the multi, to the current track parameter. The notification handlers combine the edit
 * page's own handling with UpdateTrackSelection and UpdateControlStates.
 */
#include "pages/program_combination/CombiMultiLayerBase.h"

#include <algorithm>

#include "controls/CMMPCtrlFlash.h"
#include "controls/factory/XEControlCreater.h"
#include "editor/XEControlContainer.h"

namespace {

constexpr uint32_t kNoteOn = 0x90;
constexpr int32_t kProgramLinkMode = 2;
constexpr int32_t kCombinationLinkMode = 0;
constexpr int32_t kSequencerLinkMode = 4;
// The timbre channel that follows the global channel: in combination mode it plays every channel.
constexpr int32_t kGlobalChannel = 16;

}  // namespace

CMMPCtrlFlash* CombiMultiLayerBase::AddTimbreIndicator(XEControlCreater& creator, XEControlContainer* container,
                                                       int index, int x, int y, IndicatorSize size) {
  CMMPCtrlFlash* indicator = creator.CreateMidiIndicator(x, y, index, -1, size == IndicatorSize::kSmall);
  if (!indicator) return nullptr;
  // When the page refuses the control nothing else holds it, so it is destroyed and deleted here
  // and the caller gets null.
  if (!AddControl(indicator, false)) {
    indicator->Destroy();
    delete indicator;
    return nullptr;
  }
  indicator->SetListener(this);
  indicator->Show(false);
  if (container) container->AddControl(indicator);
  // The position in this list serves as the timbre number: ReceiveMIDI passes it to ChannelParamId
  // and OnControlClicked writes it as the current track. Calls out of order would therefore flash
  // and select the wrong timbres.
  indicators_.push_back(indicator);
  return indicator;
}

int CombiMultiLayerBase::GetTimbreCount() const {
  const int32_t type = GetSectionType();
  return type == kCombinationSection || type == kCombinationEditSection || type == kMultiSection ? kTimbres : 0;
}

// Index 2 gives 0x0904 + 0x200 = 0x0B04 in the combination and 0x0A04 in the multi. The index
// itself is not range checked.
int32_t CombiMultiLayerBase::ChannelParamId(int index) const {
  const int32_t type = GetSectionType();
  if (type == kCombinationSection || type == kCombinationEditSection) return 0x0904 + 0x100 * index;
  if (type == kMultiSection) return 0x0804 + 0x100 * index;
  return -1;
}

// Null or a group other than 0 and 1 is ignored. The order of calls matters, because
// ContainerOfIndicator derives a container's index from its place in the group's list.
void CombiMultiLayerBase::AddToGroup(int group, XEControlContainer* container) {
  if (container && (group == 0 || group == 1)) groupContainers_[static_cast<size_t>(group)].push_back(container);
}

void CombiMultiLayerBase::AddToGroup(int group, CGsvControl* control) {
  if (control && (group == 0 || group == 1)) groupControls_[static_cast<size_t>(group)].push_back(control);
}

// A group other than 0 or 1 matches neither pass, so both lists end up hidden.
void CombiMultiLayerBase::ShowTimbreGroup(int group) {
  group_ = group;
  for (size_t g = 0; g < 2; ++g) {
    const bool shown = static_cast<int>(g) == group;
    for (XEControlContainer* container : groupContainers_[g]) {
      if (shown)
        container->ShowControls(true);
      else
        container->HideControls(true);
    }
    for (CGsvControl* control : groupControls_[g]) {
      if (shown)
        control->Show(true);
      else
        control->Hide(true);
    }
  }
  SetRedraw(true);
}

// Does nothing outside the multi, which lets the handlers below call it for either section type.
void CombiMultiLayerBase::UpdateTrackSelection() {
  if (GetSectionType() == kMultiSection && followsCurrentTrack_)
    HighlightContainer(GetParamValue(kMultiSection, kCurrentTrackId));
}

// --- the indicators ---

void CombiMultiLayerBase::ReceiveMIDI(uint32_t status, uint32_t, uint32_t) {
  Q52730::IRemoteSynth* model = GetModel();
  // The upper four bits of the status are the message and the lower four the channel, so 0x93
  // passes this test as a note-on for channel 3.
  if (!model || !IsVisible() || indicators_.empty() || (status & 0xF0) != kNoteOn) return;
  const int32_t link = model->GetLinkMode();
  if (link == kProgramLinkMode) return;
  int32_t mode = model->GetMode();
  // Combination edit mode uses the combination's sound section, which leaves two modes to handle
  // below.
  if (mode == kCombinationEditSection) mode = kCombinationSection;
  if (mode != kCombinationSection && mode != kMultiSection) return;
  auto* sound = dynamic_cast<Q52730::ISoundSection*>(model->GetSoundSection(mode));
  // The cast gives null both for an absent section and for one that is not a sound section.
  if (!sound) return;
  const int32_t channel = static_cast<int32_t>(status & 0x0F);
  for (size_t i = 0; i < indicators_.size(); ++i) {
    const int32_t id = ChannelParamId(static_cast<int>(i));
    Q52730::ISection* owner = nullptr;
    // The id is -1 when the page's section type has no channel parameter. A timbre whose parameter
    // is not found is skipped, and the others are still examined.
    if (id < 0 || !sound->FindSectionForParam(id, &owner) || !owner) continue;
    const int32_t v = owner->GetValue(id);
    // For status 0x92 the channel is 2: in sequencer link mode the timbres set to 2 flash, in
    // combination link mode those set to 2 or to 16. Another link mode flashes none.
    const bool flash = (link == kSequencerLinkMode && v == channel) ||
                       (link == kCombinationLinkMode && (v == channel || v == kGlobalChannel));
    if (flash) indicators_[i]->SetValue(indicators_[i]->GetMax(), true);
  }
}

int CombiMultiLayerBase::ContainerOfIndicator(const CGsvControl* indicator) const {
  auto holds = [indicator](const XEControlContainer* c) {
    const std::vector<CGsvControl*>& controls = c->GetControls();
    return std::find(controls.begin(), controls.end(), indicator) != controls.end();
  };
  if (twoGroups_) {
    int found = -1;
    for (size_t g = 0; g < 2; ++g) {
      const std::vector<XEControlContainer*>& group = groupContainers_[g];
      for (size_t c = 0; c < group.size(); ++c)
        if (holds(group[c])) {
          // The third container of the second group gives 8 * 1 + 2 = 10.
          found = kGroupSize * static_cast<int>(g) + static_cast<int>(c);
          break;
        }
    }
    return found;
  }
  const std::vector<XEControlContainer*>& all = GetContainers();
  for (size_t i = 0; i < all.size(); ++i)
    if (holds(all[i])) return static_cast<int>(i);
  return -1;
}

bool CombiMultiLayerBase::OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) {
  // The exact type is compared, so a class derived from CMMPCtrlFlash would not count as an
  // indicator here.
  if (control && typeid(*control) == typeid(CMMPCtrlFlash)) {
    const int container = ContainerOfIndicator(control);
    if (container >= 0) {
      HighlightContainer(container);
      const auto it = std::find(indicators_.begin(), indicators_.end(), control);
      // The track comes from the indicator's place in indicators_, whereas the highlight above
      // counts containers; the two indexes are found separately.
      if (GetSectionType() == kMultiSection && it != indicators_.end())
        SetParamValue(kMultiSection, kCurrentTrackId, static_cast<int32_t>(it - indicators_.begin()));
    }
  }
  return EditTabPageLayerBase::OnControlClicked(control, x, y, modifiers);
}

// --- life cycle and notifications ---

Q52730::ISection* CombiMultiLayerBase::MultiSection() const {
  Q52730::IRemoteSynth* model = GetModel();
  return model && GetSectionType() == kMultiSection ? model->GetSoundSection(kMultiSection) : nullptr;
}

bool CombiMultiLayerBase::Attach() {
  if (Q52730::ISection* multi = MultiSection()) {
    multi->AddSink(this);
    // The section is remembered so that Detach removes the sink from the very one it was added to,
    // whatever the model returns by then.
    multiSink_ = multi;
    UpdateTrackSelection();
  }
  return EditTabPageLayerBase::Attach();
}

bool CombiMultiLayerBase::Detach() {
  EditTabPageLayerBase::Detach();
  if (multiSink_) multiSink_->RemoveSink(this);
  multiSink_ = nullptr;
  // The lists hold plain pointers, and clearing them deletes nothing. Left filled, they would keep
  // the old entries in front of those of the next Attach, and the positions used as timbre numbers
  // would be wrong.
  indicators_.clear();
  for (auto& list : groupContainers_) list.clear();
  for (auto& list : groupControls_) list.clear();
  return true;
}

bool CombiMultiLayerBase::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  // Runs after the edit page's Show so that the page's own rules have the last word on what is
  // visible.
  UpdateControlStates();
  return shown;
}

void CombiMultiLayerBase::OnConnectionChanged(Q52730::IRemoteSynth*, bool, bool) {
  UpdateTrackSelection();
  UpdateControlStates();
}

void CombiMultiLayerBase::OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) {
  UpdateTrackSelection();
  UpdateControlStates();
  EditTabPageLayerBase::OnCurrentSoundChanged(model, bankNumber);
}

void CombiMultiLayerBase::OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) {
  UpdateTrackSelection();
  UpdateControlStates();
  EditTabPageLayerBase::OnDataReceived(model, kind, bankIndex);
}

void CombiMultiLayerBase::OnParamValueChanged(Q52730::ISection* section, int32_t id) {
  EditTabPageLayerBase::OnParamValueChanged(section, id);
  // The current track affects the highlight alone; a change to another parameter may alter which
  // controls apply, so it runs the hook instead.
  if (id == kCurrentTrackId)
    UpdateTrackSelection();
  else
    UpdateControlStates();
}

void CombiMultiLayerBase::OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) {
  EditTabPageLayerBase::OnSynthEvent5(model, kind, code);
  UpdateControlStates();
}

void CombiMultiLayerBase::OnSynthEvent6(void* model, bool active) {
  EditTabPageLayerBase::OnSynthEvent6(model, active);
  UpdateControlStates();
}

void CombiMultiLayerBase::OnSynthEvent13(Q52730::ISection* section) {
  EditTabPageLayerBase::OnSynthEvent13(section);
  UpdateControlStates();
}
