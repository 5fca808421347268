// Until the section framework and the bank lists exist, the model has no automation rows, no
// bank lists and no favorites.
#include "plugin/ModelAccess.h"

namespace ModelAccess {

bool GetAutomationRow(Q52730::IRemoteSynth&, int32_t, AutomationRow&) { return false; }

int32_t GetAutomationValue(Q52730::IRemoteSynth&, int32_t) { return 0; }

void SetAutomationValue(Q52730::IRemoteSynth&, int32_t, int32_t) {}

std::string GetAutomationValueText(Q52730::IRemoteSynth&, int32_t) { return {}; }

std::string GetFavoriteSoundName(Q52730::IRemoteSynth&, int32_t) { return "    "; }

std::string GetCurrentFavoriteSoundName(Q52730::IRemoteSynth&) { return std::string(24, '-'); }

}  // namespace ModelAccess
