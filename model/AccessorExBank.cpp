/*
 * Translates between stored bank ids, sample numbers or kit codes and the values the editor shows.
 * Values below kInternalBankChoices mean internal banks and are stored unchanged; from there on
 * they are positions in the expansion bank list. Sample numbers are translated only while the
 * selected bank resolves to a listed one, and the drum kit variant replaces that translation by a
 * fixed shift.
 */
#include "model/AccessorExBank.h"

int32_t CAccessorU8ExBank::GetValue(const uint8_t* data, uint32_t offset) const {
  const int32_t raw = ReadRaw(data, offset);
  if (!list_ || raw < kInternalBankChoices) return raw;
  // The bank at list position 2 is shown as kInternalBankChoices + 2. Empty slots still count as
  // positions, and an id not in the list reads as 0.
  for (size_t i = 0; i < list_->size(); ++i) {
    const CExBank* bank = (*list_)[i].get();
    if (bank && bank->Id() == raw) return static_cast<int32_t>(i) + kInternalBankChoices;
  }
  return 0;
}

int32_t CAccessorU8ExBank::SetValue(uint8_t* data, uint32_t offset, int32_t value) const {
  int32_t code = value;
  if (list_ && value >= kInternalBankChoices) {
    const size_t position = static_cast<size_t>(value - kInternalBankChoices);
    const CExBank* bank = position < list_->size() ? (*list_)[position].get() : nullptr;
    code = bank ? bank->Id() : 0;
  }
  return WriteRaw(data, offset, code);
}

const CExBank* CAcccessorU16ExBankSampleNum::SelectedBank() const {
  if (!list_ || selectedBank_ < kInternalBankChoices) return nullptr;
  const size_t position = static_cast<size_t>(selectedBank_ - kInternalBankChoices);
  if (position >= list_->size() || !(*list_)[position]) return nullptr;
  // Looks the bank up again by id, so of several entries with the same id the first one supplies
  // the samples.
  const int32_t id = (*list_)[position]->Id();
  for (const auto& bank : *list_)
    if (bank && bank->Id() == id) return bank.get();
  return nullptr;
}

int32_t CAcccessorU16ExBankSampleNum::GetValue(const uint8_t* data, uint32_t offset) const {
  const int32_t raw = ReadRaw(data, offset);
  const CExBank* bank = SelectedBank();
  if (!bank) return raw;
  for (size_t i = 0; i < bank->SampleCount(); ++i)
    if (bank->GetSample(i)->number == raw) return static_cast<int32_t>(i);
  // A number the bank does not list is shown as stored.
  return raw;
}

int32_t CAcccessorU16ExBankSampleNum::SetValue(uint8_t* data, uint32_t offset,
                                              int32_t value) const {
  const CExBank* bank = SelectedBank();
  if (!bank) return WriteRaw(data, offset, value);
  const CExBankSample* sample =
      value >= 0 ? bank->GetSample(static_cast<size_t>(value)) : nullptr;
  if (!sample) return ReadRaw(data, offset);  // no such sample: the field stays as it is
  return WriteRaw(data, offset, sample->number);
}

namespace {
constexpr int32_t kDirectKits = 57;   // kits 0 to 57 are stored as they are
constexpr int32_t kKitCodeShift = 96; // later kits are stored 96 higher
}  // namespace

int32_t CAcccessorU16SampleNumWithDKIT::GetValue(const uint8_t* data, uint32_t offset) const {
  if (!drumKit_) return CAcccessorU16ExBankSampleNum::GetValue(data, offset);
  const int32_t raw = ReadRaw(data, offset);
  return raw > kDirectKits + kKitCodeShift ? raw - kKitCodeShift : raw;
}

int32_t CAcccessorU16SampleNumWithDKIT::SetValue(uint8_t* data, uint32_t offset,
                                                int32_t value) const {
  if (!drumKit_) return CAcccessorU16ExBankSampleNum::SetValue(data, offset, value);
  // 57 is stored as 57 but 58 as 154, so only codes above 57 + 96 = 153 are shifted back on
  // reading.
  WriteRaw(data, offset, value <= kDirectKits ? value : value + kKitCodeShift);
  return GetValue(data, offset);
}
