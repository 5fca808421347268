// The simulated instrument's first memory against the parameter tables: every field a table can
// judge holds a value the instrument can hold, and the relations between fields hold (zones run
// bottom to top, effect types suit their slots, drum programs play kits that exist).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/BuiltInLists.h"
#include "model/DrumKitTable.h"
#include "model/ImageLayout.h"
#include "model/ParamTable.h"
#include "model/RecordHelpers.h"
#include "model/RuleText.h"
#include "model/StringConverterEnum.h"
#include "model/effects/EffectTables.h"
#include "model/effects/FXSection.h"
#include "model/parts/PartTables.h"
#include "model/program/OscTable.h"
#include "tools/plimb2-sim/SimMemory.h"
#include "tools/plimb2-sim/SimRecordTables.h"

namespace {

using plimb2sim::RowJudgement;
using plimb2sim::SimMemory;
using plimb2sim::SimTableView;
namespace img = Q52730::image;

// Each test fills a fresh SimMemory and gathers breaches as text, so that one run reports many
// records instead of stopping at the first. In the first test JudgeMemory walks the records,
// JudgeView checks the rows of each table view one by one, and JudgeRelations checks fields
// against one another, all writing into one Findings. Rows without a judgement are compared with
// ExpectedUnjudged, whose bank ids the second test checks directly. The last two tests follow
// sample numbers and program references to what they name. RowsOf and SlopeWidth keep parsed rules
// in function statics, shared by the tests of the process.
std::string Hex(int32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
  return text;
}

// The table's name without the slot or part that a view names.
std::string TableName(const SimTableView& view) {
  const std::string& name = view.name;
  // Cutting here makes one effect in several slots count as one table. Without " in slot" in the
  // name, find returns npos and the whole name stays.
  if (name.rfind("effect ", 0) == 0) return name.substr(0, name.find(" in slot"));
  if (name.rfind("timbre ", 0) == 0) return "timbre";
  if (name.rfind("track ", 0) == 0) return "track";
  return name;
}

struct Findings {
  std::vector<std::string> problems;
  // Rows the tables cannot judge, by why: "own bytes" (kept in the section's own bytes, not in
  // the record) or "bank id" (an expansion-bank selector, whose codes are the ids of the banks
  // the instrument has); then by table name.
  std::map<std::string, std::map<std::string, std::set<int32_t>>> unjudged;
  // The same tables come back with record after record, so JudgeView notes a table's unjudged rows
  // only when its insert here succeeds.
  std::set<const ParamTableDesc*> seen;
  // Counts checks over all records, not distinct rows, so that a walk that reads almost nothing
  // cannot pass just because it found no problem.
  size_t judged = 0;

