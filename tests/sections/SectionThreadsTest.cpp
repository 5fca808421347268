/*
 * Checks the split between threads: a value is stored at once on the calling thread, while its
 * notification waits in the host's loop until the main thread runs it. Workers are joined before
 * results are read, and RunUntilIdle then delivers what was queued.
 */
#include <gtest/gtest.h>

#include <thread>

#include "SectionFakes.h"
#include "TestSection.h"
#include "model/RTCSection.h"

using namespace testsection;

namespace {

TEST(SectionThreads, ChangeMadeOnAnotherThreadIsNotifiedOnTheMainThreadOnly) {
  FakeHostProxy host;
  CTestSection section;
  section.Init(&host, 0);
  RecordingSink sink;
  sink.loop = &host.loop;
  section.AddSink(&sink);

  std::thread other([&] {
    section.SetValueEx(kLevel, 11, kSetNotify, 4);
    // Writes one byte at offset 1, to queue a second kind of event. The expected list shows that
    // the order of the calls is kept.
    section.WriteData("\x05", 1, 1);
  });
  other.join();
  EXPECT_EQ(section.block[0], 11);     // written at once, on the caller's thread
  EXPECT_TRUE(sink.events.empty());    // announced later, on the main thread

  host.loop.RunUntilIdle();
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, kLevel}, {1, 0}}));
  EXPECT_EQ(sink.onMainThread, (std::vector<bool>{true, true}));
  section.RemoveSink(&sink);
}

TEST(SectionThreads, SectionDeletedWithANotificationQueuedIsNeverCalled) {
  FakeHostProxy host;
  RecordingSink sink;
  sink.loop = &host.loop;
  {
    CTestSection section;
    section.Init(&host, 0);
    section.AddSink(&sink);
    std::thread other([&] { section.SetValueEx(kLevel, 11, kSetNotify, 4); });
    other.join();
  }
  host.loop.RunUntilIdle();  // ASan reports a call into the deleted section
  EXPECT_TRUE(sink.events.empty());
}

TEST(SectionThreads, ControlChangeReceivedOnTheMidiThreadIsAnnouncedOnTheMainThread) {
  FakeHostProxy host;
  CRTCSectionImpl rtc;
  rtc.Init(&host, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  RecordingSink sink;
  sink.loop = &host.loop;
  rtc.AddSink(&sink);
  // A control change on the first MIDI channel, controller 71 with value 100. The section maps it
  // to the parameter 0x8001.
  std::thread midi([&] { rtc.OnControlChange(0xB0, 71, 100, 0); });
  midi.join();
  EXPECT_EQ(rtc.GetValue(0x8001), 100);
  EXPECT_TRUE(sink.events.empty());
  host.loop.RunUntilIdle();
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, 0x8001}}));
  EXPECT_EQ(sink.onMainThread, (std::vector<bool>{true}));
  rtc.RemoveSink(&sink);
}

TEST(SectionThreads, SinksMayBeAddedAndRemovedWhileTheMainThreadNotifies) {
  FakeHostProxy host;
  CTestSection section;
  section.Init(&host, 0);
  RecordingSink steady;
  section.AddSink(&steady);
  std::atomic<bool> stop{false};
  std::thread other([&] {
    RecordingSink transient;
    while (!stop.load()) {
      section.AddSink(&transient);
      section.RemoveSink(&transient);
    }
  });
  // These calls are made on the loop's owner thread, so each is delivered before it returns and
  // the count must be exactly 2000, however the other sink comes and goes. The mask keeps values
  // within 0 to 127.
  for (int i = 0; i < 2000; ++i) section.SetValue(kLevel, i & 0x7F);
  stop = true;
  other.join();
  EXPECT_EQ(steady.events.size(), 2000u);
  section.RemoveSink(&steady);
}

}  // namespace
