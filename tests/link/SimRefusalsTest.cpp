// The simulated instrument as a strict peer: what the instrument cannot take is refused with the
// error reply (or, for messages without a reply, ignored), recorded as a violation, and changes
// nothing; the neighbouring messages it can take are answered as usual.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "tools/plimb2-sim/SimInstrument.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace {

using plimb2sim::Bytes;

// Gathers what the simulator emits. The lock lets Emit and Take run on different threads.
class Capture : public plimb2sim::IEmitter {
 public:
  bool Emit(const plimb2sim::PacketList& packets) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Packet borders are dropped here, so a reply split over several packets is whole again before
    // Take cuts it.
    for (const Bytes& p : packets) joined.insert(joined.end(), p.begin(), p.end());
    return true;
  }
  // What came, cut after each F7.
  std::vector<Bytes> Take() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Bytes> out;
    Bytes current;
    for (uint8_t b : joined) {
      current.push_back(b);
      // A moved-from vector has no specified content, so it is cleared before the next message is
      // gathered in it.
      if (b == 0xF7) out.push_back(std::move(current)), current.clear();
    }
    // Bytes after the last F7 become an entry of their own, so an unfinished reply fails the
    // comparison instead of going unnoticed.
    if (!current.empty()) out.push_back(current);
    joined.clear();
    return out;
  }
  std::mutex mutex;
  Bytes joined;
};

// Puts the header for channel 0 (30h + 0) before the rest, which has to bring its own function
// byte and closing F7.
Bytes Own(std::initializer_list<uint8_t> rest) {
  Bytes m = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49};
  m.insert(m.end(), rest);
  return m;
}

const Bytes kError = Own({0x24, 0x01, 0xF7});
const Bytes kDone = Own({0x24, 0x00, 0xF7});

// A program dump with one packed byte more than its data packs into.
Bytes ProgramDumpWithAStrayByte() {
  // 2140 data bytes pack into 2140 + 306 = 2446, one extra byte for each started group of seven;
  // the stray byte makes it 2447.
  Bytes m = sysex::BuildDump(0, 0x00, 0, 0, 5, Bytes(2140, 0x11));
  // Inserted before the last byte, so the message still ends in F7 and only the length of its
  // packed data is wrong.
  m.insert(m.end() - 1, 0x01);
  return m;
}

class SimRefusalsTest : public ::testing::Test {
 protected:
  // The capture is declared before the simulator, so it is built first and destroyed last; the
  // destructor detaches it before either goes.
  SimRefusalsTest() { sim.SetEmitter(&capture); }
  ~SimRefusalsTest() override { sim.SetEmitter(nullptr); }

  // Waiting for idle comes before Take, so that the replies compared are those to this message and
  // none is left over for the next one.
  std::vector<Bytes> Send(const Bytes& message) {
    sim.Receive(message.data(), message.size());
    sim.WaitIdle(5000);
    return capture.Take();
  }

  Capture capture;
  plimb2sim::CSimInstrument sim;
};

TEST_F(SimRefusalsTest, WhatTheInstrumentCannotTakeIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    Bytes message;
    std::vector<Bytes> replies;
  } cases[] = {
      {"store of program bank 10", sysex::BuildStoreRequest(0, 0x00, 10), {kError}},
      {"store of a preset program bank", sysex::BuildStoreRequest(0, 0x00, 11), {kError}},
      {"store of combination bank 7", sysex::BuildStoreRequest(0, 0x01, 7), {kError}},
      {"store of the global data", sysex::BuildStoreRequest(0, 0x03, 0), {kError}},
      {"store of the multis with a bank", sysex::BuildStoreRequest(0, 0x02, 1), {kError}},
      {"mode change to mode 11", sysex::BuildModeChange(0, 11), {kError}},
      {"mode change to mode 127", sysex::BuildModeChange(0, 0x7F), {kError}},
      {"write with a byte 9", Own({0x77, 0x00, 0x03, 0x01, 0x07, 0xF7}), {kError}},
      {"current-buffer dump of buffer 3", sysex::BuildCurrentBufferDump(0, 3, Bytes(1980, 0x22)), {kError}},
      {"current-buffer dump without its header", Own({0x75, 0x00, 0xF7}), {kError}},
      {"dump without its header", Own({0x73, 0x00, 0x00, 0x00, 0xF7}), {kError}},
      {"dump with a stray packed byte", ProgramDumpWithAStrayByte(), {kError}},
      {"drum kit of bank code 01", sysex::BuildDump(0, 0x04, 0x01, 0, 3, Bytes(8728, 0x33)), {kError}},
      {"drum kit 42 + 16", sysex::BuildDump(0, 0x04, 0x40, 0, 16, Bytes(8728, 0x33)), {kError}},
      {"request of a drum kit of bank code 01", sysex::BuildDumpRequest(0, 0x04, 0x01, 0, 3), {kError}},
      {"state set to 2", sysex::BuildStateSet(0, 2), {}},
  };
  // Taken once before the loop: each case is compared with the untouched instrument, so a change
  // made by one case also shows in those after it.
  const std::vector<uint8_t> image = sim.Memory().ToImage();
  const int mode = sim.Mode();
  const uint8_t state = sim.State55();
  for (const Case& c : cases) {
    // Violations add up over the cases, so each case has to raise the count it started from.
    const size_t violations = sim.Violations().size();
    EXPECT_EQ(Send(c.message), c.replies) << c.what;
    EXPECT_GT(sim.Violations().size(), violations) << c.what;
    // Compared inside EXPECT_TRUE, so a failure prints the name of the case and not the whole
    // image.
    EXPECT_TRUE(sim.Memory().ToImage() == image) << c.what << " changed the memory";
    EXPECT_EQ(sim.Mode(), mode) << c.what;
    EXPECT_EQ(sim.State55(), state) << c.what;
  }
}

TEST_F(SimRefusalsTest, TheirNeighboursAreTaken) {
  struct Case {
    const char* what;
    Bytes message;
    std::vector<Bytes> replies;
  } cases[] = {
      {"store of program bank 9", sysex::BuildStoreRequest(0, 0x00, 9), {kDone}},
      {"store of combination bank 6", sysex::BuildStoreRequest(0, 0x01, 6), {kDone}},
      {"store of the favorites", sysex::BuildStoreRequest(0, 0x1B, 0), {kDone}},
      {"mode change to mode 10", sysex::BuildModeChange(0, 10), {kDone}},
      {"drum kit 42 + 15", sysex::BuildDump(0, 0x04, 0x40, 0, 15, Bytes(8728, 0x33)), {kDone}},
      {"state set to 1", sysex::BuildStateSet(0, 1), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(c.message), c.replies) << c.what;
  // The streamed text is evaluated only when the check fails, which is when the list has a first
  // entry.
  EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  EXPECT_EQ(sim.Mode(), 10);
  // A state set has no reply, so this is what shows that it took effect.
  EXPECT_EQ(sim.State55(), 1);
  plimb2sim::SimMemory memory = sim.Memory();
  // Bank code 40h counts from 42, so number 15 is kit 42 + 15 = 57.
  const auto kit = memory.DrumKit(57);
  EXPECT_EQ(Bytes(kit.begin(), kit.end()), Bytes(8728, 0x33));
}

}  // namespace
