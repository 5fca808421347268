// Values the synthesizer reports arrive on the MIDI input thread: the combination and multi
// sections and their parts write them there and announce them on the main thread only.
#include <gtest/gtest.h>

#include <thread>

#include "SoundSectionsFixture.h"

namespace {

using Event = RecordingSink::Event;

TEST_F(SoundSections, ReceivedValuesAreAnnouncedOnTheMainThreadOnly) {
  KitKeys(1, 30, 31, 0);
  DrumProgram(2, 4, 1);
  for (RecordingSink* sink : {&combiSink, &multiSink, &timbreSinks[15], &trackSinks[3]})
    sink->loop = &proxy.loop;
  proxy.loop.RunUntilIdle();
  ClearEvents();

  std::thread midi([&] {
    combi.ApplyReceivedValue(0x1800, 2 * 128 + 4, 2);  // timbre 15: a drum program
    combi.ApplyReceivedValue(0x1905, 0, 2);            // IFX1 off
    multi.ApplyReceivedValue(0x0B01, 30, 2);           // track 3's pan
    multi.ApplyReceivedValue(0x2103, 12, 2);           // audio input 1 to "Off"
  });
  midi.join();
  EXPECT_EQ(combi.Timbre(15)->GetValue(0x1800), 2 * 128 + 4);
  EXPECT_EQ(combi.GetValue(0x802), 31);  // the kick lane on the new kit's key
  EXPECT_EQ(multi.GetValue(0x2103), 6);
  EXPECT_TRUE(combiSink.events.empty());
  EXPECT_TRUE(timbreSinks[15].events.empty());

  proxy.loop.RunUntilIdle();
  EXPECT_EQ(timbreSinks[15].events, (std::vector<Event>{{3, 0x1800}}));
  EXPECT_EQ(trackSinks[3].events, (std::vector<Event>{{3, 0x0B01}}));
  EXPECT_EQ(Ids(combiSink, 3), (std::vector<int32_t>{0x802, 0x1905}));
  EXPECT_EQ(Ids(multiSink, 2), (std::vector<int32_t>{0x2101, 0x2102}));
  for (RecordingSink* sink : {&combiSink, &multiSink, &timbreSinks[15], &trackSinks[3]}) {
    EXPECT_FALSE(sink->events.empty());
    EXPECT_EQ(sink->onMainThread, std::vector<bool>(sink->events.size(), true));
  }
  EXPECT_TRUE(proxy.link.changes.empty());
}

}  // namespace
