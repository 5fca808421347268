#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/BuiltInLists.h"
#include "model/DrumTrackKeys.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLists.h"
#include "model/program/SoundBlocks.h"
#include "model/program/SoundDataInfo.h"
#include "model/program/SoundEffectSlots.h"
#include "model/program/SoundRules.h"

// What the program play, combination and multi sections share over their sound record: the
// real-time control ids 0x8000 to 0x8020 handed to the real-time control section, the seven effect
// sections and their type rows, the pattern converters, the rules and follow-ups of the shared
// row blocks (model/program/SoundRules.h) and the traffic with the synthesizer (chain
// destinations and effect buses coded, received values stored even for rows that other values
// close at the moment, so that the image keeps the instrument's value). Impl adds its own rows'
// rules and follow-ups.
//
// Main thread; the model applies received values from the thread that receives them, and sinks
// are called on the main thread only (see CSectionImplBaseT). The host proxy, its dispatcher and
// the real-time control section outlive the section.
template <typename Impl>
class CSoundSectionBaseT : public CSectionImplBaseT<Impl, Q52730::ISoundSection> {
  using Base = CSectionImplBaseT<Impl, Q52730::ISoundSection>;

 public:
  // Q52730::ISection, with the real-time control ids handed on.
  int32_t GetParamIndex(int32_t id) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->GetParamIndex(id) : -1;
    return Base::GetParamIndex(id);
  }
  bool GetParamInfo(int32_t id, CParamRow& out) override {
    if (IsRtcId(id)) return rtc_ && rtc_->GetParamInfo(id, out);
    return Base::GetParamInfo(id, out);
  }
  int32_t GetValue(int32_t id) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->GetValue(id) : 0;
    return Base::GetValue(id);
  }
  int32_t GetUnclampedValue(int32_t id) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->GetUnclampedValue(id) : 0;
    return Base::GetUnclampedValue(id);
  }
  // The value where the row keeps it (Place), without the rules' limits.
  int32_t GetStoredValue(int32_t id) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->GetStoredValue(id) : 0;
    CParamRow row;
    if (!this->DescribeRow(Base::GetParamIndex(id), row) || row.kind == kParamPlaceholder)
      return 0;
    Place(row);
    if (row.kind == kParamString) return this->ReadStringAsValue(row);
    const IAccessorI* accessor = this->NumberAccessor(row);
    return accessor ? accessor->GetValue(this->FieldData(row), static_cast<uint32_t>(row.offset))
                    : 0;
  }
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->SetValueEx(id, value, flags, source) : 0;
    return Base::SetValueEx(id, value, flags, source);
  }
  std::string GetValueText(int32_t id) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->GetValueText(id) : Base::EmptyText();
    return Base::GetValueText(id);
  }
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override {
    if (IsRtcId(id)) return rtc_ ? rtc_->SetValueTextEx(id, text, flags, source) : Base::EmptyText();
    return Base::SetValueTextEx(id, text, flags, source);
  }

  // Q52730::ISoundSection: the effect sections, then the real-time control section, then this
  // section.
  bool FindSectionForParam(int32_t id, Q52730::ISection** out) override {
    if (!out) return false;
    if (Q52730::ISection* effect = effects_.ForParam(id))
      *out = effect;
    else
      *out = IsRtcId(id) ? static_cast<Q52730::ISection*>(rtc_) : this;
    return *out != nullptr;
  }
  Q52730::ISection* GetIFX1Section() override { return effects_.Slot(0); }
  Q52730::ISection* GetIFX2Section() override { return effects_.Slot(1); }
  Q52730::ISection* GetIFX3Section() override { return effects_.Slot(2); }
  Q52730::ISection* GetIFX4Section() override { return effects_.Slot(3); }
  Q52730::ISection* GetIFX5Section() override { return effects_.Slot(4); }
  Q52730::ISection* GetMFX1Section() override { return effects_.Slot(5); }
  Q52730::ISection* GetMFX2Section() override { return effects_.Slot(6); }
  Q52730::ISection* GetOscSection() override { return nullptr; }
  Q52730::ISectionList* GetTimbreList() override { return nullptr; }

  // Each effect section follows the type stored in its type row.
  void UpdateEffectSections() {
    for (int32_t slot = 0; slot < kEffectSlotCount; ++slot)
      effects_.SetType(slot, GetStoredValue(EffectTypeId(blocks_.effects, slot)));
  }
  // Tells the sinks that the description of id changed.
  void PostParamChanged(int32_t id) { this->PostNotification(kNotifyParamChanged, id); }

  // Chain destinations go out as the slot counted from the first allowed one, bus choices as
  // the synthesizer's codes.
  void SendParamChange(const CParamRow& row) override {
    const IAccessorI* accessor = this->SendableAccessor(row);
    if (!accessor) return;
    const int32_t raw = accessor->ReadRaw(this->FieldData(row), static_cast<uint32_t>(row.offset));
    this->SendRaw(row.id, SoundValueToSend(blocks_.effects, row, raw));
  }
  // A value the synthesizer reported: an effect parameter goes to its effect section; the
  // sound's own rows are stored (even when the other values close them at the moment, so that
  // the image keeps the instrument's value) and followed up. Nothing is sent back. Rows that the
  // table makes read-only refuse it.
  void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) override {
    if (effects_.ApplyReceivedValue(id, raw, source)) return;
    const int32_t index = Base::GetParamIndex(id);
    const CParamRow* stored =
        this->table_ && index >= 0 ? this->table_->Row(static_cast<uint32_t>(index)) : nullptr;
    if (!stored || this->IsReadOnly(*stored) || stored->kind == kParamPlaceholder ||
        stored->kind == kParamString)
      return;
    CParamRow row;
    if (!this->GetParamInfoByIndex(index, row)) return;
    const IAccessorI* accessor = this->NumberAccessor(row);
    if (!accessor) return;
    accessor->WriteRaw(this->FieldData(row), static_cast<uint32_t>(row.offset),
                       SoundValueReceived(blocks_.effects, id, stored->flags, raw));
    this->OnParamChanged(id, source);
  }

 protected:
  static bool IsRtcId(int32_t id) { return id >= 0x8000 && id <= 0x8020; }

  // Binds the shared parts; the section binds its table afterwards.
  void InitSound(const CSoundBlockIds& blocks, IHostProxy* proxy, CRTCSectionImpl* rtc,
                 uint8_t* image, int32_t code, uint8_t* record) {
    blocks_ = blocks;
    rtc_ = rtc;
    image_ = image;
    effects_.Init(proxy, code, record);
    drumPatterns_.Init();
    arpPatterns_.Init(image ? image + Q52730::image::kArpPatternsOffset : nullptr);
  }

  // Where a row's value is kept when not in the record: the section's own bytes.
  virtual void Place(CParamRow&) {}

  // The shared blocks' rules for a described row.
  void DescribeBlocks(CParamRow& out) {
    ApplySoundBlockRules(
        blocks_, out.id, out, [this](int32_t id) { return GetValue(id); },
        [this](int32_t id) { return GetStoredValue(id); }, {&arpPatterns_, &drumPatterns_});
  }

  // Announces a changed value (the real-time control ids on their own section) and runs the
  // shared blocks' follow-ups: re-announcements, a switch state back to off, an effect type's
  // default parameters. True when nothing is left for the section to do.
  bool FollowSharedChange(int32_t id, int32_t source) {
    if (IsRtcId(id)) {
      if (rtc_) rtc_->OnParamChanged(id, source);
      return true;
    }
    this->PostNotification(kNotifyValueChanged, id);
    const std::vector<int32_t> renotified = SoundRowsToRenotify(blocks_, id);
    // A new effect type: its default parameters; an insert effect's before the rows of the slot
    // it may cover, master effect 1's after master effect 2's.
    const int32_t slot = EffectSlotOfTypeId(blocks_.effects, id);
    if (slot >= 0 && slot < kFirstMasterEffectSlot) effects_.LoadType(slot, GetValue(id));
    Renotify(renotified);
    if (slot >= kFirstMasterEffectSlot) effects_.LoadType(slot, GetValue(id));
    if (const int32_t state = SwitchStateToReset(blocks_, id); state >= 0) {
      SetValueEx(state, 0, kSetForce, source);
      Renotify({state});
      return true;
    }
    return slot >= 0 || !renotified.empty();
  }

  // The range of the step sequencer's lane note; kit: the drum kit the lanes play.
  void DescribeLane(int32_t lane, const uint8_t* kit, CParamRow& row) {
    const int32_t note = blocks_.stepSequencer + sound_blocks::kFirstLaneId + 2 * lane;
    DescribeLaneNote(kit, lane, GetStoredValue(note + 1) == 0, row);
  }
  // Moves each filtered lane note onto the nearest key of its group in kit (written and
  // announced, not sent).
  void SnapLaneNotes(const uint8_t* kit, int32_t source) {
    if (!kit) return;
    for (int32_t lane = 0; lane < sound_blocks::kLaneCount; ++lane) {
      const int32_t note = blocks_.stepSequencer + sound_blocks::kFirstLaneId + 2 * lane;
      if (GetStoredValue(note + 1) == 0) continue;
      const int32_t current = GetStoredValue(note);
      const CDrumKeyRange range = FindDrumKeyRange(kit, DrumLaneGroup(lane), current);
      if (range.chosen >= 0 && range.chosen != current)
        SetValueEx(note, range.chosen, kSetNotify, source);
    }
  }
  void RenotifyLaneNotes() {
    for (int32_t lane = 0; lane < sound_blocks::kLaneCount; ++lane)
      PostParamChanged(blocks_.stepSequencer + sound_blocks::kFirstLaneId + 2 * lane);
  }
  // The drum kit of a drum program named as bank list index x 128 + number; null for any other
  // program.
  const uint8_t* DrumKitOfProgram(int32_t value) {
    IHostProxy* proxy = this->proxy_;
    if (!proxy) return nullptr;
    const int32_t bank = Q52730::image::ProgramBankOfListIndex(value >> 7);
    const uint8_t* program = bank >= 0 ? proxy->GetProgramData(bank, value & 0x7F) : nullptr;
    if (!program || !Q52730::image::IsDrumProgram(program)) return nullptr;
    return Q52730::image::DrumKitData(proxy->GetImage(), GmDrumKits(),
                                      Q52730::image::ProgramDrumKitNumber(program));
  }

  void Renotify(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) PostParamChanged(id);
  }
  void Renotify(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) PostParamChanged(id);
  }
  int32_t TypeId(int32_t slot) const { return EffectTypeId(blocks_.effects, slot); }

  CRTCSectionImpl* rtc_ = nullptr;
  uint8_t* image_ = nullptr;
  CSoundBlockIds blocks_{};
  CStringConverterEnumPresetDrumPattern drumPatterns_;
  CStringConverterEnumArppat arpPatterns_;
  CSoundEffectSlots effects_;
};
