#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "model/ParamRow.h"

// The rules of a sound's effect routing rows that follow from which slots its effects take: an
// effect of type 121 to 134 takes its insert slot and the next one (master effect 1: master
// effect 2 as well), and a chain sends an insert effect on to another. Written once for the
// program, combination and multi tables, whose routing rows keep the same order from their first
// ids (sound_blocks::ifx and sound_blocks::mfx offsets). Pure functions; callable from any thread.
struct CEffectRowIds {
  int32_t inserts = 0;  // the first insert-effect routing id (program 0x0A00)
  int32_t masters = 0;  // the first master-effect id (program 0x1000)
  // The combination and multi: a MIDI channel row per slot (sound_blocks::ifx::kChannel and
  // mfx::kChannel1 offsets), covered with its slot.
  bool channels = false;
};

// A stored value of the sound by id.
using StoredValue = std::function<int32_t(int32_t)>;

// Adds the flags and limits that the slots' effect types give the row of id (a routing row of
// ids; others are left alone). stored reads the sound's stored values.
void ApplyEffectSlotRules(const CEffectRowIds& ids, int32_t id, CParamRow& row,
                          const StoredValue& stored);

// The rows whose description changes when an id of ids changes, in the order they are
// re-notified: after insert effect k's type (k = 0 to 3) the next slot's rows, after a chain or
// chain destination the chained slot's rows, after master effect 1's type master effect 2's rows.
// Empty for other ids.
std::vector<int32_t> EffectRowsToRenotify(const CEffectRowIds& ids, int32_t id);
