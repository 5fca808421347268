#include "pages/global_browsers/RedBrowserBase.h"

#include "controls/XEDropdownList.h"
#include "controls/XEStaticControls.h"
#include "controls/factory/XEControlCreater.h"

namespace {
constexpr SelectorLook kRedLook{1, "Switch_Red_OK", "Switch_Red_Cancel"};
constexpr int kLabelY = 8, kLabelWidth = 100, kLabelHeight = 13, kDropdownY = 19;
}  // namespace

RedBrowserBase::RedBrowserBase(Q52730::IRemoteSynth* model, int section, int32_t paramId, const std::string& title,
                               bool filterRow, bool secondFilterRow)
    : ValueListSelector(model, section, paramId, title, filterRow, secondFilterRow, kRedLook) {}

std::string RedListText(std::string text, bool keepColon, bool keepLeadingColon) {
  if (keepColon) return text;
  const size_t colon = text.find(':');
  if (colon == std::string::npos || (keepLeadingColon && colon == 0)) return text;
  text.replace(colon, 1, "  ");
  return text;
}

void RedBrowserBase::AddFilterLabel(int x, const char* text) {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  if (XEStaticText* label = factory.CreateStaticTextNamedFont(x, kLabelY, kLabelWidth, kLabelHeight, text, kLabelFont,
                                                             kLabelColour, 0, 0, -1)) {
    AddControl(label, false);
    label->Show(false);
  }
}

XEDropdownList* RedBrowserBase::AddFilterDropdown(int x, int style, int id, const char* const* names, int count) {
  const XEControlCreater factory(GetBackgroundBitmap(), 0, 0);
  XEDropdownList* dropdown = factory.CreateDropdownList(x, kDropdownY, style, id);
  if (!dropdown) return nullptr;
  AddControl(dropdown, false);
  dropdown->SetListener(this);
  dropdown->AddItem("ALL", false);
  for (int i = 0; i < count; ++i) dropdown->AddItem(names[i], false);
  dropdown->SetMin(-1);
  dropdown->SetMax(count - 1);
  dropdown->SetValue(-1, false);
  dropdown->Show(false);
  return dropdown;
}
