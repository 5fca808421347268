#pragma once
// The red pop-up selectors' base: a value list selector in the red look ("Switch_Red_OK",
// "Switch_Red_Cancel", red list and scroll bar). Members fill the list; those with a category
// filter build it (a dropdown with id kFilterId) before calling Attach.
//
// Main thread only.
#include <string>

#include "controls/CMMPCtrlList.h"
#include "model/ParamRow.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"
#include "pages/global_browsers/ValueListSelector.h"

class XEDropdownList;

class RedBrowserBase : public ValueListSelector {
 public:
  static constexpr const char* kLabelFont = "FontGeneva10";
  static constexpr uint32_t kLabelColour = 0xFFBF5941u;

  RedBrowserBase(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title,
                 bool filterRow, bool secondFilterRow = false);

 protected:
  // A label of the filter row, shown.
  void AddFilterLabel(int x, const char* text);
  // A dropdown of the filter row at (x, 19) with "ALL" (value -1) and names; null when it cannot
  // be made.
  XEDropdownList* AddFilterDropdown(int x, int style, int id, const char* const* names, int count);
  // One item per value of the parameter from its minimum to its maximum that keep accepts, with
  // the converter's text (the first ':' as two blanks unless keepLeadingColon and the text starts
  // with it, or keepColon); empty when the section has no such parameter.
  template <class Keep>
  void FillValues(Keep keep, bool keepColon = false, bool keepLeadingColon = false);
};

// The converter's text of a value as the red lists show it.
std::string RedListText(std::string text, bool keepColon, bool keepLeadingColon);

template <class Keep>
void RedBrowserBase::FillValues(Keep keep, bool keepColon, bool keepLeadingColon) {
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  CParamRow row;
  if (GetParamInfo(row, GetSectionType(), GetParamId())) {
    for (int32_t v = row.minimum; v <= row.maximum; ++v) {
      if (!keep(v, row)) continue;
      const std::string text = row.converter ? std::string(ValueTextLong(row.converter->ValueToText(v))) : std::string();
      AddValueItem(RedListText(text, keepColon, keepLeadingColon), v);
    }
  }
  EndFill();
}
