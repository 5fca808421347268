#pragma once
#include <cstdint>

#include "model/HostProxy.h"
#include "model/Section.h"
#include "model/effects/FXSection.h"

// The seven effect sections of a program, combination or multi record (insert effects 1 to 5 in
// slots 0 to 4, master effects 1 and 2 in slots 5 and 6) as their owner drives them: the owner
// keeps the type rows and tells the slots their types; a type chosen for a slot loads the type's
// default parameter area. Main thread, like the owner (received values: the owner's receiving
// thread).
class CSoundEffectSlots {
 public:
  // Binds every slot to its parameter area in record with type 0, the owner's section code (2
  // program, 0 combination, 4 multi) and the slot's ids.
  void Init(IHostProxy* proxy, int32_t ownerCode, uint8_t* record);
  // Null for a slot outside 0 to 6.
  CFXSectionImpl* Slot(int32_t slot) { return sections_.Slot(slot); }
  // The slot section whose ids hold id; null when none does.
  CFXSectionImpl* ForParam(int32_t id) { return sections_.ForParam(id); }
  // The slot's table and template follow the type; its data is not touched.
  void SetType(int32_t slot, int32_t type) { sections_.SetType(slot, type); }
  // A type chosen for a slot: its 64 parameter bytes become the type's defaults, then the section
  // follows the type and announces its new data.
  void LoadType(int32_t slot, int32_t type);
  // New data for every slot.
  void DataReplaced(int32_t info);
  // A value the synthesizer reported for an effect parameter: stored and followed up by the
  // slot's section (rows it makes read-only refuse it). False when no slot holds the id.
  bool ApplyReceivedValue(int32_t id, int32_t raw, int32_t source);

 private:
  CEffectSlotSections sections_;
  uint8_t* record_ = nullptr;
};
