#include "tools/plimb2-sim/SimFill.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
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
#include "tools/plimb2-sim/SimRecordTables.h"

namespace plimb2sim {
namespace img = Q52730::image;

namespace {

// A row as the fill treats it, with its rule's codes read once.
struct FitRow {
  const CParamRow* row;
  const IAccessorI* accessor;  // null for texts
  RowJudgement judgement;
  std::vector<int32_t> codes;
  bool sharesBytes = false;   // another row of the table touches one of its bytes
  int32_t low = 0;            // listed[code - low]: whether the rule lists code
  std::vector<uint8_t> listed;
  bool Listed(int32_t code) const {
    const int64_t at = int64_t{code} - low;
    return at >= 0 && at < static_cast<int64_t>(listed.size()) && listed[static_cast<size_t>(at)];
  }
};

// The codes of an enumeration rule, read once per rule text (the tables repeat their rules).
const std::vector<int32_t>& CodesOf(const char* rule) {
  static std::map<const char*, std::vector<int32_t>> codes;  // under Plan's lock
  auto [it, made] = codes.try_emplace(rule);
  if (made) it->second = ParseEnumCodes(SelectRuleForVariant(rule, 0));
  return it->second;
}

void MarkSharedBytes(std::vector<FitRow>& rows) {
  std::map<int64_t, int> users;  // byte -> rows that touch it
  const auto bytes = [](const FitRow& fit, const auto& each) {
    const int64_t first = fit.row->offset;
    for (int64_t b = first; b < first + AccessorWidth(fit.row->type); ++b) each(b);
    if (const int32_t mirror = AccessorMirrorDistance(fit.row->type))
      for (int64_t b = first; b < first + AccessorWidth(fit.row->type); ++b) each(b + mirror);
  };
  for (const FitRow& fit : rows) bytes(fit, [&](int64_t b) { ++users[b]; });
  for (FitRow& fit : rows) bytes(fit, [&](int64_t b) { fit.sharesBytes = fit.sharesBytes || users[b] > 1; });
}

const std::vector<FitRow>& Plan(const ParamTableDesc* desc) {
  static std::mutex lock;
  static std::map<const ParamTableDesc*, std::vector<FitRow>> plans;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, made] = plans.try_emplace(desc);
  if (made)
    for (const CParamRow& row : GetParamTable(desc, 0)->Rows()) {
      RowJudgement judgement = JudgeRow(row);
      std::vector<int32_t> codes;
      if (judgement == RowJudgement::kEnum) codes = CodesOf(row.rule);
      // An expansion-bank selector holds an internal bank: no expansion bank is announced.
      if (judgement == RowJudgement::kUnjudged && !(row.flags & kLocalRowFlags) &&
          (row.type == kAccExBankOsc || row.type == kAccExBankDrum)) {
        judgement = RowJudgement::kEnum;
        codes = {0, 1};
      }
      if (judgement == RowJudgement::kUnjudged) continue;
      if (judgement == RowJudgement::kEnum && codes.empty()) continue;
      const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor);
      if (judgement != RowJudgement::kText && !accessor) continue;
      FitRow fit{&row, accessor, judgement, std::move(codes), false, 0, {}};
      if (!fit.codes.empty()) {
        const auto [low, high] = std::minmax_element(fit.codes.begin(), fit.codes.end());
        fit.low = *low;
        fit.listed.assign(static_cast<size_t>(int64_t{*high} - *low + 1), 0);
        for (int32_t code : fit.codes) fit.listed[static_cast<size_t>(int64_t{code} - fit.low)] = 1;
      }
      it->second.push_back(std::move(fit));
    }
  if (made) MarkSharedBytes(it->second);
  return it->second;
}

