/*
 * Fits table rows to the values around them and names the rows that a change affects.
 * ApplySoundBlockRules narrows ranges or makes rows read-only; SoundRowsToRenotify is its reverse,
 * listing the rows whose description depends on a given id, so a dependency added to one normally
 * needs its counterpart in the other. The remaining functions translate between ids, lanes and
 * effect slots, and between stored values and those exchanged with the synthesizer. A negative
 * first id in CSoundBlockIds marks a block the table does not have.
 */
#include "model/program/SoundRules.h"

#include "model/DrumTrackKeys.h"
#include "model/RowHelpers.h"
#include "model/StringConverter.h"
#include "model/effects/FXSection.h"
#include "model/program/SoundBlocks.h"

namespace {

using namespace sound_blocks;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kLastPresetDrumPattern = 772;
// Patterns 0 to 4 are presets; from 5 on they are user patterns.
constexpr int32_t kLastPresetArpPattern = 4;

bool Has(int32_t first) { return first >= 0; }

// The pattern number of arpeggiator a and the parameter of id in it (0 to 0x0E); -1 outside.
int32_t ArpParameter(const CSoundBlockIds& ids, int32_t id, int32_t& first) {
  // With an arpeggiator at 0x700, id 0x70B sets first to 0x700 and returns 0x0B. When nothing
  // matches, first is left as it was.
  for (int32_t a : ids.arpeggiators) {
    if (!Has(a) || id < a || id > a + 0x0E) continue;
    first = a;
    return id - a;
  }
  return -1;
}

// Turns a number row into a choice from the list and takes over its range. A maximum of 0 or more
// replaces the list's own upper end; -1 keeps it.
void SetRange(CParamRow& row, const IStringConverter* list, int32_t maximum) {
  const CValueRange range = list->GetRange();
  row.kind = kParamEnum;
  row.converter = const_cast<IStringConverter*>(list);
  row.minimum = range.minimum;
  row.maximum = maximum >= 0 ? maximum : range.maximum;
}

}  // namespace

void ApplySoundBlockRules(const CSoundBlockIds& ids, int32_t id, CParamRow& row,
                          const StoredValue& value, const StoredValue& stored,
                          const CSoundPatternLists& lists) {
  // Adds flags and never clears them, so the caller should pass a row that still has its table
  // description.
  auto disable = [&row] { row.flags |= kDisabled; };
  ApplyEffectSlotRules(ids.effects, id, row, stored);

  // A switch state is off while its switch is momentary.
  if (const int32_t s = ids.switches; Has(s) && (id == s + 2 || id == s + 3) &&
                                      value(id + 2) == 1)
    disable();

  // Arpeggiators: user patterns offer "Step" gate and velocity; the top and bottom pairs limit
  // each other by their stored values (clamped ones would ask each other).
  int32_t a = 0;
  // ArpParameter also sets a, the pattern row of the arpeggiator that holds id; the cases read
  // their partner rows relative to it.
  switch (ArpParameter(ids, id, a)) {
    case 0:
      if (lists.arpeggio) SetRange(row, lists.arpeggio, -1);
      break;
    // Stored pattern 4 ends the gate at 100, pattern 5 at 101.
    case 3: row.maximum = stored(a) > kLastPresetArpPattern ? 101 : 100; break;
    case 4: row.maximum = stored(a) > kLastPresetArpPattern ? 129 : 128; break;
    // The partner's value is itself allowed: with 36 stored as the bottom, the top may go down to
    // 36.
    case 0x0B: row.minimum = stored(a + 0x0C); break;
    case 0x0C: row.maximum = stored(a + 0x0B); break;
    case 0x0D: row.minimum = stored(a + 0x0E); break;
    case 0x0E: row.maximum = stored(a + 0x0D); break;
    default: break;
  }

  // Audio inputs: an input sent to an insert effect has no sends; the global settings replace
  // the sound's own.
  if (const int32_t in = ids.audioInputs; Has(in)) {
    for (int32_t input : {in, in + 0x100}) {
      if (id != input + 1 && id != input + 2) continue;
      // Bus values 1 to 5 are the insert effects; each input looks at its own bus row.
      const int32_t bus = value(input + 3);
      if (bus >= 1 && bus <= 5) disable();
    }
    // The source row is not in this condition, so the user can still switch back to the sound's
    // own settings.
    if (((id >= in && id <= in + 5) || (id >= in + 0x100 && id <= in + 0x106) ||
         id == ids.audioType) &&
        value(ids.audioSource) != 0)
      disable();
  }

  // Drum track: the keyboard zones matter only when a key starts the pattern.
  if (const int32_t d = ids.drumTrack; Has(d)) {
    if (id == d + 1 && lists.drum) SetRange(row, lists.drum, kLastPresetDrumPattern);
    if ((id == d + 3 || (id >= d + 5 && id <= d + 8)) && value(d + 2) == 0) disable();
    // Here the lower limit has the smaller id, the reverse of the arpeggiator pairs.
    if (id == d + 5) row.maximum = stored(d + 6);
    if (id == d + 6) row.minimum = stored(d + 5);
    if (id == d + 7) row.maximum = stored(d + 8);
    if (id == d + 8) row.minimum = stored(d + 7);
  }
}

