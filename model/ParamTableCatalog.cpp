#include "model/ParamTableCatalog.h"

#include "model/ArpPatternTable.h"
#include "model/AutomationSection.h"
#include "model/DrumKitTable.h"
#include "model/FavoriteSection.h"
#include "model/GlobalTable.h"
#include "model/RTCSection.h"
#include "model/SetupTable.h"
#include "model/SystemRTCSection.h"
#include "model/effects/EffectTables.h"
#include "model/combination/CombiTable.h"
#include "model/multi/MultiTable.h"
#include "model/parts/PartTables.h"
#include "model/parts/SoundRecords.h"
#include "model/program/OscTable.h"
#include "model/program/ProgPlayTable.h"
#include "model/program/ProgramRecord.h"

// One line per static table:
//   {name, tables (with their init records), limits {block bytes, own bytes, shared ids, bit
//    overlaps, repeated blocks}, rows}
//   {"program.play", [] { return Tables(ProgPlayTable(), InitProg()); },
//    {.blockSize = 2140, .localSize = 46, .sharedIds = {0x301}}, 391},
//   {"effect", [] { return Tables(EffectTables(), EffectDefaultBlocks()); }, {.blockSize = 64},
//    4579, true},
namespace {

// A part's tune (16 bits at bytes 8 and 9) and transpose (byte 9) share a byte.
const CTableLimits kPartLimits = {.blockSize = parts::kPartSize,
                                  .localSize = parts::kLocalSize,
                                  .overlaps = {{parts::kTune, parts::kTranspose}},
                                  .repeats = {{0x2F, 1, 5, 1}, {0x34, 1, 8, 1}}};

// The combination's and the multi's repeated rows: the insert effects' routing, the step
// sequencer's lanes and steps.
std::vector<CRepeatedBlocks> SoundRepeats(int32_t inserts, int32_t steps) {
  std::vector<CRepeatedBlocks> repeats;
  for (int32_t field : {0x00, 0x05, 0x0A, 0x0F, 0x14, 0x19, 0x1E, 0x23, 0x2F})
    repeats.push_back({inserts + field, 1, 5, 76});
  repeats.push_back({inserts + 0x28, 1, 4, 76});
  repeats.push_back({inserts + 0x2C, 1, 3, 76});
  repeats.push_back({steps + 2, 2, 12, 1});
  repeats.push_back({steps + 0x1A, 3, 64, 8});
  return repeats;
}

}  // namespace

