/*
 * Checks how CMIDIOut queues short MIDI messages by time stamp, sends them from its own thread and
 * shuts down while other threads still use it. A test queues messages, moves a hand-set clock and
 * wakes the output; the output passes what is due to a fake port, which records it under a mutex
 * and signals the waiting test. The tests then compare the recorded bytes with the expected order.
 * Others leave the clock out and run real threads against Close, holding the output's send lock or
 * blocking inside a send to force a particular overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "link/CMIDIOut.h"
#include "link/TimeStamp.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A port that records what it sends and lets the test wait for it.
class FakePort : public IMIDIOut {
 public:
  // Kept outside the port because CMIDIOut takes ownership of the port, while the test still has
  // to set its answers and read its records. The mutex guards the fields against the output's
  // sender thread.
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    std::vector<Bytes> sent;
    int opens = 0, closes = 0;
    bool openFails = false;
    bool sysexOk = true;
    bool shortOk = true;
    int shortAttempts = 0;
    std::function<void()> onShort;  // runs inside each SendShort, before it answers
    uint32_t lastTimeout = 0;
    // Waits for a running total, not for n new messages: sent grows until a test clears it. Gives
    // up with false after 10 s of real time, whatever the manual clock says.
    bool WaitFor(size_t n) {
      std::unique_lock<std::mutex> l(m);
      return cv.wait_for(l, std::chrono::seconds(10), [&] { return sent.size() >= n; });
    }
    // Returns a copy made under the lock, so the caller can walk through it while the sender
    // thread goes on appending.
    std::vector<Bytes> Sent() {
      std::lock_guard<std::mutex> l(m);
      return sent;
    }
  };
  explicit FakePort(Shared& s) : s_(s) {}
  void Enumerate(std::vector<PortRecord>&) override {}
  bool Open(const PortRecord*, int32_t, int32_t) override {
    std::lock_guard<std::mutex> l(s_.m);
    ++s_.opens;
    open_ = !s_.openFails;
    return open_;
  }
  void Close() override {
    std::lock_guard<std::mutex> l(s_.m);
    ++s_.closes;
    open_ = false;
  }
  bool IsOpen() override { return open_; }
  // The attempt is counted before the hook runs, so a send that blocks or fails still shows in
  // shortAttempts; only a successful one reaches sent.
  bool SendShort(const uint8_t* b, size_t n) override {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> l(s_.m);
      ++s_.shortAttempts;
      // Copied under the lock but called without it, so a hook that blocks doesn't keep the test
      // from reading or changing the shared state.
      hook = s_.onShort;
    }
    if (hook) hook();
    std::lock_guard<std::mutex> l(s_.m);
    if (s_.shortOk) s_.sent.emplace_back(b, b + n);
    s_.cv.notify_all();
    return s_.shortOk;
  }
  bool SendSysEx(const uint8_t* b, size_t n, uint32_t timeoutMs) override {
    std::lock_guard<std::mutex> l(s_.m);
    s_.lastTimeout = timeoutMs;
    if (s_.sysexOk) s_.sent.emplace_back(b, b + n);
    s_.cv.notify_all();
    return s_.sysexOk;
  }

 private:
  Shared& s_;
  bool open_ = false;
};

const PortRecord kRecord{PortRecord::kKindCoreMIDI, "PLIMB2:Port 1", {1, 0, 0, 0}};

// Opens a CMIDIOut on a FakePort with a clock that moves only when a test sets it. The clock
// counts milliseconds, the stamps microseconds.
class TimedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the output opens, so that stamps such as 500 or 900 ms already lie in the past
    // and 1010 ms still lies ahead.
    clock.Set(1000);
    ASSERT_TRUE(out.Open(kRecord, 4, 1024));
  }
  // A stamp of 1030 ms goes in as 1,030,000 microseconds. The tag travels as the second byte,
  // where Tags finds it again.
  LinkStatus Send(int64_t stampMs, uint8_t tag) {
    const uint8_t msg[] = {0x90, tag, 0x40};
    return out.SendShortTimed(stampMs * 1000, msg, 3);
  }
  // Setting the clock doesn't rouse the sender by itself; Wake makes it look at the queue again,
  // and must come after the new time is in place.
  void AdvanceTo(int64_t ms) {
    clock.Set(ms);
    out.Wake();
  }
  // Reads the second byte of each message, so it needs messages of at least two bytes.
  static std::vector<uint8_t> Tags(const std::vector<Bytes>& sent) {
    std::vector<uint8_t> tags;
    for (const auto& m : sent) tags.push_back(m[1]);
    return tags;
  }

  // Order matters: out refers to the clock and to port, so it is declared last, built after them
  // and destroyed before them.
  plimb2::ManualClock clock;
  FakePort::Shared port;
  CMIDIOut out{std::make_unique<FakePort>(port), &clock};
};

TEST_F(TimedOutput, SendsInTimeStampOrderWhenDue) {
  EXPECT_EQ(Send(1030, 30), linkstatus::kDone);
  EXPECT_EQ(Send(1010, 10), linkstatus::kDone);
  EXPECT_EQ(Send(1020, 20), linkstatus::kDone);
  EXPECT_EQ(out.QueuedCount(), 3);
  AdvanceTo(1010);
  ASSERT_TRUE(port.WaitFor(1));
  // At 1025 the message for 1020 is due and the one for 1030 is not, so exactly two have gone out.
  AdvanceTo(1025);
  ASSERT_TRUE(port.WaitFor(2));
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{10, 20}));
  AdvanceTo(1030);
  ASSERT_TRUE(port.WaitFor(3));
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{10, 20, 30}));
}

TEST_F(TimedOutput, AMessageOfThisMomentGoesOutAtOnceAfterWhatIsDue) {
  Send(1020, 20);
  Send(1030, 30);
  // No Wake follows, so SendShortNow itself has to see to the message that came due before sending
  // its own.
  clock.Set(1025);  // 20 is due, 30 is not
  const uint8_t now[] = {0xC0, 99};
  EXPECT_EQ(out.SendShortNow(now, 2), linkstatus::kDone);
  const auto sent = port.Sent();  // out before the call returned
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][1], 20);
  EXPECT_EQ(sent[1], (Bytes{0xC0, 99}));
  EXPECT_EQ(out.QueuedCount(), 1);
  EXPECT_EQ(out.SendShortNow(now, 4), linkstatus::kError);
  out.Close();
  EXPECT_EQ(out.SendShortNow(now, 2), linkstatus::kError);
}

TEST_F(TimedOutput, EqualStampsKeepArrivalOrderAndPastStampsGoAtOnce) {
  Send(1050, 1);
  Send(1050, 2);
  Send(1040, 3);
  Send(1050, 4);
  // Overtakes the four queued before it, because 500 is already past at clock 1000. The rest
  // follow by stamp: 3 (1040), then 1, 2 and 4 (all 1050) as they arrived.
  Send(500, 5);  // in the past
  ASSERT_TRUE(port.WaitFor(1));
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{5}));
  AdvanceTo(1050);
  ASSERT_TRUE(port.WaitFor(5));
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{5, 3, 1, 2, 4}));
}

TEST_F(TimedOutput, OrderHoldsAcrossTheRingsWrap) {
  // Fill and drain part of the ring so that later entries wrap round its end.
  for (int i = 0; i < 1000; ++i) Send(900, 0);
  ASSERT_TRUE(port.WaitFor(1000));
  // 37 and 60 share no factor, so the offsets run 0, 37, 14, 51 and so on, hitting each of 0 to 59
  // once. Sorted by stamp, the tags must therefore read 0 to 59.
  for (int i = 0; i < 60; ++i) Send(2000 + (i * 37) % 60, static_cast<uint8_t>((i * 37) % 60));
  AdvanceTo(3000);
  ASSERT_TRUE(port.WaitFor(1060));
  auto tags = Tags(port.Sent());
  std::vector<uint8_t> last(tags.end() - 60, tags.end());
  for (int i = 0; i < 60; ++i) EXPECT_EQ(last[i], i);
}

TEST_F(TimedOutput, AFullRingRefusesTheNextMessage) {
  // Nothing drains meanwhile: the clock stands at 1000 and these are due at 5000.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(Send(5000, 1), linkstatus::kDone);
  EXPECT_EQ(Send(5000, 2), linkstatus::kQueueFull);
  // A message that is already due gets no way round a full queue.
  EXPECT_EQ(Send(0, 2), linkstatus::kQueueFull);
  EXPECT_EQ(out.QueuedCount(), 1024);
}

TEST_F(TimedOutput, ClearDropsWaitingMessages) {
  Send(2000, 1);
  Send(2001, 2);
  EXPECT_TRUE(out.Clear());
  EXPECT_EQ(out.QueuedCount(), 0);
  Send(1000, 3);
  ASSERT_TRUE(port.WaitFor(1));
  AdvanceTo(3000);
  // Had Clear left the messages for 2000 and 2001 in the queue, they would go out ahead of this
  // one and show up in the tags.
  Send(3000, 4);
  ASSERT_TRUE(port.WaitFor(2));
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{3, 4}));
}

TEST_F(TimedOutput, RefusesBadLengths) {
  const uint8_t msg[4] = {0x90, 1, 2, 3};
  EXPECT_EQ(out.SendShortTimed(0, msg, 0), linkstatus::kError);
  EXPECT_EQ(out.SendShortTimed(0, msg, 4), linkstatus::kError);
  EXPECT_EQ(out.SendShortTimed(0, nullptr, 3), linkstatus::kError);
  EXPECT_EQ(out.SendShortTimed(0, msg, 1), linkstatus::kDone);
}

TEST_F(TimedOutput, CloseSendsWhatIsDueAndRefusesAfterwards) {
  out.SendLock().Lock();  // hold the sender back
  Send(900, 1);
  Send(5000, 2);
  out.SendLock().Unlock();
  // Of the two queued, Close sends the one for 900, which is due, and discards the one for 5000.
  out.Close();
  EXPECT_EQ(Tags(port.Sent()), (std::vector<uint8_t>{1}));
  EXPECT_EQ(port.closes, 1);
  EXPECT_EQ(Send(1000, 3), linkstatus::kError);
  EXPECT_FALSE(out.Clear());
  const uint8_t sx[] = {0xF0, 0xF7};
  EXPECT_EQ(out.SendSysEx(sx, 2), linkstatus::kError);
  ASSERT_TRUE(out.Open(kRecord, 4, 1024));
  EXPECT_EQ(Send(1000, 4), linkstatus::kDone);
  // Reopening doesn't empty the record, so the total of two is one message from before Close and
  // one from after.
  ASSERT_TRUE(port.WaitFor(2));
}

// Close may not hang on a device that fails or crawls. Time passes only through the hook, which
// moves the manual clock by msPerSend on each send. The ranges are one wide in the first two cases
// because the sender may or may not get in one send of its own before Close takes over.
TEST_F(TimedOutput, CloseOnAStalledDeviceGivesUpAtOnce) {
  struct Case {
    const char* what;
    bool sendsFail;
    int64_t msPerSend;  // how long each send takes
    int fewest, most;   // sends tried in all
  } cases[] = {
      {"a failing send ends the flush", true, 1000, 1, 2},
      {"slow sends stop at the deadline", false, 400, 3, 4},
      {"quick sends all go", false, 0, 121, 121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp opened the output for the first case; each later case finds it closed by the one
    // before.
    if (!out.IsRunning()) {
      ASSERT_TRUE(out.Open(kRecord, 4, 1024));
    }
    {
      std::lock_guard<std::mutex> l(port.m);
      port.sent.clear();
      port.shortAttempts = 0;
      port.shortOk = !c.sendsFail;
      // Copies the case because the hook stays in the port after this pass of the loop has ended.
      port.onShort = [&, c] { clock.Set(clock.NowMs() + c.msPerSend); };
    }
    // Another thread holds the sender back until Close has begun; then the sender finishes at
    // most the one send it was about to make, and Close sends the rest.
    std::mutex m;
    std::condition_variable cv;
    bool locked = false, release = false;
    std::thread holder([&] {
      out.SendLock().Lock();
      {
        std::unique_lock<std::mutex> l(m);
        locked = true;
        cv.notify_all();
        cv.wait(l, [&] { return release; });
      }
      out.SendLock().Unlock();
    });
    {
      std::unique_lock<std::mutex> l(m);
      // Queuing must not start before the lock is held, or the sender could send part of the 121
      // messages ahead of Close.
      cv.wait(l, [&] { return locked; });
    }
    for (int i = 0; i < 121; ++i) ASSERT_EQ(Send(900, static_cast<uint8_t>(i)), linkstatus::kDone);
    std::thread closer([&] { out.Close(); });
    while (out.IsRunning()) std::this_thread::yield();
    {
      // IsRunning has turned false, so Close is under way and the sender may be let go.
      std::lock_guard<std::mutex> l(m);
      release = true;
    }
    cv.notify_all();
    closer.join();
    holder.join();
    EXPECT_GE(port.shortAttempts, c.fewest);
    EXPECT_LE(port.shortAttempts, c.most);
    // What the flush didn't manage to send is discarded, not kept for the next Open.
    EXPECT_EQ(out.QueuedCount(), 0);
  }
}

TEST_F(TimedOutput, TwoClosesAtOnceRunOneAfterTheOther) {
  // The first send blocks until released, so the first Close is stuck stopping the sender while
  // the second one starts.
  std::mutex gate;
  std::condition_variable opened;
  bool release = false, blocked = false;
  {
    std::lock_guard<std::mutex> l(port.m);
    port.onShort = [&] {
      std::unique_lock<std::mutex> g(gate);
      blocked = true;
      opened.notify_all();
      opened.wait(g, [&] { return release; });
    };
  }
  // All are due at once, so the sender enters the hook with the first and stays there while the
  // others wait in the queue.
  for (int i = 0; i < 50; ++i) Send(900, static_cast<uint8_t>(i));
  {
    std::unique_lock<std::mutex> g(gate);
    ASSERT_TRUE(opened.wait_for(g, std::chrono::seconds(10), [&] { return blocked; }));
  }
  std::thread first([&] { out.Close(); });
  while (out.IsRunning()) std::this_thread::yield();
  std::thread second([&] { out.Close(); });
  // The pause only makes the overlap likely; the expected results are the same if the second Close
  // starts later.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the second reach its locks
  {
    std::lock_guard<std::mutex> g(gate);
    // Stays true, so the sends that follow pass through the hook without waiting.
    release = true;
  }
  opened.notify_all();
  first.join();
  second.join();
  // The second Close finds the work done and doesn't close the port again. The clock stands still,
  // so no deadline cuts the flush short and all 50 messages arrive once.
  EXPECT_EQ(port.closes, 1);
  EXPECT_EQ(port.Sent().size(), 50u);
}

// Counts what it sends.
class CountingPort : public IMIDIOut {
 public:
  // Atomic because a send can come from the output's sender thread or from the thread inside
  // Close.
  std::atomic<size_t> sent{0};
  void Enumerate(std::vector<PortRecord>&) override {}
  bool Open(const PortRecord*, int32_t, int32_t) override { return true; }
  void Close() override {}
  bool IsOpen() override { return true; }
  bool SendShort(const uint8_t*, size_t) override {
    ++sent;
    return true;
  }
  bool SendSysEx(const uint8_t*, size_t, uint32_t) override { return true; }
};

TEST(TimedOutputRace, SendsRacingCloseAreSentOrRefusedAsClosed) {
  auto owned = std::make_unique<CountingPort>();
  // The output owns the port from the next line on; the reference stays valid as long as out
  // lives.
  CountingPort& port = *owned;
  CMIDIOut out(std::move(owned), nullptr);
  for (int round = 0; round < 200; ++round) {
    ASSERT_TRUE(out.Open(kRecord, 4, 4096));
    std::atomic<bool> started{false};
    int accepted = 0, refused = 0, wrong = 0;
    LinkStatus wrongStatus = 0;
    // The port counts across all 200 rounds, so each round compares against its own starting
    // point.
    const size_t before = port.sent.load();
    std::thread sender([&] {
      const uint8_t note[] = {0x90, 60, 100};
      for (;;) {
        // Set before the first send, so Close may come before anything was accepted, and a round
        // with accepted at 0 is valid.
        started = true;
        // Never near full, so that a full ring can only be a wrong answer.
        if (out.QueuedCount() > 1000) {
          std::this_thread::yield();
          continue;
        }
        const LinkStatus s = out.SendShortTimed(0, note, 3);  // due at once
        // The loop goes on while sends are accepted and ends at the first other answer, which is
        // why refused and wrong add up to exactly 1.
        if (s == linkstatus::kDone) {
          ++accepted;
        } else {
          (s == linkstatus::kError ? refused : wrong) += 1;
          wrongStatus = s;
          break;
        }
      }
    });
    while (!started) std::this_thread::yield();
    out.Close();
    sender.join();
    EXPECT_EQ(wrong, 0) << "a send racing Close answered neither done nor error: " << std::hex << wrongStatus;
    EXPECT_EQ(refused + wrong, 1);
    // Everything accepted was due, so it went out: from the sender or from Close.
    EXPECT_EQ(port.sent.load() - before, static_cast<size_t>(accepted)) << "round " << round;
  }
}

TEST_F(TimedOutput, SysExGoesStraightToThePortWithABoundedWait) {
  Bytes sx(1024, 0x01);
  sx[0] = 0xF0;
  EXPECT_EQ(out.SendSysEx(sx.data(), sx.size()), linkstatus::kDone);
  EXPECT_EQ(port.lastTimeout, CMIDIOut::SysExTimeoutMs(1024));
  EXPECT_NE(port.lastTimeout, 0xFFFFFFFFu);
  // The wait must cover the transfer at a MIDI cable's 3,125 bytes a second: 1024 * 1000 / 3125
  // gives 327 ms in whole numbers.
  EXPECT_GE(CMIDIOut::SysExTimeoutMs(1024), 1024u * 1000 / 3125);
  port.sysexOk = false;
  EXPECT_EQ(out.SendSysEx(sx.data(), sx.size()), linkstatus::kError);
}

TEST_F(TimedOutput, AMessageThatCameDueUnnoticedGoesOutAfterTheNextSysEx) {
  EXPECT_EQ(Send(1010, 10), linkstatus::kDone);
  clock.Set(1010);  // due, and nothing woke the sender
  const uint8_t sx[] = {0xF0, 0x01, 0xF7};
  EXPECT_EQ(out.SendSysEx(sx, sizeof sx), linkstatus::kDone);
  // Counts the SysEx and the short message: sending the first must also get the overdue second one
  // moving.
  ASSERT_TRUE(port.WaitFor(2));
  EXPECT_EQ(out.QueuedCount(), 0);
}

TEST(TimedOutputOpen, APortThatFailsLeavesItClosed) {
  FakePort::Shared port;
  port.openFails = true;
  CMIDIOut out(std::make_unique<FakePort>(port), nullptr);
  EXPECT_FALSE(out.Open(kRecord, 4, 1024));
  EXPECT_FALSE(out.IsRunning());
  const uint8_t msg[] = {0xB0, 0x78, 0x00};
  EXPECT_EQ(out.SendShortTimed(0, msg, 3), linkstatus::kError);
  PortRecord none{PortRecord::kKindNone, "", {}};
  // The port would open now, so the refusal that follows can only come from the record's kind.
  port.openFails = false;
  EXPECT_FALSE(out.Open(none, 4, 1024));
}

TEST(TimedOutputRealClock, ManyThreadsOneOrderedStream) {
  FakePort::Shared port;
  CMIDIOut out(std::make_unique<FakePort>(port), nullptr);
  ASSERT_TRUE(out.Open(kRecord, 4, 1024));
  int64_t base = MidiTimeStampNow() + 5000;  // 5 ms ahead
  // Holding the send lock keeps the sender back however long queuing takes on a busy machine.
  out.SendLock().Lock();
  std::vector<std::thread> threads;
  // Each thread uses the same 50 stamps, 1 ms apart, so four messages share every stamp. Their
  // second byte rises with the stamp; which thread comes first within a stamp is left open, hence
  // the comparison with less or equal.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        uint8_t msg[] = {0x90, static_cast<uint8_t>(i), static_cast<uint8_t>(t)};
        EXPECT_EQ(out.SendShortTimed(base + i * 1000, msg, 3), linkstatus::kDone);
      }
    });
  }
  for (auto& th : threads) th.join();
  out.SendLock().Unlock();
  ASSERT_TRUE(port.WaitFor(200));
  auto sent = port.Sent();
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_LE(sent[i - 1][1], sent[i][1]);
  out.Close();
}

}  // namespace

TEST_F(TimedOutput, CloseWhileAnotherThreadSendsIsSafe) {
  for (int round = 0; round < 50; ++round) {
    if (!out.IsRunning()) {
      ASSERT_TRUE(out.Open(kRecord, 4, 1024));
    }
    std::atomic<bool> go{true};
    std::thread sender([&] {
      const uint8_t sysex[] = {0xF0, 0x42, 0x30, 0xF7};
      const uint8_t note[] = {0x90, 60, 100};
      while (go.load()) {
        out.SendSysEx(sysex, sizeof sysex);
        // 1,000,000 ms is far beyond the manual clock's 1000, so this never comes due; the Clear
        // after it keeps the queue from filling up.
        out.SendShortTimed(1000000000, note, 3);
        out.Clear();
      }
    });
    out.Close();
    // Cleared only after Close has returned, so the sender may go on calling into an output that
    // is already closed.
    go = false;
    sender.join();
    EXPECT_FALSE(out.IsRunning());
    EXPECT_EQ(out.SendSysEx(reinterpret_cast<const uint8_t*>("\xF0\xF7"), 2), linkstatus::kError);
  }
}
