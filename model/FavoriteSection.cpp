/*
 * Presents the image's 128 favorite records of 16 bytes one at a time: index_ picks the record,
 * and the table's rows point either into it or into a few bytes the section keeps in local_.
 * Select() moves the index, tells the synthesizer unless the choice came from it, and reloads the
 * local bytes. OnParamChanged() follows each edit and keeps the record, the combined bank and
 * number and the values of the favorite's sound in step. Init() must come first, since it binds
 * the data and the table.
 */
#include "model/FavoriteSection.h"

#include <algorithm>

#include "model/ConverterFactory.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"

namespace {

namespace image = Q52730::image;
using namespace favorite_id;
using rows::Bit;
using rows::Bits;
using rows::Byte;

// The section's own bytes.
constexpr int32_t kNumberByte = 0;
constexpr int32_t kBankAndSoundBytes = 2;  // 16 bits
constexpr int32_t kTempoBytes = 4;         // 16 bits
constexpr int32_t kFlagBByte = 6;
constexpr int32_t kFlagAByte = 7;

// The combination banks "A", "B", "C", "UA" to "UD", numbers from 0.
constexpr const char* kCombinationBankRule =
    "0~127\t0~127\tA%03.0f,v\n128~255\t0~127\tB%03.0f,v\n256~383\t0~127\tC%03.0f,v\n"
    "384~511\t0~127\tUA%03.0f,v\n512~639\t0~127\tUB%03.0f,v\n640~767\t0~127\tUC%03.0f,v\n"
    "768~895\t0~127\tUD%03.0f,v";
// Bank x 128 + number of the last sound: 6 x 128 + 127 = 895 for combinations, where the rule
// above ends, and 20 x 128 + 127 = 2687 for programs.
constexpr int32_t kLastCombinationRef = image::kCombinationBankCount * 128 - 1;
constexpr int32_t kLastProgramRef = image::kProgramBankListCount * 128 - 1;

// The flag makes GetParamInfoByIndex() point the row at local_ instead of the record, so the byte
// numbers of such rows count from the start of local_.
constexpr rows::CRowExtras Local() { return {.flags = kFlagLocalByte}; }
constexpr CParamRow Value(int32_t id, int32_t byte, const char* rule = lists::kThreeDigitsRule) {
  return rows::Number(id, Byte(byte), {0, 127}, rule);
}
constexpr CParamRow Labels(int32_t id, int32_t byte, const char* rule) {
  return rows::Number(id, Bit(byte, 0), {0, 1}, rule);
}

// The longest line, a newline, 199, a tab and 199, is 8 characters and fits the buffer with its
// terminator.
std::string KeepTempoRule() {
  std::string rule = "200\tKeep Current";
  char line[16];
  for (int32_t v = 0; v < 200; ++v) {
    std::snprintf(line, sizeof line, "\n%d\t%03d", v, v);
    rule += line;
  }
  return rule;
}

const CStaticTable& Table() {
  static const CStaticTable table = [] {
    CTableBuilder b;
    b.Add({
        rows::Number(kNumber, Bits(kNumberByte, 0, 6), {0, 127}, "%.0f,v", Local()),
        Labels(kSource, 0, "0\tInternal\n1\tExternal MIDI"),
        Labels(kKind, 1, "0\tCOMBI\n1\tPROG"),
        rows::Number(kBank, Byte(2), {0, kLastProgramRef / 128}, "%.0f,v"),
        Value(kSound, 3),
        rows::Number(kChannel, Byte(4), {0, 15}, "0~15\t1~16\t%.0f,v"),
        Value(6, 5),
        rows::Enum(7, Byte(6), lists::kOffOnRule, {.kind = kParamEnumSwitch}),
        Value(8, 7),
        Value(9, 8),
    });
    b.Add(rows::Enum(kKeepTempo, Byte(9), b.Text(KeepTempoRule())));
    b.Add({
        rows::Number(kBankAndSound, Bits(kBankAndSoundBytes, 0, 15), {0, kLastProgramRef},
                     lists::BankProgramRule(), Local()),
        rows::Number(kTempo, Bits(kTempoBytes, 0, 15), {4000, 30000}, "%.0f,v",
                     {.defaultValue = 12000, .flags = kFlagLocalByte}),
        rows::Enum(kFlagB, Bit(kFlagBByte, 0), lists::kOffOnRule,
                   {.kind = kParamEnumSwitch, .flags = kFlagLocalByte}),
        rows::Enum(kFlagA, Bit(kFlagAByte, 0), lists::kOffOnRule,
                   {.kind = kParamEnumSwitch, .flags = kFlagLocalByte}),
    });
    return CStaticTable(std::move(b));
  }();
  return table;
}

constexpr uint8_t kInitTemplate[image::kFavoriteSize] = {};

}  // namespace

const ParamTableDesc& FavoriteParamTable() { return Table().Desc(); }
const uint8_t* FavoriteInitTemplate() { return kInitTemplate; }

