/*
 * Turns the oscillator half of a program record into rows whose limits, names, read-only and
 * hidden flags follow the sound's current values. The fixed table gives the base row;
 * GetParamInfoByIndex places it, then DescribeSampleRow and Disabled adjust it from other rows'
 * values. OnParamChanged is the other side: it announces rows whose description rests on the
 * changed one and resets dependent sample values. A rule added to one side needs its counterpart
 * in the other, or listeners keep an outdated row. Init comes first, and DataReplacedStep has to
 * follow a replaced record to bring the remembered mode up to date.
 */
#include "model/program/ProgOscSection.h"

#include "model/ImageLayout.h"
#include "model/program/OscTable.h"
#include "model/program/ProgPlaySection.h"
#include "model/program/ProgPlayTable.h"
#include "model/program/ProgramRecord.h"

namespace {

namespace image = Q52730::image;
namespace program = Q52730::program;
using namespace osc_id;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kDouble = 1, kDrums = 2;  // 0 is single

// Sample slot fields (id - the slot's switch id).
constexpr int32_t kSlotSwitch = 0, kSlotBank = 1, kSlotNumber = 2, kSlotStart = 4, kSlotFlag = 5;

bool Between(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }
// The id in oscillator 1 for ids of either oscillator's blocks 0x03 to 0x11.
bool InOscillator(int32_t id, int32_t& osc1Id, int32_t& osc) {
  // The two ranges leave out 0x1200 to 0x12FF and 0x2200 onward, where the common key tracks sit.
  // Id 0x1904 gives osc 1 and 0x904; id 0x1203 gives false and leaves both outputs untouched.
  if (Between(id, 0x300, 0x11FF)) {
    osc1Id = id;
    osc = 0;
    return true;
  }
  if (Between(id, 0x1300, 0x21FF)) {
    osc1Id = id - kOsc2;
    osc = 1;
    return true;
  }
  return false;
}

}  // namespace

bool CProgEditOSCSectionImpl::Init(IHostProxy* proxy, int32_t code, CProgPlaySectionImpl* play,
                                   uint8_t* image, const CExBankSampleNameLists* samples) {
  program_ = image ? image + image::kCurrentProgramOffset : nullptr;
  play_ = play;
  samples_ = samples;
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  // The init record is shifted by the same kOscBlockOffset as the data, so one row offset finds a
  // field in both.
  Bind(proxy, GetParamTable(&ProgOscTable(), variant), code, 0,
       program_ ? program_ + program::kOscBlockOffset : nullptr, program::kOscBlockSize,
       program::InitProgRecord() + program::kOscBlockOffset);
  tableMode_ = program_ ? image::ProgramOscMode(program_) : 0;
  handlerMode_ = 0;
  mono_.Init(0);
  stereo_.Init(0);
  drumKits_.Init(image ? image + image::kDrumKitsOffset : nullptr);
  // The names and accessors below all get the same bank list. It belongs to samples_, and is null
  // when there are no sample names.
  bankNames_.SetList(MultisampleBanks());
  for (auto& oscillator : bankAccessors_)
    for (CAccessorU8ExBank& accessor : oscillator) accessor.SetExBankList(MultisampleBanks());
  for (auto& oscillator : numberAccessors_)
    for (CAcccessorU16ExBankSampleNum& accessor : oscillator) accessor.SetExBankList(MultisampleBanks());
  drumKitNumber_.SetExBankList(MultisampleBanks());
  return program_ != nullptr;
}

const ExBankList* CProgEditOSCSectionImpl::MultisampleBanks() const {
  return samples_ ? &samples_->List(CExBankSampleNameLists::kMultisamples) : nullptr;
}

// Null for the internal banks (selectors below kInternalBankChoices) and when there is no list, so
// callers test the result before use.
const CExBank* CProgEditOSCSectionImpl::ExpansionBank(int32_t selector) const {
  const ExBankList* banks = MultisampleBanks();
  return banks && selector >= kInternalBankChoices ? FindExBank(*banks, selector - kInternalBankChoices)
                                                   : nullptr;
}

int32_t CProgEditOSCSectionImpl::GetOscMode() {
  return program_ ? image::ProgramOscMode(program_) : -1;
}

