/*
 * Edits the user drum kits in the caller's memory, one selected kit and key at a time. Select
 * moves the selection, and GetParamInfoByIndex points each row at the selected kit and adapts its
 * range, converter and flags to the values other rows hold. After a change, OnParamChanged
 * announces the rows that depend on it and resets those that no longer fit. SendParamChange
 * carries edits to the synthesizer, and ApplyReceivedValue takes in values coming from it. Init
 * must run before the rest, since it binds the table and the kit data.
 */
#include "model/DrumKitSection.h"

#include <algorithm>

#include "model/AccessorExBank.h"
#include "model/RowHelpers.h"

namespace {

namespace image = Q52730::image;
using namespace drumkit_id;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

// The layer that parameter p belongs to with its offset from the layer's switch, or -1.
int32_t LayerOf(int32_t p, int32_t* step) {
  // The step is 0 for the switch itself and counts up through the layer's rows. The code below
  // tells the rows apart by it: 1 bank, 2 sample, 3 start offset, 4 sample switch.
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    const int32_t first = LayerSwitch(layer);
    if (p >= first && p <= first + LayerRowsAfterSwitch(layer)) {
      if (step) *step = p - first;
      return layer;
    }
  }
  return -1;
}

}  // namespace

bool CDrumKitSectionImpl::Init(IHostProxy* proxy, uint8_t* kits, CGlobalSectionImpl* global,
                               CExBankSampleNameLists* exBanks,
                               CStringConverterEnumDKit* kitNames) {
  global_ = global;
  exBanks_ = exBanks;
  kitNames_ = kitNames;
  kit_ = key_ = 0;
  sentKit_ = sentKey_ = 255;  // the first selection is always sent
  local_.fill(0);
  mono_.Init(1);
  stereo_.Init(1);
  bankList_.SetList(DrumBanks());
  bank_ = CBankImpl();
  bank_.Build("Drumkits", image::kUserDrumKitCount, kits,
              kits ? int64_t{image::kUserDrumKitCount} * image::kDrumKitSize : 0);
  const uint8_t variant = proxy ? static_cast<uint8_t>(proxy->GetModelVariant()) : 0;
  // Has to come before the loop below, which looks up accessors in the table that is bound here.
  Bind(proxy, GetParamTable(&DrumKitParamTable(), variant), kSectionCode, 0, kits,
       image::kDrumKitSize, DrumKitInitTemplate());
  // Every key and layer shares these two accessors (the cache gives one per field layout).
  for (int32_t id : {LayerBank(0), LayerSample(0)}) {
    const auto index = table_->FindIndex(id);
    IAccessor* accessor = index ? table_->Row(*index)->accessor : nullptr;
    if (auto* bank = dynamic_cast<CAccessorU8ExBank*>(accessor)) bank->SetExBankList(DrumBanks());
    if (auto* sample = dynamic_cast<CAcccessorU16ExBankSampleNum*>(accessor))
      sample->SetExBankList(DrumBanks());
  }
  return kits != nullptr;
}

const ExBankList* CDrumKitSectionImpl::DrumBanks() const {
  return exBanks_ ? &exBanks_->List(CExBankSampleNameLists::kDrumSamples) : nullptr;
}

uint8_t* CDrumKitSectionImpl::KitData() const {
  // Worked out anew on each call, because it depends on kit_; a pointer kept across a selection
  // would still show the former kit.
  return data_ ? data_ + static_cast<size_t>(image::kDrumKitSize) * kit_ : nullptr;
}

uint64_t CDrumKitSectionImpl::GetSelection() {
  // Kit in the low half, key in the high half: kit 2 with key 60 gives 0x0000003C00000002.
  return static_cast<uint32_t>(kit_) | (uint64_t{static_cast<uint32_t>(key_)} << 32);
}

uint64_t CDrumKitSectionImpl::Select(int32_t kit, int32_t key) {
  kit_ = std::clamp(kit, 0, kLastKit);
  key_ = std::clamp(key, 0, kLastKey);
  // Choosing the same kit and key again sends nothing, but the notification below still goes out.
  if (kit_ != sentKit_ || key_ != sentKey_) {
    if (proxy_) proxy_->SendDrumKitParameter(kit_, key_, kKeySelector, key_);
    sentKit_ = kit_;
    sentKey_ = key_;
  }
  PostNotification(kNotifySectionChanged, 0);
  return GetSelection();
}

