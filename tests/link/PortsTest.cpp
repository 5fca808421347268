/*
 * Checks how MIDI ports are found, named, opened and used, with a loopback backend in place of the
 * system's. Enumeration turns endpoints into PortRecord entries, and Open takes such a record,
 * reads the endpoint reference out of it and connects. From then on the output passes bytes to the
 * device handler, and the input cuts incoming packets into messages for its callback. Loopback
 * input is delivered asynchronously, so tests call Flush before they look at what arrived. Two
 * small backends written here replace the loopback one to force exceptions and to deliver packets
 * directly.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include "link/CCoreMIDIIn.h"
#include "link/CoreMIDIOut.h"
#include "link/PortNaming.h"
#include "link/ZRTException.h"
#include "platform/midi/LoopbackBackend.h"

namespace {

using plimb2::midi::LoopbackBackend;
using Bytes = std::vector<uint8_t>;

// Collects what an input reports. The callbacks can run on the backend's thread, hence the mutex,
// and the bytes are copied so that the checks do not depend on the caller's buffer.
struct Recording : IMIDIInCallback {
  std::mutex m;
  std::vector<Bytes> shorts, sysex;
  int aborted = 0;
  void OnShortMessage(IMIDIIn*, int64_t stamp, const uint8_t* b, size_t n) override {
    EXPECT_EQ(stamp, 0);
    std::lock_guard<std::mutex> l(m);
    shorts.emplace_back(b, b + n);
  }
  void OnSysEx(IMIDIIn*, int64_t, const uint8_t* b, size_t n) override {
    std::lock_guard<std::mutex> l(m);
    sysex.emplace_back(b, b + n);
  }
  void OnSysExAborted(IMIDIIn*) override {
    std::lock_guard<std::mutex> l(m);
    ++aborted;
  }
};

// The device's end of the output: keeps each message together with the flag telling System
// Exclusive from short ones.
struct DeviceLog : LoopbackBackend::IDeviceHandler {
  std::mutex m;
  std::vector<std::pair<Bytes, bool>> received;
  void OnReceive(uint32_t, const uint8_t* b, size_t n, bool sysex) override {
    std::lock_guard<std::mutex> l(m);
    received.emplace_back(Bytes(b, b + n), sysex);
  }
};

class Ports : public ::testing::Test {
 protected:
  LoopbackBackend backend;
  DeviceLog log;
  // The fields are device name, manufacturer, model, source name and destination name. The
  // initializer calls into backend, so backend must stay declared above it.
  LoopbackBackend::DeviceRefs synth = backend.AddDevice({"PLIMB2", "DAVU INC.", "PLIMB2", "Port 1", "Port 1"}, &log);

  PortRecord SourceRecord() {
    std::vector<PortRecord> list;
    CCoreMIDIIn in(backend);
    in.Enumerate(list);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. An empty list therefore gives an empty record, which the caller's Open then
    // refuses.
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? PortRecord{} : list[0];
  }
};

TEST_F(Ports, EnumeratesOnlyTheInstrument) {
  struct Case {
    const char* manufacturer;
    const char* model;
    bool listed;
  };
  // With "DAVU" the model may go on after "PLIMB2", while "DAVU INC." needs exactly that model.
  // Upper and lower case count.
  const Case cases[] = {
      {"DAVU INC.", "PLIMB2", true},  {"DAVU", "PLIMB2", true},        {"DAVU", "PLIMB2 module", true},
      {"DAVU INC.", "PLIMB2 module", false}, {"DAVU", "PLIMB", false}, {"Other", "PLIMB2", false},
      {"davu", "PLIMB2", false},
  };
  LoopbackBackend b;
  std::vector<uint32_t> expected;
  for (const auto& c : cases) {
    // The sixth field, which marks a hardware port, is left out. That matters, because a hardware
    // port of another maker would be listed too.
    auto refs = b.AddDevice({std::string("Dev ") + c.model, c.manufacturer, c.model, "In", "Out"});
    if (c.listed) expected.push_back(refs.destination);
    EXPECT_EQ(portnaming::IsInstrument(c.manufacturer, c.model), c.listed) << c.manufacturer << "/" << c.model;
  }
  CoreMIDIOut out(b);
  std::vector<PortRecord> list;
  out.Enumerate(list);
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].kind, PortRecord::kKindCoreMIDI);
    ASSERT_EQ(list[i].inst.size(), 4u);
    uint32_t ref;
    // The record holds the reference as four plain bytes; memcpy reads them without relying on
    // their alignment.
    std::memcpy(&ref, list[i].inst.data(), 4);
    EXPECT_EQ(ref, expected[i]);
  }
  EXPECT_EQ(list[0].name, "Dev PLIMB2:Out");

  // A failing system lists nothing and throws nothing.
  b.SetEnumerationFails(true);
  // Both directions add to the same list, so one check at the end covers them.
  std::vector<PortRecord> none;
  out.Enumerate(none);
  CCoreMIDIIn(b).Enumerate(none);
  EXPECT_TRUE(none.empty());
}

// Spaces, tabs and line ends are dropped at both ends, but a blank inside a name still counts, as
// in "DAVU I NC.". The strings with NULs are built with an explicit length, because otherwise they
// would end at the first NUL and test nothing.
TEST(PortNaming, NamesAreReadWithoutTheBlanksAroundThem) {
  struct Case {
    const char* manufacturer;
    const char* model;
    bool instrument;
  } cases[] = {
      {"DAVU INC.   ", "PLIMB2  ", true},
      {" DAVU", "PLIMB2\n", true},
      {"DAVU\t", " PLIMB2 module ", true},
      {"DAVU INC.", "PLIMB2 ", true},
      {"DAVU I NC.", "PLIMB2", false},
      {"DAVU INC.", "PLIMB2 module", false},
      {"  ", "PLIMB2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(portnaming::IsInstrument(c.manufacturer, c.model), c.instrument) << c.manufacturer << "/" << c.model;
  // USB strings read from a file may end in NULs.
  EXPECT_TRUE(portnaming::IsInstrument(std::string("DAVU\0\0", 6), std::string("PLIMB2\0", 7)));
}

TEST(PortNaming, HardwarePortsOfOtherMakersComeAfterTheInstrument) {
  // An interface's DIN port may have the instrument behind it: the identity request finds out.
  LoopbackBackend b;
  // Added first but expected last, so the order cannot simply be that of the backend. The final
  // true marks it as hardware, which is what gets it listed in spite of its maker; the soft synth
  // has false there and is left out.
  auto iface = b.AddDevice({"USB MIDI Interface", "Some Maker", "UM-1", "MIDI 1", "MIDI 1", true});
  auto synth = b.AddDevice({"PLIMB2", "DAVU", "PLIMB2", "Out", "In"});
  b.AddDevice({"Soft Synth", "Program", "Synth", "Out", "In", false});
  auto named = b.AddDevice({"PLIMB2 USB", "DAVU INC.", "PLIMB2", "Out", "In", true});
  std::vector<PortRecord> outs, ins;
  CoreMIDIOut(b).Enumerate(outs);
  CCoreMIDIIn(b).Enumerate(ins);
  auto refs = [](const std::vector<PortRecord>& list) {
    std::vector<uint32_t> r;
    for (const auto& p : list) {
      uint32_t ref;
      std::memcpy(&ref, p.inst.data(), 4);
      r.push_back(ref);
    }
    return r;
  };
  EXPECT_EQ(refs(outs), (std::vector<uint32_t>{synth.destination, named.destination, iface.destination}));
  EXPECT_EQ(refs(ins), (std::vector<uint32_t>{synth.source, named.source, iface.source}));
  EXPECT_EQ(outs[2].name, "USB MIDI Interface:MIDI 1");
}

// A backend whose every call fails with something other than a BackendError.
class ThrowingBackend final : public plimb2::midi::IMidiBackend {
 public:
  explicit ThrowingBackend(int how) : how_(how) {}
  std::vector<plimb2::midi::EndpointInfo> Sources() override { Throw(); }
  std::vector<plimb2::midi::EndpointInfo> Destinations() override { Throw(); }
  std::unique_ptr<plimb2::midi::IOutputConnection> OpenOutput(uint32_t, const std::string&,
                                                              const std::string&) override {
    Throw();
  }
  std::unique_ptr<plimb2::midi::IInputConnection> OpenInput(uint32_t, const std::string&, const std::string&,
                                                            plimb2::midi::IPacketSink*) override {
    Throw();
  }

 private:
  // noreturn lets the overrides above do without a return statement, although they have return
  // types.
  [[noreturn]] void Throw() {
    if (how_ == 0) throw std::runtime_error("no sequencer");
    if (how_ == 1) throw std::bad_alloc();
    // An int is not derived from std::exception, so a handler for that type alone would let it
    // through.
    throw 42;
  }
  int how_;
};

TEST(PortsFailing, AnyExceptionFromTheBackendIsAFalseAnswer) {
  for (int how : {0, 1, 2}) {
    SCOPED_TRACE(how);
    ThrowingBackend b(how);
    CoreMIDIOut out(b);
    CCoreMIDIIn in(b);
    // The reference 7 is not zero and has the full length, so the record passes the checks in Open
    // and the backend is really called.
    PortRecord r = portnaming::MakeRecord({7, "x", "y", "", ""});
    Recording cb;
    // Both start as true, so a false afterwards must have come from Open.
    bool outOpened = true, inOpened = true;
    EXPECT_NO_THROW(outOpened = out.Open(&r));
    EXPECT_NO_THROW(inOpened = in.Open(&r, &cb));
    EXPECT_FALSE(outOpened);
    EXPECT_FALSE(inOpened);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(in.IsOpen());
    std::vector<PortRecord> list;
    EXPECT_NO_THROW(out.Enumerate(list));
    EXPECT_NO_THROW(in.Enumerate(list));
    EXPECT_TRUE(list.empty());
  }
}

// Keeps the sink of the input it opens, so that a test delivers to it as the backend's thread does.
class SinkBackend final : public plimb2::midi::IMidiBackend {
 public:
  // Not owned. It belongs to the input under test and may be used only while that input is open.
  plimb2::midi::IPacketSink* sink = nullptr;
  std::vector<plimb2::midi::EndpointInfo> Sources() override { return {}; }
  std::vector<plimb2::midi::EndpointInfo> Destinations() override { return {}; }
  std::unique_ptr<plimb2::midi::IOutputConnection> OpenOutput(uint32_t, const std::string&,
                                                              const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<plimb2::midi::IInputConnection> OpenInput(uint32_t, const std::string&, const std::string&,
                                                            plimb2::midi::IPacketSink* s) override {
    sink = s;
    // A connection that does nothing, but not null, so that Open succeeds.
    return std::make_unique<plimb2::midi::IInputConnection>();
  }
};

// Lets a test set how many bytes the callback says are still to come.
struct Telling : Recording {
  size_t told = 0;
  size_t BytesToCome(IMIDIIn*) override { return told; }
};

TEST(PortsToCome, TheInputTellsWhatIsToComeLessWhatItStillHoldsBack) {
  SinkBackend backend;
  CCoreMIDIIn in(backend);
  PortRecord r = portnaming::MakeRecord({7, "PLIMB2", "Port 1", "", ""});
  Telling cb;
  ASSERT_TRUE(in.Open(&r, &cb));
  ASSERT_NE(backend.sink, nullptr);
  // Delivers on the test's own thread and returns when the input is done, so the results can be
  // read without Flush or a lock.
  const auto deliver = [&](const Bytes& b) {
    const plimb2::midi::Packet p{b.data(), b.size()};
    backend.sink->OnPackets(&p, 1);
  };
  cb.told = 10000;
  EXPECT_EQ(backend.sink->BytesToCome(), 0u);  // no message open
  // A start byte and 99 data bytes without an end, which leaves the message open.
  Bytes head(100, 0x01);
  head[0] = 0xF0;
  deliver(head);
  ASSERT_TRUE(cb.sysex.empty());  // held back, not yet handed on
  // The 100 bytes held back are part of the announced 10000, leaving 9900.
  EXPECT_EQ(backend.sink->BytesToCome(), 10000u - 100u);
  cb.told = 60;
  // 60 announced but 100 held: the answer stops at 0, as an unsigned difference would wrap to a
  // huge number.
  EXPECT_EQ(backend.sink->BytesToCome(), 0u);
  deliver({0x02, 0xF7});
  EXPECT_EQ(cb.sysex.size(), 1u);
  // told is still 60, but the message has ended, so nothing is to come.
  EXPECT_EQ(backend.sink->BytesToCome(), 0u);
  // cb is declared after in and so destroyed before it; closing here ends the input's use of it
  // first.
  in.Close();
}

TEST(PortNaming, NamesFitTheSetupRows) {
  // The device name has 30 bytes, the colon one and the endpoint name 22, as each accented letter
  // takes two: 53 bytes before any shortening.
  plimb2::midi::EndpointInfo e{7, "A very long device name indeed", "and its endpoint \xC3\xA9t\xC3\xA9", "", ""};
  PortRecord r = portnaming::MakeRecord(e);
  EXPECT_LE(r.name.size(), portnaming::kMaxPortName);
  // rfind from position 0 tests for a prefix. The shortening must therefore come off the
  // endpoint's part.
  EXPECT_EQ(r.name.rfind("A very long device name indeed:", 0), 0u);
  plimb2::midi::EndpointInfo unnamed{7, "", "Port", "", ""};
  // Without a device name the result is empty, even though the endpoint has one.
  EXPECT_EQ(portnaming::MakeRecord(unnamed).name, "");
}

TEST_F(Ports, OpenChecksTheRecord) {
  CoreMIDIOut out(backend);
  CCoreMIDIIn in(backend);
  Recording cb;
  EXPECT_FALSE(out.Open(nullptr));
  EXPECT_FALSE(in.Open(nullptr, &cb));
  // Three bytes, one too few for a reference.
  PortRecord shortInst{1, "x", {1, 2, 3}};
  EXPECT_FALSE(out.Open(&shortInst));
  PortRecord zero{1, "x", {0, 0, 0, 0}};
  EXPECT_FALSE(out.Open(&zero));
  // Well formed, but the backend has no endpoint with this number, so the failure comes from
  // opening it.
  PortRecord unknown = portnaming::MakeRecord({9999, "x", "y", "", ""});
  EXPECT_FALSE(out.Open(&unknown));
  EXPECT_FALSE(in.Open(&unknown, &cb));
  EXPECT_FALSE(out.IsOpen());
  // Sending without an open port answers false; the log below confirms that nothing reached the
  // device.
  EXPECT_FALSE(out.SendShort(reinterpret_cast<const uint8_t*>("\x90\x3C\x40"), 3));
  EXPECT_FALSE(out.SendSysEx(reinterpret_cast<const uint8_t*>("\xF0\xF7"), 2, 100));
  EXPECT_TRUE(log.received.empty());

  // ADD_FAILURE is reached only if RefOf returns. An exception of another type is not caught here
  // and fails the test as well.
  try {
    portnaming::RefOf(nullptr);
    ADD_FAILURE();
  } catch (const ZRTNullException& e) {
    EXPECT_STREQ(e.what(), "pdk is NULL");
  }
  try {
    portnaming::RefOf(&shortInst);
    ADD_FAILURE();
  } catch (const ZRTIfNotException& e) {
    EXPECT_STREQ(e.what(), "(pdk->inst.size() >= sizeof(MIDIEndpointRef)) is not");
  }
  // Without a text the message is made from the status alone; a null text must not be read.
  EXPECT_STREQ(ZRTMacOSException(-22, nullptr).what(), "MacOS Error ID=-22");
  EXPECT_EQ(ZRTMacOSException(-22, "x").status(), -22);
  EXPECT_STREQ(ZRTException(nullptr, nullptr).what(), "");
}

TEST_F(Ports, OutputSendsShortAndSysEx) {
  std::vector<PortRecord> list;
  CoreMIDIOut out(backend);
  out.Enumerate(list);
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(out.Open(&list[0], 4, 1024));
  EXPECT_TRUE(out.IsOpen());
  const uint8_t note[] = {0x90, 0x3C, 0x40};
  const uint8_t sx[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  EXPECT_TRUE(out.SendShort(note, 3));
  EXPECT_TRUE(out.SendSysEx(sx, sizeof(sx), 1000));
  // Checked right after the sends without Flush: what was sent must have reached the device by the
  // time each call returns.
  ASSERT_EQ(log.received.size(), 2u);
  EXPECT_EQ(log.received[0], std::make_pair(Bytes(note, note + 3), false));
  EXPECT_EQ(log.received[1], std::make_pair(Bytes(sx, sx + 6), true));

  backend.SetSysExCompletion(synth.destination, LoopbackBackend::SysExCompletion::kFail);
  EXPECT_FALSE(out.SendSysEx(sx, sizeof(sx), 1000));
  // A send that never completes gives up after its time-out.
  backend.SetSysExCompletion(synth.destination, LoopbackBackend::SysExCompletion::kNever);
  // The short time-out of 20 keeps the test from waiting long for a completion that does not come.
  EXPECT_FALSE(out.SendSysEx(sx, sizeof(sx), 20));

  out.Close();
  EXPECT_FALSE(out.IsOpen());
  EXPECT_FALSE(out.SendShort(note, 3));
}

TEST_F(Ports, InputDeliversWhatTheDeviceEmits) {
  PortRecord record = SourceRecord();
  CCoreMIDIIn in(backend);
  Recording cb;
  ASSERT_TRUE(in.Open(&record, &cb, 1024, 2048));
  EXPECT_TRUE(in.IsOpen());
  // One packet with two messages must give two callbacks.
  backend.Emit(synth.source, {{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}});
  // The reverse case: one message spread over three packets must arrive as one piece.
  backend.Emit(synth.source, {{0xF0, 0x42, 0x30}, {0x00, 0x01, 0x49}, {0x24, 0x00, 0xF7}});
  // Too long to be held until its end, so it is handed on at once. The closing 06 F7 then follows
  // as a piece of its own, without a leading 0xF0.
  Bytes big(10000, 0x05);
  big[0] = 0xF0;
  backend.Emit(synth.source, {big});
  backend.Emit(synth.source, {{0x06, 0xF7}});
  // The status byte 0xB0 cuts off an unfinished message: that counts as one abort, and the control
  // change is still delivered.
  backend.Emit(synth.source, {{0xF0, 0x01}, {0xB0, 0x07, 0x64}});
  // Emit only queues the packets. Flush waits for their delivery, without which the counts below
  // could still be short.
  ASSERT_TRUE(backend.Flush());
  std::lock_guard<std::mutex> l(cb.m);
  ASSERT_EQ(cb.shorts.size(), 3u);
  EXPECT_EQ(cb.shorts[0], (Bytes{0x90, 0x3C, 0x64}));
  EXPECT_EQ(cb.shorts[2], (Bytes{0xB0, 0x07, 0x64}));
  ASSERT_EQ(cb.sysex.size(), 3u);
  EXPECT_EQ(cb.sysex[0], (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x24, 0x00, 0xF7}));
  EXPECT_EQ(cb.sysex[1], big);
  EXPECT_EQ(cb.sysex[2], (Bytes{0x06, 0xF7}));
  EXPECT_EQ(cb.aborted, 1);
}

TEST_F(Ports, CloseStopsDeliveryAndReopenStartsClean) {
  PortRecord record = SourceRecord();
  CCoreMIDIIn in(backend);
  Recording first, second;
  ASSERT_TRUE(in.Open(&record, &first));
  // Leaves a message without its end, to see whether anything of it survives Close.
  backend.Emit(synth.source, {{0xF0, 0x01, 0x02}});
  ASSERT_TRUE(backend.Flush());
  in.Close();
  EXPECT_FALSE(in.IsOpen());
  EXPECT_EQ(backend.OpenInputs(), 0u);
  backend.Emit(synth.source, {{0x90, 0x3C, 0x64}});
  ASSERT_TRUE(backend.Flush());
  EXPECT_TRUE(first.shorts.empty());

  // A later Open forgets the unfinished message.
  ASSERT_TRUE(in.Open(&record, &second));
  // The first packet would complete the earlier message if the input still remembered it. With
  // nothing open these bytes are dropped, so just the complete second message arrives.
  backend.Emit(synth.source, {{0x03, 0xF7}, {0xF0, 0x04, 0xF7}});
  ASSERT_TRUE(backend.Flush());
  EXPECT_EQ(second.sysex, (std::vector<Bytes>{{0xF0, 0x04, 0xF7}}));
}

TEST_F(Ports, InputWithoutCallbackParsesAndDrops) {
  PortRecord record = SourceRecord();
  CCoreMIDIIn in(backend);
  // A null callback is allowed; the packets are still taken from the backend.
  ASSERT_TRUE(in.Open(&record, nullptr));
  backend.Emit(synth.source, {{0x90, 0x3C, 0x64}, {0xF0, 0x01, 0xF7}});
  EXPECT_TRUE(backend.Flush());
}

TEST_F(Ports, ClosingWhileTheDeviceEmitsIsSafe) {
  PortRecord record = SourceRecord();
  Recording cb;
  for (int round = 0; round < 20; ++round) {
    // A new input each round, closed with no Flush before it, so packets may still be on their
    // way. cb is declared outside the loop and outlives every input that refers to it.
    CCoreMIDIIn in(backend);
    ASSERT_TRUE(in.Open(&record, &cb));
    for (int i = 0; i < 10; ++i) backend.Emit(synth.source, {{0xF0, 0x01}, {0x02, 0xF7}, {0xF8}});
    in.Close();
  }
  // Shows that the backend still works through its queue after the last close.
  EXPECT_TRUE(backend.Flush());
}

}  // namespace
