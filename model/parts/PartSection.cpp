/*
 * Implements what timbres and tracks have in common on top of the timbre section. Edits and
 * received programs meet in OnProgramChanged, which runs the ordinary change handling and, for the
 * last part, tells the owner. Questions about rows outside the part go through the owner's
 * FindSectionForParam. Row descriptions are adjusted on each request from the part's current
 * status.
 */
#include "model/parts/PartSection.h"

#include "model/ImageLayout.h"
#include "model/RTCSection.h"

namespace {

namespace image = Q52730::image;

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;
constexpr int32_t kProgramSoundRecord = 0;  // the current-sound record of programs

}  // namespace

void PostParamChangedOn(IHostProxy* proxy, Q52730::ISection* section, int32_t id) {
  // ISection does not offer the handler interface, so a cross-cast looks for it; on a null section
  // the cast gives null and nothing is posted.
  auto* handler = dynamic_cast<IAsyncDispatchHandler*>(section);
  IAsyncDispatch* dispatch = proxy ? proxy->GetDispatch() : nullptr;
  if (handler && dispatch) dispatch->Post(handler, kNotifyParamChanged, id, false);
}

void EnsureDrumProgram(IHostProxy* proxy, Q52730::ISection* part, int32_t id) {
  if (!proxy || !part) return;
  auto program = [proxy](int32_t value) -> const uint8_t* {
    // A program value packs the bank list index above seven bits of program number: 130 is list
    // index 1, program 2. An index without a bank gives null, which the search below skips.
    const int32_t bank = image::ProgramBankOfListIndex(value >> 7);
    return bank >= 0 ? proxy->GetProgramData(bank, value & 0x7F) : nullptr;
  };
  const uint8_t* current = program(part->GetValue(id));
  if (!current || image::IsDrumProgram(current)) return;
  for (int32_t value = 0; value < image::kProgramBankListCount * image::kSoundsPerBank; ++value) {
    const uint8_t* candidate = program(value);
    if (!candidate || !image::IsDrumProgram(candidate)) continue;
    part->SetValueEx(id, value, kSetNotify, 0);
    return;
  }
}

bool CPartSectionImpl::InitPart(const CKind& kind, IHostProxy* proxy, const ParamTableDesc* table,
                                int32_t code, int32_t idBase, uint8_t* record,
                                const uint8_t* initTemplate, int32_t index,
                                Q52730::ISection* progEdit, CRTCSectionImpl* rtc,
                                Q52730::ISoundSection* owner) {
  // The owner first: the control-change filter reads its switch functions.
  kind_ = kind;
  // Both must be set before Init, and the part's own switch starts at 0 each time the part is
  // bound.
  owner_ = owner;
  flag_ = 0;
  return Init(proxy, table, code, idBase, record, parts::kPartSize, initTemplate, index, progEdit,
              rtc);
}

int32_t CPartSectionImpl::GetKnobController(int32_t p) const {
  const int32_t controller = CRTCSectionImpl::KnobController(p);
  return controller < 0 ? kind_.noKnob : controller;
}

int32_t CPartSectionImpl::GetOwnerValue(int32_t id) {
  Q52730::ISection* section = nullptr;
  // The answer -1 also stands for a missing owner or row, so a caller cannot tell it from a row
  // whose value is -1.
  if (!owner_ || !owner_->FindSectionForParam(id, &section) || !section) return -1;
  return section->GetValue(id);
}

void CPartSectionImpl::ReannounceInOwner(int32_t id) {
  Q52730::ISection* section = nullptr;
  if (owner_ && owner_->FindSectionForParam(id, &section)) PostParamChangedOn(proxy_, section, id);
}

int32_t CPartSectionImpl::OwnerSwitchAssignment(int32_t n) {
  // Only SW1 (0) and SW2 (1) exist; their ids are consecutive, so n is added to the first.
  if (!owner_ || n < 0 || n > 1) return -1;
  return owner_->GetValue(kind_.switchFunction + n);
}