int32_t CDrumKitSectionImpl::SelectIndex(int32_t kit) {
  // A change of kit by index puts the selection on key 0. The result is the clamped kit, which may
  // differ from the one asked for.
  Select(kit, 0);
  return kit_;
}

const IStringConverter* CDrumKitSectionImpl::SampleConverter(int32_t bank) const {
  if (bank == 1) return &stereo_;
  // Bank numbers from kInternalBankChoices on stand for expansion banks, counted from 0 after the
  // subtraction. One that is not found falls back to the mono list, so the result is not null
  // unless an expansion bank's own converter is.
  if (bank >= kInternalBankChoices)
    if (const CExBank* exBank = DrumBanks() ? FindExBank(*DrumBanks(), bank - kInternalBankChoices)
                                            : nullptr)
      return CExBankSampleNameLists::SampleConverter(exBank);
  return &mono_;
}

CDrumKitSectionImpl::CSampleInfo CDrumKitSectionImpl::SampleInfo(int32_t bank,
                                                                 int32_t sample) const {
  CSampleInfo info;
  if (bank == 0 || bank == 1) {
    const int32_t count = bank == 1 ? stereo_.ItemCount() : mono_.ItemCount();
    // Outside the list, info is returned with found false, and callers test that before they use
    // the other fields.
    info.found = sample >= 0 && sample < count;
    if (info.found) {
      info.startOffsets = bank == 1 ? stereo_.ItemValue(sample) : mono_.ItemValue(sample);
      info.switchAllowed = bank == 1 ? stereo_.ItemFlag(sample) : mono_.ItemFlag(sample);
    }
    return info;
  }
  const CExBank* exBank =
      DrumBanks() ? FindExBank(*DrumBanks(), bank - kInternalBankChoices) : nullptr;
  // The sign is tested before the cast, as a negative number would turn into a huge index.
  const CExBankSample* entry =
      exBank && sample >= 0 ? exBank->GetSample(static_cast<size_t>(sample)) : nullptr;
  if (entry) {
    info.found = true;
    info.startOffsets = entry->value;
    info.switchAllowed = entry->flag;
  }
  return info;
}

bool CDrumKitSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!DescribeRow(index, out)) return false;
  // An id holds the key in its second byte and the parameter in the low byte: 0x3C05 is parameter
  // 5 of key 60. Keeping key as 0x3C00 lets the ids of neighbouring rows be built with a plain OR.
  const int32_t p = out.id & 0xFF;
  const int32_t key = out.id & 0xFF00;
  // Local rows live in local_, not in the kit, so changing them leaves the kit memory alone.
  if (out.flags & kFlagDrumKitLocal) {
    out.data = local_.data();
    if (p == kKitSelector && kitNames_) {
      out.kind = kParamEnum;
      out.converter = kitNames_;
    }
    return true;
  }
  out.data = KitData();
  if (out.id < 0) return true;  // the kit's name
  int32_t step = 0;
  const int32_t layer = LayerOf(p, &step);
  if (layer < 0) return true;
  if (step == 1) {  // the layer's sample bank
    // The highest choice grows by one for each expansion bank in the list.
    out.maximum = kInternalBankChoices - 1 + static_cast<int32_t>(DrumBanks() ? DrumBanks()->size() : 0);
    out.converter = &bankList_;
  } else if (step == 2) {  // the sample number, in the list of the chosen bank
    // Dependencies run one way: start offset and sample switch look at bank and sample, the sample
    // looks at the bank, and all of them look at the layer's switch, which looks at none. A new
    // one should keep that direction, so that reading a value cannot lead back to itself.
    const int32_t bank = GetValue(key | LayerBank(layer));
    // The converters are only read; the row record's pointer is not const.
    out.converter = const_cast<IStringConverter*>(SampleConverter(bank));
    out.kind = kParamEnum;
    // The accessor is shared by all keys and layers, so the bank has to be set each time a sample
    // row is described.
    if (auto* accessor = dynamic_cast<CAcccessorU16ExBankSampleNum*>(out.accessor))
      accessor->SetSelectedBank(bank);
    const CValueRange range = out.converter->GetRange();
    out.minimum = range.minimum;
    out.maximum = range.maximum;
    // An empty list gives a maximum below the minimum. The range is then narrowed to one value and
    // the row disabled, so callers always get a usable range.
    if (out.maximum < out.minimum) {
      out.maximum = out.minimum;
      out.flags |= kDisabled;
    }
  } else if (step == 3 || step == 4) {  // the start offset and the sample's switch
    const CSampleInfo sample =
        SampleInfo(GetValue(key | LayerBank(layer)), GetValue(key | LayerSample(layer)));
    if (step == 3) {
      // As many as the sample offers, at most the eight the row names.
      out.maximum = std::clamp(sample.found ? sample.startOffsets : 0, 0, out.maximum);
      // With only 0 left to choose, there is nothing to edit. A sample that is not found ends here
      // as well.
      if (out.maximum == 0) out.flags |= kDisabled;
    } else if (!sample.found || !sample.switchAllowed) {
      out.flags |= kDisabled;
    }
  }
  // A layer that is off disables its rows 1 to 11. Step 0 is left out, or the layer could not be
  // switched on again.
  if (step >= 1 && step <= 11 && GetValue(key | LayerSwitch(layer)) == 0) out.flags |= kDisabled;
  return true;
}

void CDrumKitSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  PostNotification(kNotifyValueChanged, id);
  const int32_t p = id & 0xFF;
  const int32_t key = id & 0xFF00;
  int32_t step = 0;
  // Negative ids, such as the kit's name, have no layer and need no more than the notification
  // above.
  const int32_t layer = id >= 0 ? LayerOf(p, &step) : -1;
  if (layer < 0) return;
  auto announce = [&](int32_t param) { PostNotification(kNotifyParamChanged, key | param); };
  // The start offset goes back to 0 with the sample: written and announced, not sent (the
  // synthesizer resets it itself); forced, as the row may be disabled by then.
  auto resetStart = [&] { SetValueEx(key | LayerStart(layer), 0, kSetNotify | kSetForce, source); };
  if (step == 0) {
    // Turning the layer on or off changes the disabled state of its rows, so they are announced
    // even though their values stay the same.
    for (int32_t k = 1; k <= LayerRowsAfterSwitch(layer); ++k) announce(p + k);
  } else if (step == 1) {
    // The new bank brings another sample list, and with it another range for the sample, the start
    // offset and the switch.
    announce(p + 1);
    announce(p + 2);
    announce(p + 3);
    resetStart();
    // The old number belonged to the former bank's list, so the sample goes back to 0, except when
    // the change has source 2.
    if (source != 2) SetValueEx(key | LayerSample(layer), 0, kSetEdit, source);
  } else if (step == 2) {
    announce(p + 1);
    resetStart();
    announce(p + 2);
  }
}

void CDrumKitSectionImpl::SendParamChange(const CParamRow& row) {
  // The kit's name and the kit selector are not sent from here; Select reports the selection
  // itself.
  if (!proxy_ || row.id < 0 || (row.id & 0xFF) == kKitSelector) return;
  const IAccessorI* accessor = NumberAccessor(row);
  if (!accessor) return;
  const int32_t raw = accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset));
  // Key and parameter are taken apart again: id 0x3C05 goes out as key 60, parameter 5.
  proxy_->SendDrumKitParameter(kit_, row.id / 0x100, row.id & 0x7F,
                               rows::BusValueToSend(row.flags, raw));
}

void CDrumKitSectionImpl::ApplyReceivedValue(int32_t id, int32_t kit, int32_t value,
                                             int32_t source) {
  if (kit < 0 || kit > kLastKit) return;
  const bool moved = kit != kit_;
  if (moved) {
    // Set directly and not through Select, so following the incoming kit sends no selection back.
    kit_ = kit;
    key_ = 0;
  }
  CParamRow row;
  const IAccessorI* accessor = nullptr;
  // Must come after kit_ is set, because the row's data pointer is taken from the selected kit;
  // the other way round, the value would land in the former kit. Rows that are read-only at this
  // moment, text rows and placeholders drop the value.
  if (GetParamInfo(id, row) && !IsReadOnly(row) && row.kind != kParamPlaceholder &&
      row.kind != kParamString)
    accessor = NumberAccessor(row);
  if (accessor)
    accessor->WriteRaw(FieldData(row), static_cast<uint32_t>(row.offset),
                       rows::BusValueReceived(row.flags, value));
  if (moved)
    PostNotification(kNotifySectionChanged, 0);  // also when the value itself was dropped
  else if (accessor)
    OnParamChanged(id, source);
}
