// The host's program names: the sounds of the model's bank lists.
#include "model/Sound.h"
#include "plugin/ModelAccess.h"

namespace ModelAccess {

bool GetSoundName(Q52730::IRemoteSynth& model, int32_t mode, int32_t bank, int32_t number, std::string& name) {
  Q52730::IBankList* list = model.GetBankList(mode);
  Q52730::IBank* b = list && bank >= 0 ? list->GetBank(bank) : nullptr;
  Q52730::ISound* sound = b && number >= 0 ? b->GetSound(number) : nullptr;
  if (!sound) return false;
  name = sound->GetName();
  return true;
}

}  // namespace ModelAccess