namespace Q52730 {

bool CFavoriteSectionImpl::Init(IHostProxy* proxy, uint8_t* favorites) {
  channels_.SetText("Gch");
  index_ = 0;
  local_.fill(0);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  Bind(proxy, GetParamTable(&FavoriteParamTable(), variant), kSectionCode, 0, favorites,
       image::kFavoriteCount * image::kFavoriteSize, kInitTemplate);
  return favorites != nullptr;
}

// Favorite 5 starts at byte 80. index_ needs no check here because Select(), its only writer after
// Init(), clamps it.
uint8_t* CFavoriteSectionImpl::GetCurrentData() {
  return data_ ? data_ + static_cast<size_t>(image::kFavoriteSize) * index_ : nullptr;
}

uint64_t CFavoriteSectionImpl::GetSelection() {
  return uint64_t{static_cast<uint32_t>(index_)} << 32;
}

// index_ is set before OnDataReplaced(), which reads the record through it. Source 2 sends
// nothing, so a selection made on the synthesizer is not echoed back to it.
uint64_t CFavoriteSectionImpl::Select(int32_t index, int32_t source) {
  index_ = std::clamp(index, 0, kLastFavorite);
  local_[kNumberByte] = static_cast<uint8_t>(index_);
  if (source != 2 && proxy_) proxy_->SendProgramChange(0, index_);
  OnDataReplaced(0);
  return GetSelection();
}

int32_t CFavoriteSectionImpl::SelectIndex(int32_t index) {
  Select(index, 0);
  return index_;
}

bool CFavoriteSectionImpl::IsProgramFavorite() {
  const uint8_t* record = GetCurrentData();
  return record && (record[1] & 1) != 0;
}

// Bank 2, number 5 gives 261 (0x0105), kept low byte first as 05 and 01. Without data the value is
// 0.
void CFavoriteSectionImpl::ReadBankAndSound() {
  const uint8_t* record = GetCurrentData();
  const int32_t value = record ? record[2] * 128 + record[3] : 0;
  local_[kBankAndSoundBytes] = static_cast<uint8_t>(value & 0xFF);
  local_[kBankAndSoundBytes + 1] = static_cast<uint8_t>(value >> 8);
}

// Copies the sound's values into local_ before announcing them, so that a listener finds the new
// ones. OnDataReplaced() passes false because it has already announced the whole section.
void CFavoriteSectionImpl::RefreshSoundValues(bool announce) {
  if (!proxy_) return;
  const int32_t tempo = proxy_->GetFavoriteTempo();
  local_[kTempoBytes] = static_cast<uint8_t>(tempo & 0xFF);
  local_[kTempoBytes + 1] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
  local_[kFlagBByte] = proxy_->GetFavoriteSoundFlagB() ? 1 : 0;
  local_[kFlagAByte] = proxy_->GetFavoriteSoundFlagA() ? 1 : 0;
  if (!announce) return;
  for (int32_t id : {kTempo, kFlagB, kFlagA}) PostNotification(kNotifyParamChanged, id);
}

// The table's rows are shared by all favorites, so the data pointer, the upper limits and the
// converters are filled in on every call from the current record. A row fetched before Select() or
// before a change of kind is out of date afterwards.
bool CFavoriteSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  if (out.flags & kFlagLocalByte) {
    out.data = local_.data();
  } else {
    out.data = GetCurrentData();
  }
  const bool program = IsProgramFavorite();
  switch (out.id) {
    case kBank:
      out.maximum = program ? kLastProgramBank : kLastCombinationBank;
      break;
    case kChannel:
      out.converter = &channels_;
      break;
    case kBankAndSound:
      out.maximum = program ? kLastProgramRef : kLastCombinationRef;
      if (!program)
        out.converter =
            CreateConverter(0, kParamNumber, 0, kLastCombinationRef, kCombinationBankRule);
      break;
    default:
      break;
  }
  return true;
}

void CFavoriteSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  PostNotification(kNotifyValueChanged, id);
  uint8_t* record = GetCurrentData();
  switch (id) {
    case kNumber:
      if (local_[kNumberByte] <= kLastFavorite) Select(local_[kNumberByte], source);
      break;
    case kKind:
      // A combination favorite names a combination bank.
      // A combination favorite names a combination bank: the last one for a program bank
      // beyond them. Setting the bank and number sends both.
      if (record && !(record[1] & 1) && record[2] > kLastCombinationBank) {
        // A program favorite at bank 20, number 5 turned into a combination goes to bank 6: 6 x
        // 128 + 5 = 773, shown as UD005. The other way needs no correction, as 0-6 are program
        // bank indexes too.
        record[2] = kLastCombinationBank;
        SetValueEx(kBankAndSound, kLastCombinationBank * 128 + record[3], kSetNotify, source);
      }
      // Sent even when the value stays the same, because its range and display text depend on the
      // kind.
      PostNotification(kNotifyParamChanged, kBankAndSound);
      RefreshSoundValues(true);
      break;
    case kSource:
      RefreshSoundValues(true);
      break;
    case kBank:
    case kSound:
      // The bank and number as one value, and the sound's values, follow the record.
      ReadBankAndSound();
      PostNotification(kNotifyParamChanged, kBankAndSound);
      RefreshSoundValues(true);
      break;
    case kBankAndSound: {
      // Both bytes are read before anything is set: the change of kBank runs ReadBankAndSound(),
      // which rewrites them from a record that still has the old number. 773 splits into bank 6
      // and number 5.
      const int32_t value = local_[kBankAndSoundBytes] | (local_[kBankAndSoundBytes + 1] << 8);
      SetValueEx(kBank, (value >> 7) & 0x7F, kSetEdit, source);
      SetValueEx(kSound, value & 0x7F, kSetEdit, source);
      if (proxy_) proxy_->PostCurrentSound();
      break;
    }
    case 5: case 6: case 7: case 8: case 9:
      if (proxy_) proxy_->PostCurrentSound();
      break;
    default:
      break;
  }
}

void CFavoriteSectionImpl::OnDataReplaced(int32_t) {
  PostNotification(kNotifySectionChanged, 0);
  ReadBankAndSound();
  RefreshSoundValues(false);
}

}  // namespace Q52730
