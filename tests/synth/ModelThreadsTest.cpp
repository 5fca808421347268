// The image belongs to the main thread: what the instrument sends at any moment (dumps, parameter
// changes, controllers, mode changes) is applied there while the main thread keeps reading it.
#include <atomic>
#include <cstring>
#include <thread>

#include "link/SysExMessages.h"
#include "model/SectionImplBase.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

class ModelThreadsTest : public SynthFixture {
 protected:
  // A numeric, writable row of the section with an id the instrument can send.
  static int32_t SendableRow(Q52730::ISection* section) {
    for (int32_t i = 0; section && i < section->GetParamCount(); ++i) {
      CParamRow row;
      if (!section->GetParamInfoByIndex(i, row) || row.id < 0 || row.id > 0xFFFF) continue;
      if (row.kind < kParamNumber || row.kind > kParamNumberText || (row.flags & (kFlagReadOnly | kFlagReadOnly2)))
        continue;
      if (row.maximum - row.minimum >= 2) return row.id;
    }
    return -1;
  }
};

TEST_F(ModelThreadsTest, WhatTheInstrumentSendsIsAppliedOnTheMainThreadWhileItReads) {
  auto& m = Model();
  ASSERT_TRUE(m.Connect(false, false));
  Q52730::ISection* global = m.GetGlobalSection();
  ASSERT_NE(global, nullptr);
  const int32_t globalId = SendableRow(global);
  ASSERT_GE(globalId, 0);
  CParamRow row;
  ASSERT_TRUE(global->GetParamInfo(globalId, row));
  const int32_t wanted = row.minimum + 1;
  const uint8_t knobValue = 101;

  std::atomic<bool> done{false};
  std::thread instrument([&] {
    for (int round = 0; round < 3; ++round) {
      sim.SendProgramBankDump(2);  // unsolicited: a receive window opens on the main thread
      sim.SendShort({0xB0, 74, static_cast<uint8_t>(knobValue - round)});
      sim.SendMessage(sysex::BuildParameterChange(0, 6, static_cast<uint16_t>(globalId),
                                                  static_cast<uint32_t>(wanted)));
      sim.SendModeChange(round % 2 ? 2 : 0);
      sim.WaitIdle(5000);
    }
    // Leaving combination mode resets the knobs: the last knob value follows the mode change.
    sim.SendModeChange(2);
    sim.SendShort({0xB0, 74, knobValue});
    sim.WaitIdle(5000);
    done = true;
  });
  // The main thread reads the image and the sections all the while.
  uint64_t sum = 0;
  const uint8_t* image = m.GetImage();
  while (!done) {
    loop.Pump(2);
    for (int32_t i = 0; i < img::kProgramBankSize; i += 97) sum += image[img::ProgramOffset(2, 0) + i];
    sum += static_cast<uint64_t>(global->GetValue(globalId));
    sum += static_cast<uint64_t>(m.RealtimeControl().GetValue(0x8000));
    sum += image[img::kModeByteOffset];
  }
  instrument.join();
  ASSERT_TRUE(backend.Flush());
  Eventually([&] {
    loop.RunUntilIdle();
    m.ApplyReceived();
    return m.RealtimeControl().GetValue(0x8000) == knobValue && m.GetMode() == 2;
  });
  EXPECT_GT(sum, 0u);
  EXPECT_EQ(Slice(img::ProgramOffset(2, 0), img::kProgramBankSize),
            SimSlice(img::ProgramOffset(2, 0), img::kProgramBankSize));
  EXPECT_EQ(global->GetValue(globalId), wanted);
  EXPECT_EQ(m.RealtimeControl().GetValue(0x8000), knobValue);
  EXPECT_EQ(m.GetMode(), 2);
  EXPECT_EQ(m.RefusedCount(), 0u);
}

TEST_F(ModelThreadsTest, DumpsRefusedOnTheInputThreadLeaveTheImageAsItWas) {
  auto& m = Model();
  ASSERT_TRUE(m.Connect(false, false));
  loop.RunUntilIdle();
  m.ApplyReceived();
  const Bytes before = Slice(0, img::kImageSize);
  // Out-of-range indexes and sizes, sent as the instrument would send them.
  sim.SendMessage(sysex::BuildDump(0, 0x00, 0x20, 0, 5, Bytes(2140, 7)));          // program bank 32
  sim.SendMessage(sysex::BuildDump(0, 0x02, 0, 0x7F, 0x7F, Bytes(1980, 7)));       // multi 16383
  sim.SendMessage(sysex::BuildDump(0, 0x04, 0x40, 0, 20, Bytes(8728, 7)));         // kit 42 + 20
  sim.SendMessage(sysex::BuildDump(0, 0x16, 0, 0x0B, 0x00, Bytes(552, 7)));        // pattern 1408
  sim.SendMessage(sysex::BuildDump(0, 0x1A, 8, 0, 0, Bytes(16, 7)));               // favorite 16 x 8
  sim.SendMessage(sysex::BuildDump(0, 0x01, 0x60, 0, 3, Bytes(1980, 7)));          // combination bank 39
  sim.SendMessage(sysex::BuildDump(0, 0x0F, 0x01, 0, 0, Bytes(273000, 7)));        // a short bank
  sim.SendMessage(sysex::BuildDump(0, 0x03, 0, 0, 0, Bytes(4000, 7)));             // a short global
  // A corrupt dump: a status byte breaks it off before its end.
  Bytes corrupt = sysex::BuildDump(0, 0x00, 0x01, 0, 2, Bytes(2140, 9));
  corrupt[corrupt.size() / 2] = 0x90;
  sim.SendMessage(corrupt);
  sim.WaitIdle(5000);
  ASSERT_TRUE(backend.Flush());
  Eventually([&] {
    loop.RunUntilIdle();
    m.ApplyReceived();
    return m.RefusedCount() >= 8;
  });
  loop.RunUntilIdle();
  m.ApplyReceived();
  EXPECT_EQ(m.RefusedCount(), 8u);
  EXPECT_TRUE(Slice(0, img::kImageSize) == before);
}

TEST_F(ModelThreadsTest, TruncatedAndBrokenRepliesFailTheirRequestAndChangeNothing) {
  using plimb2sim::Fault;
  using plimb2sim::Match;
  auto& m = Model();
  ASSERT_TRUE(m.Connect(false, false));
  loop.RunUntilIdle();
  m.ApplyReceived();
  const Bytes before = Slice(0, img::kImageSize);
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kTruncate, 200000, 1});
  EXPECT_EQ(m.Link()->RequestPrograms(4, -1), linkstatus::kError);
  sim.AddFault({Match::Function(0x72, 0x03), Fault::Action::kTruncate, 4000, 1});
  EXPECT_EQ(m.Link()->RequestGlobal(), linkstatus::kError);
  sim.AddFault({Match::Function(0x72, 0x00), Fault::Action::kCorrupt, 0, 1});
  EXPECT_NE(m.Link()->RequestPrograms(4, 9), 0u);
  m.ApplyReceived();
  EXPECT_EQ(m.RefusedCount(), 2u);
  EXPECT_TRUE(Slice(0, img::kImageSize) == before);
  // The link is still usable, and a whole reply lands.
  EXPECT_EQ(m.Link()->RequestPrograms(4, 9), 0u);
  m.ApplyReceived();
  EXPECT_EQ(Slice(img::ProgramOffset(4, 9), img::kProgramSize), SimSlice(img::ProgramOffset(4, 9), img::kProgramSize));
}

}  // namespace
}  // namespace synthtest
