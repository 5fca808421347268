/*
 * Decides which effect rows are closed, hidden or limited when an effect takes two slots or is
 * chained onward. ApplyEffectSlotRules adjusts one row's description from stored values, and
 * EffectRowsToRenotify lists rows to announce again after a type, chain or destination changes.
 * The two mirror each other, so a new dependency in the first usually needs an entry in the
 * second. Slots are counted from 0 in the code, while chain destinations are stored counting from
 * 1.
 */
#include "model/program/EffectSlotRules.h"

#include "model/program/SoundBlocks.h"
#include "model/effects/EffectTables.h"

namespace {

using namespace sound_blocks;

constexpr uint32_t kCovered = kFlagReadOnly2 | kFlagHidden;                   // bits 1 and 2
constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;                // bits 0 and 1
constexpr uint32_t kDisabledHidden = kDisabled | kFlagHidden;                 // bits 0, 1, 2
constexpr int32_t kLastSingleType = 120;

// Types above 120 take two slots (types above 134 are read as 134).
bool Double(int32_t type) { return type > kLastSingleType; }

// Offset of id from first within count ids; -1 outside.
int32_t Within(int32_t id, int32_t first, int32_t count) {
  // The result doubles as the slot number, so callers test it for k >= 0, or for k > 0 where the
  // first slot has no slot before it.
  return id >= first && id < first + count ? id - first : -1;
}

}  // namespace

void ApplyEffectSlotRules(const CEffectRowIds& ids, int32_t id, CParamRow& row,
                          const StoredValue& stored) {
  const int32_t f = ids.inserts;
  const int32_t m = ids.masters;
  // Ids outside both effect blocks leave here before a stored value is read. The bounds rely on
  // the channel rows being the last of each block.
  if (Within(id, f, ifx::kChannel + 5) < 0 && Within(id, m, mfx::kChannel2 + 1) < 0) return;
  auto type = [&](int32_t k) { return stored(f + ifx::kType + k); };
  if (const int32_t k = Within(id, f + ifx::kType, 5); k >= 0) {
    // A slot is covered when the one before it holds a two-slot effect: type 121 in slot 0 covers
    // slot 1.
    if (k > 0 && Double(type(k - 1))) row.flags |= kCovered;
    else if (k == 4 || Double(type(k + 1))) row.maximum = kLastSingleType;
    // The last insert has no slot after it, so even when covered it is limited to types that fit
    // one slot.
    if (k == 4) row.maximum = kLastSingleType;
  }
  if (const int32_t k = Within(id, f + ifx::kOnOff, 5); k > 0 && Double(type(k - 1)))
    row.flags |= kCovered;
  // Pan, bus and sends of insert effect k.
  for (int32_t field : {ifx::kPan, ifx::kBus, ifx::kSend1, ifx::kSend2}) {
    // The id matches at most one of the four fields, so the other passes just continue.
    const int32_t k = Within(id, f + field, 5);
    if (k < 0) continue;
    if (k > 0 && Double(type(k - 1))) {
      row.flags |= kDisabledHidden;
    } else if (k < 3 && stored(f + ifx::kChain + k) == 1) {
      // Chained on to a slot whose effect takes one slot: its own output is not used.
      const int32_t destination = stored(f + ifx::kChainDest + k);
      // A destination of 3 means slot index 2, hence the subtraction. The range check keeps other
      // values from reading a type outside the inserts.
      if (destination >= 2 && destination <= 5 &&
          ClassifyEffectType(type(destination - 1)) == 1)
        row.flags |= kDisabled;
    } else if (k == 3 && stored(f + ifx::kChain + k) == 1 && !Double(type(3))) {
      // Slot 3 has no destination row, as only slot 4 follows it. If its own effect takes two
      // slots, slot 4 is covered and the outputs stay open.
      row.flags |= kDisabled;
    }
  }
  // The loop below reaches control buses 1 to 3 only, so the last slot's is handled here.
  if (id == f + ifx::kCtrlBus + 4 && Double(type(3))) row.flags |= kDisabledHidden;
  if (const int32_t k = Within(id, f + ifx::kChannel, 5);
      ids.channels && k > 0 && Double(type(k - 1)))
    row.flags |= kDisabledHidden;
  // Control bus, chain and chain destination of the slot after a two-slot effect.
  for (int32_t k = 0; k < 3; ++k) {
    // Only slots 0 to 2 have a destination, so k stops one earlier for that row.
    const bool covered = id == f + ifx::kCtrlBus + k + 1 || id == f + ifx::kChain + k + 1 ||
                         (k < 2 && id == f + ifx::kChainDest + k + 1);
    if (covered && Double(type(k))) row.flags |= kDisabledHidden;
  }

  const int32_t master1 = stored(m + mfx::kType1);
  if (id == m + mfx::kType2) {
    if (Double(master1)) row.flags |= kCovered;
    // The second master is the last slot, so it is limited to single-slot types whatever the first
    // one holds.
    row.maximum = kLastSingleType;
  } else if (id == m + mfx::kOnOff2 && Double(master1)) {
    row.flags |= kCovered;
  } else if (id == m + mfx::kLevel2 && Double(master1)) {
    row.flags |= kDisabledHidden;
  } else if ((id == m + mfx::kChain || id == m + mfx::kChainLevel ||
              (ids.channels && id == m + mfx::kChannel2)) &&
             Double(master1)) {
    // Chain, chain level and channel are closed but stay visible, unlike the level above, which is
    // also hidden.
    row.flags |= kDisabled;
  }
}

std::vector<int32_t> EffectRowsToRenotify(const CEffectRowIds& ids, int32_t id) {
  const int32_t f = ids.inserts;
  auto outputs = [&](int32_t k) {
    return std::vector<int32_t>{f + ifx::kPan + k, f + ifx::kBus + k, f + ifx::kSend1 + k,
                                f + ifx::kSend2 + k};
  };
  // The count is 4 because the last insert has no following slot whose rows could change.
  if (const int32_t k = Within(id, f + ifx::kType, 4); k >= 0) {
    std::vector<int32_t> next = {f + ifx::kType + k + 1, f + ifx::kOnOff + k + 1};
    // The following slot has both chain rows for k of 0 and 1, only the chain switch for 2, and
    // neither for 3.
    if (k < 2) {
      next.push_back(f + ifx::kChainDest + k + 1);
      next.push_back(f + ifx::kChain + k + 1);
    } else if (k == 2) {
      next.push_back(f + ifx::kChain + 3);
    }
    for (int32_t row : outputs(k + 1)) next.push_back(row);
    next.push_back(f + ifx::kCtrlBus + k + 1);
    if (ids.channels) next.push_back(f + ifx::kChannel + k + 1);
    return next;
  }
  // Chaining decides whether the slot's own pan, bus and sends are used, so those four are
  // described again.
  if (const int32_t k = Within(id, f + ifx::kChain, 4); k >= 0) return outputs(k);
  if (const int32_t k = Within(id, f + ifx::kChainDest, 3); k >= 0) return outputs(k);
  const int32_t m = ids.masters;
  // The second master's channel is listed only for tables that have channel rows.
  if (id == m + mfx::kType1 && ids.channels)
    return {m + mfx::kType2, m + mfx::kOnOff2, m + mfx::kLevel2, m + mfx::kChannel2,
            m + mfx::kChain, m + mfx::kChainLevel};
  if (id == m + mfx::kType1)
    return {m + mfx::kType2, m + mfx::kOnOff2, m + mfx::kLevel2, m + mfx::kChain,
            m + mfx::kChainLevel};
  return {};
}
