#pragma once
// The global, system real-time control, drum kit, arpeggio pattern, favorites and automation
// sections over one memory image, wired as the model wires them, with sound sections that hold
// the arpeggiator and tempo rows the global section's 0x62xx ids stand for. Used by the tests and
// the benchmarks.
#include <cstring>
#include <vector>

#include "SectionFakes.h"
#include "model/ArpPatternSection.h"
#include "model/AutomationSection.h"
#include "model/DrumKitSection.h"
#include "model/FavoriteSection.h"
#include "model/GlobalSection.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/SystemRTCSection.h"
#include "model/ValueText.h"

namespace globalsections {

namespace image = Q52730::image;

inline std::string Long(const std::string& text) { return std::string(ValueTextLong(text)); }
inline std::string Short(const std::string& text) { return std::string(ValueTextShort(text)); }

// Tempo and arpeggiator rows of every sound: blocks 0x100 to 0x700, parameters 0 to 9, each a
// 16-bit value at its own two bytes.
inline const ParamTableDesc& ArpSoundTable() {
  static const std::vector<CParamRow> rows = [] {
    std::vector<CParamRow> r;
    for (int32_t block : {0x100, 0x200, 0x300, 0x400, 0x600, 0x700})
      for (int32_t p = 0; p < 10; ++p)
        r.push_back({.id = block + p, .kind = kParamNumber, .type = kAccUBF16L,
                     .offset = 2 * static_cast<int32_t>(r.size()), .firstBit = 0, .lastBit = 15,
                     .minimum = 0, .maximum = 2000, .rule = "%.0f,v"});
    return r;
  }();
  static const ParamTableDesc desc{rows.data(), rows.size()};
  return desc;
}

class ArpSound : public CSectionImplBaseT<ArpSound, Q52730::ISection> {
 public:
  ArpSound(IHostProxy& host, int32_t code) {
    Bind(&host, GetParamTable(&ArpSoundTable(), 0), code, 0, block, sizeof block, nullptr);
  }
  uint8_t block[2 * 60] = {};
};

// Records every notification with the section that sent it.
class Sink : public Q52730::ISectionSink {
 public:
  struct Event {
    Q52730::ISection* section;
    int type;  // 1 section, 2 description, 3 value
    int32_t id;
    bool operator==(const Event&) const = default;
  };
  void OnSectionChanged(Q52730::ISection* s) override { events.push_back({s, 1, 0}); }
  void OnParamChanged(Q52730::ISection* s, int32_t id) override { events.push_back({s, 2, id}); }
  void OnParamValueChanged(Q52730::ISection* s, int32_t id) override {
    events.push_back({s, 3, id});
  }
  std::vector<Event> events;
};

struct GlobalSectionSet {
  GlobalSectionSet() : image(static_cast<size_t>(image::kImageSize), 0) {
    host.image = image.data();
    std::memcpy(image.data(), GlobalDefaultBlock(), image::kGlobalSize);
    CRTCSectionImpl::ForgetLastMode();
    rtc.Init(&host, nullptr, nullptr, nullptr, nullptr, &global, &favorites);
    global.Init(&host, &rtc, &arp, &program, nullptr, &combination, &multi, image.data());
    arp.Init(&host, image.data() + image::kArpPatternsOffset, &global);
    systemRtc.Init(&host, &global, &rtc);
    kitNames.Init(image.data() + image::kDrumKitsOffset);
    drums.Init(&host, image.data() + image::kDrumKitsOffset, &global, &exBanks, &kitNames);
    favorites.Init(&host, image.data() + image::kFavoritesOffset);
    automation.Init(&host, &rtc, nullptr, nullptr, nullptr);
    for (Q52730::ISection* section : AllSections()) section->AddSink(&sink);
  }
  ~GlobalSectionSet() {
    for (Q52730::ISection* section : AllSections()) section->RemoveSink(&sink);
  }
  std::vector<Q52730::ISection*> AllSections() {
    return {&global, &arp, &systemRtc, &drums, &favorites, &automation, &rtc};
  }
  uint8_t* Kit(int32_t kit) { return image.data() + image::UserDrumKitOffset(kit); }
  uint8_t* UserPattern(int32_t user) { return image.data() + image::ArpPatternOffset(user); }
  uint8_t* Favorite(int32_t index) { return image.data() + image::FavoriteOffset(index); }
  uint8_t* GlobalBlock() { return image.data() + image::kGlobalOffset; }
  GlobalSectionSet(const GlobalSectionSet&) = delete;
  GlobalSectionSet& operator=(const GlobalSectionSet&) = delete;
  // The flags of a row's description, or 0xFFFFFFFF when there is none.
  static uint32_t Flags(Q52730::ISection& section, int32_t id) {
    CParamRow row;
    return section.GetParamInfo(id, row) ? row.flags : 0xFFFFFFFFu;
  }
  static bool Disabled(Q52730::ISection& section, int32_t id) {
    return (Flags(section, id) & (kFlagReadOnly | kFlagReadOnly2)) != 0;
  }
  std::vector<Sink::Event> Take() {
    std::vector<Sink::Event> events;
    events.swap(sink.events);
    return events;
  }

  FakeHostProxy host;
  std::vector<uint8_t> image;
  ArpSound program{host, 2};
  ArpSound combination{host, 0};
  ArpSound multi{host, 4};
  CExBankSampleNameLists exBanks;
  CStringConverterEnumDKit kitNames;
  CRTCSectionImpl rtc;
  CGlobalSectionImpl global;
  CArpPatSectionImpl arp;
  CSystemRTCSectionImpl systemRtc;
  CDrumKitSectionImpl drums;
  Q52730::CFavoriteSectionImpl favorites;
  CAutomationSectionImpl automation;
  Sink sink;
};

}  // namespace globalsections
