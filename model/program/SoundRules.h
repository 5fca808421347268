#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "model/ParamRow.h"
#include "model/program/EffectSlotRules.h"

class IStringConverter;

// The rules of the row blocks that the program, combination and multi tables share
// (model/program/SoundBlocks.h), by the first ids each table gives them: which rows are open and
// what range they take at the moment, and which rows a change re-announces. Written once for the
// three sound sections (CSoundSectionBaseT). Pure functions; callable from any thread.
struct CSoundBlockIds {
  CEffectRowIds effects;
  int32_t switches = -1;      // SW1/SW2 (sound_blocks::Switches); -1: none
  int32_t audioInputs = -1;   // audio input 1; input 2 at + 0x100
  int32_t audioSource = -1;   // 0 "Prog": the sound's own audio inputs count
  int32_t audioType = -1;     // closed with the audio inputs
  int32_t drumTrack = -1;
  std::array<int32_t, 2> arpeggiators = {-1, -1};
  int32_t stepSequencer = -1;
};

// The converters that the pattern rows take.
struct CSoundPatternLists {
  IStringConverter* arpeggio = nullptr;
  IStringConverter* drum = nullptr;
};

// Adds the flags, limits and converters that the shared blocks give the row of id: effect
// routing (ApplyEffectSlotRules), switch states, arpeggiators, audio inputs and the drum track.
// Rows of no shared block are left alone; the lane notes are the section's (DescribeLaneNote).
// value reads the sound's (clamped) values, stored its stored ones.
void ApplySoundBlockRules(const CSoundBlockIds& ids, int32_t id, CParamRow& row,
                          const StoredValue& value, const StoredValue& stored,
                          const CSoundPatternLists& lists);

// The rows whose description changes when id changes, in the order they are re-announced: the
// effect routing's (EffectRowsToRenotify) and those of the other shared blocks. Empty for ids of
// no shared block.
std::vector<int32_t> SoundRowsToRenotify(const CSoundBlockIds& ids, int32_t id);

// The switch state that goes back to off when its function or mode changes; -1 for other ids.
int32_t SwitchStateToReset(const CSoundBlockIds& ids, int32_t id);

// The step-sequencer lane (0 to 11) whose note row id is; -1 for any other id.
int32_t LaneOfNote(const CSoundBlockIds& ids, int32_t id);
// The range of a lane's note: any key when its filter is "ALL", else the keys of the lane's
// drum-track group in kit (the drum kit the lanes play); closed when kit has none or is null.
void DescribeLaneNote(const uint8_t* kit, int32_t lane, bool anyKey, CParamRow& row);

// The id of the type row of effect slot 0 to 6 (insert effects 1 to 5, master effects 1 and 2).
int32_t EffectTypeId(const CEffectRowIds& ids, int32_t slot);
// The slot whose type row id is; -1 for any other id.
int32_t EffectSlotOfTypeId(const CEffectRowIds& ids, int32_t id);
// The value the synthesizer takes for a row's raw value (chain destinations counted from the
// first allowed slot, effect buses as the synthesizer's codes), and the raw value a received one
// stands for.
int32_t SoundValueToSend(const CEffectRowIds& ids, const CParamRow& row, int32_t raw);
int32_t SoundValueReceived(const CEffectRowIds& ids, int32_t id, uint32_t flags, int32_t value);
