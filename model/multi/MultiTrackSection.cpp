/*
 * Binds one 44-byte track record to the shared part behaviour and adds the multi's own reasons to
 * close rows. The base class describes a row first, then flags are added to that copy. Nothing is
 * remembered between calls, so the owner's switch and the sequencer state are asked again for each
 * description.
 */
#include "model/multi/MultiTrackSection.h"

#include "link/RemoteMIDI.h"
#include "model/multi/MultiIds.h"

namespace {

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

// Rows closed while the sequencer plays the song.
bool ClosedWhileRunning(int32_t p) {
  return p == parts::kProgram || p == parts::kStatus || p == parts::kChannel ||
         (p >= parts::kFirstFilter && p <= parts::kLastFilter);
}

}  // namespace

const CPartSectionImpl::CKind CMultiTrackSectionImpl::kKind = {
    .firstBlock = parts::MultiTrackBase(0),
    .switchFunction = multi_id::kSwitches,
    .statusEx2 = parts::kMultiStatusEx2,
    .noKnob = 255};

bool CMultiTrackSectionImpl::Init(IHostProxy* proxy, int32_t t, uint8_t* record,
                                  const uint8_t* initTemplate, Q52730::ISection* progEdit,
                                  CRTCSectionImpl* rtc, Q52730::ISoundSection* owner) {
  return InitPart(kKind, proxy, &MultiTrackTable(), multi_id::kSectionCode,
                  parts::MultiTrackBase(t), record, initTemplate, t, progEdit, rtc, owner);
}

bool CMultiTrackSectionImpl::SequencerRunning() {
  // Without a proxy or a link the sequencer counts as stopped, so the rows stay open.
  Q52730::IRemoteMIDI* link = proxy_ ? proxy_->GetRemoteMIDI() : nullptr;
  return link && link->IsSequencerRunning();
}

bool CMultiTrackSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  if (!CPartSectionImpl::GetParamInfoByIndex(index, out)) return false;
  // The switch is inverted: 0 means "On", and that is the value that closes the program.
  if (out.id == multi_id::kTrack14Program && Owner() &&
      Owner()->GetValue(multi_id::kTrack14Switch) == 0)
    out.flags |= kDisabled;
  // The placeholder row has no parameter number, so it is ruled out before LocalId.
  if (out.id != kNoParamId && ClosedWhileRunning(LocalId(out.id, idBase_)) && SequencerRunning())
    out.flags |= kDisabled;
  return true;
}
