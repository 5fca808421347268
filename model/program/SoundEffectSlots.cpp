/*
 * Binds the effect sections to one sound record and passes new types, replaced data and reported
 * values to the section concerned. Init has to come first: until it has supplied a record,
 * LoadType does nothing.
 */
#include "model/program/SoundEffectSlots.h"

#include <cstring>

#include "model/effects/EffectTables.h"

void CSoundEffectSlots::Init(IHostProxy* proxy, int32_t ownerCode, uint8_t* record) {
  record_ = record;
  sections_.Init(proxy, ownerCode, record);
}

void CSoundEffectSlots::LoadType(int32_t slot, int32_t type) {
  CFXSectionImpl* section = Slot(slot);
  if (!section || !record_) return;
  // The defaults go in before the announcement, so OnDataReplaced finds the new type together with
  // its own parameters.
  std::memcpy(record_ + EffectSlotDataOffset(slot), EffectDefaultBlock(type), kEffectDataSize);
  section->SetEffectType(type);
  section->OnDataReplaced(0);
}

void CSoundEffectSlots::DataReplaced(int32_t info) {
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot)
    if (CFXSectionImpl* section = Slot(slot)) section->OnDataReplaced(info);
}

bool CSoundEffectSlots::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  CFXSectionImpl* section = ForParam(id);
  if (!section) return false;
  section->ApplyReceivedValue(id, raw, source);
  return true;
}