bool Printable(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

// True when the row's field changed.
bool Fit(const FitRow& fit, uint8_t* block, size_t size) {
  const CParamRow& row = *fit.row;
  const auto offset = static_cast<uint32_t>(row.offset);
  if (row.offset < 0 || offset + AccessorWidth(row.type) > size) return false;
  if (fit.judgement == RowJudgement::kText) {
    bool changed = false;
    for (uint32_t k = 0; k < AccessorWidth(row.type); ++k) {
      uint8_t& c = block[offset + k];
      if (Printable(c)) continue;
      c = static_cast<uint8_t>('A' + c % 26);
      changed = true;
    }
    return changed;
  }
  const IAccessorI* accessor = fit.accessor;
  if (fit.judgement == RowJudgement::kNumber) {
    const int32_t value = accessor->GetValue(block, offset);
    if (value >= row.minimum && value <= row.maximum) return false;
    const int64_t span = int64_t{row.maximum} - row.minimum + 1;
    int64_t step = (int64_t{value} - row.minimum) % span;
    if (step < 0) step += span;
    accessor->SetValue(block, offset, static_cast<int32_t>(row.minimum + step));
    return true;
  }
  const int32_t code = accessor->ReadRaw(block, offset);
  if (fit.Listed(code)) return false;
  const auto pick = static_cast<size_t>(code < 0 ? -int64_t{code} : int64_t{code}) % fit.codes.size();
  accessor->WriteRaw(block, offset, fit.codes[pick]);
  return true;
}

void FitView(std::span<uint8_t> record, const SimTableView& view) {
  std::span<uint8_t> block = record.subspan(view.offset, view.size);
  // Rows that share bytes (a part's tune and transpose) may move each other: a few more rounds
  // over those.
  bool changed = false;
  for (const FitRow& fit : Plan(view.desc)) changed = Fit(fit, block.data(), block.size()) || changed;
  for (int round = 0; changed && round < 3; ++round) {
    changed = false;
    for (const FitRow& fit : Plan(view.desc))
      if (fit.sharesBytes) changed = Fit(fit, block.data(), block.size()) || changed;
  }
}

void FitViews(std::span<uint8_t> record, const std::vector<SimTableView>& views) {
  for (const SimTableView& view : views) FitView(record, view);
}

// Types that fill one slot and that the slot takes.
void FitEffectTypes(std::span<uint8_t> record) {
  for (int32_t slot = 0; slot < kEffectSlotCount; ++slot) {
    uint8_t& type = record[static_cast<size_t>(EffectSlotTypeOffset(slot))];
    if (ClassifyEffectType(type) == 1 && Q52730::records::IsEffectTypeAllowedInSlot(type, slot)) continue;
    const int32_t limit = slot < kFirstMasterEffectSlot ? 62 : slot == kFirstMasterEffectSlot ? 88 : 121;
    type = static_cast<uint8_t>(type % limit);
  }
}

struct Field {
  const CParamRow* row = nullptr;
  const IAccessorI* accessor = nullptr;
  int32_t Get(const uint8_t* block) const { return accessor->GetValue(block, static_cast<uint32_t>(row->offset)); }
  void Set(uint8_t* block, int32_t value) const { accessor->SetValue(block, static_cast<uint32_t>(row->offset), value); }
};

Field FieldOf(const ParamTableDesc& desc, int32_t id) {
  static std::mutex lock;
  static std::map<std::pair<const ParamTableDesc*, int32_t>, Field> fields;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, made] = fields.try_emplace({&desc, id});
  if (!made) return it->second;
  const CParamTable* table = GetParamTable(&desc, 0);
  if (const std::optional<uint32_t> index = table->FindIndex(id)) {
    const CParamRow* row = table->Row(*index);
    it->second = {row, dynamic_cast<const IAccessorI*>(row->accessor)};
  }
  return it->second;
}

// The width a slope index stands for: the number its label starts with.
int32_t SlopeWidth(const CParamRow& slopeRow, int32_t index) {
  static std::mutex lock;
  static std::map<const CParamRow*, std::map<int32_t, int32_t>> widths;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, made] = widths.try_emplace(&slopeRow);
  if (made)
    for (const CEnumRuleItem& item : ParseEnumRule(SelectRuleForVariant(slopeRow.rule, 0)))
      it->second[item.code] = ParseRuleInt(item.longForm);
  const auto width = it->second.find(index);
  return width == it->second.end() ? 0 : width->second;
}

// A zone whose four values are top, top slope, bottom slope and bottom (ids first to first + 3).
void FitZone(uint8_t* block, const ParamTableDesc& desc, int32_t first) {
  const Field top = FieldOf(desc, first), topSlope = FieldOf(desc, first + 1);
  const Field bottomSlope = FieldOf(desc, first + 2), bottom = FieldOf(desc, first + 3);
  if (!top.accessor || !topSlope.accessor || !bottomSlope.accessor || !bottom.accessor) return;
  int32_t t = top.Get(block), b = bottom.Get(block);
  if (b > t) {
    std::swap(t, b);
    top.Set(block, t);
    bottom.Set(block, b);
  }
  int32_t ts = topSlope.accessor->ReadRaw(block, static_cast<uint32_t>(topSlope.row->offset));
  int32_t bs = bottomSlope.accessor->ReadRaw(block, static_cast<uint32_t>(bottomSlope.row->offset));
  while (SlopeWidth(*topSlope.row, ts) + SlopeWidth(*bottomSlope.row, bs) > t - b && (ts > 0 || bs > 0))
    --(bs > 0 ? bs : ts);
  topSlope.accessor->WriteRaw(block, static_cast<uint32_t>(topSlope.row->offset), ts);
  bottomSlope.accessor->WriteRaw(block, static_cast<uint32_t>(bottomSlope.row->offset), bs);
}

