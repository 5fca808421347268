#include "pages/global_browsers/ParamBrowsers.h"

#include "controls/CMMPCtrlList.h"
#include "editor/ModalLayer.h"
#include "link/RemoteSynth.h"
#include "model/ParamRow.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"
#include "pages/global_browsers/AmsSourceMasks.h"

namespace {

constexpr SelectorLook kParamLook{2, "Switch_Param_OK", "Switch_Param_Cancel"};
constexpr int kGlobalSection = 6;
constexpr int kAmsSection = 3;

std::string ConverterText(const CParamRow& row, int32_t value) {
  return row.converter ? std::string(ValueTextLong(row.converter->ValueToText(value))) : std::string();
}

}  // namespace

ParamBrowserBase::ParamBrowserBase(Q52730::IRemoteSynth* model, int section, int32_t paramId,
                                   const std::string& title)
    : ValueListSelector(model, section, paramId, title, false, false, kParamLook) {}

void ParamBrowserBase::Preselect() { SelectByValue(GetOpeningValue(), false); }

void ParamBrowserBase::Revert() {
  Q52730::IRemoteSynth* model = GetModel();
  if (!model || !model->IsPreviewActive()) return;
  ModalBusyScope busy(this);
  model->EndPreview(0);
}

void ParamBrowser::FillList() {
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  CParamRow row;
  if (GetParamInfo(row, GetSectionType(), GetParamId()))
    for (int32_t v = row.minimum; v <= row.maximum; ++v) AddValueItem(ConverterText(row, v), v);
  EndFill();
}

GlobalArpParamBrowser::GlobalArpParamBrowser(Q52730::IRemoteSynth* model, int32_t paramId, const std::string& title)
    : ParamBrowser(model, 10, paramId, title) {
  SetSectionType(kGlobalSection);
  ReadOpeningValue();
}

void ParamBrowserForAMSSource::FillList() {
  if (CMMPCtrlList* list = GetList()) list->RemoveAllItems();
  CParamRow row;
  const AmsSourceRow* mask = FindAmsSourceMask(kAmsSection, GetParamId());
  if (GetParamInfo(row, GetSectionType(), GetParamId())) {
    for (int32_t v = row.minimum; v <= row.maximum; ++v) {
      // A destination without a row accepts every source.
      const bool accepted = !mask || (v >= 0 && v < kAmsSourceCount && mask->mask[v] == 1);
      AddValueItem(ConverterText(row, v), accepted ? v : 0, accepted);
    }
  }
  EndFill();
}
