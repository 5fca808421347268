#include "pages/program_combination/ProgEditLayer.h"

#include <algorithm>

#include "pages/program_combination/ProgPageMenu.h"

int32_t OrderKeyTriple(const KeyTriple& t, int which, int32_t v) {
  switch (which) {
    case 0: return std::min(v, t.centre);
    case 1: return std::min(std::max(v, t.low), t.high);
    default: return std::max(t.centre, v);
  }
}

bool ProgEditLayer::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  UpdateControlStates();
  return shown;
}

void ProgEditLayer::GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) {
  progmenu::Fill(out, GetModel(), UtilityMenuEntries());
}

void ProgEditLayer::OnSynthEvent4(void*, const uint8_t*) { UpdateControlStates(); }

void ProgEditLayer::OnSynthEvent6(void* model, bool active) {
  EditTabPageLayerBase::OnSynthEvent6(model, active);
  UpdateControlStates();
}

void ProgEditLayer::OnSynthEvent13(Q52730::ISection* section) {
  EditTabPageLayerBase::OnSynthEvent13(section);
  UpdateControlStates();
}

void ProgEditLayer::OnSynthEvent15(Q52730::ISection* section, int32_t id) {
  EditTabPageLayerBase::OnSynthEvent15(section, id);
  if (id == kOscillatorModeId) UpdateControlStates();
}