// handlerMode_ is set even when the mode is unchanged: the next mode edit is then compared with
// the mode of the data now loaded, not with that of the last edit.
void CProgEditOSCSectionImpl::SetOscMode(int32_t mode) {
  if (mode != tableMode_) {
    tableMode_ = mode;
    table_ = GetParamTable(&ProgOscTable(),
                           proxy_ ? static_cast<uint8_t>(proxy_->GetModelVariant()) : 0);
  }
  handlerMode_ = mode;
}

void CProgEditOSCSectionImpl::DataReplacedStep() {
  // The mode is taken over before the notification, so that a listener reading back at once meets
  // the new state.
  if (program_) SetOscMode(image::ProgramOscMode(program_));
  PostNotification(kNotifySectionChanged, 0);
}

void CProgEditOSCSectionImpl::Place(CParamRow& row) const {
  // The bound data starts at the oscillator block, but the name is kept in the record's own name
  // field, so this one row is based on the record's start.
  if (row.id == kRecordNameId) row.data = program_;
}

// Splits a sample slot id into its parts: 0x130E is osc 1 with offset 14, hence slot 2, field 2
// (the number). On false, osc may already be set, so the outputs count only after true.
bool CProgEditOSCSectionImpl::SampleSlot(int32_t id, int32_t& osc, int32_t& slot, int32_t& field) {
  int32_t local = 0;
  if (!InOscillator(id, local, osc)) return false;
  const int32_t offset = local - kFirstSampleSlot;
  if (offset < 0 || offset >= kSampleSlotCount * kSampleSlotIdStep) return false;
  slot = offset / kSampleSlotIdStep;
  field = offset % kSampleSlotIdStep;
  return true;
}

// Describes the row with DescribeRow and Place alone, without the rules that look at other values.
// Reading an id this way therefore never leads on to another row. Unknown ids and the blank row
// give 0.
int32_t CProgEditOSCSectionImpl::GetStoredValue(int32_t id) {
  CParamRow row;
  if (!DescribeRow(GetParamIndex(id), row) || row.kind == kParamPlaceholder) return 0;
  Place(row);
  if (row.kind == kParamString) return ReadStringAsValue(row);
  const IAccessorI* accessor = NumberAccessor(row);
  return accessor ? accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)) : 0;
}

bool CProgEditOSCSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  Place(out);
  // Rows flagged 0x10 and above start from their default, not from the init program.
  if (out.kind >= kParamNumber && out.kind <= kParamNumberText && out.flags >= kFlagLocalByte)
    out.initialValue = out.defaultValue;
  // The blank row has no id, so no value rule can apply to it.
  if (out.id == kNoParamId) return true;
  DescribeSampleRow(out.id, out);
  // Both steps only add flags: a row that DescribeSampleRow has disabled stays so when Disabled
  // returns false.
  if (Disabled(out.id, out)) out.flags |= kDisabled;
  return true;
}

