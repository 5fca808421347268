// The host's view of the model: the automation section's rows, values and texts, and the names of
// the sounds the favorites point to. Called on the message thread.
#include "plugin/ModelAccess.h"

#include "model/FavoriteHelpers.h"
#include "model/ParamRow.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "model/ValueText.h"

namespace ModelAccess {

namespace {

// The model's side that the naming helpers read; null for a model without one.
Q52730::ISoundLibrary* Library(Q52730::IRemoteSynth& model) {
  return dynamic_cast<Q52730::ISoundLibrary*>(&model);
}

}  // namespace

bool GetAutomationRow(Q52730::IRemoteSynth& model, int32_t index, AutomationRow& row) {
  Q52730::ISection* section = model.GetAutomationSection();
  CParamRow info;
  if (!section || !section->GetParamInfoByIndex(index, info)) return false;
  row.name = info.label;
  row.label = info.unit;
  row.id = info.id;
  row.minimum = info.minimum;
  row.maximum = info.maximum;
  return true;
}

int32_t GetAutomationValue(Q52730::IRemoteSynth& model, int32_t id) {
  Q52730::ISection* section = model.GetAutomationSection();
  return section ? section->GetValue(id) : 0;
}

void SetAutomationValue(Q52730::IRemoteSynth& model, int32_t id, int32_t value) {
  if (Q52730::ISection* section = model.GetAutomationSection()) section->SetValue(id, value);
}

std::string GetAutomationValueText(Q52730::IRemoteSynth& model, int32_t id) {
  Q52730::ISection* section = model.GetAutomationSection();
  return section ? std::string(ValueTextLong(section->GetValueText(id))) : std::string();
}

// The host's program names: the sounds of the model's bank lists.
bool GetSoundName(Q52730::IRemoteSynth& model, int32_t mode, int32_t bank, int32_t number, std::string& name) {
  Q52730::IBankList* list = model.GetBankList(mode);
  Q52730::IBank* b = list && bank >= 0 ? list->GetBank(bank) : nullptr;
  Q52730::ISound* sound = b && number >= 0 ? b->GetSound(number) : nullptr;
  if (!sound) return false;
  name = sound->GetName();
  return true;
}

std::string GetFavoriteSoundName(Q52730::IRemoteSynth& model, int32_t index) {
  return ::GetFavoriteSoundName(Library(model), index);
}

std::string GetCurrentFavoriteSoundName(Q52730::IRemoteSynth& model) {
  return ::GetCurrentFavoriteSoundName(Library(model));
}

}  // namespace ModelAccess
