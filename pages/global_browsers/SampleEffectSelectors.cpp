/*
 * Decides which values of a parameter each selector lists, by handing FillValues a test that
 * accepts or rejects a value. The sample selectors turn the chosen category into a run of
 * consecutive values for the current bank; the effect selector does the same with type numbers and
 * also applies a mask per parameter. Attach creates the dropdown before the base class attaches,
 * and FillList reads it afresh at each fill. The kit and pattern selectors accept every value.
 */
#include "pages/global_browsers/SampleEffectSelectors.h"

#include <algorithm>

#include "controls/XEDropdownList.h"
#include "pages/global_browsers/SelectorCategories.h"

namespace {
constexpr int kFilterX = 10, kLabelX = 13;
constexpr int32_t kNoFilter = -1;
const auto kEveryValue = [](int32_t, const CParamRow&) { return true; };
}  // namespace

SampleSelectorBase::SampleSelectorBase(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                       const std::string& title, const SelectorCategoryTable& table,
                                       bool withFilter)
    : RedBrowserBase(model, section, paramId, title, true), table_(table), withFilter_(withFilter) {
  // Read once here; the filter and the value ranges keep to this bank while the page is open.
  bank_ = GetParamValue(section, paramId - 1);
}

bool SampleSelectorBase::Attach() {
  // perBank has two tables, so other banks get no filter and list everything.
  if (withFilter_ && (bank_ == 0 || bank_ == 1)) {
    AddFilterLabel(kLabelX, "CATEGORY");
    filter_ = AddFilterDropdown(kFilterX, FilterStyle(), kFilterId, table_.names, table_.count);
    if (filter_) {
      // "ALL" and the categories that hold values in this bank.
      enables_.assign(static_cast<size_t>(table_.count) + 1, '\1');
      // Slot 0 is ALL, so category c sits at c + 1. In the Stereo drum bank BD Normal holds 7
      // values and slot 1 is on; BD Dance holds none and slot 2 is off.
      for (int c = 0; c < table_.count; ++c) enables_[c + 1] = table_.perBank[bank_][c] > 0 || bank_ == 0 ? 1 : 0;
      filter_->SetItemEnables(enables_.data(), static_cast<int>(enables_.size()));
    }
  }
  return RedBrowserBase::Attach();
}

void SampleSelectorBase::FillList() {
  const int32_t category = filter_ ? filter_->GetValue() : kNoFilter;
  int32_t first = 0, count = 0;
  if (category == kNoFilter || !CategoryValueRange(table_, bank_, category, &first, &count)) {
    FillValues(kEveryValue);
    return;
  }
  // For Mono drum samples, category 2 starts at 46 + 117 = 163 and holds 79 values, so 163 to 241
  // pass.
  FillValues([&](int32_t v, const CParamRow&) { return v >= first && v < first + count; });
}

DrumSampleBrowser::DrumSampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                     const std::string& title)
    : SampleSelectorBase(model, section, paramId, title, kDrumSampleCategories, true) {}

MultisampleBrowser::MultisampleBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                       const std::string& title, bool drums)
    : SampleSelectorBase(model, section, paramId, title, kMultisampleCategories, !drums), drums_(drums) {}

EffectBrowser::EffectBrowser(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title)
    : RedBrowserBase(model, section, paramId, title, true) {}

bool EffectBrowser::Attach() {
  AddFilterLabel(kLabelX, "CATEGORY");
  filter_ = AddFilterDropdown(kFilterX, 18, kFilterId, kEffectCategoryNames, kEffectCategoryCount);
  if (filter_) {
    CParamRow row;
    const bool known = GetParamInfo(row, GetSectionType(), GetParamId());
    // Without the double-size types the last category cannot be chosen.
    filter_->SetMax(!known || row.maximum >= 120 ? kEffectCategoryCount - 1 : kEffectCategoryCount - 2);
  }
  return RedBrowserBase::Attach();
}

void EffectBrowser::FillList() {
  const int32_t category = filter_ ? filter_->GetValue() : kNoFilter;
  int32_t first = 0, last = 0;
  const bool filtered = category >= 0 && category < kEffectCategoryCount;
  if (filtered) {
    for (int c = 0; c < category; ++c) first += kEffectCategoryTypes[c];
    // Closed range: category 2 starts at 7 + 13 = 20 and holds 9 types, so last is 28.
    last = first + kEffectCategoryTypes[category] - 1;
  }
  const EffectParamRow* mask = FindEffectParamRow(GetSectionType(), GetParamId());
  FillValues(
      [&](int32_t v, const CParamRow&) {
        if (filtered && (v < first || v > last)) return false;
        // Without a mask row nothing more is excluded; with one, the bounds test must come before
        // the index into mask.
        return !mask || (v >= 0 && v < kEffectTypeCount && mask->mask[v] == 1);
      },
      true);
}

void DrumKitBrowser::FillList() { FillValues(kEveryValue); }
void DrumPatternBrowser::FillList() { FillValues(kEveryValue); }
void ArpeggioPatternBrowser::FillList() { FillValues(kEveryValue, false, true); }