void CProgEditOSCSectionImpl::DescribeSampleRow(int32_t id, CParamRow& row) {
  int32_t osc = 0, slot = 0, field = 0;
  if (!SampleSlot(id, osc, slot, field)) return;
  // The slot's switch id within the row's own oscillator, so the reads below stay in the same
  // slot: for 0x130E it is 0x130C.
  const int32_t first = id - field;
  const bool drums = Mode() == kDrums;
  const auto o = static_cast<size_t>(osc), k = static_cast<size_t>(slot);
  switch (field) {
    case kSlotBank: {
      row.accessor = &bankAccessors_[o][k];
      row.converter = &bankNames_;
      const ExBankList* banks = MultisampleBanks();
      // Selectors 0 and 1 are the mono and stereo banks and the expansion banks follow: with two
      // in the list the choices run from 0 to 3.
      row.maximum = (banks ? static_cast<int32_t>(banks->size()) : 0) + 1;
      return;
    }
    case kSlotNumber: {
      // This one field holds a multisample number or, in drums mode, a drum kit, so its accessor
      // is told the mode each time the row is described.
      const bool kitRow = osc == 0 && slot == 0;
      CAcccessorU16ExBankSampleNum& accessor = kitRow ? drumKitNumber_ : numberAccessors_[o][k];
      row.accessor = &accessor;
      if (kitRow) drumKitNumber_.SetDrumKitMode(drums);
      if (osc == 1 && drums) return;
      if (kitRow && drums) {
        row.kind = kParamEnum;
        row.converter = &drumKits_;
        row.minimum = drumKits_.GetRange().minimum;
        row.maximum = drumKits_.GetRange().maximum;
        return;
      }
      const int32_t selector = GetValue(first + kSlotBank);
      // The accessor is a member that all descriptions of this slot share. Setting the bank here
      // also changes what a row copied earlier reads and writes through it, so rows should be
      // described afresh after a bank change.
      accessor.SetSelectedBank(selector);
      IStringConverter* names = nullptr;
      if (selector == 0) {
        names = &mono_;
      } else if (selector == 1) {
        names = &stereo_;
      } else if (const CExBank* bank = ExpansionBank(selector)) {
        // The bank keeps its name list; const is cast away because the row's converter pointer is
        // not const.
        names = const_cast<CStringConverterEnumExBankSampleName*>(&bank->SampleNames());
      } else {
        return;  // a bank the model does not have: the row stays as it is
      }
      row.kind = kParamEnum;
      row.converter = names;
      const CValueRange range = names->GetRange();
      row.minimum = range.minimum;
      row.maximum = range.maximum;
      // An empty list gives a maximum below the minimum. The row is then held to a single value
      // and disabled, so that its limits stay in order.
      if (row.maximum < row.minimum) {
        row.maximum = row.minimum;
        row.flags |= kDisabled;
      }
      return;
    }
    case kSlotStart: {
      if (drums) return;
      const int32_t selector = GetValue(first + kSlotBank);
      const int32_t number = GetValue(first + kSlotNumber);
      int32_t count = 0;
      if (selector >= kInternalBankChoices) {
        const CExBank* bank = ExpansionBank(selector);
        const CExBankSample* entry = bank ? bank->GetSample(0) : nullptr;
        count = entry ? entry->value : 0;
      } else {
        count = selector == 0 ? mono_.ItemValue(number) : stereo_.ItemValue(number);
      }
      if (count != 0) {
        // The count is the highest start choice: 3 leaves "Off" to "3rd".
        row.maximum = count;
      } else {
        // No start offsets: the row reads 0 ("Off") and is disabled. The stored value stays
        // as the instrument has it; bank and number changes reset it.
        row.maximum = row.minimum;
        row.flags |= kDisabled;
      }
      return;
    }
    case kSlotFlag: {
      if (drums) return;
      const int32_t selector = GetValue(first + kSlotBank);
      bool flagged = false;
      if (selector >= kInternalBankChoices) {
        const CExBank* bank = ExpansionBank(selector);
        const CExBankSample* entry = bank ? bank->GetSample(0) : nullptr;
        // An expansion bank that is missing or has no entry counts as flagged, which disables the
        // row.
        flagged = !entry || entry->flag;
      } else {
        const int32_t number = GetValue(first + kSlotNumber);
        flagged = selector == 0 ? mono_.ItemFlag(number) : stereo_.ItemFlag(number);
      }
      if (flagged) row.flags |= kDisabled;
      return;
    }
    default:
      return;
  }
}

// Shows the rows that the mixer's type uses and hides the rest: type 2 (Offset) keeps rows 5 and
// 6, type 5 (Quantize) row 11. The A source goes only for type 6 (Gate Control), the other A and B
// rows from type 2 up. Rows without a case, the type itself among them, are left alone.
void CProgEditOSCSectionImpl::AmsMixerRule(int32_t p, int32_t block, CParamRow& row) {
  // The type is row 0 of the mixer, so the block's first id is also the type's id.
  const int32_t t = Stored(block);
  const int32_t base = block;
  bool hidden = false;
  switch (p) {
    case 1: hidden = t == 6; break;
    case 2: case 3: case 4: hidden = t >= 2; break;
    case 5: case 6: hidden = t != 2; break;
    case 7: case 8: hidden = t != 3; break;
    case 9: case 10: hidden = t != 4; break;
    case 11: hidden = t != 5; break;
    case 12: case 13: case 14: case 15: case 17: hidden = t != 6; break;
    case 16:
      // Row 15 chooses between the fixed value in row 16 and the source in row 19: on "AMS" (1)
      // row 16 is disabled, on "Fixed Value" (0) row 19. Rows 17, 18 and 20 work the same way.
      if (Stored(base + 15) == 1) row.flags |= kDisabled;
      hidden = t != 6;
      break;
    case 18:
      if (Stored(base + 17) == 1) row.flags |= kDisabled;
      hidden = t != 6;
      break;
    case 19:
      if (t != 6) hidden = true;
      else if (Stored(base + 15) == 0) row.flags |= kDisabled;
      break;
    case 20:
      if (t != 6) hidden = true;
      else if (Stored(base + 17) == 0) row.flags |= kDisabled;
      break;
    default:
      break;
  }
  if (hidden) row.flags |= kFlagHidden;
}