// A velocity zone of two values, bottom and top.
void FitRange(uint8_t* block, const ParamTableDesc& desc, int32_t bottomId, int32_t topId) {
  const Field bottom = FieldOf(desc, bottomId), top = FieldOf(desc, topId);
  if (!bottom.accessor || !top.accessor) return;
  const int32_t b = bottom.Get(block), t = top.Get(block);
  if (b <= t) return;
  bottom.Set(block, t);
  top.Set(block, b);
}

void FitParts(std::span<uint8_t> record, const ParamTableDesc& table) {
  for (int32_t part = 0; part < parts::kPartCount; ++part) {
    uint8_t* block = record.data() + parts::PartOffset(part);
    FitZone(block, table, 0x23);
    FitZone(block, table, 0x27);
  }
}

// The built-in samples of a bank (0 mono, 1 stereo: the fill leaves no other), of multisamples or
// of drum samples.
int32_t SampleCount(int32_t bank, bool drum) {
  const int32_t kind = drum ? 1 : 0;
  return static_cast<int32_t>((bank == 1 ? StereoSampleList(kind) : MonoSampleList(kind)).size());
}

// Every sample number of a block names a sample of the bank its row before selects; a number past
// the bank's end moves into it by its distance from the start. With kitSlot, the first slot's
// number is a drum program's kit and stays.
void FitSampleNumbers(uint8_t* block, const ParamTableDesc& desc, bool kitSlot) {
  for (const CParamRow& row : GetParamTable(&desc, 0)->Rows()) {
    const bool drum = row.type == kAccExSampleDrum;
    if (!drum && row.type != kAccExSampleOsc && (row.type != kAccSampleNumDKit || kitSlot)) continue;
    const Field bank = FieldOf(desc, row.id - 1), number = FieldOf(desc, row.id);
    if (!bank.accessor || !number.accessor) continue;
    const int32_t count = SampleCount(bank.Get(block), drum), value = number.Get(block);
    if (value >= 0 && value < count) continue;
    number.Set(block, (value % count + count) % count);
  }
}

}  // namespace

void FitProgram(std::span<uint8_t> program) {
  FitEffectTypes(program);
  FitViews(program, ProgramViews(program));
  uint8_t* osc = program.data() + img::kProgramOscModeByte;
  FitRange(osc, ProgOscTable(), 0x0323, 0x0324);
  FitRange(osc, ProgOscTable(), 0x1323, 0x1324);
  FitSampleNumbers(osc, ProgOscTable(), img::IsDrumProgram(program.data()));
  if (img::IsDrumProgram(program.data())) {
    // A drum program plays a kit that exists: a user kit or a preset kit.
    int32_t kit = img::ProgramDrumKitNumber(program.data());
    if (kit >= img::kFirstPresetDrumKit && kit <= img::kLastPresetDrumKit) return;
    kit %= img::kUserDrumKitCount;
    program[img::kProgramDrumKitNumberByte] = static_cast<uint8_t>(kit);
    program[img::kProgramDrumKitNumberByte + 1] = 0;
  }
}

void FitCombination(std::span<uint8_t> combination) {
  FitEffectTypes(combination);
  FitViews(combination, CombinationViews(combination));
  FitParts(combination, CombiTimbreTable());
}

void FitMulti(std::span<uint8_t> multi) {
  FitEffectTypes(multi);
  FitViews(multi, MultiViews(multi));
  FitParts(multi, MultiTrackTable());
}

void FitDrumKit(std::span<uint8_t> kit) {
  FitViews(kit, DrumKitViews());
  FitSampleNumbers(kit.data(), DrumKitParamTable(), false);
}
void FitArpPattern(std::span<uint8_t> pattern) { FitViews(pattern, ArpPatternViews()); }

}  // namespace plimb2sim