int32_t CPartSectionImpl::OwnerGlobalValue(int32_t id) { return GetOwnerValue(id); }

bool CPartSectionImpl::IsCurrentProgram(int32_t bank, int32_t number) {
  const uint8_t* memory = proxy_ ? proxy_->GetImage() : nullptr;
  if (!memory) return false;
  const uint8_t* current = memory + image::CurrentSoundRecordOffset(kProgramSoundRecord);
  return current[0] == bank && current[1] == number;
}

int32_t CPartSectionImpl::SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) {
  // Part bases are multiples of 0x100, so among the table's ids only parameter 0 has its low seven
  // bits clear.
  if ((id & 0x7F) != 0) return CTimbreStdSectionImpl::SetValueEx(id, value, flags, source);
  CParamRow row;
  if (!GetParamInfo(id, row)) return 0;
  const bool refused = !(flags & kSetForce) && IsReadOnly(row);
  // Read before the write, since the record holds only the new program afterwards.
  const int32_t before = GetStoredValue(id);
  // The notify bit is taken out so that the base does not announce the change as an ordinary one;
  // the program hook below does it once. A refused write skips the hook.
  const int32_t stored = CTimbreStdSectionImpl::SetValueEx(id, value, flags & ~kSetNotify, source);
  if ((flags & kSetNotify) && !refused) OnProgramChanged(id, stored, before, source);
  return stored;
}

void CPartSectionImpl::OnProgramReceived(int32_t id, int32_t before, int32_t source) {
  OnProgramChanged(id, GetStoredValue(id), before, source);
}

void CPartSectionImpl::OnProgramChanged(int32_t id, int32_t, int32_t, int32_t source) {
  OnParamChanged(id, source);
  // Only part 15 goes further: with the multi's first block 0x800 that is id 0x1700.
  if (id != kind_.firstBlock + 0x100 * (parts::kPartCount - 1)) return;
  if (auto* owner = dynamic_cast<IPartOwner*>(owner_)) owner->OnDrumTrackProgramChanged(source);
}

void CPartSectionImpl::Refresh() {
  PostNotification(kNotifySectionChanged, 0);
  RebuildControllerFilter();
}

int32_t CPartSectionImpl::GetStoredValue(int32_t id) {
  // The switch lives in flag_, not in the sound record, so the base must not look it up there.
  if (LocalId(id, idBase_) != parts::kLocalSwitch) return CTimbreStdSectionImpl::GetStoredValue(id);
  return flag_ & 1;
}

bool CPartSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!CTimbreStdSectionImpl::GetParamInfoByIndex(index, out)) return false;
  // The row's byte offset counts from the part's own byte, so its data pointer is moved to flag_.
  // The initial value comes from the table's default, as the init template does not hold this
  // byte.
  if (out.flags & kFlagLocalByte) {
    out.data = &flag_;
    out.initialValue = out.defaultValue;
  }
  const int32_t p = LocalId(out.id, idBase_);
  // The code for "EX2" differs by kind, 3 for a timbre and 4 for a track, hence the comparison
  // with kind_.
  if ((p == parts::kExtra1 || p == parts::kExtra2) &&
      PartValue(parts::kStatus) != kind_.statusEx2)
    out.flags |= kDisabled;
  return true;
}

void CPartSectionImpl::OnParamChanged(int32_t id, int32_t source) {
  CTimbreStdSectionImpl::OnParamChanged(id, source);
  switch (LocalId(id, idBase_)) {
    case parts::kStatus:
      for (int32_t p : {parts::kExtra1, parts::kExtra2, parts::kProgram})
        PostNotification(kNotifyParamChanged, idBase_ + p);
      return;
    // Transpose is the high byte of the tune, so writing either changes both: a tune of 300 is
    // 0x012C, and transpose then reads 1.
    case parts::kTune:
      PostNotification(kNotifyValueChanged, idBase_ + parts::kTranspose);
      return;
    case parts::kTranspose:
      PostNotification(kNotifyValueChanged, idBase_ + parts::kTune);
      return;
    default:
      return;
  }
}
