/*
 * Forwards the model's hooks for the combination and the multi to their sections. Both slots share
 * the two helpers below, one for replaced data and one for parameter changes. Bind comes first, as
 * it stores the proxy that AnnounceParam posts on.
 */
#include "link/synth/PartOwnerSlots.h"

#include "model/HostProxy.h"
#include "model/parts/PartSection.h"

namespace Q52730 {
namespace {

// The mode record as the sound sections take it; null stays null (a load, a dump).
template <typename Section>
void TellNewData(Section& section, const uint8_t* record) {
  if (!record) return section.OnNewData(nullptr);
  // Reads three bytes, so a non-null record must hold at least three. info ends with this call, so
  // the section must not keep its address.
  const CSoundDataInfo info{record[0], record[1], record[2]};
  section.OnNewData(&info);
}

void AnnounceOn(IHostProxy* proxy, ISoundSection& sound, int32_t id) {
  ISection* holder = nullptr;
  // An id that no section owns posts nothing.
  if (sound.FindSectionForParam(id, &holder)) PostParamChangedOn(proxy, holder, id);
}

}  // namespace

bool CCombiPlaySectionSlot::Bind(IHostProxy* proxy, CRTCSectionImpl* knobs, uint8_t* image, ISection* progPlay,
                                 ISection* progEdit) {
  proxy_ = proxy;
  return section.Init(proxy, knobs, image, progPlay, progEdit);
}

void CCombiPlaySectionSlot::OnDataReplaced(const uint8_t* record) { TellNewData(section, record); }

void CCombiPlaySectionSlot::AnnounceParam(int32_t id) { AnnounceOn(proxy_, section, id); }

bool CMultiSectionSlot::Bind(IHostProxy* proxy, CRTCSectionImpl* knobs, uint8_t* image, ISection* global,
                             ISection* progPlay, ISection* progEdit) {
  // Set before Init and kept even if Init returns false.
  proxy_ = proxy;
  return section.Init(proxy, knobs, image, global, progPlay, progEdit);
}

void CMultiSectionSlot::OnDataReplaced(const uint8_t* record) { TellNewData(section, record); }

void CMultiSectionSlot::AnnounceParam(int32_t id) { AnnounceOn(proxy_, section, id); }

}  // namespace Q52730
