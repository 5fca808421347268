#pragma once
#include <cstdint>

#include "model/HostProxy.h"
#include "model/Section.h"

// The seven effect sections of a program, combination or multi record (insert effects 1 to 5 in
// slots 0 to 4, master effects 1 and 2 in slots 5 and 6) as their owner drives them: the owner
// keeps the type rows and tells the slots their types; a type change loads the type's default
// parameter area. Main thread, like the owner (received values: the owner's receiving thread).
class CSoundEffectSlots {
 public:
  CSoundEffectSlots();
  ~CSoundEffectSlots();
  CSoundEffectSlots(const CSoundEffectSlots&) = delete;
  CSoundEffectSlots& operator=(const CSoundEffectSlots&) = delete;

  // Binds every slot to its parameter area in record with type 0, the owner's section code (2
  // program, 0 combination, 4 multi) and the slot's ids.
  void Init(IHostProxy* proxy, int32_t ownerCode, uint8_t* record);
  // Null for a slot outside 0 to 6.
  Q52730::ISection* Slot(int32_t slot);
  // The slot whose ids hold id; -1 when none does.
  int32_t SlotOfParam(int32_t id) const;
  // The slot's table and template follow the type; its data is not touched.
  void SetType(int32_t slot, int32_t type);
  // A type chosen for a slot: its 64 parameter bytes become the type's defaults, the section
  // follows the type and announces its new data.
  void LoadType(int32_t slot, int32_t type);
  // New data for every slot.
  void DataReplaced(int32_t info);
  // A value the synthesizer reported for an effect parameter: stored and followed up by the
  // slot's section (rows it makes read-only refuse it). False when no slot holds the id.
  bool ApplyReceivedValue(int32_t id, int32_t raw, int32_t source);

  // 0: no effect type, 1: takes one insert slot (0 to 120), 2: takes two (121 to 134).
  static int32_t SlotsTaken(int32_t type);

 private:
  struct CImpl;
  CImpl* impl_;
  uint8_t* record_ = nullptr;
  int32_t ownerCode_ = -1;
};
