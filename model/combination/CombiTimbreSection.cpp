/*
 * Adapts the general part section to one timbre of a combination. Init passes the part code the
 * timbre's own id base and record, and GetParamInfoByIndex adjusts the rows which that code
 * returns.
 */
#include "model/combination/CombiTimbreSection.h"

#include "model/combination/CombiIds.h"

namespace {

constexpr uint32_t kDisabled = kFlagReadOnly | kFlagReadOnly2;

}  // namespace

// Shared by all timbres, so firstBlock is timbre 0's base; InitPart gets the base of timbre n
// separately.
const CPartSectionImpl::CKind CCombiTimbreSectionImpl::kKind = {
    .firstBlock = parts::CombiTimbreBase(0),
    .switchFunction = combi_id::kSwitches,
    .statusEx2 = parts::kCombiStatusEx2,
    .noKnob = -1};

bool CCombiTimbreSectionImpl::Init(IHostProxy* proxy, int32_t n, uint8_t* record,
                                   const uint8_t* initTemplate, Q52730::ISection* progEdit,
                                   CRTCSectionImpl* rtc, Q52730::ISoundSection* owner,
                                   IStringConverter* channels) {
  channels_ = channels;
  return InitPart(kKind, proxy, &CombiTimbreTable(), combi_id::kSectionCode,
                  parts::CombiTimbreBase(n), record, initTemplate, n, progEdit, rtc, owner);
}

bool CCombiTimbreSectionImpl::GetParamInfoByIndex(int32_t index, CParamRow& out) {
  // The base fills the row first; if it fails, nothing is adjusted.
  if (!CPartSectionImpl::GetParamInfoByIndex(index, out)) return false;
  const int32_t p = LocalId(out.id, idBase_);
  // Without a channel list the row keeps the converter from the base.
  if (p == parts::kChannel && channels_) out.converter = channels_;
  // Timbre 14's program while the owner's 0x10F is on.
  if (out.id == combi_id::kTimbre14Program && Owner() &&
      Owner()->GetValue(combi_id::kTimbre14Switch) == 0)
    out.flags |= kDisabled;
  return true;
}
