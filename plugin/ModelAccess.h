#pragma once
// What the host interface reads from the model's automation section, bank lists and favorites.
// Message thread only (the plug-in hands every such host call to it).
#include <cstdint>
#include <string>

#include "link/RemoteSynth.h"

namespace ModelAccess {

struct AutomationRow {
  std::string name;
  std::string label;
  int32_t id = -1;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

// The index-th row of the automation section (name, unit, id, range); false when there is none.
bool GetAutomationRow(Q52730::IRemoteSynth& model, int32_t index, AutomationRow& row);
int32_t GetAutomationValue(Q52730::IRemoteSynth& model, int32_t id);
void SetAutomationValue(Q52730::IRemoteSynth& model, int32_t id, int32_t value);
std::string GetAutomationValueText(Q52730::IRemoteSynth& model, int32_t id);

// The name of sound `number` of bank `bank` in the mode's bank list; false when a lookup fails.
bool GetSoundName(Q52730::IRemoteSynth& model, int32_t mode, int32_t bank, int32_t number, std::string& name);
// The favorites are read through the model's Q52730::ISoundLibrary side (a model without one
// has no favorites).
// "    " above 127 or when the favorite's sound is missing; else its name.
std::string GetFavoriteSoundName(Q52730::IRemoteSynth& model, int32_t index);
// The same for the current favorite; 24 dashes when nothing is found.
std::string GetCurrentFavoriteSoundName(Q52730::IRemoteSynth& model);

}  // namespace ModelAccess
