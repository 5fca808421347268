/*
 * Keeps a timbre's values in step between its record, the listeners and the instrument. A value
 * going out is read raw from the record and mapped by its row's bus flags; one coming in is mapped
 * back, stored and handed to OnParamChanged, which notifies and refreshes what depends on it.
 * GetValue may report another value than the record holds, while Param skips that step. Row
 * descriptions gain read-only flags worked out from the current values. Init must run first, since
 * the other methods work on what it binds.
 */
#include "model/TimbreStdSection.h"

#include <bitset>

#include "model/BuiltInLists.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/RowHelpers.h"

namespace {

namespace image = Q52730::image;

// Controllers 96 to 127 are refused whatever the rows say, so the filter fills 96 / 32 = 3 of its
// four words.
constexpr int32_t kFilteredControllers = 96;

}  // namespace

bool CTimbreStdSectionImpl::Init(IHostProxy* proxy, const ParamTableDesc* table, int32_t code,
                                 int32_t idBase, uint8_t* record, int32_t size,
                                 const uint8_t* initTemplate, int32_t timbre,
                                 Q52730::ISection* progEdit, CRTCSectionImpl* rtc) {
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(table, variant), code, idBase, record, size, initTemplate);
  timbre_ = timbre;
  progEdit_ = progEdit;
  rtc_ = rtc;
  // Needs the bound record, and asks the owner through virtual calls, so a derived class must know
  // its owner before it calls this Init.
  RebuildControllerFilter();
  return record != nullptr;
}

int32_t CTimbreStdSectionImpl::MapForSend(uint32_t flags, int32_t raw) {
  return rows::BusValueToSend(flags, raw);
}

int32_t CTimbreStdSectionImpl::MapReceived(uint32_t flags, int32_t raw) {
  return rows::BusValueReceived(flags, raw);
}

void CTimbreStdSectionImpl::SendParamChange(const CParamRow& row) {
  const IAccessorI* accessor = SendableAccessor(row);
  if (!accessor) return;
  SendRaw(row.id, MapForSend(row.flags,
                             accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset))));
}

void CTimbreStdSectionImpl::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  // Only what the table makes read-only refuses the value: a row that other values close at the
  // moment (the delay form not chosen, the routing while the bus is not "DKit", a track's program
  // while the sequencer runs) still takes the instrument's value, so that the image keeps it.
  const int32_t index = GetParamIndex(id);
  // The table's own row is tested, because GetParamInfoByIndex below adds the flags of
  // ReadOnlyByRule, which must not refuse a received value.
  const CParamRow* stored = table_ && index >= 0 ? table_->Row(static_cast<uint32_t>(index)) : nullptr;
  if (!stored || IsReadOnly(*stored)) return;
  CParamRow row;
  if (!GetParamInfoByIndex(index, row)) return;
  if (row.kind == kParamPlaceholder || row.kind == kParamString) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  const auto offset = static_cast<uint32_t>(row.offset);
  // Parameter 0 is the program: its value is stored unmapped, and the old one is read before the
  // write so that OnProgramReceived can be given it.
  if (id == idBase_) {
    const int32_t before = accessor->ReadRaw(FieldData(row), offset);
    accessor->WriteRaw(FieldData(row), offset, raw);
    OnProgramReceived(id, before, source);
    return;
  }
  accessor->WriteRaw(FieldData(row), offset, MapReceived(row.flags, raw));
  OnParamChanged(id, source);
}

void CTimbreStdSectionImpl::OnParamChanged(int32_t id, int32_t) {
  PostNotification(kNotifyValueChanged, id);
  const int32_t p = LocalId(id, idBase_);  // the parameter number within the block
  if (p < 0 || p > 0xFF) return;
  // Parameters 22, 23 and 25 to 32 feed the filter; a change there without a rebuild would leave
  // the old controllers passing.
  if (p >= 20 && p <= 32) RebuildControllerFilter();
  // ReadOnlyByRule closes rows among 44 to 51 by parameter 43, and 15, 16 and 18 by parameter 17,
  // so those rows are announced again when the value they depend on changes.
  if (p == 43) {
    for (int32_t q = 44; q <= 51; ++q) PostNotification(kNotifyParamChanged, idBase_ + q);
  } else if (p == 17) {
    for (int32_t q : {15, 16, 18}) PostNotification(kNotifyParamChanged, idBase_ + q);
  } else if (p == 4 && rtc_) {
    rtc_->ResetValues();
  }
}

int32_t CTimbreStdSectionImpl::GetSwitchController(int32_t n) {
  const int32_t assignment = OwnerSwitchAssignment(n);
  if (assignment == 2) return 65;
  if (assignment == 1) return n == 0 ? 80 : (n == 1 ? 81 : -1);
  return -1;
}