std::vector<int32_t> SoundRowsToRenotify(const CSoundBlockIds& ids, int32_t id) {
  std::vector<int32_t> effects = EffectRowsToRenotify(ids.effects, id);
  // The first block that recognizes the id supplies the whole answer; the later ones are not
  // asked.
  if (!effects.empty()) return effects;
  if (const int32_t in = ids.audioInputs; Has(in)) {
    if (id == ids.audioSource) {
      // The source governs 14 rows: the input type, six rows of input 1 and seven of input 2.
      std::vector<int32_t> all = {ids.audioType};
      for (int32_t input : {in, in + 0x100}) {
        all.push_back(input);
        if (input != in) all.push_back(input + 6);  // the pan of input 2
        for (int32_t n : {3, 4, 5, 1, 2}) all.push_back(input + n);
      }
      return all;
    }
    for (int32_t input : {in, in + 0x100})
      if (id == input + 3) return {input + 1, input + 2};
  }
  if (const int32_t d = ids.drumTrack; Has(d)) {
    // The same five rows that ApplySoundBlockRules disables for an immediate start.
    if (id == d + 2) return {d + 3, d + 5, d + 6, d + 7, d + 8};
    // A moved limit changes the range of its partner, which is the next id for a lower limit and
    // the previous one for an upper.
    if (id == d + 5 || id == d + 7) return {id + 1};
    if (id == d + 6 || id == d + 8) return {id - 1};
  }
  int32_t a = 0;
  switch (ArpParameter(ids, id, a)) {
    // The pattern decides whether gate and velocity offer "Step".
    case 0: return {a + 3, a + 4};
    case 0x0B: case 0x0D: return {id + 1};
    case 0x0C: case 0x0E: return {id - 1};
    default: break;
  }
  // A lane filter: its note's range.
  if (const int32_t s = ids.stepSequencer; Has(s) && id > s + kFirstLaneId &&
                                           id < s + kFirstLaneId + 2 * kLaneCount &&
                                           (id - s - kFirstLaneId) % 2 == 1)
    return {id - 1};
  return {};
}

int32_t SwitchStateToReset(const CSoundBlockIds& ids, int32_t id) {
  const int32_t s = ids.switches;
  if (!Has(s)) return -1;
  // A new function or mode makes the old on/off state obsolete; the result is the id of that state
  // row, or -1 when id is neither.
  if (id == s || id == s + 4) return s + 2;      // SW1 function or mode
  if (id == s + 1 || id == s + 5) return s + 3;  // SW2
  return -1;
}

int32_t LaneOfNote(const CSoundBlockIds& ids, int32_t id) {
  const int32_t first = ids.stepSequencer + kFirstLaneId;
  if (!Has(ids.stepSequencer) || id < first || id >= first + 2 * kLaneCount) return -1;
  // Even distances are notes, odd ones filters: sequencer id + 8 is 6 past the first lane row,
  // hence lane 3, while + 9 gives -1.
  return (id - first) % 2 == 0 ? (id - first) / 2 : -1;
}

void DescribeLaneNote(const uint8_t* kit, int32_t lane, bool anyKey, CParamRow& row) {
  if (anyKey) {
    row.minimum = 0;
    row.maximum = 127;
    return;
  }
  const CDrumKeyRange range = FindDrumKeyRange(kit, DrumLaneGroup(lane));
  // The kit has no key for this lane's group: the row becomes read-only and keeps its range.
  if (range.first < 0) {
    row.flags |= kDisabled;
    return;
  }
  row.minimum = range.first;
  row.maximum = range.last;
}

int32_t EffectTypeId(const CEffectRowIds& ids, int32_t slot) {
  if (slot < 0 || slot >= kEffectSlotCount) return -1;
  if (slot < kFirstMasterEffectSlot) return ids.inserts + ifx::kType + slot;
  return ids.masters + (slot == kFirstMasterEffectSlot ? mfx::kType1 : mfx::kType2);
}

// Inverts EffectTypeId by trying each slot, so the id layout is written down in one place only.
int32_t EffectSlotOfTypeId(const CEffectRowIds& ids, int32_t id) {
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot)
    if (EffectTypeId(ids, slot) == id) return slot;
  return -1;
}

int32_t SoundValueToSend(const CEffectRowIds& ids, const CParamRow& row, int32_t raw) {
  const int32_t chain = row.id - (ids.inserts + ifx::kChainDest);
  // For IFX2's destination (chain 1) a stored 4, meaning IFX4, is sent as 4 - 3 = 1.
  if (chain >= 0 && chain < 3) raw -= 2 + chain;  // counted from the first allowed slot
  return rows::BusValueToSend(row.flags, raw);
}

int32_t SoundValueReceived(const CEffectRowIds& ids, int32_t id, uint32_t flags, int32_t value) {
  const int32_t chain = id - (ids.inserts + ifx::kChainDest);
  // Undoes the subtraction in SoundValueToSend: a received 1 for IFX2 becomes 4 again. The two
  // offsets must stay equal.
  if (chain >= 0 && chain < 3) value += 2 + chain;
  return rows::BusValueReceived(flags, value);
}
