/*
 * Runs the link's requests against a simulated instrument and checks the status each one ends
 * with, how long it takes and what goes out. The first fixture pairs a link with the simulator,
 * then scripts faults such as silence, delay or an error status before making a request. Those
 * tests run in real time, so their limits leave some slack. The second fixture puts a recording
 * device between link and simulator, to see how messages are cut into blocks and which thread
 * sends them. Faults are used up by the request they match, which is why a follow-up request can
 * show that the link still works.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "link/RequestTemplates.h"
#include "link/SysExMessages.h"
#include "model/ImageLayout.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

// Real time, unlike a manual clock, so the tests compare durations with bounds and not with exact
// values.
int64_t NowMs() { return plimb2::MonotonicClock::Now(); }

// The instrument as a loopback device that also records the pieces it is sent.
class PieceDevice final : public plimb2::midi::LoopbackBackend::IDeviceHandler, public plimb2sim::IEmitter {
 public:
  // Joins both directions: the backend hands sent bytes to OnReceive, which feeds the simulator,
  // and the simulator's answers return through Emit to the backend's source.
  PieceDevice(plimb2::midi::LoopbackBackend& backend, plimb2sim::CSimInstrument& sim) : backend_(backend), sim_(sim) {
    plimb2sim::DeviceNames names;
    names.device = "PLIMB2 Pieces";
    refs_ = backend_.AddDevice({names.device, names.manufacturer, names.model, names.source, names.destination}, this);
    sim_.SetEmitter(this);
  }
  // The simulator is detached first, so it holds no pointer to this object once the device is
  // gone.
  ~PieceDevice() override {
    sim_.SetEmitter(nullptr);
    backend_.RemoveDevice(refs_.id);
  }
  void OnReceive(uint32_t, const uint8_t* bytes, size_t length, bool sysex) override {
    if (sysex) {
      // Size and thread are stored under one lock, so the same index in both lists means the same
      // piece. The lock ends with this block, before the simulator runs, so that whatever its
      // answer sets off can use the lists without a deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      pieces_.push_back(length);
      threads_.push_back(std::this_thread::get_id());
    }
    sim_.Receive(bytes, length);
  }
  bool Emit(const plimb2sim::PacketList& packets) override {
    backend_.Emit(refs_.source, packets);
    return true;
  }
  std::vector<size_t> Pieces() {
    // Returns a copy made under the lock, because pieces may be arriving on the sender's thread
    // while the test reads.
    std::lock_guard<std::mutex> lock(mutex_);
    return pieces_;
  }
  const plimb2::midi::LoopbackBackend::DeviceRefs& Refs() const { return refs_; }
  // The thread each piece was sent on.
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }
  void ClearPieces() {
    std::lock_guard<std::mutex> lock(mutex_);
    pieces_.clear();
    threads_.clear();
  }

 private:
  plimb2::midi::LoopbackBackend& backend_;
  plimb2sim::CSimInstrument& sim_;
  plimb2::midi::LoopbackBackend::DeviceRefs refs_;
  std::mutex mutex_;
  std::vector<size_t> pieces_;
  std::vector<std::thread::id> threads_;
};

// The pauses the link asks for, unscaled.
std::mutex gPausesLock;
std::vector<uint32_t> gPauses;
// Installed as the pause observer. Pauses can come from the caller or from the sender's thread,
// hence the lock.
void RecordPause(uint32_t ms) {
  std::lock_guard<std::mutex> lock(gPausesLock);
  gPauses.push_back(ms);
}
std::vector<uint32_t> TakePauses() {
  // Reads and empties the list under one lock, so a pause recorded meanwhile lands either in this
  // result or in the next one, not in both.
  std::lock_guard<std::mutex> lock(gPausesLock);
  return std::exchange(gPauses, {});
}

class RequestEngineTest : public linktest::LinkFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Connect()); }

  // A request of our own making: flags 5 for a mode report.
  LinkStatus AskMode(uint32_t timeoutMs) {
    // The spec points into this local message instead of owning it. That holds because Transact
    // returns only when the request is over.
    const Bytes request = sysex::BuildModeRequest(0);
    const Bytes reply = reqtemplate::Function(0, sysex::Fn::kModeData);
    CSysExRequest::Spec spec;
    spec.flags = CSysExRequest::kSend | CSysExRequest::kWait;
    spec.message = request.data();
    spec.messageLength = static_cast<uint32_t>(request.size());
    spec.expected = reply;
    spec.expectedLength = 14;
    return link->Transact(spec, timeoutMs);
  }

  // Runs task once, ms from now, inside whatever loop is pumping.
  void After(int64_t ms, plimb2::RunLoop::Task task) {
    // The id is shared with the callback because AddTimer returns it only after the callback has
    // been built.
    auto id = std::make_shared<plimb2::RunLoop::TimerId>();
    *id = loop.AddTimer(target, [this, id, task = std::move(task)] {
      loop.RemoveTimer(*id);
      task();
    });
    loop.StartTimer(*id, ms, 0);
  }

  plimb2::RunLoop::TargetId target = loop.NewTarget();
};

TEST_F(RequestEngineTest, PairingSendsIdentityStateAndModeRequests) {
  const std::vector<Bytes> expected = {
      {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
      linktest::Own(0, {0x55, 0x00, 0x00, 0xF7}),
      linktest::Own(0, {0x55, 0x02, 0x01, 0xF7}),
      linktest::Own(0, {0x12, 0xF7}),
  };
  // Compares the whole list, so an extra message, a missing one or a changed order in the pairing
  // fails here.
  EXPECT_EQ(Received(), expected);
  EXPECT_EQ(sim.State55(), 1);
  EXPECT_TRUE(sim.Violations().empty());
  // The pairing's own window (opened by its preparation) is gone again.
  ASSERT_FALSE(progress.logs.empty());
  EXPECT_FALSE(progress.Last()->open);
  EXPECT_FALSE(link->IsProgressOpen());
}

TEST_F(RequestEngineTest, ASecondRequestWhileOneWaitsIsBusyAtOnce) {
  // Keeps the first request waiting for its full 600 ms, which leaves time to make the other two
  // while it is active.
  sim.AddFault({Match::Function(0x12), Fault::Action::kSilent});
  LinkStatus first = 0;
  std::thread other([&] { first = AskMode(600); });
  while (!link->Request().IsActive()) std::this_thread::yield();
  const int64_t t0 = NowMs();
  // Refused without queueing: both calls return within 500 ms, before the first request could have
  // ended.
  EXPECT_EQ(link->RequestMode(), linkstatus::kBusy);
  EXPECT_EQ(link->SendFunction79(1), linkstatus::kBusy);
  EXPECT_LT(NowMs() - t0, 500);
  // The other thread writes its result into a local variable, so the join must come before that is
  // read.
  other.join();
  EXPECT_EQ(first, linkstatus::kTimeOut);
  EXPECT_EQ(link->RequestMode(), 0u);  // usable again
}

TEST_F(RequestEngineTest, CancelFailsTheRestOfTheOperationUntilClose) {
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kSilent});
  // Opening the window here makes the cancel belong to the whole operation: it outlasts the
  // request it ended, until Close. A request that opens its own window clears the cancel itself,
  // as the next test shows.
  ASSERT_TRUE(link->Open());
  After(50, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
  EXPECT_EQ(link->RequestPrograms(2, -1), linkstatus::kCancelled);
  EXPECT_TRUE(link->IsCancelled());
  // Taken after the cancel, so that it includes the request that was cancelled and any later
  // message would show as a difference.
  const size_t sent = ReceivedCount();
  EXPECT_EQ(link->RequestMode(), linkstatus::kCancelled);
  EXPECT_EQ(link->SendFunction79(0), linkstatus::kCancelled);
  EXPECT_EQ(ReceivedCount(), sent);  // nothing went out
  link->Close();
  EXPECT_FALSE(link->IsCancelled());
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, ARequestThatOpenedItsWindowClearsItsCancelAtItsEnd) {
  sim.AddFault({Match::Function(0x72, 0x17), Fault::Action::kSilent});
  After(50, [this] { EXPECT_TRUE(progress.Last()->PressCancel()); });
  EXPECT_EQ(link->RequestArpPatterns(-1), linkstatus::kCancelled);
  EXPECT_EQ(progress.Last()->titles.front(), "PLIMB2 Plug-In Editor");
  EXPECT_FALSE(progress.Last()->open);
  EXPECT_FALSE(link->IsCancelled());
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, AWaitWithoutWindowGivesUpAfterOneSecond) {
  sim.AddFault({Match::Function(0x12), Fault::Action::kSilent});
  const int64_t t0 = NowMs();
  EXPECT_EQ(link->RequestMode(), linkstatus::kTimeOut);
  // The limit is one second; the 10 ms less allows for rounding of the clock.
  EXPECT_GE(NowMs() - t0, 990);
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, AWaitInTheWindowLastsAsLongAsBytesKeepComing) {
  // A bank arrives over more than the one-second silence allowed, never pausing that long.
  sim.AddFault({Match::Function(0x72, 0x0F), Fault::Action::kRate, 200000});
  const Bytes request = sysex::BuildDumpRequest(0, 0x0F, 4, 0, 0);
  const Bytes reply = reqtemplate::AnyProgramDump(0), error = reqtemplate::StatusReply(0);
  CSysExRequest::Spec spec;
  // The expected length follows from the packing, which turns 7 bytes into 8: 273,920 bytes are
  // 39,131 groups and 3 bytes over, so 313,048 + 4 = 313,052. With 12 header bytes and the closing
  // F7 that makes 313,065.
  spec.flags = 13;
  spec.message = request.data();
  spec.messageLength = static_cast<uint32_t>(request.size());
  spec.expected = reply;
  spec.error = error;
  spec.expectedLength = 313065;
  const int64_t t0 = NowMs();
  EXPECT_EQ(link->Transact(spec, 1000), 0u);
  // Longer than the 1,000 ms given to Transact, yet successful: the limit applies to silence
  // between bytes and not to the transfer as a whole.
  EXPECT_GT(NowMs() - t0, 1000);
  ASSERT_EQ(model.Named("OnPrograms").size(), 1u);
  EXPECT_EQ(model.Named("OnPrograms")[0].data.size(), 273920u);
  // The window showed the bank arriving.
  EXPECT_GT(progress.Last()->refreshes, 2);
}

TEST_F(RequestEngineTest, InstrumentStatusesThroughTheErrorTemplate) {
  const Bytes program(2140, 0x55);
  struct Case {
    uint8_t function;
    int sub;
    uint8_t status;
    std::function<LinkStatus()> op;
    LinkStatus result;
  } cases[] = {
      {0x73, 0x00, 0x00, [&] { return link->TransmitPrograms(3, 5, program.data(), 2140, false); }, 0},
      {0x73, 0x00, 0x01, [&] { return link->TransmitPrograms(3, 5, program.data(), 2140, false); }, 0xC0000001},
      {0x77, -1, 0x02, [&] { return link->WriteProgram(3, 5); }, 0xC0000002},  // write-protected
      {0x72, 0x02, 0x03, [&] { return link->RequestMulti(7); }, 0xC0000003},
      {0x4E, -1, 0x04, [&] { return link->SendModeChange(3); }, 0xC0000004},   // mode is wrong
      {0x76, 0x02, 0x05, [&] { return link->StoreMultis(); }, 0xC0000005},
      {0x76, 0x1B, 0x40, [&] { return link->StoreFavorites(true); }, 0xC0000040},
      {0x77, -1, 0x41, [&] { return link->WriteCombination(1, 1); }, 0xC00000FF},
      // A dump request answered with "done" instead of the dump fails as an error.
      {0x72, 0x03, 0x00, [&] { return link->RequestGlobal(); }, linkstatus::kError},
  };
  // The instrument's status byte becomes the low byte of the result, so 0x05 gives 0xC0000005 and
  // 0x40 gives 0xC0000040. 0 is success where no data was asked for, and 0x41 comes back as
  // 0xC00000FF.
  for (const Case& c : cases) {
    sim.AddFault({Match::Function(c.function, c.sub), Fault::Action::kStatus, c.status});
    EXPECT_EQ(c.op(), c.result) << std::hex << int(c.function) << " " << int(c.status);
  }
  EXPECT_EQ(sim.Mode(), 2);  // the refused mode change changed nothing
}

TEST_F(RequestEngineTest, ASendThatFailsFailsTheRequestAtOnce) {
  // The output reports a failure for the send itself, so there is no reply to wait for.
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kFail);
  const int64_t t0 = NowMs();
  EXPECT_EQ(link->RequestMode(), linkstatus::kError);
  EXPECT_EQ(link->SendFunction79(3), linkstatus::kError);  // a message without reply says so too
  // Below the one-second time-out, which shows that the failed send ended the request and not the
  // silence after it.
  EXPECT_LT(NowMs() - t0, 900);
  // The completion mode stays with the backend until it is set again, so it has to be restored
  // before the request that must succeed.
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kImmediate);
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, ASendThatNeverCompletesEndsWithinItsLimits) {
  // The bytes can reach the instrument even when the output reports no completion. Silence makes
  // sure that no reply ends the request instead of its limits.
  sim.AddFault({Match::Function(0x12), Fault::Action::kSilent});
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kNever);
  const int64_t t0 = NowMs();
  EXPECT_EQ(link->RequestMode(), linkstatus::kTimeOut);
  EXPECT_LT(NowMs() - t0, 3 * CMIDIOut::SysExTimeoutMs(1024));
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kImmediate);
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, RepliesThatComeBeforeTheModalLoopStillComplete) {
  // The instrument answers from the sender's own thread, so the reply often beats the wait.
  Bytes global(4988, 0x2A);
  global[Q52730::image::kGlobalMidiChannelByte] = 0x20;  // the instrument stays on channel 1
  // Set once for all 25 rounds and far beyond the time they need. If a reply were missed, the
  // round would end as cancelled and fail the assertion instead of blocking the test run.
  After(8000, [this] { progress.Last()->PressCancel(); });  // would end a hang, with "cancelled"
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(link->TransmitGlobal(global.data(), 4988), 0u) << i;
  }
  // The dump leaves and is stored whole, so comparing the memory also shows that the early replies
  // did not cut a transfer short.
  EXPECT_EQ(sim.Memory().global, global);
}

TEST_F(RequestEngineTest, LateRepliesNeverTouchTheNextRequest) {
  // Replies that come around the end of their requests, many times over (ThreadSanitizer
  // watches the templates and the record).
  for (int i = 0; i < 30; ++i) {
    // Delays of 0 to 3 ms against a time-out of 2 ms put replies on both sides of the request's
    // end. Which side wins depends on scheduling, so both results are accepted.
    sim.AddFault({Match::Function(0x12), Fault::Action::kDelay, static_cast<uint32_t>(i % 4)});
    const LinkStatus s = AskMode(2);
    EXPECT_TRUE(s == 0 || s == linkstatus::kTimeOut) << std::hex << s;
  }
  // Lets the last late replies arrive first, so the final request is tried with them already
  // handled.
  sim.WaitIdle(1000);
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(RequestEngineTest, WaitWithProgressPausesWithTheWindowLive) {
  ASSERT_TRUE(link->Open());
  ASSERT_TRUE(link->SetProgressStage("Searching...", 1, 1, 0));
  const int64_t t0 = NowMs();
  EXPECT_EQ(link->WaitWithProgress(150), 0u);
  EXPECT_GE(NowMs() - t0, 140);
  After(20, [this] { progress.Last()->PressCancel(); });
  // A cancel during the pause does not change the pause's own result, which is still 0. The caller
  // learns of it from IsCancelled or from the next call, which returns kCancelled.
  EXPECT_EQ(link->WaitWithProgress(5000), 0u);
  EXPECT_TRUE(link->IsCancelled());
  EXPECT_EQ(link->WaitWithProgress(10), linkstatus::kCancelled);
  link->Close();
}

// A link paired with the piece-recording device, pauses scaled to nothing.
class RequestBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main loop is set before the link is made and unset after the link has gone, since the
    // link runs on this loop.
    plimb2::RunLoop::SetMainForTesting(&loop);
    linkpause::SetScale(0);
    link = linktest::MakeLink(backend, loop, progress);
    ASSERT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Pieces:MIDI Out", "PLIMB2 Pieces:MIDI In"));
  }
  void TearDown() override {
    link.reset();
    plimb2::RunLoop::SetMainForTesting(nullptr);
    // The scale is shared by the whole process, so it goes back to 1 for the tests that follow.
    linkpause::SetScale(1);
  }

  // The device keeps references to the backend and the simulator, so they are declared before it
  // and outlive it.
  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  PieceDevice device{backend, sim};
  linktest::ProgressLogs progress;
  linktest::RecordingCallback model;
  std::unique_ptr<Q52730::CRemoteMIDIImpl> link;
};

TEST_F(RequestBlocksTest, MessagesAndDataGoOutInBlocksOf1024) {
  device.ClearPieces();
  Bytes raw(1030, 0x00);
  raw.front() = 0xF0;
  raw.back() = 0xF7;
  CSysExRequest::Spec spec;
  // Send without wait: Transact returns when the message is out, and the time-out of 0 plays no
  // part in a reply.
  spec.flags = CSysExRequest::kSend;
  spec.message = raw.data();
  spec.messageLength = static_cast<uint32_t>(raw.size());
  EXPECT_EQ(link->Transact(spec, 0), 0u);
  // The cut depends on length alone: 1,030 bytes are one full block of 1,024 and a rest of 6.
  EXPECT_EQ(device.Pieces(), (std::vector<size_t>{1024, 6}));

  device.ClearPieces();
  // Packing turns 2,140 bytes into 305 groups of 8 and a last one of 6, which is 2,446. The
  // message of 2,459 bytes then leaves 411 after two full blocks.
  const Bytes program(2140, 0xFF);
  EXPECT_EQ(link->TransmitPrograms(3, 7, program.data(), 2140, false), 0u);
  EXPECT_EQ(device.Pieces(), (std::vector<size_t>{1024, 1024, 411}));  // 12 + 2,446 + 1
  plimb2sim::SimMemory memory = sim.Memory();
  const auto stored = memory.Program(3, 7);
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), program);
}

TEST_F(RequestBlocksTest, ARequestOfOneBlockGoesOutOnceFromItsCallerUnlessTheOutputWouldWait) {
  const std::thread::id caller = std::this_thread::get_id();
  // The observer is told the pause as requested, so the test sees 5 ms although the fixture scales
  // the real pause to nothing.
  linkpause::SetObserverForTesting(&RecordPause);
  TakePauses();

  // Requests and messages of one block: sent here, once, after the receive pause where one
  // is due.
  const Bytes program(2140, 0x21);
  struct Case {
    const char* what;
    std::function<LinkStatus()> op;
    std::vector<uint32_t> pauses;
  } cases[] = {
      {"mode request", [&] { return link->RequestMode(); }, {}},
      {"global request", [&] { return link->RequestGlobal(); }, {5}},
      {"master volume", [&] { return link->SendMasterVolume(100); }, {}},
  };
  for (const Case& c : cases) {
    device.ClearPieces();
    EXPECT_EQ(c.op(), 0u) << c.what;
    // Comparing with a list of one checks two things: the message went out once, and on the
    // calling thread.
    EXPECT_EQ(device.Threads(), std::vector<std::thread::id>{caller}) << c.what;
    EXPECT_EQ(TakePauses(), c.pauses) << c.what;
  }
  // Data goes out in blocks from the sender.
  device.ClearPieces();
  EXPECT_EQ(link->TransmitPrograms(3, 7, program.data(), 2140, false), 0u);
  ASSERT_EQ(device.Threads().size(), 3u);
  for (std::thread::id t : device.Threads()) EXPECT_NE(t, caller);

  // An output that would make the caller wait: the sender sends it, once, and the pause
  // before the receive is not made twice.
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kNever);
  device.ClearPieces();
  // Drops the pauses made by the program transfer above, so the count below belongs to this
  // request alone.
  TakePauses();
  const Bytes request = sysex::BuildDumpRequest(0, 0x03, 0, 0, 0);
  const Bytes reply = reqtemplate::DumpReply(0, 0x03);
  CSysExRequest::Spec spec;
  spec.flags = CSysExRequest::kSend | CSysExRequest::kWait | CSysExRequest::kReceiveProgress;
  spec.message = request.data();
  spec.messageLength = static_cast<uint32_t>(request.size());
  spec.expected = reply;
  spec.expectedLength = 5714;
  // No answer comes, so the request ends by its 300 ms time-out and the pieces and pauses can be
  // counted afterwards.
  sim.AddFault({Match::Function(0x72, 0x03), Fault::Action::kSilent});
  EXPECT_EQ(link->Transact(spec, 300), linkstatus::kTimeOut);
  EXPECT_EQ(device.Pieces(), std::vector<size_t>{request.size()});
  ASSERT_EQ(device.Threads().size(), 1u);
  EXPECT_NE(device.Threads()[0], caller);
  // One pause of 5 ms, not two: it is made once even though the request changed threads on its way
  // out.
  EXPECT_EQ(TakePauses(), std::vector<uint32_t>{5});
  backend.SetSysExCompletion(device.Refs().destination, plimb2::midi::LoopbackBackend::SysExCompletion::kImmediate);
  EXPECT_EQ(link->RequestMode(), 0u);
  // The observer is global and would go on recording in later tests if it stayed installed.
  linkpause::SetObserverForTesting(nullptr);
}

}  // namespace
