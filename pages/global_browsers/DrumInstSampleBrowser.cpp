/*
 * Builds the key list for one drum track instrument row and narrows it with a group filter. The
 * constructor turns the parameter id into a row, reads that row's group and remembers the filter's
 * opening value. Attach creates the filter dropdown before the base attaches, FillList reads the
 * dropdown to decide which keys to list, and each filter change is written to the section before
 * the list is filled again.
 */
#include "pages/global_browsers/DrumInstSampleBrowser.h"

#include <cstdio>

#include "controls/XEDropdownList.h"
#include "editor/ModeHelpers.h"
#include "link/RemoteSynth.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"

namespace {

// The first instrument row's key parameter of a section type, and the mode of its sound section.
struct RowBase {
  int32_t section;
  int32_t firstKeyId;
  int32_t mode;
};
constexpr RowBase kRowBases[] = {{0, 0x802, 0}, {1, 0x802, 0}, {2, 0x502, 2}, {3, 0x502, 2}, {4, 0x702, 4}};

const RowBase* RowBaseOf(int32_t section) {
  for (const RowBase& base : kRowBases)
    if (base.section == section) return &base;
  return nullptr;
}

}  // namespace

DrumInstSampleBrowser::DrumInstSampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                             const std::string& title)
    : RedBrowserBase(model, section, paramId, title, true) {
  if (const RowBase* base = RowBaseOf(section)) {
    // Each row takes two consecutive ids, its key and then its filter, so with a first key of
    // 0x802 the id 0x806 is row 2.
    row_ = (paramId - base->firstKeyId) / 2;
    Q52730::ISection* sound = model ? model->GetSoundSection(base->mode) : nullptr;
    openingFilter_ = sound ? sound->GetValue(paramId + 1) : 0;
  }
  if (row_ >= 0 && row_ < kRowCount) {
    if (const CDrumTrackInstrument* instrument = GetDrumTrackInstrument(row_)) {
      group_ = instrument->group;
      instrument_ = instrument->name ? instrument->name : "";
    }
  }
}

bool DrumInstSampleBrowser::Attach() {
  AddFilterLabel(13, "Group/ALL");
  const char* names[] = {instrument_.c_str()};
  filter_ = AddFilterDropdown(10, 14, GetParamId() + 1, names, 1);
  if (filter_) {
    filter_->SetMin(0);
    filter_->SetValue(openingFilter_, false);
    BindControlToParam(filter_, GetSectionType(), GetParamId() + 1);
    RefreshControl(filter_, true);
    // Set again because the refresh may have changed the value; the dropdown then starts at the
    // value that Revert compares against.
    filter_->SetValue(openingFilter_, false);
  }
  return RedBrowserBase::Attach();
}

void DrumInstSampleBrowser::FillList() {
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  CParamRow row;
  if (GetParamInfo(row, GetSectionType(), GetParamId())) {
    const int32_t filter = filter_ ? filter_->GetValue() : 0;
    for (int32_t key = row.minimum; key <= row.maximum; ++key) {
      int32_t group = -1, on = 0;
      const std::string sample = GetDrumKitKeySampleName(GetModel(), key, &group, &on);
      // Filter 0 lists every key; any other value keeps only keys that are on and belong to the
      // row's group.
      if (filter != 0 && !(group == group_ && on)) continue;
      char number[16];
      std::snprintf(number, sizeof number, "%03d", key);
      AddValueItem(std::string(number) + " (" + GetNoteName(key) + ") " + sample, key);
    }
  }
  EndFill();
}

void DrumInstSampleBrowser::OnControlValueChanged(CGsvControl* control, int value) {
  if (control && control == filter_) {
    SetParamValue(GetSectionType(), GetParamId() + 1, value);
    filter_->SetValue(value, true);
    FillList();
    return;
  }
  RedBrowserBase::OnControlValueChanged(control, value);
}

void DrumInstSampleBrowser::Revert() {
  RedBrowserBase::Revert();
  // The filter is a parameter of its own beside the key, so it is put back separately, and only
  // when it differs.
  if (filter_ && filter_->GetValue() != openingFilter_)
    SetParamValue(GetSectionType(), GetParamId() + 1, openingFilter_);
}
