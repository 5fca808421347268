#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ExBankSampleNames.h"
#include "model/ImageLayout.h"
#include "model/RTCSection.h"
#include "model/program/ProgEditSection.h"
#include "model/program/ProgPlaySection.h"
#include "model/program/ProgramRecord.h"
#include "tests/sections/SectionFakes.h"

namespace image = Q52730::image;
namespace program = Q52730::program;

// The three program sections over a whole memory image whose current program is the init
// program, with the stored program banks of the fake model and a sink on each section.
struct ProgramFixture : testing::Test {
  ProgramFixture()
      : memory(static_cast<size_t>(image::kImageSize), 0),
        banks(size_t{22} * 128 * program::kRecordSize, 0) {
    std::memcpy(Record(), program::InitProgRecord(), program::kRecordSize);
    proxy.image = memory.data();
    proxy.programs = banks.data();
    rtc.Init(&proxy, &play, &edit, nullptr, nullptr, nullptr, nullptr);
    play.Init(&proxy, &rtc, &edit, memory.data());
    edit.Init(&proxy, &rtc, &play, memory.data(), &samples);
    play.AddSink(&playSink);
    edit.AddSink(&editSink);
    osc().AddSink(&oscSink);
  }
  ~ProgramFixture() override {
    play.RemoveSink(&playSink);
    edit.RemoveSink(&editSink);
    osc().RemoveSink(&oscSink);
  }

  CProgEditOSCSectionImpl& osc() { return edit.Osc(); }
  uint8_t* Record() { return memory.data() + image::kCurrentProgramOffset; }
  uint8_t& At(int32_t offset) { return Record()[offset]; }
  // A stored program of the fake model: bank list index 0-20, number 0-127.
  uint8_t* StoredProgram(int32_t listIndex, int32_t number) {
    return proxy.GetProgramData(image::ProgramBankOfListIndex(listIndex), number);
  }
  uint8_t* UserKit(int32_t kit) { return memory.data() + image::UserDrumKitOffset(kit); }
  // Makes keys first to last of a user kit play drum-track group group, on bus.
  void KitKeys(int32_t kit, int32_t first, int32_t last, int32_t group, int32_t bus = 0) {
    for (int32_t key = first; key <= last; ++key) {
      uint8_t* record = UserKit(kit) + image::DrumKitKeyOffset(key);
      record[image::kDrumKeyTrackFlagByte] = 1;
      record[image::kDrumKeyTrackGroupByte] = static_cast<uint8_t>(group);
      record[image::kDrumKeyBusByte] = static_cast<uint8_t>(bus);
    }
  }
  // A drum program playing user kit kit.
  void DrumProgram(int32_t listIndex, int32_t number, int32_t kit) {
    uint8_t* p = StoredProgram(listIndex, number);
    p[image::kProgramOscModeByte] = 2;
    p[image::kProgramDrumKitNumberByte] = static_cast<uint8_t>(kit);
    p[image::kProgramDrumKitNumberByte + 1] = 0;
  }
  uint32_t Flags(Q52730::ISection& section, int32_t id) {
    CParamRow row;
    EXPECT_TRUE(section.GetParamInfo(id, row)) << std::hex << id;
    return row.flags;
  }
  CParamRow Row(Q52730::ISection& section, int32_t id) {
    CParamRow row;
    EXPECT_TRUE(section.GetParamInfo(id, row)) << std::hex << id;
    return row;
  }
  static bool IsDisabled(uint32_t flags) { return (flags & 3) == 3; }
  void ClearEvents() {
    playSink.events.clear();
    editSink.events.clear();
    oscSink.events.clear();
    proxy.link.changes.clear();
  }
  static std::vector<int32_t> Ids(const RecordingSink& sink, int type) {
    std::vector<int32_t> ids;
    for (const RecordingSink::Event& event : sink.events)
      if (event.type == type) ids.push_back(event.id);
    return ids;
  }

  FakeHostProxy proxy;  // outlives the sections
  std::vector<uint8_t> memory;
  std::vector<uint8_t> banks;
  CExBankSampleNameLists samples;
  CRTCSectionImpl rtc;
  CProgPlaySectionImpl play;
  CProgEditSectionImpl edit;
  RecordingSink playSink, editSink, oscSink;
};