  // Keeps 40 problems, then one "..." as the 41st entry, and drops the rest: a fault repeated in
  // each record would otherwise flood the output.
  void Problem(const std::string& text) {
    if (problems.size() < 40) problems.push_back(text);
    else if (problems.size() == 40) problems.push_back("...");
  }
};

// A table's rows as the check reads them: each value row with its judgement and its rule's codes.
struct JudgedRow {
  // Points into the table's own rows. The cache in RowsOf relies on those rows staying in place
  // until the process ends.
  const CParamRow* row;
  RowJudgement judgement;
  std::vector<int32_t> codes;
};

// Parses a table on its first use only: try_emplace reports whether the entry is new. The returned
// reference stays valid while other tables are added, because std::map does not move its elements.
const std::vector<JudgedRow>& RowsOf(const ParamTableDesc* desc) {
  static std::map<const ParamTableDesc*, std::vector<JudgedRow>> tables;
  auto [it, made] = tables.try_emplace(desc);
  if (made)
    for (const CParamRow& row : GetParamTable(desc, 0)->Rows())
      if (IsValueKind(row.kind)) {
        std::vector<int32_t> codes = ParseEnumCodes(SelectRuleForVariant(row.rule, 0));
        // JudgeField looks codes up with a binary search, which needs them in ascending order.
        std::sort(codes.begin(), codes.end());
        it->second.push_back({&row, plimb2sim::JudgeRow(row), std::move(codes)});
      }
  return it->second;
}

// A problem when the row's field holds what the row cannot.
void JudgeField(const std::string& record, const std::string& view, const JudgedRow& judged, const uint8_t* block, size_t size,
                Findings& out) {
  const CParamRow& row = *judged.row;
  const auto offset = static_cast<uint32_t>(row.offset);
  const auto name = [&] { return record + " " + view + " row " + Hex(row.id) + " \"" + row.label + "\": "; };
  // The sign is tested on row.offset itself, since the cast above has already turned a negative
  // offset into a large unsigned one. Returning here keeps the reads below inside the block.
  if (row.offset < 0 || offset + AccessorWidth(row.type) > size) {
    out.Problem(name() + "lies outside its block");
    return;
  }
  ++out.judged;
  switch (judged.judgement) {
    case RowJudgement::kText:
      // Only 0x20 to 0x7E pass, so a zero byte after a short name is a problem too. The first bad
      // byte ends the loop: one report for each field.
      for (uint32_t k = 0; k < AccessorWidth(row.type); ++k)
        if (block[offset + k] < 0x20 || block[offset + k] > 0x7E) {
          out.Problem(name() + "byte " + std::to_string(k) + " of its text is " + std::to_string(block[offset + k]));
          break;
        }
      return;
    case RowJudgement::kNumber: {
      // The cast is unchecked and relies on JudgeRow answering kNumber only for rows whose
      // accessor is an IAccessorI. Both limits are themselves allowed values.
      const int32_t value = static_cast<const IAccessorI*>(row.accessor)->GetValue(block, offset);
      if (value < row.minimum || value > row.maximum)
        out.Problem(name() + std::to_string(value) + " outside " + std::to_string(row.minimum) + " to " +
                    std::to_string(row.maximum));
      return;
    }
    case RowJudgement::kEnum: {
      // The rule's list holds stored codes, so the raw reading is looked up here, not the result
      // of GetValue.
      const int32_t code = static_cast<const IAccessorI*>(row.accessor)->ReadRaw(block, offset);
      if (!std::binary_search(judged.codes.begin(), judged.codes.end(), code))
        out.Problem(name() + "code " + std::to_string(code) + " is not in its list");
      return;
    }
    // JudgeView passes no such row on; the case completes the switch.
    case RowJudgement::kUnjudged: return;
  }
}

void JudgeView(const std::string& record, std::span<const uint8_t> bytes, const SimTableView& view,
               Findings& out) {
  const uint8_t* block = bytes.data() + view.offset;
  const bool first = out.seen.insert(view.desc).second;
  // Unjudged rows are sorted by flag alone: any row without a kLocalRowFlags bit goes under "bank
  // id". A row unjudged for some new reason therefore lands there and shows up against
  // ExpectedUnjudged.
  for (const JudgedRow& judged : RowsOf(view.desc)) {
    if (judged.judgement != RowJudgement::kUnjudged) JudgeField(record, view.name, judged, block, view.size, out);
    else if (first)
      out.unjudged[(judged.row->flags & kLocalRowFlags) ? "own bytes" : "bank id"][TableName(view)].insert(judged.row->id);
  }
}

// Callers choose rows by id, not by judgement, so the accessor is cast with dynamic_cast, which
// throws std::bad_cast for a row that holds no integer. The block must start where the table's
// offsets start; its size is not checked here.
int32_t Value(const ParamTableDesc& desc, const uint8_t* block, int32_t id) {
  const CParamTable* table = GetParamTable(&desc, 0);
  const CParamRow* row = table->Row(table->FindIndex(id).value());
  return dynamic_cast<const IAccessorI&>(*row->accessor).GetValue(block, static_cast<uint32_t>(row->offset));
}

// The number a slope's label starts with: its width in keys or velocity steps.
int32_t SlopeWidth(const ParamTableDesc& desc, int32_t id, const uint8_t* block) {
  const CParamTable* table = GetParamTable(&desc, 0);
  const CParamRow* row = table->Row(table->FindIndex(id).value());
  const int32_t code = dynamic_cast<const IAccessorI&>(*row->accessor).ReadRaw(block, static_cast<uint32_t>(row->offset));
  // Keyed by row, so each slope's rule text is parsed once, although the function runs for each
  // part of each combination and multi.
  static std::map<const CParamRow*, std::map<int32_t, int32_t>> widths;
  auto [it, made] = widths.try_emplace(row);
  if (made)
    for (const CEnumRuleItem& item : ParseEnumRule(SelectRuleForVariant(row->rule, 0)))
      it->second[item.code] = ParseRuleInt(item.longForm);
  const auto width = it->second.find(code);
  // An unlisted code counts as 1000, more than a zone within 0 to 127 can span, so JudgeZones
  // reports it as a slope that does not fit.
  return width == it->second.end() ? 1000 : width->second;
}

void JudgeZones(const std::string& record, std::span<const uint8_t> bytes, const ParamTableDesc& parts,
                const char* kind, Findings& out) {
  for (int32_t part = 0; part < parts::kPartCount; ++part) {
    const uint8_t* block = bytes.data() + parts::PartOffset(part);
    // Each zone takes four successive ids: top, two slopes, bottom. For keys these are 0x23 to
    // 0x26, for velocity 0x27 to 0x2A.
    for (const auto& [first, what] : {std::pair{0x23, "key"}, std::pair{0x27, "velocity"}}) {
      const int32_t top = Value(parts, block, first), bottom = Value(parts, block, first + 3);
      // Both slopes together must fit between bottom and top. A zone from 48 to 60 spans 12, so
      // slopes of 6 and 6 pass while 7 and 6 are reported. With top equal to bottom, only two
      // slopes of 0 pass.
      const int32_t slopes = SlopeWidth(parts, first + 1, block) + SlopeWidth(parts, first + 2, block);
      const std::string name = record + " " + kind + " " + std::to_string(part) + " " + what + " zone ";
      if (bottom > top) out.Problem(name + "runs from " + std::to_string(bottom) + " down to " + std::to_string(top));
      else if (slopes > top - bottom)
        out.Problem(name + "of " + std::to_string(top - bottom) + " holds slopes of " + std::to_string(slopes));
    }
  }
}

// The span must hold the whole record, since effect, part and oscillator offsets all count from
// its first byte. The kind is the letter JudgeMemory chose: the effect slots are checked for each
// letter, the rest by kind.
void JudgeRelations(const std::string& record, std::span<const uint8_t> bytes, char kind, Findings& out) {
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot) {
    const int32_t type = bytes[static_cast<size_t>(EffectSlotTypeOffset(slot))];
    if (ClassifyEffectType(type) != 1 || !Q52730::records::IsEffectTypeAllowedInSlot(type, slot))
      out.Problem(record + " effect slot " + std::to_string(slot) + " holds type " + std::to_string(type));
  }
  if (kind == 'c') JudgeZones(record, bytes, CombiTimbreTable(), "timbre", out);
  if (kind == 'm') JudgeZones(record, bytes, MultiTrackTable(), "track", out);
  if (kind != 'p') return;
  // The oscillator table's offsets count from this byte, not from the start of the record.
  const uint8_t* osc = bytes.data() + img::kProgramOscModeByte;
  // The two bases give rows 0x323 and 0x324, then 0x1323 and 0x1324. The bottom has the lower id
  // here, the reverse of the part tables read by JudgeZones.
  for (int32_t base : {0x0300, 0x1300}) {
    const int32_t bottom = Value(ProgOscTable(), osc, base + 0x23), top = Value(ProgOscTable(), osc, base + 0x24);
    if (bottom > top)
      out.Problem(record + " oscillator velocity zone " + Hex(base) + " runs from " + std::to_string(bottom) +
                  " down to " + std::to_string(top));
  }
  if (img::IsDrumProgram(bytes.data())) {
    const int32_t kit = img::ProgramDrumKitNumber(bytes.data());
    // A kit passes in either of two ways: UserDrumKitOffset finds a place for it, or its number
    // lies in the preset range, both ends included.
    if (img::UserDrumKitOffset(kit) < 0 && (kit < img::kFirstPresetDrumKit || kit > img::kLastPresetDrumKit))
      out.Problem(record + " plays drum kit " + std::to_string(kit) + ", which does not exist");
  }
}

