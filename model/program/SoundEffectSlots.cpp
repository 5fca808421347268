#include "model/program/SoundEffectSlots.h"

#include <cstring>

#include "model/program/ProgramRecord.h"

// Placeholder until the effect sections exist: no slot section, and a type change clears the
// parameter area (the default area of type 0).
struct CSoundEffectSlots::CImpl {};

namespace program = Q52730::program;

CSoundEffectSlots::CSoundEffectSlots() : impl_(new CImpl) {}
CSoundEffectSlots::~CSoundEffectSlots() { delete impl_; }

void CSoundEffectSlots::Init(IHostProxy*, int32_t ownerCode, uint8_t* record) {
  ownerCode_ = ownerCode;
  record_ = record;
}

Q52730::ISection* CSoundEffectSlots::Slot(int32_t) { return nullptr; }

int32_t CSoundEffectSlots::SlotOfParam(int32_t id) const {
  if (id < 0 || id > 0xFFFF) return -1;
  const int32_t block = id >> 8;
  int32_t insert = 0, master = 0;
  switch (ownerCode_) {
    case 2: insert = 0x0B; master = 0x11; break;
    case 0: insert = 0x1A; master = 0x20; break;
    case 4: insert = 0x19; master = 0x1F; break;
    default: return -1;
  }
  if (block >= insert && block < insert + program::kInsertEffectCount) return block - insert;
  if (block == master || block == master + 1) return program::kInsertEffectCount + block - master;
  return -1;
}

void CSoundEffectSlots::SetType(int32_t, int32_t) {}

void CSoundEffectSlots::LoadType(int32_t slot, int32_t) {
  if (!record_ || slot < 0 || slot > 6) return;
  std::memset(record_ + program::EffectTypeByte(slot) - program::kEffectAreaSize, 0,
              program::kEffectAreaSize);
}

void CSoundEffectSlots::DataReplaced(int32_t) {}

bool CSoundEffectSlots::ApplyReceivedValue(int32_t id, int32_t, int32_t) {
  return SlotOfParam(id) >= 0;
}

int32_t CSoundEffectSlots::SlotsTaken(int32_t type) {
  if (type < 0 || type > 134) return 0;
  return type <= 120 ? 1 : 2;
}
