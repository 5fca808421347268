#pragma once
#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"
#include "model/effects/EffectTables.h"

// The seven effect slots of a program, combination or multi record: insert effects 1 to 5
// (slots 0 to 4) and master effects 1 and 2 (slots 5 and 6). Each slot's 64-byte parameter area
// is followed by its type byte.
constexpr int32_t kEffectSlotCount = 7;
constexpr int32_t kFirstMasterEffectSlot = 5;
// Offset of a slot's parameter area in its record; -1 for a slot outside 0 to 6.
constexpr int32_t EffectSlotDataOffset(int32_t slot) {
  if (slot < 0 || slot >= kEffectSlotCount) return -1;
  return slot < kFirstMasterEffectSlot ? 24 + 76 * slot : 404 + 68 * (slot - kFirstMasterEffectSlot);
}
// Offset of a slot's type byte in its record; -1 for a slot outside 0 to 6.
constexpr int32_t EffectSlotTypeOffset(int32_t slot) {
  return slot < 0 || slot >= kEffectSlotCount ? -1 : EffectSlotDataOffset(slot) + kEffectDataSize;
}
// The id base of a slot's parameters in its owner's ids: owner code 2 program, 0 combination,
// 4 multi; -1 for any other owner or slot.
constexpr int32_t EffectSlotIdBase(int32_t ownerCode, int32_t slot) {
  if (slot < 0 || slot >= kEffectSlotCount) return -1;
  int32_t insertBase = 0;
  int32_t masterBase = 0;
  switch (ownerCode) {
    case 2: insertBase = 0x0B00; masterBase = 0x1100; break;
    case 0: insertBase = 0x1A00; masterBase = 0x2000; break;
    case 4: insertBase = 0x1900; masterBase = 0x1F00; break;
    default: return -1;
  }
  return slot < kFirstMasterEffectSlot ? insertBase + 0x100 * slot
                                       : masterBase + 0x100 * (slot - kFirstMasterEffectSlot);
}

// Samples at 48 kHz that times notes of a base note last at a tempo (hundredths of a beat per
// minute): (times x 24,000,000 / (k x tempo)) x 48 with the division truncated, k the divisor
// of the base note (0 to 9: 32, 24, 16, 12, 8, 6, 4, 3, 2, 1). A base note outside 0 to 9 is
// read as the nearest one, a tempo outside 4000 to 30000 as 12000, a negative times as 0.
int32_t TempoDelaySamples(int32_t times, int32_t baseNote, int32_t tempo);

// The section of one effect slot: views the slot's 64-byte parameter area through the table of
// its effect type and switches table and template when the owner sets another type. Adds the
// band names of the graphic equaliser, the reverse-time range of the auto reverse and the
// time-over indicators of the tempo delays. Held by value in its owner, which owns the type byte
// and copies the type's default area into the record when the type changes.
//
// Main thread, like its owner; the owner's receive path may call it from the thread that applies
// received data. The host proxy and its dispatcher outlive the section.
class CFXSectionImpl : public CSectionImplBaseT<CFXSectionImpl, Q52730::ISection> {
 public:
  // Binds the slot: the type (clamped to 0 to 134) chooses table and template; code is the
  // owner's section code; data is the slot's parameter area (kEffectDataSize bytes).
  bool Init(IHostProxy* proxy, int32_t type, int32_t code, int32_t idBase, uint8_t* data);
  // Table and init template of the type (clamped to 0 to 134). The data is not touched.
  void SetEffectType(int32_t type);
  int32_t GetEffectType() const { return type_; }

  // Announces new data; the tempo delays then recompute their time-over rows.
  void OnDataReplaced(int32_t info) override;
  // Announces the value, then the type's follow-up: new band names, the reverse-time range or
  // the time-over rows.
  void OnParamChanged(int32_t id, int32_t source) override;
  // The generic description with the type's rules applied.
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;

  // Sets each time-over row of a tempo delay to 1 when its delay exceeds the type's buffer, else
  // 0: stored although read-only, announced, never sent. Nothing for other types.
  void UpdateTimeOverFlags();

 private:
  int32_t Param(int32_t p) { return CSectionImplBaseT::GetValue(idBase_ + p); }
  uint8_t Variant() const;

  int32_t type_ = 0;
};

// The seven effect sections of one program, combination or multi record, bound in slot order.
// Held by value in the owning sound section, which calls Init once and SetType whenever a type
// row changes or new data arrives.
class CEffectSlotSections {
 public:
  // Binds every slot to its parameter area in record, with type 0, the owner's code (2 program,
  // 0 combination, 4 multi) and the slot's ids.
  void Init(IHostProxy* proxy, int32_t ownerCode, uint8_t* record);
  // Null for a slot outside 0 to 6.
  CFXSectionImpl* Slot(int32_t slot);
  // The section whose ids hold id (its block byte names the slot); null when none does.
  CFXSectionImpl* ForParam(int32_t id);
  void SetType(int32_t slot, int32_t type);

 private:
  std::array<CFXSectionImpl, kEffectSlotCount> slots_;
  int32_t ownerCode_ = -1;
};