// Returns whether the current values make the row read-only. On the way it may also change the
// row: pair narrows its limits, and AmsMixerRule sets flags on it directly. The first switch
// assigns disabled; the tests after it have to keep what is already set.
bool CProgEditOSCSectionImpl::Disabled(int32_t id, CParamRow& row) {
  const int32_t mode = Mode();
  const bool drums = mode == kDrums;
  auto value = [this](int32_t of) { return GetValue(of); };
  // Keeps the low end of a range from passing the high end. With 40 and 90 stored, the low row may
  // go up to 90 and the high row down to 40. The partner is read as stored, since its own limits
  // depend on this row in turn.
  auto pair = [&](int32_t low, int32_t high) {
    if (id == low) row.maximum = Stored(high);
    if (id == high) row.minimum = Stored(low);
  };
  bool disabled = false;

  // Common block.
  switch (id) {
    // Rows 0x03 and 0x04 apply to poly only, the next group to mono only; 0x07 needs the switch at
    // 0x06 as well.
    case 0x03: case 0x04: disabled = value(kVoiceAssign) == 1; break;
    case 0x05: case 0x06: case 0x08: case 0x09: case 0x0A: case 0x0B:
      disabled = value(kVoiceAssign) == 0;
      break;
    case 0x07: disabled = value(kVoiceAssign) == 0 || value(0x06) == 0; break;
    case 0x0D: case 0x0E: pair(0x0D, 0x0E); break;
    case 0x12: case 0x13: pair(0x12, 0x13); break;
    case 0x14: case 0x15: pair(0x14, 0x15); disabled = mode != kDouble; break;
    // The start phase and shape of the common LFO depend on its waveform. Blocks 0x04 and 0x05
    // repeat the rule for the oscillators' LFOs.
    case 0x203: disabled = value(0x200) >= 12; break;
    case 0x204: disabled = value(0x200) == 2 || value(0x200) == 14; break;
    default: break;
  }

  int32_t local = 0, osc = 0;
  if (InOscillator(id, local, osc)) {
    // Rules written with oscillator 1's ids reach oscillator 2 by adding shift. Id 0x1904 gives
    // shift 0x1000, block 0x09 and p 4.
    const int32_t shift = osc * kOsc2;
    const int32_t block = local >> 8;
    const int32_t p = local & 0xFF;
    int32_t slotOsc = 0, slot = 0, field = 0;
    if (SampleSlot(id, slotOsc, slot, field)) {
      // A slot that is switched off disables its other fields, but not the switch, which has to
      // stay usable to turn it on again.
      const bool switchOff = field != kSlotSwitch && value(id - field) == 0;
      if (field == kSlotSwitch) disabled = disabled || drums;
      else if (field == kSlotBank) disabled = disabled || drums || switchOff;
      else if (osc == 0 && slot == 0 && field == kSlotNumber) disabled = disabled || switchOff;
      else if (osc == 0 && slot == 0) disabled = disabled || drums || switchOff;
      else if (osc == 0 || field == kSlotNumber) disabled = disabled || drums || switchOff;
      else disabled = disabled || switchOff;
    }
    switch (block) {
      case 0x03:
        if (Between(p, 0x18, 0x20)) disabled = disabled || (osc == 0 && drums);
        if (p == 0x23 || p == 0x24) {
          pair(0x323 + shift, 0x324 + shift);
          if (osc == 1) disabled = disabled || mode != kDouble;
        }
        break;
      case 0x04: case 0x05:
        if (p == 4) disabled = disabled || value(id - 4) >= 12;
        if (p == 5) disabled = disabled || value(id - 5) == 2 || value(id - 5) == 14;
        break;
      case 0x09:
        // The second filter is in use only when the routing is "Serial" (1) or "Parallel" (2). Its
        // type, row 0, is left out here and in the routing's list in OnParamChanged.
        if (Between(p, 0x01, 0x1A)) {
          const int32_t routing = value(kFilterRouting + shift);
          disabled = disabled || routing == 0 || routing == 3;
        }
        break;
      case 0x0F:
        // In drums mode the switch at 0xF05 takes the pan out of use; the switch itself is
        // disabled in the other modes.
        if (id == kOutputPan) disabled = disabled || (drums && value(0xF05) != 0);
        if (p == 3 || p == 4) {
          // These two levels are disabled on buses 1 to 5, and in drums mode also while the kit's
          // own buses are on. Both settings belong to the play section; without it, neither
          // applies.
          const int32_t bus = play_ ? play_->GetValue(play_id::kCommonBus) : 0;
          const bool kitBuses = play_ && play_->GetValue(play_id::kDrumKitBus) != 0;
          disabled = disabled || (bus >= 1 && bus <= 5) || (kitBuses && drums);
        }
        if (id == 0xF05) disabled = disabled || !drums;
        break;
      case 0x10: case 0x11:
        if (p != 0) AmsMixerRule(p, id - p, row);
        break;
      default:
        break;
    }
  }
  // Key tracks: the outer intensities mean nothing beyond an infinite slope.
  for (int32_t block : {0x0B, 0x0E, 0x12, 0x1B, 0x1E, 0x22}) {
    const int32_t keyTrack = block << 8;
    // Row 3 lies outside row 4, and row 6 outside row 5. An inner intensity of -100 or 100
    // disables its outer neighbour; at 99 both stay editable.
    if (id == keyTrack + 3) {
      const int32_t v = value(keyTrack + 4);
      disabled = disabled || v == -100 || v == 100;
    } else if (id == keyTrack + 6) {
      const int32_t v = value(keyTrack + 5);
      disabled = disabled || v == -100 || v == 100;
    }
  }
  // Oscillator 2 plays only in double mode.
  return disabled || (Between(id, kFirstOsc2Id, kLastOsc2Id) && mode != kDouble);
}