const std::vector<CCatalogEntry>& ParamTableCatalog() {
  static const std::vector<CCatalogEntry> entries = {
      {"setup", [] { return Tables(SetupParamTable(), SetupDefaultBlock()); },
       {.blockSize = kSetupBlockSize}, 38},
      {"rtc", [] { return Tables(RTCParamTable(), RTCInitTemplate()); },
       {.blockSize = CRTCSectionImpl::kKnobCount}, 8},
      {"effect", [] { return Tables(EffectTables(), EffectDefaultBlocks()); },
       {.blockSize = kEffectDataSize}, 4579, true},
      // The global and array sections' tables.
      {"global", [] { return Tables(GlobalParamTable(), GlobalDefaultBlock()); },
       {.blockSize = Q52730::image::kGlobalSize, .localSize = kGlobalLocalSize,
        .overlaps = GlobalTableOverlaps()}, 638},
      {"system.rtc", [] { return Tables(SystemRTCParamTable(), SystemRTCInitTemplate()); },
       {.blockSize = CSystemRTCSectionImpl::kBlockSize,
        .overlaps = {{0xB0000000, 0xB0000009}, {0xB0000002, 0xB000000B},
                     {0xB0000005, 0xB000000C}, {0xB0000008, 0xB000000D}}}, 14},
      {"drumkit", [] { return Tables(DrumKitParamTable(), DrumKitInitTemplate()); },
       {.blockSize = Q52730::image::kDrumKitSize, .localSize = kDrumKitLocalSize,
        .repeats = {{.firstId = 0, .idStep = 0x100, .count = Q52730::image::kDrumKitKeyCount,
                     .byteStep = Q52730::image::kDrumKitKeySize}}}, 8961},
      {"arppattern", [] { return Tables(ArpPatternParamTable(), ArpPatternInitTemplate()); },
       {.blockSize = Q52730::image::kArpPatternSize, .localSize = kArpPatternLocalSize,
        // Steps 12 to 63 (the blocks of steps 0 to 11 also hold a fixed note, and step 0 the
        // header).
        .repeats = {{.firstId = 0xC00, .idStep = 0x100, .count = kArpStepCount - 12,
                     .byteStep = kArpStepSize}}}, 1108},
      // The automation rows stand for the eight knob bytes of the real-time control section.
      {"automation", [] { return Tables(AutomationParamTable()); },
       {.blockSize = CAutomationSectionImpl::kCount}, 8},
      {"favorite", [] { return Tables(FavoriteParamTable(), FavoriteInitTemplate()); },
       {.blockSize = Q52730::image::kFavoriteSize, .localSize = kFavoriteLocalSize}, 15},
      // The program sections: play and edit over the whole record, the oscillator section over
      // its bytes from 1,288 (its name row is kept in the record's name field).
      {"program.play", [] { return Tables(ProgPlayTable(), Q52730::program::InitProgRecord()); },
       {.blockSize = Q52730::program::kRecordSize,
        .localSize = Q52730::program::kPlayLocalSize,
        .sharedIds = {0x301},
        .repeats = {{0x0A00, 1, 5, 76}, {0x0A05, 1, 5, 76}, {0x0A0A, 1, 5, 76},
                    {0x0A0F, 1, 5, 76}, {0x0A14, 1, 5, 76}, {0x0A19, 1, 5, 76},
                    {0x0A1E, 1, 5, 76}, {0x0A23, 1, 5, 76}, {0x0A28, 1, 4, 76},
                    {0x0A2C, 1, 3, 76}, {0x502, 2, 12, 1}, {0x51A, 3, 64, 8},
                    {0x800, 0x100, 2, 16}}},
       391},
      {"program.edit", [] { return Tables(ProgEditTable(), Q52730::program::InitProgRecord()); },
       {.blockSize = Q52730::program::kRecordSize}, 1},
      {"program.osc",
       [] {
         return Tables(ProgOscTable(),
                       Q52730::program::InitProgRecord() + Q52730::program::kOscBlockOffset);
       },
       {.blockSize = Q52730::program::kOscBlockSize,
        .localSize = 24,
        .repeats = {{0x306, 6, 3, 8}, {0x400, 0x100, 2, 28}, {0x800, 0x100, 2, 36},
                    {0x1000, 0x100, 2, 24}}},
       680},
      // The combination and multi sections and their parts (timbres and tracks; their init
      // records are part 0's bytes of the sound's init record).
      {"combination", [] { return Tables(CombiTable(), parts::InitCombiRecord()); },
       {.blockSize = parts::kSoundRecordSize, .sharedIds = {0x601},
        .repeats = SoundRepeats(0x1900, 0x800)},
       368},
      {"multi", [] { return Tables(MultiTable(), parts::NewSongRecord()); },
       {.blockSize = parts::kSoundRecordSize, .localSize = kMultiLocalSize, .sharedIds = {0x501},
        .overlaps = MultiTextOverlaps(), .repeats = SoundRepeats(0x1800, 0x700)},
       384},
      {"combination.timbre",
       [] { return Tables(CombiTimbreTable(), parts::InitCombiRecord() + parts::PartOffset(0)); },
       kPartLimits, 61},
      {"multi.track",
       [] { return Tables(MultiTrackTable(), parts::NewSongRecord() + parts::PartOffset(0)); },
       kPartLimits, 61},
  };
  return entries;
}

std::string CatalogTableName(const CCatalogEntry& entry, size_t index) {
  return entry.indexed ? std::string(entry.name) + "." + std::to_string(index) : entry.name;
}

std::vector<CNamedTable> CatalogTables() {
  std::vector<CNamedTable> out;
  for (const CCatalogEntry& entry : ParamTableCatalog()) {
    const std::vector<CCatalogTable> tables = entry.tables();
    for (size_t i = 0; i < tables.size(); ++i)
      out.push_back({CatalogTableName(entry, i), &entry, tables[i]});
  }
  return out;
}

bool FindCatalogTable(const std::string& name, CNamedTable& out) {
  for (CNamedTable& table : CatalogTables()) {
    if (table.name != name) continue;
    out = std::move(table);
    return true;
  }
  return false;
}

std::vector<std::string> LintCatalogEntry(const CCatalogEntry& entry) {
  std::vector<std::string> out;
  const std::vector<CCatalogTable> tables = entry.tables();
  uint64_t rows = 0;
  for (size_t i = 0; i < tables.size(); ++i) {
    const std::string prefix = CatalogTableName(entry, i) + " ";
    if (!tables[i].desc) {
      out.push_back(prefix + "is missing");
      continue;
    }
    rows += tables[i].desc->count;
    CTableLimits limits = entry.limits;
    if (!limits.initRecord) limits.initRecord = tables[i].initRecord;
    for (const std::string& problem : LintParamTable(*tables[i].desc, limits))
      out.push_back(prefix + problem);
  }
  if (entry.rows && rows != entry.rows)
    out.push_back(std::string(entry.name) + ": " + std::to_string(rows) + " rows, expected " +
                  std::to_string(entry.rows));
  return out;
}
