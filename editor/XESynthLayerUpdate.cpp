// XESynthLayer: a control's refresh from its parameter.
#include <algorithm>
#include <typeinfo>
#include <utility>

#include "controls/XEDropdownList.h"
#include "controls/XEKnob.h"
#include "controls/XESoundSelector.h"
#include "controls/graphs/CXBCtrlHorizontalValueBar.h"
#include "editor/ModeHelpers.h"
#include "editor/SelectorText.h"
#include "editor/XESynthLayer.h"
#include "model/FavoriteHelpers.h"
#include "model/NamingHelpers.h"
#include "model/ShownValue.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvSwitches.h"

using Q52730::ISection;

namespace {

std::string ConverterText(const CParamRow& row, int32_t value) {
  return row.converter ? std::string(ValueTextLong(row.converter->ValueToText(value))) : std::string();
}

}  // namespace

void XESynthLayer::UpdateControl(CGsvControl* control, ISection* section, int32_t id, bool full) {
  if (!control || !section || static_cast<uint32_t>(id) == 0xFFFFFFFFu) return;
  CParamRow row;
  if (!section->GetParamInfo(id, row)) return;

  if (full) {
    if (row.flags & (kFlagReadOnly | kFlagReadOnly2))
      control->Disable(true);
    else
      control->Enable(true);
    CGsvControl* companion = FindControl(id + kCompanionIdOffset, 0);
    if (IsDriver(control)) {
      // Never shown: its enabling still tells a binder whether the parameter takes part.
    } else if (row.flags & kFlagHidden) {
      control->Hide(true);
      if (companion) companion->Hide(true);
      SetRedraw(true);
    } else {
      control->Show(true);
      if (companion) companion->Show(true);
    }
  }

  if (row.kind == kParamString) {
    control->SetData(section->GetValueText(id).c_str(), true);
  } else {
    if (control->GetMin() != row.minimum || control->GetMax() != row.maximum) full = true;
    int32_t value = section->GetValue(id);
    // A text names what the synthesizer holds, also where that lies outside the range and the
    // control stands at its nearest end.
    const auto shown = [&, value] { return ShownValue(*section, id, row, value); };
    control->SetMin(row.minimum);
    control->SetMax(row.maximum);

    const std::type_info& type = typeid(*control);
    bool text = false;
    if (type == typeid(CGsvCtrlCharEditText) || type == typeid(CGsvCtrlTextSwitch) ||
        type == typeid(XESoundSelector)) {
      text = true;
    } else if (type == typeid(CXBCtrlHorizontalValueBar)) {
      if (full) {
        // The bar fills from its origin; it has no signed mark of its own.
        static_cast<CXBCtrlHorizontalValueBar*>(control)->SetOrigin(row.defaultValue);
        control->SetDirty(true);
      }
      text = true;
    } else if (type == typeid(CGsvCtrlSlideSwitch) || type == typeid(CGsvCtrlHorizontalSlideSwitch)) {
      value = control->GetMax() - value;
    } else if (type == typeid(XEDropdownList)) {
      auto* dropdown = static_cast<XEDropdownList*>(control);
      if (full) FillDropdownFromParam(dropdown, row);
      const int32_t held = shown();
      dropdown->SetHeldText(held != value && row.converter
                                ? std::string(ValueTextShort(row.converter->ValueToText(held)))
                                : std::string());
    } else if (type == typeid(XEKnob)) {
      if (full) SizeKnobValueText(control, row);
      text = true;
    }
    if (text) control->SetData(ValueText(control, row, shown()).c_str(), true);
    control->SetValue(value, true);
  }

  OfferToBinders(control, id);
  OnControlUpdated(control, section, id);
}

std::string XESynthLayer::ValueText(CGsvControl* control, const CParamRow& row, int32_t value) {
  std::string text = ConverterText(row, value);
  auto* selector = typeid(*control) == typeid(XESoundSelector) ? static_cast<XESoundSelector*>(control) : nullptr;
  if (!selector) return text;
  text = SpacedColon(std::move(text));
  auto* library = dynamic_cast<Q52730::ISoundLibrary*>(model_);
  const int kind = selector->GetSelectorKind();
  auto programName = [&](bool prefix) {
    Q52730::ProgramBankId bank;
    int32_t number = 0;
    if (SplitProgramIndex(value, &bank, &number)) text = FormatSoundName(library, 2, bank.value, number, prefix, false);
  };
  switch (kind) {
    case 4: case 6: programName(false); break;
    case 5: case 9: case 11: programName(true); break;
    case 7: {
      Q52730::IGlobalArraySection* favorites = library ? library->GetFavoriteSection() : nullptr;
      const uint8_t* record = favorites ? favorites->GetCurrentData() : nullptr;
      if (record) {
        // The favorite's sound as the list and the display read the record; none when it is empty.
        const FavoriteFields favorite = ReadFavorite(record);
        const uint8_t ref[2] = {favorite.bank, favorite.number};
        int32_t bank = 0, number = 0;
        DecodeSoundRef(ref, &bank, &number, favorite.Mode());
        text = FindFavoriteSound(library, favorite)
                   ? FormatSoundName(library, favorite.Mode(), bank, number, false, false)
                   : std::string(kNoSoundName);
      }
      break;
    }
    case 8: text = GetArpPatternName(model_, value); break;
    case 12: text = GetDrumKitKeySampleName(model_, value, nullptr, nullptr); break;
    default: break;  // 10 and kinds outside 4..12 keep the converter's text
  }
  return text;
}

void XESynthLayer::SizeKnobValueText(CGsvControl* control, const CParamRow& row) {
  auto* knob = static_cast<XEKnob*>(control);
  size_t longest = 0;
  if (row.minimum < row.maximum) {
    longest = ConverterText(row, row.minimum).size();
    if (row.maximum - 1 != row.minimum) longest = std::max(longest, ConverterText(row, row.maximum - 1).size());
  }
  const int chars = static_cast<int>(std::min<size_t>(longest, 64));
  const bool narrow = chars <= 4;
  CFontRegistry* fonts = CFontRegistry::GetInstance();
  const CGsvBitmapFont* font = fonts ? fonts->FindFont(narrow ? "FontGeneva9ForControls" : "TextW4H9") : nullptr;
  knob->SetValueTextLayout(19 - 3 * chars, narrow ? 15 : 16, chars);
  if (font) knob->SetValueFont(true, font, font->strip);
  knob->SetArcOrigin(row.defaultValue);
  knob->SetDirty(true);
}

void XESynthLayer::FillDropdownFromParam(XEDropdownList* dropdown, const CParamRow& row) {
  if (!dropdown) return;
  dropdown->RemoveAllItems();
  if (row.converter) {
    for (int64_t v = row.minimum; v <= row.maximum; ++v) {
      const std::string text = row.converter->ValueToText(static_cast<int32_t>(v));
      const std::string menu(ValueTextLong(text)), shown(ValueTextShort(text));
      dropdown->AddItemWithDisplayText(menu.c_str(), shown.c_str(), false);
    }
  }
  dropdown->SetMin(row.minimum);
  dropdown->SetMax(row.maximum);
}