void CProgEditOSCSectionImpl::Renotify(std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) PostNotification(kNotifyParamChanged, id);
}

void CProgEditOSCSectionImpl::RenotifyRange(int32_t first, int32_t last) {
  for (int32_t id = first; id <= last; ++id) PostNotification(kNotifyParamChanged, id);
}

// Announces the new value, then the rows whose limits, names or flags rest on it. The ids named
// here mirror the conditions in Disabled, DescribeSampleRow and AmsMixerRule. The source decides
// whether dependent values are written as well.
void CProgEditOSCSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  PostNotification(kNotifyValueChanged, id);
  if (id == kMode) {
    if (play_) play_->PostParamChanged(play_id::kDrumKitBus);
    Renotify({0xF05});
    const int32_t d = Mode();
    const int32_t h = handlerMode_;
    // The new mode is already in force here, so the old one is known only from handlerMode_.
    // Single to drums crosses; single to double does not.
    const bool crossesDrums = (d == kDrums) != (h == kDrums);
    if (source != kSourceSynth && crossesDrums) {
      // The number means a multisample on one side and a drum kit on the other, so the old one
      // can't be carried over. A change from the synthesizer writes nothing here and only
      // announces rows.
      SetValueEx(kFirstSampleSlot + kSlotNumber, 0, kSetEdit, source);
    } else if (source == kSourceSynth) {
      RenotifyRange(0x300, 0x324);
      RenotifyRange(0x1300, 0x1324);
      RenotifyRange(0x1600, 0x1618);
      RenotifyRange(0x1700, 0x1704);
      RenotifyRange(0x1800, 0x181A);
      RenotifyRange(0x1900, 0x191A);
      RenotifyRange(0x1A00, 0x1A21);
      RenotifyRange(0x1B00, 0x1B06);
      RenotifyRange(0x1400, 0x1413);
      RenotifyRange(0x1500, 0x1513);
      RenotifyRange(0x1C00, 0x1C09);
      RenotifyRange(0x1D00, 0x1D20);
      RenotifyRange(0x1E00, 0x1E06);
      RenotifyRange(0x1F00, 0x1F05);
      RenotifyRange(0x2000, 0x2014);
      RenotifyRange(0x2100, 0x2114);
      RenotifyRange(0x2200, 0x2206);
    }
    // Set after the comparison above, which needs the previous mode.
    handlerMode_ = d;
    Renotify({0x14, 0x15, 0x1321, 0x1322});
    return;
  }
  switch (id) {
    case kVoiceAssign: Renotify({0x06, 0x07, 0x05, 0x09, 0x08, 0x0A, 0x0B, 0x04, 0x03}); return;
    case 0x06: Renotify({0x07}); return;
    case 0x0D: Renotify({0x0E}); return;
    case 0x0E: Renotify({0x0D}); return;
    case 0x12: Renotify({0x13}); return;
    case 0x13: Renotify({0x12}); return;
    case 0x14: Renotify({0x15}); return;
    case 0x15: Renotify({0x14}); return;
    case 0x200: Renotify({0x203, 0x204}); return;
    case 0xF05: Renotify({0xF00}); return;
    default: break;
  }
  int32_t local = 0, osc = 0;
  if (!InOscillator(id, local, osc)) {
    // The common key tracks lie outside both oscillator ranges, so their inner intensities are
    // handled before the return.
    if (id == 0x1204 || id == 0x2204) Renotify({id - 1});  // the common key tracks
    if (id == 0x1205 || id == 0x2205) Renotify({id + 1});
    return;
  }
  const int32_t shift = osc * kOsc2;
  int32_t slotOsc = 0, slot = 0, field = 0;
  if (SampleSlot(id, slotOsc, slot, field)) {
    if (field == kSlotSwitch) {
      Renotify({id + 1, id + 2, id + 3, id + 4, id + 5});
    } else if (field == kSlotBank) {
      Renotify({id + 1, id + 4, id + 3});
      // The start is reset also when the new sample offers none (its row is disabled then).
      SetValueEx(id + 3, 0, kSetForce | kSetNotify, source);
      // A number belongs to its bank, so an edit that changes the bank starts again at number 0. A
      // bank reported by the synthesizer leaves the number as it is.
      if (source != kSourceSynth) SetValueEx(id + 1, 0, kSetEdit, source);
    } else if (field == kSlotNumber) {
      Renotify({id + 3, id + 2});
      SetValueEx(id + 2, 0, kSetForce | kSetNotify, source);
    }
    return;
  }
  // The cases match on oscillator 1's ids, while the rows to announce are counted from id or moved
  // by shift, so one list serves both oscillators.
  switch (local) {
    case 0x323: Renotify({0x324 + shift}); return;
    case 0x324: Renotify({0x323 + shift}); return;
    case 0x400: case 0x500: Renotify({id + 4, id + 5}); return;
    case kFilterRouting: {
      const int32_t b = 0x900 + shift;
      for (int32_t n : {0x01, 0x06, 0x02, 0x07, 0x08, 0x09, 0x03, 0x04, 0x05, 0x0F, 0x10, 0x17, 0x0B,
                        0x0C, 0x0D, 0x0E, 0x11, 0x14, 0x18, 0x12, 0x15, 0x19, 0x13, 0x16, 0x1A, 0x0A})
        PostNotification(kNotifyParamChanged, b + n);
      return;
    }
    case 0xB04: case 0xE04: Renotify({id - 1}); return;
    case 0xB05: case 0xE05: Renotify({id + 1}); return;
    // A new mixer type changes which rows are hidden, so all twenty rows after it are announced.
    case 0x1000: case 0x1100:
      for (int32_t n : {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 15, 16, 17, 18, 12, 13, 14, 19, 20})
        PostNotification(kNotifyParamChanged, id + n);
      return;
    // Row 15 affects its fixed value (row 16) and its source (row 19); row 17 below does the same
    // for rows 18 and 20.
    case 0x100F: case 0x110F: Renotify({id + 1, id + 4}); return;
    case 0x1011: case 0x1111: Renotify({id + 1, id + 3}); return;
    default: return;
  }
}

void CProgEditOSCSectionImpl::ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
  const int32_t index = GetParamIndex(id);
  // Looks at the table's own row, because the described one also carries the flags of the moment.
  const CParamRow* stored = table_ && index >= 0 ? table_->Row(static_cast<uint32_t>(index)) : nullptr;
  // Only what the table itself makes read-only is refused: a row that the other values disable
  // at the moment still takes the instrument's value.
  if (!stored || IsReadOnly(*stored) || stored->kind == kParamPlaceholder ||
      stored->kind == kParamString)
    return;
  CParamRow row;
  // The described row is still needed for the write: a sample slot's bank and number have
  // accessors that only the description supplies.
  if (!GetParamInfoByIndex(index, row)) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  accessor->WriteRaw(FieldData(row), static_cast<uint32_t>(row.offset), raw);
  // Passing the source on keeps the follow-ups from resetting a number that the instrument has
  // reported.
  OnParamChanged(id, source);
}
