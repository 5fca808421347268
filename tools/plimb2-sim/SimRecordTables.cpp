/*
 * Pairs simulator records with the parameter tables that describe their bytes. MemoryRecords walks
 * a SimMemory and stores, for each record, its bytes and a views function; calling that function
 * on the bytes gives the tables and the region each one reads. Sounds combine whole-record tables
 * with parts or an oscillator block, then effect slots, whose tables are picked by type bytes in
 * the record itself. JudgeRow works on a single table row and needs no record.
 */
#include "tools/plimb2-sim/SimRecordTables.h"

#include <cstdio>

#include "model/AccessorFactory.h"
#include "model/ArpPatternTable.h"
#include "model/DrumKitTable.h"
#include "model/FavoriteSection.h"
#include "model/GlobalTable.h"
#include "model/ImageLayout.h"
#include "model/RuleText.h"
#include "model/combination/CombiTable.h"
#include "model/effects/EffectTables.h"
#include "model/effects/FXSection.h"
#include "model/multi/MultiTable.h"
#include "model/parts/PartTables.h"
#include "model/program/OscTable.h"
#include "model/program/ProgPlayTable.h"
#include "model/program/ProgramRecord.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace plimb2sim {
namespace img = Q52730::image;

namespace {

// The type byte is read when the list is built, so a list made before that byte changes still
// points to the old effect's table. Indexing the span is unchecked: the record must reach the type
// byte of the last slot.
void AddEffects(std::span<const uint8_t> record, std::vector<SimTableView>& views) {
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot) {
    const int32_t type = record[static_cast<size_t>(EffectSlotTypeOffset(slot))];
    views.push_back({"effect " + std::to_string(type) + " in slot " + std::to_string(slot),
                     &EffectTable(type), static_cast<size_t>(EffectSlotDataOffset(slot)),
                     static_cast<size_t>(kEffectDataSize)});
  }
}

// All parts share one table and differ only in offset, so no record bytes are needed here.
void AddParts(const char* kind, const ParamTableDesc& table, std::vector<SimTableView>& views) {
  for (int32_t part = 0; part < parts::kPartCount; ++part)
    views.push_back({std::string(kind) + " " + std::to_string(part), &table,
                     static_cast<size_t>(parts::PartOffset(part)), static_cast<size_t>(parts::kPartSize)});
}

// The number is padded to three digits: kind "combination", bank 0, number 5 gives "combination
// 0-005". Text beyond 47 characters would be cut, not overrun the buffer.
std::string Numbered(const char* kind, size_t bank, size_t number) {
  char text[48];
  std::snprintf(text, sizeof text, "%s %zu-%03zu", kind, bank, number);
  return text;
}

// These wrappers ignore the record; they exist because SimRecord::views requires a span parameter,
// which the public functions for these fixed lists lack.
std::vector<SimTableView> DrumKitRecordViews(std::span<const uint8_t>) { return DrumKitViews(); }
std::vector<SimTableView> ArpPatternRecordViews(std::span<const uint8_t>) { return ArpPatternViews(); }
std::vector<SimTableView> FavoriteRecordViews(std::span<const uint8_t>) { return FavoriteViews(); }
std::vector<SimTableView> GlobalRecordViews(std::span<const uint8_t>) { return GlobalViews(); }

}  // namespace

std::vector<SimTableView> ProgramViews(std::span<const uint8_t> program) {
  namespace pr = Q52730::program;
  // The play and edit views both span the whole record, so one byte can fall under more than one
  // view.
  std::vector<SimTableView> views = {
      {"program.play", &ProgPlayTable(), 0, static_cast<size_t>(pr::kRecordSize)},
      {"program.edit", &ProgEditTable(), 0, static_cast<size_t>(pr::kRecordSize)},
      {"program.osc", &ProgOscTable(), static_cast<size_t>(pr::kOscBlockOffset), static_cast<size_t>(pr::kOscBlockSize)},
  };
  AddEffects(program, views);
  return views;
}

