#include "model/ParamTableCatalog.h"

#include "model/RTCSection.h"
#include "model/SetupTable.h"
#include "model/effects/EffectTables.h"
#include "model/parts/PartTables.h"
#include "model/parts/SoundRecords.h"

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

}  // namespace

const std::vector<CCatalogEntry>& ParamTableCatalog() {
  static const std::vector<CCatalogEntry> entries = {
      {"setup", [] { return Tables(SetupParamTable(), SetupDefaultBlock()); },
       {.blockSize = kSetupBlockSize}, 38},
      {"rtc", [] { return Tables(RTCParamTable(), RTCInitTemplate()); },
       {.blockSize = CRTCSectionImpl::kKnobCount}, 8},
      {"effect", [] { return Tables(EffectTables(), EffectDefaultBlocks()); },
       {.blockSize = kEffectDataSize}, 4579, true},
      // The combination and multi sections and their parts (timbres and tracks; their init
      // records are part 0's bytes of the sound's init record).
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