Findings JudgeMemory(SimMemory& memory) {
  Findings out;
  for (const plimb2sim::SimRecord& record : plimb2sim::MemoryRecords(memory)) {
    for (const SimTableView& view : record.views(record.bytes)) JudgeView(record.name, record.bytes, view, out);
    // The function that makes a record's views tells what the record is. Other records get 0 and
    // have only their single fields judged.
    const char kind = record.views == plimb2sim::ProgramViews       ? 'p'
                      : record.views == plimb2sim::CombinationViews ? 'c'
                      : record.views == plimb2sim::MultiViews       ? 'm'
                                                                    : 0;
    if (kind) JudgeRelations(record.name, record.bytes, kind, out);
  }
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

using UnjudgedRows = std::map<std::string, std::map<std::string, std::set<int32_t>>>;

// Both ends of a range are included. The 64-bit counter lets a range end at the largest int32_t
// without overflowing.
std::set<int32_t> Ids(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  std::set<int32_t> ids;
  for (const auto& [first, last] : ranges)
    for (int64_t id = first; id <= last; ++id) ids.insert(static_cast<int32_t>(id));
  return ids;
}

// The rows the check leaves, and why.
UnjudgedRows ExpectedUnjudged() {
  // As a signed number this is -65536, so kName + 3 is the id 0xFFFF0003. The ids from 0x88000000
  // up are negative as well, and their ranges still run upward.
  constexpr int32_t kName = static_cast<int32_t>(0xFFFF0000u);
  UnjudgedRows rows;
  std::map<std::string, std::set<int32_t>>& own = rows["own bytes"];
  std::map<std::string, std::set<int32_t>>& bank = rows["bank id"];
  own["global"] = Ids({{static_cast<int32_t>(0x88000000u), static_cast<int32_t>(0x88000000u)},
                       {static_cast<int32_t>(0x90000000u), static_cast<int32_t>(0x9000000Bu)},
                       {static_cast<int32_t>(0x90000100u), static_cast<int32_t>(0x9000010Bu)},
                       {0x6200, 0x6202}, {0x6206, 0x6209}, {0x6210, 0x6211}, {0x6213, 0x6215}});
  own["favorite"] = Ids({{kName, kName}, {0x0, 0x0}, {0xB, 0xD}});
  own["arppattern"] = {0x17};
  own["program.play"] = Ids({{0x112, 0x113}, {kName + 3, kName + 7}, {0x1502, 0x1509}});
  own["program.osc"] = {kName};  // the oscillator section's copy of the record's name
  own["multi"] = {0x2300, 0x2301};
  own["timbre"] = own["track"] = {0x22};
  bank["program.osc"] = {0x301, 0x307, 0x30D, 0x313, 0x1301, 0x1307, 0x130D, 0x1313};
  // A drum kit row's id is the key times 256 plus the row within the key. Key 2 gives own rows
  // 0x200 and 0x201, and bank rows 0x20E, 0x21D, 0x22C and 0x23B.
  for (int32_t key = 0; key < img::kDrumKitKeyCount; ++key) {
    own["drumkit"].insert({key << 8, key << 8 | 0x01});
    bank["drumkit"].insert({key << 8 | 0x0E, key << 8 | 0x1D, key << 8 | 0x2C, key << 8 | 0x3B});
  }
  return rows;
}

// Maps and sets come out sorted, so equal contents give equal text whatever order the walk found
// them in, and a failure shows the ids themselves.
std::string Describe(const UnjudgedRows& rows) {
  std::string text;
  for (const auto& [why, tables] : rows)
    for (const auto& [table, ids] : tables) {
      text += why + " " + table + ":";
      for (int32_t id : ids) text += " " + Hex(id);
      text += "\n";
    }
  return text;
}

TEST(SimFillRanges, EveryFieldOfTheFirstMemoryHoldsAValueTheInstrumentCanHold) {
  SimMemory memory;
  memory.FillPattern();
  const Findings found = JudgeMemory(memory);
  // Guards against an empty pass: with few records or rows visited, the list of problems would be
  // empty as well.
  EXPECT_GT(found.judged, 1000000u);
  EXPECT_TRUE(found.problems.empty()) << Lines(found.problems);
  // A row that joins or leaves this list changes what the check covers.
  EXPECT_EQ(Describe(found.unjudged), Describe(ExpectedUnjudged()));
}

// The expansion-bank selectors that the tables cannot judge hold one of the two internal banks
// ("Mono", "Stereo"): the simulator announces no expansion bank unless a test gives it some.
TEST(SimFillRanges, EveryBankSelectorNamesAnInternalBank) {
  SimMemory memory;
  memory.FillPattern();
  std::vector<std::string> problems;
  const auto judge = [&](const std::string& where, const ParamTableDesc& desc, const uint8_t* block,
                         const std::set<int32_t>& ids) {
    for (int32_t id : ids) {
      const int32_t code = Value(desc, block, id);
      if (code < 0 || code > 1) problems.push_back(where + " row " + Hex(id) + " holds bank " + std::to_string(code));
    }
  };
  // The ids come from the expected list, not from a walk. The first test is what ties that list to
  // the tables.
  const UnjudgedRows unjudged = ExpectedUnjudged();
  for (size_t k = 0; k < SimMemory::kDrumKits; ++k)
    judge("drum kit " + std::to_string(k), DrumKitParamTable(), memory.DrumKit(k).data(),
          unjudged.at("bank id").at("drumkit"));
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      judge("program " + std::to_string(b) + "-" + std::to_string(n), ProgOscTable(),
            memory.Program(b, n).data() + img::kProgramOscModeByte, unjudged.at("bank id").at("program.osc"));
  if (problems.size() > 20) problems.resize(20);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// Every sample a program's oscillator or a drum kit's key plays is one its bank holds: the
// instrument without expansion banks has 496 mono and 7 stereo multisamples, 1,014 mono and 49
// stereo drum samples, and the pages show no name for a number past them. A drum program's first
// slot holds its kit instead.
TEST(SimFillRanges, EverySampleNumberNamesASampleItsBankHolds) {
  SimMemory memory;
  memory.FillPattern();
  std::vector<std::string> problems;
  const auto judge = [&](const std::string& where, const ParamTableDesc& desc, const uint8_t* block, bool kitSlot) {
    for (const CParamRow& row : GetParamTable(&desc, 0)->Rows()) {
      const bool drum = row.type == kAccExSampleDrum;
      // Sample rows are recognised by accessor type. In a drum program the kAccSampleNumDKit row
      // is passed over, while the other two types are still checked.
      if (!drum && row.type != kAccExSampleOsc && (row.type != kAccSampleNumDKit || kitSlot)) continue;
      // The bank selector is the row whose id is one lower: a number in row 0x302 would take its
      // bank from row 0x301.
      const int32_t bank = Value(desc, block, row.id - 1), number = Value(desc, block, row.id);
      // Bank 1 reads the stereo list, any other value the mono one; argument 1 selects drum
      // samples. The count itself is already too high: 496 names allow 0 to 495.
      const size_t count = (bank == 1 ? StereoSampleList(drum ? 1 : 0) : MonoSampleList(drum ? 1 : 0)).size();
      if (number < 0 || static_cast<size_t>(number) >= count)
        problems.push_back(where + " row " + Hex(row.id) + " plays sample " + std::to_string(number) + " of bank " +
                           std::to_string(bank) + ", which holds " + std::to_string(count));
    }
  };
  for (size_t k = 0; k < SimMemory::kDrumKits; ++k)
    judge("drum kit " + std::to_string(k), DrumKitParamTable(), memory.DrumKit(k).data(), false);
  // Takes the whole record because IsDrumProgram reads from its start, while the table's block
  // begins at the mode byte.
  const auto program = [&](const std::string& where, std::span<uint8_t> bytes) {
    judge(where, ProgOscTable(), bytes.data() + img::kProgramOscModeByte, img::IsDrumProgram(bytes.data()));
  };
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      program("program " + std::to_string(b) + "-" + std::to_string(n), memory.Program(b, n));
  program("current program", memory.currentProgram);
  // Taken before the list is cut to 20, so that the message gives the full count.
  const size_t found = problems.size();
  if (problems.size() > 20) problems.resize(20);
  EXPECT_TRUE(problems.empty()) << found << " samples past their bank, the first:\n" << Lines(problems);
}

// The programs a sound names by bank and number are user programs of the kind the reference asks
// for: the editor replaces any other when it makes the sound current, so that a sound saved and
// loaded back would not come back as it was.
struct Reference {
  const char* what;
  // Byte offsets within the record that names the program, not the number and bank themselves.
  size_t number, bank;
  bool drum;  // a drum program; else a DRUM/SFX one
};
constexpr Reference kProgramSlots[] = {{"slot 2", 1282, 1283, true}, {"slot 1", 1266, 1267, false}};
constexpr Reference kCombinationDrums = {"drum program", 1936, 1937, true};

void JudgeReference(SimMemory& memory, const std::string& record, std::span<const uint8_t> bytes, const Reference& r,
                    std::vector<std::string>& problems) {
  const size_t bank = bytes[r.bank], number = bytes[r.number];
  const std::string where = record + " " + r.what + " names " + std::to_string(bank) + "-" + std::to_string(number);
  // Must come before memory.Program is called, since both values are raw bytes and may reach 255.
  if (bank >= SimMemory::kProgramBanks || number >= SimMemory::kSounds) {
    problems.push_back(where + ", no user program");
    return;
  }
  const std::span<uint8_t> program = memory.Program(bank, number);
  // The category is the low five bits; the upper three are ignored, so a byte of 0x2A also counts
  // as 10.
  const bool fits = r.drum ? img::IsDrumProgram(program.data()) : (program[img::kProgramCategoryByte] & 0x1F) == 10;
  if (!fits) problems.push_back(where + (r.drum ? ", not a drum program" : ", not of category 10"));
}

TEST(SimFillRanges, EveryProgramASoundNamesIsOfTheKindTheReferenceAsks) {
  SimMemory memory;
  memory.FillPattern();
  std::vector<std::string> problems;
  const auto programs = [&](const std::string& name, std::span<const uint8_t> bytes) {
    for (const Reference& slot : kProgramSlots) JudgeReference(memory, name, bytes, slot, problems);
  };
  const auto combinations = [&](const std::string& name, std::span<const uint8_t> bytes) {
    // The reference is judged only while bit 0x20 of this byte is clear; with the bit set, the two
    // bytes may hold anything.
    if (!(bytes[1270] & 0x20)) JudgeReference(memory, name, bytes, kCombinationDrums, problems);
  };
  for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      programs("program " + std::to_string(b) + "-" + std::to_string(n), memory.Program(b, n));
  for (size_t b = 0; b < SimMemory::kCombinationBanks; ++b)
    for (size_t n = 0; n < SimMemory::kSounds; ++n)
      combinations("combination " + std::to_string(b) + "-" + std::to_string(n), memory.Combination(b, n));
  // The current sounds are buffers of their own beside the banks, so the loops above do not reach
  // them.
  programs("current program", memory.currentProgram);
  combinations("current combination", memory.currentCombination);
  if (problems.size() > 20) problems.resize(20);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

}  // namespace
