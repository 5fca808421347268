/*
 * Runs the ALSA sequencer backend through the port classes built on it, against a test instrument
 * that is a second client of the same sequencer. The instrument records what it receives and sends
 * System Exclusive messages back, so one test can check both directions. Incoming data reaches the
 * test body through a Collector, which the tests wait on with a time limit. The fixture's tests
 * skip where no sequencer exists, and the test for an absent one skips where it does.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "link/CCoreMIDIIn.h"
#include "link/CMIDIOut.h"
#include "link/CoreMIDIOut.h"
#include "link/SysExMessages.h"
#include "link/TimeStamp.h"
#include "link/UniversalMessages.h"
#include "platform/midi/AlsaSequencer.h"
#include "tests/midi/AlsaTestInstrument.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool HaveSequencer() {
  struct stat st {};
  // The device node must exist and the backend must also report that it can be used.
  return stat("/dev/snd/seq", &st) == 0 && plimb2::midi::AlsaSequencer::Available();
}

// What a block of code writes to standard error.
class StderrCapture {
 public:
  StderrCapture() {
    // Text already buffered must go to the real standard error before the descriptor is switched.
    // The switch is made on the descriptor itself, so output from C libraries is caught as well.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    file_ = std::tmpfile();
    dup2(fileno(file_), STDERR_FILENO);
  }
  // Call it exactly once: it puts the real standard error back and closes both the saved
  // descriptor and the temporary file.
  std::string Finish() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::rewind(file_);
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text.append(buf, n);
    std::fclose(file_);
    return text;
  }

 private:
  int saved_ = -1;
  FILE* file_ = nullptr;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(AlsaSequencer, AbsentSequencerListsNothingAndSaysSoOnce) {
  if (HaveSequencer()) GTEST_SKIP() << "a sequencer is present";
  StderrCapture capture;
  {
    plimb2::midi::AlsaSequencer seq;
    EXPECT_TRUE(seq.Sources().empty());
    EXPECT_TRUE(seq.Destinations().empty());
    CCoreMIDIIn in(seq);
    std::vector<PortRecord> list;
    in.Enumerate(list);
    CoreMIDIOut(seq).Enumerate(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(seq.OpenOutput(1, "MIDIClient", "Output Port"), nullptr);
  }
  // The inner block has ended, so anything its destructors write is counted too.
  const std::string said = capture.Finish();
  EXPECT_EQ(Count(said, "no ALSA sequencer"), 1u) << said;
  // "ALSA lib" begins the lines that the library's own default error handler prints; none may get
  // through.
  EXPECT_EQ(Count(said, "ALSA lib"), 0u) << said;
}

// Collects what an input port delivers; System Exclusive pieces are joined into messages.
struct Collector : IMIDIInCallback {
  // Guards the containers below, which the callbacks fill while a test waits.
  std::mutex m;
  std::condition_variable cv;
  std::vector<Bytes> shorts, messages;
  Bytes pending;
  void OnShortMessage(IMIDIIn*, int64_t, const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    shorts.emplace_back(b, b + n);
    cv.notify_all();
  }
  void OnSysEx(IMIDIIn*, int64_t, const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    pending.insert(pending.end(), b, b + n);
    // A message is complete only when a piece ends in 0xF7; until then its pieces gather in
    // pending.
    if (!pending.empty() && pending.back() == 0xF7) {
      messages.push_back(std::move(pending));
      // A moved-from vector has no promised content, so it is cleared before the next message.
      pending.clear();
    }
    cv.notify_all();
  }
  void OnSysExAborted(IMIDIIn*) override {
    std::lock_guard<std::mutex> l(m);
    // Drops the part received so far, or it would become the start of the next message.
    pending.clear();
  }
  // Counts messages since the Collector was made, not since the call, so a second message is
  // awaited with n = 2. Returns false when the time runs out.
  bool WaitMessages(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(60), [&] { return messages.size() >= n; });
  }
  bool WaitShorts(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(20), [&] { return shorts.size() >= n; });
  }
};

uint32_t RefOf(const PortRecord& r) {
  uint32_t ref = 0;
  // The port reference is held in the first four bytes of the record; memcpy reads it whatever its
  // alignment.
  std::memcpy(&ref, r.inst.data(), 4);
  return ref;
}

// The backend against a second client of the same sequencer that plays the instrument.
class AlsaWithInstrument : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test sees a null instrument.
    if (!HaveSequencer()) GTEST_SKIP() << "no /dev/snd/seq: the ALSA backend cannot run here";
    instrument = std::make_unique<AlsaTestInstrument>();
    ASSERT_TRUE(instrument->ok());
  }

  // The instrument's record in a port list.
  template <typename Port>
  bool Find(Port& port, PortRecord& out) {
    std::vector<PortRecord> list;
    port.Enumerate(list);
    for (const auto& r : list) {
      // The client name and the port name joined by a colon, as AlsaTestInstrument sets them.
      // Changing either there makes every search here fail.
      if (r.name == "DAVU PLIMB2:PLIMB2 MIDI") {
        out = r;
        return true;
      }
    }
    return false;
  }

  plimb2::midi::AlsaSequencer seq;
  std::unique_ptr<AlsaTestInstrument> instrument;
};

TEST_F(AlsaWithInstrument, ListsTheInstrumentButNeverItself) {
  CoreMIDIOut out(seq);
  CCoreMIDIIn in(seq);
  PortRecord dest, source;
  ASSERT_TRUE(Find(out, dest));
  ASSERT_TRUE(Find(in, source));
  // The program's own ports would otherwise be offered as devices, and it could be connected to
  // itself.
  for (const auto& e : seq.Sources()) EXPECT_NE(e.device, "PLIMB2 Editor");
  for (const auto& e : seq.Destinations()) EXPECT_NE(e.device, "PLIMB2 Editor");
  // Refs stay the same from one listing to the next.
  PortRecord again;
  ASSERT_TRUE(Find(out, again));
  EXPECT_EQ(RefOf(again), RefOf(dest));
  EXPECT_EQ(seq.OpenOutput(0, "MIDIClient", "Output Port"), nullptr);
  EXPECT_EQ(seq.OpenOutput(0x3FFFFFFF, "MIDIClient", "Output Port"), nullptr);
}

TEST_F(AlsaWithInstrument, IdentityAndABankDumpMakeTheRoundTrip) {
  CCoreMIDIIn in(seq);
  PortRecord source, dest;
  ASSERT_TRUE(Find(in, source));
  Collector got;
  ASSERT_TRUE(in.Open(&source, &got));
  CMIDIOut out(std::make_unique<CoreMIDIOut>(seq), nullptr);
  // The first CoreMIDIOut now belongs to out, so a second one does the listing.
  CoreMIDIOut lister(seq);
  ASSERT_TRUE(Find(lister, dest));
  ASSERT_TRUE(out.Open(dest, 4, 1024));

  const Bytes request = sysex::BuildIdentityRequest();
  ASSERT_EQ(out.SendSysEx(request.data(), request.size()), linkstatus::kDone);
  ASSERT_TRUE(got.WaitMessages(1));
  EXPECT_EQ(got.messages[0].size(), 15u);
  EXPECT_EQ(got.messages[0][5], 0x42);

  // Short messages in time-stamp order.
  const int64_t base = MidiTimeStampNow() + 5000;
  out.SendLock().Lock();
  // As 5 and 16 share no factor, i * 5 % 16 takes each value from 0 to 15 once, in the order 0, 5,
  // 10, 15, 4 and so on. The note number equals the time slot, so notes arriving in time order
  // read 0 to 15.
  for (int i = 0; i < 16; ++i) {
    const uint8_t note[] = {0x90, static_cast<uint8_t>((i * 5) % 16), 0x40};
    EXPECT_EQ(out.SendShortTimed(base + ((i * 5) % 16) * 1000, note, 3), linkstatus::kDone);
  }
  out.SendLock().Unlock();
  ASSERT_TRUE(instrument->WaitForShorts(16));
  const auto shorts = instrument->Shorts();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(shorts[i][1], i);

  // A program bank, sent in 1,024-byte pieces under the send lock, comes back whole.
  Bytes bank(273920);
  std::mt19937 rng(5);
  for (auto& b : bank) b = static_cast<uint8_t>(rng() & 0x7F);
  const Bytes dump = sysex::BuildDump(0, 0x0F, 2, 0, 0, bank);
  // The 273,920 bytes pack to 313,052, which leaves 13 for what surrounds them.
  ASSERT_EQ(dump.size(), 313065u);
  {
    // Held over all 306 sends, so that no other sender using this lock can put a message between
    // two pieces.
    CXMutexLock sending(out.SendLock());
    for (size_t at = 0; at < dump.size(); at += 1024)
      ASSERT_EQ(out.SendSysEx(dump.data() + at, std::min<size_t>(1024, dump.size() - at)), linkstatus::kDone);
  }
  // The identity request was the first message the instrument received, so the dump is the second.
  ASSERT_TRUE(instrument->WaitForMessages(2));
  EXPECT_EQ(instrument->Messages()[1], dump);
  ASSERT_TRUE(got.WaitMessages(2));
  std::lock_guard<std::mutex> l(got.m);
  EXPECT_EQ(got.messages[1], dump);
}

TEST_F(AlsaWithInstrument, AReplacedPortGetsANewRefAndTheOldOneIsDead) {
  CoreMIDIOut out(seq);
  PortRecord before;
  ASSERT_TRUE(Find(out, before));
  ASSERT_TRUE(out.Open(&before));
  const uint8_t note[] = {0x90, 0x3C, 0x40};
  EXPECT_TRUE(out.SendShort(note, 3));
  ASSERT_TRUE(instrument->Replug());  // same client, same port number, another port
  PortRecord after;
  ASSERT_TRUE(Find(out, after));
  EXPECT_NE(RefOf(after), RefOf(before));
  // The open output and the old record reach nothing any more.
  EXPECT_FALSE(out.SendShort(note, 3));
  CoreMIDIOut other(seq);
  EXPECT_FALSE(other.Open(&before));
  ASSERT_TRUE(other.Open(&after));
  EXPECT_TRUE(other.SendShort(note, 3));
  // One note came before the replug and one through the new port; the failed send adds none.
  ASSERT_TRUE(instrument->WaitForShorts(2));
}

// Processor time of the whole process, all threads together, so the instrument's thread counts as
// well.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(AlsaWithInstrument, AFullDestinationMakesASendWaitAndFailCleanly) {
  CoreMIDIOut out(seq);
  PortRecord dest;
  ASSERT_TRUE(Find(out, dest));
  ASSERT_TRUE(out.Open(&dest));
  instrument->HoldReading(true);
  Bytes piece(1024, 0x11);
  piece.front() = 0xF0;
  piece.back() = 0xF7;
  // Fill the instrument's input until a send times out; the waiting does not burn the processor.
  bool ok = true;
  size_t sent = 0;
  double cpu = 0, wall = 0;
  // Each round overwrites cpu and wall, so after the loop they describe only the send that failed.
  for (int i = 0; i < 10000 && ok; ++i) {
    const double c0 = CpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    ok = out.SendSysEx(piece.data(), piece.size(), 300);
    cpu = CpuSeconds() - c0;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    sent += ok;
  }
  ASSERT_FALSE(ok);
  EXPECT_LT(cpu, 0.5 * wall) << "the timed-out send spun";
  instrument->HoldReading(false);
  // Nothing of the failed message goes out after it failed: the next message breaks off the
  // part that had gone, so only the messages reported sent arrive whole.
  const Bytes next = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  bool nextSent = false;
  // The full input needs time to drain once reading resumes, so the send is tried repeatedly.
  for (int i = 0; i < 100 && !nextSent; ++i) nextSent = out.SendSysEx(next.data(), next.size(), 2000);
  ASSERT_TRUE(nextSent);
  ASSERT_TRUE(instrument->WaitForMessages(sent + 1));
  // Allows up to about two seconds for the closing message to become the last one recorded.
  for (int i = 0; i < 200 && instrument->Messages().back() != next; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto messages = instrument->Messages();
  EXPECT_EQ(messages.back(), next);
  // A piece that was cut short differs from the full 1,024 bytes and is not counted, so the total
  // must equal the sends reported as done.
  EXPECT_EQ(static_cast<size_t>(std::count(messages.begin(), messages.end(), piece)), sent);
}

TEST_F(AlsaWithInstrument, AnOversizedIncomingEventDoesNotStopTheInput) {
  CCoreMIDIIn in(seq);
  PortRecord source;
  ASSERT_TRUE(Find(in, source));
  Collector got;
  ASSERT_TRUE(in.Open(&source, &got));
  Bytes huge(200000, 0x22);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  instrument->SendOneEvent(huge);  // refused by the sequencer or dropped by the reader
  // The input must still deliver this note, whatever became of the large event.
  ASSERT_TRUE(instrument->SendShort({0x90, 0x40, 0x7F}));
  ASSERT_TRUE(got.WaitShorts(1));
  std::lock_guard<std::mutex> l(got.m);
  EXPECT_EQ(got.shorts.back(), (Bytes{0x90, 0x40, 0x7F}));
}

}  // namespace