std::vector<SimTableView> CombinationViews(std::span<const uint8_t> combination) {
  std::vector<SimTableView> views = {{"combination", &CombiTable(), 0, static_cast<size_t>(img::kCombinationSize)}};
  AddParts("timbre", CombiTimbreTable(), views);
  AddEffects(combination, views);
  return views;
}

std::vector<SimTableView> MultiViews(std::span<const uint8_t> multi) {
  std::vector<SimTableView> views = {{"multi", &MultiTable(), 0, static_cast<size_t>(img::kMultiSize)}};
  AddParts("track", MultiTrackTable(), views);
  AddEffects(multi, views);
  return views;
}

std::vector<SimTableView> DrumKitViews() {
  return {{"drumkit", &DrumKitParamTable(), 0, static_cast<size_t>(img::kDrumKitSize)}};
}
std::vector<SimTableView> ArpPatternViews() {
  return {{"arppattern", &ArpPatternParamTable(), 0, static_cast<size_t>(img::kArpPatternSize)}};
}
std::vector<SimTableView> FavoriteViews() {
  return {{"favorite", &FavoriteParamTable(), 0, static_cast<size_t>(img::kFavoriteSize)}};
}
std::vector<SimTableView> GlobalViews() {
  return {{"global", &GlobalParamTable(), 0, static_cast<size_t>(img::kGlobalSize)}};
}

// The spans own nothing, so the memory must outlive the list. The views functions are stored, not
// called, so effect types are read only when a caller asks for the views.
std::vector<SimRecord> MemoryRecords(SimMemory& memory) {
  std::vector<SimRecord> records;
  records.push_back({"global", memory.global, GlobalRecordViews});
  for (size_t i = 0; i < SimMemory::kFavorites; ++i)
    records.push_back({"favorite " + std::to_string(i), memory.Favorite(i), FavoriteRecordViews});
  for (size_t k = 0; k < SimMemory::kDrumKits; ++k)
    records.push_back({"drum kit " + std::to_string(k), memory.DrumKit(k), DrumKitRecordViews});
  for (size_t p = 0; p < SimMemory::kArpPatterns; ++p)
    records.push_back({"arpeggio pattern " + std::to_string(p), memory.ArpPattern(p), ArpPatternRecordViews});
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      records.push_back({Numbered("program", b, n), memory.Program(b, n), ProgramViews});
  for (size_t b = 0; b < SimMemory::kCombinationBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      records.push_back({Numbered("combination", b, n), memory.Combination(b, n), CombinationViews});
  for (size_t m = 0; m < SimMemory::kMultis; ++m)
    records.push_back({"multi " + std::to_string(m), memory.multis[m].data, MultiViews});
  records.push_back({"current program", memory.currentProgram, ProgramViews});
  records.push_back({"current combination", memory.currentCombination, CombinationViews});
  records.push_back({"current multi", memory.currentMulti, MultiViews});
  return records;
}

// The order of the tests matters: text and number rows return before the type and rule are looked
// at, so those two checks only ever turn enumerations away.
RowJudgement JudgeRow(const CParamRow& row) {
  // A single bit of kLocalRowFlags is enough to leave the row unjudged.
  if (!IsValueKind(row.kind) || !row.accessor || (row.flags & kLocalRowFlags)) return RowJudgement::kUnjudged;
  if (row.kind == kParamString) return RowJudgement::kText;
  if (IsNumberKind(row.kind)) return RowJudgement::kNumber;
  if (row.type == kAccExBankOsc || row.type == kAccExBankDrum) return RowJudgement::kUnjudged;
  // Variant 0 stands for the rule here; if it selects nothing, there are no codes to check a value
  // against.
  if (SelectRuleForVariant(row.rule, 0).empty()) return RowJudgement::kUnjudged;
  return RowJudgement::kEnum;
}

}  // namespace plimb2sim
