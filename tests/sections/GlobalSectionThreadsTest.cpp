// Values and data the synthesizer reports arrive on the MIDI input thread: the global and array
// sections write them there and announce them on the main thread only.
#include <gtest/gtest.h>

#include <thread>

#include "GlobalSectionSet.h"

namespace {

using namespace globalsections;

TEST(GlobalSectionThreads, ReceivedValuesAreAnnouncedOnTheMainThreadOnly) {
  GlobalSectionSet s;
  RecordingSink sink;
  sink.loop = &s.host.loop;
  for (Q52730::ISection* section : s.AllSections()) section->AddSink(&sink);
  s.Kit(5)[24 + 68 * 36] = 1;
  s.arp.Select(10, 0);
  s.host.loop.RunUntilIdle();
  sink.events.clear();
  sink.onMainThread.clear();

  std::thread midi([&] {
    s.drums.ApplyReceivedValue(36 * 0x100 + 0x0A, 5, 20, 2);  // another kit: selected
    s.arp.ApplyReceivedValue(3 * 0x100 + 0x08, 10, 77, 2);
    s.favorites.Select(9, 2);
    s.systemRtc.ApplyReceivedValue(CSystemRTCSectionImpl::kFirstId + 4, 99, 2);
    s.image[image::kGlobalMidiChannelByte] = 0x12;
    s.global.OnDataReplaced(0);
  });
  midi.join();
  EXPECT_EQ(s.drums.GetCurrentIndex(), 5);
  EXPECT_EQ(s.Kit(5)[24 + 68 * 36 + 60], 20);
  EXPECT_EQ(s.favorites.GetCurrentIndex(), 9);
  EXPECT_EQ(s.host.linkChannels.back(), 2);
  EXPECT_TRUE(sink.events.empty());

  s.host.loop.RunUntilIdle();
  // The drum kit, the pattern's value, the favorites, the system value, the global data and the
  // real-time control section that follows it, in the order they were posted.
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{
                             {1, 0}, {3, 3 * 0x100 + 0x08}, {1, 0},
                             {3, CSystemRTCSectionImpl::kFirstId + 4}, {1, 0}, {1, 0}}));
  EXPECT_EQ(sink.onMainThread, std::vector<bool>(sink.events.size(), true));
  EXPECT_TRUE(s.host.programChanges.empty());  // the synthesizer's own selection is not sent back
  for (Q52730::ISection* section : s.AllSections()) section->RemoveSink(&sink);
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

}  // namespace
