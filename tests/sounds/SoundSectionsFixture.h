#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ExBankSampleNames.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/ValueText.h"
#include "model/combination/CombiPlaySection.h"
#include "model/multi/MultiSection.h"
#include "model/parts/SoundRecords.h"
#include "model/program/ProgEditSection.h"
#include "model/program/ProgPlaySection.h"
#include "model/program/ProgramRecord.h"
#include "tests/sections/SectionFakes.h"

namespace image = Q52730::image;

// The global values a part reads through its owner: the controllers of the foot switch
// (0x8000010C) and the foot pedal (0x8000010D), one byte each.
class FakeGlobal : public CSectionImplBaseT<FakeGlobal, Q52730::ISection> {
 public:
  static const ParamTableDesc& Table() {
    static const CParamRow rows[] = {
        {.id = static_cast<int32_t>(0x8000010Cu), .kind = kParamNumber, .type = kAccUBF8,
         .offset = 0, .minimum = 0, .maximum = 127, .rule = "%.0f,v"},
        {.id = static_cast<int32_t>(0x8000010Du), .kind = kParamNumber, .type = kAccUBF8,
         .offset = 1, .minimum = 0, .maximum = 127, .rule = "%.0f,v"}};
    static const ParamTableDesc desc{rows, 2};
    return desc;
  }
  void Init(IHostProxy* proxy) { Bind(proxy, GetParamTable(&Table(), 0), 6, 0, block, 2, nullptr); }
  uint8_t block[2] = {};
};

// The combination and multi sections with their parts over one memory image whose current
// combination and multi are "InitCombi" and "NEW SONG", the program sections beside them, the
// fake model's stored program banks and a sink on each sound section and on every part.
struct SoundSections : testing::Test {
  SoundSections()
      : memory(static_cast<size_t>(image::kImageSize), 0),
        banks(size_t{22} * 128 * image::kProgramSize, 0) {
    std::memcpy(Combination(), parts::InitCombiRecord(), parts::kSoundRecordSize);
    std::memcpy(Multi(), parts::NewSongRecord(), parts::kSoundRecordSize);
    std::memcpy(CurrentProgram(), Q52730::program::InitProgRecord(), image::kProgramSize);
    proxy.image = memory.data();
    proxy.programs = banks.data();
    CRTCSectionImpl::ForgetLastMode();
    global.Init(&proxy);
    rtc.Init(&proxy, &play, &edit, &combi, &multi, &global, nullptr);
    play.Init(&proxy, &rtc, &edit, memory.data());
    edit.Init(&proxy, &rtc, &play, memory.data(), &samples);
    EXPECT_TRUE(combi.Init(&proxy, &rtc, memory.data(), &play, &edit));
    EXPECT_TRUE(multi.Init(&proxy, &rtc, memory.data(), &global, &play, &edit));
    combi.AddSink(&combiSink);
    multi.AddSink(&multiSink);
    for (int32_t n = 0; n < 16; ++n) {
      combi.Timbre(n)->AddSink(&timbreSinks[n]);
      multi.Track(n)->AddSink(&trackSinks[n]);
    }
  }
  ~SoundSections() override {
    combi.RemoveSink(&combiSink);
    multi.RemoveSink(&multiSink);
    for (int32_t n = 0; n < 16; ++n) {
      combi.Timbre(n)->RemoveSink(&timbreSinks[n]);
      multi.Track(n)->RemoveSink(&trackSinks[n]);
    }
  }

  uint8_t* Combination() { return memory.data() + image::kCurrentCombinationOffset; }
  uint8_t* Multi() { return memory.data() + image::kCurrentMultiOffset; }
  uint8_t* CurrentProgram() { return memory.data() + image::kCurrentProgramOffset; }
  // A stored program of the fake model: bank list index 0-20, number 0-127.
  uint8_t* StoredProgram(int32_t listIndex, int32_t number) {
    return proxy.GetProgramData(image::ProgramBankOfListIndex(listIndex), number);
  }
  uint8_t* UserKit(int32_t kit) { return memory.data() + image::UserDrumKitOffset(kit); }
  // Makes keys first to last of a user kit play drum-track group group.
  void KitKeys(int32_t kit, int32_t first, int32_t last, int32_t group) {
    for (int32_t key = first; key <= last; ++key) {
      uint8_t* record = UserKit(kit) + image::DrumKitKeyOffset(key);
      record[image::kDrumKeyTrackFlagByte] = 1;
      record[image::kDrumKeyTrackGroupByte] = static_cast<uint8_t>(group);
    }
  }
  // A drum program playing user kit kit.
  void DrumProgram(int32_t listIndex, int32_t number, int32_t kit) {
    uint8_t* p = StoredProgram(listIndex, number);
    p[image::kProgramOscModeByte] = 2;
    p[image::kProgramDrumKitNumberByte] = static_cast<uint8_t>(kit);
    p[image::kProgramDrumKitNumberByte + 1] = 0;
  }
  static CParamRow Row(Q52730::ISection& section, int32_t id) {
    CParamRow row;
    EXPECT_TRUE(section.GetParamInfo(id, row)) << std::hex << id;
    return row;
  }
  static uint32_t Flags(Q52730::ISection& section, int32_t id) { return Row(section, id).flags; }
  static bool IsDisabled(uint32_t flags) { return (flags & 3) == 3; }
  static std::string Text(Q52730::ISection& section, int32_t id) {
    return std::string(ValueTextLong(section.GetValueText(id)));
  }
  static std::vector<int32_t> Ids(const RecordingSink& sink, int type) {
    std::vector<int32_t> ids;
    for (const RecordingSink::Event& event : sink.events)
      if (event.type == type) ids.push_back(event.id);
    return ids;
  }
  void ClearEvents() {
    for (RecordingSink* sink : {&combiSink, &multiSink}) {
      sink->events.clear();
      sink->onMainThread.clear();
    }
    for (RecordingSink* sinks : {timbreSinks, trackSinks})
      for (int32_t n = 0; n < 16; ++n) {
        sinks[n].events.clear();
        sinks[n].onMainThread.clear();
      }
    proxy.link.changes.clear();
  }

  FakeHostProxy proxy;  // outlives the sections
  std::vector<uint8_t> memory;
  std::vector<uint8_t> banks;
  CExBankSampleNameLists samples;
  FakeGlobal global;
  CRTCSectionImpl rtc;
  CProgPlaySectionImpl play;
  CProgEditSectionImpl edit;
  CCombiPlaySectionImpl combi;
  CMultiSectionImpl multi;
  RecordingSink combiSink, multiSink;
  RecordingSink timbreSinks[16], trackSinks[16];
};