// A controller that several rows name passes when one of them is on: with switch 0 assigned to 65
// and parameter 28 at 1, controller 65 passes even if parameter 23 is 0.
void CTimbreStdSectionImpl::RebuildControllerFilter() {
  std::bitset<128> listed, enabled;
  auto list = [&](int32_t controller, bool on) {
    if (controller < 0 || controller > 127) return;
    listed.set(static_cast<size_t>(controller));
    if (on) enabled.set(static_cast<size_t>(controller));
  };
  for (int32_t n = 0; n < 2; ++n) list(GetSwitchController(n), Param(28 + n) == 1);
  list(OwnerGlobalValue(static_cast<int32_t>(0x8000010Du)), Param(31) == 1);
  list(OwnerGlobalValue(static_cast<int32_t>(0x8000010Cu)), Param(30) == 1);
  list(64, Param(22) == 1);
  list(65, Param(23) == 1);
  list(1, Param(25) == 1);
  list(2, Param(26) == 1);
  list(16, Param(27) == 1);
  // Parameter 32 at 1 also lets through the controllers that no row lists; a listed one that is
  // off stays blocked either way.
  const std::bitset<128> pass = Param(32) == 1 ? (~listed | enabled) : enabled;
  filter_.fill(0);
  for (int32_t c = 0; c < kFilteredControllers; ++c)
    if (pass.test(static_cast<size_t>(c))) filter_[static_cast<size_t>(c / 32)] |= uint64_t{1} << (c % 32);
}

bool CTimbreStdSectionImpl::IsControllerEnabled(int32_t controller) const {
  if (controller < 0 || controller >= kFilteredControllers) return false;
  // Same split as in RebuildControllerFilter, 32 controllers a word: 65 is bit 1 of word 2.
  return (filter_[static_cast<size_t>(controller / 32)] >> (controller % 32)) & 1;
}

const uint8_t* CTimbreStdSectionImpl::GetTimbreProgramData(const uint8_t ref[2]) {
  if (!ref || !proxy_) return nullptr;
  if (IsCurrentProgram(ref[0], ref[1])) {
    uint8_t* image = proxy_->GetImage();
    return image ? image + image::kCurrentProgramOffset : nullptr;
  }
  return StoredProgram(ref[0], ref[1]);
}

const uint8_t* CTimbreStdSectionImpl::StoredProgram(int32_t bank, int32_t number) {
  const int32_t bankId = image::ProgramBankOfListIndex(bank);
  return proxy_ && bankId >= 0 ? proxy_->GetProgramData(bankId, number) : nullptr;
}

int32_t CTimbreStdSectionImpl::GetProgramOscMode(int32_t bank, int32_t number) {
  if (IsCurrentProgram(bank, number) && progEdit_) return progEdit_->GetOscMode() & 0x07;
  const uint8_t* program = StoredProgram(bank, number);
  return program ? image::ProgramOscMode(program) : 0;
}

int32_t CTimbreStdSectionImpl::TimbreProgramOscMode() {
  // The value packs bank index and number: 1283 gives bank 1283 >> 7 = 10 and number 1283 & 0x7F =
  // 3.
  const int32_t program = Param(0);
  return GetProgramOscMode(program >> 7, program & 0x7F);
}

// A stored 0 in parameter 43 counts only for a program in oscillator mode 2; otherwise it reads as
// 1, and the record stays as it is.
int32_t CTimbreStdSectionImpl::GetValue(int32_t id) {
  const int32_t value = CSectionImplBaseT::GetValue(id);
  if (id == idBase_ + 43 && value == 0 && TimbreProgramOscMode() != 2) return 1;
  return value;
}

bool CTimbreStdSectionImpl::DrumKitUsesGroup(int32_t group) {
  const int32_t program = Param(0);
  const uint8_t* data = StoredProgram(program >> 7, program & 0x7F);
  if (!data) return false;
  const uint8_t* kit =
      image::DrumKitData(proxy_->GetImage(), GmDrumKits(), image::ProgramDrumKitNumber(data));
  if (!kit) return false;
  for (int32_t key = 0; key < image::kDrumKitKeyCount; ++key)
    if (image::DrumKeyInGroup(kit, key, group)) return true;
  return false;
}

bool CTimbreStdSectionImpl::ReadOnlyByRule(int32_t p) {
  switch (p) {
    case 15: return Param(17) == 1;
    case 16: case 18: return Param(17) == 0;
    case 44: return GetValue(idBase_ + 43) == 0;
    case 45: case 46: {
      const int32_t v = GetValue(idBase_ + 43);
      return v >= 2 && v <= 6;
    }
    case 47: case 48: case 49: case 50: case 51:
      // Parameters 47 to 51 stand for groups 1 to 5 (p - 46). The search through the kit's keys
      // comes last, so it runs only when 43 reads 0 and the oscillator mode is 2.
      return !(GetValue(idBase_ + 43) == 0 && TimbreProgramOscMode() == 2 && DrumKitUsesGroup(p - 46));
    default:
      return false;
  }
}

bool CTimbreStdSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  if (out.id != kNoParamId && ReadOnlyByRule(LocalId(out.id, idBase_)))
    out.flags |= kFlagReadOnly | kFlagReadOnly2;
  return true;
}
