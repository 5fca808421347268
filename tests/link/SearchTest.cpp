/*
 * Runs the link's instrument search and its pairing by port name against simulated devices on a
 * loopback backend. Each test adds its simulators in the order their ports are to be tried, builds
 * the link after them, and then searches or names a pair. The outcome is read from both ends: the
 * link's connection, channel and port names on one side, the simulators' transcripts and the
 * backend's count of open inputs on the other. Pauses are scaled to zero and the fixture's loop
 * stands in as the main loop, both put back afterwards.
 */
#include <gtest/gtest.h>

#include "link/SysExMessages.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

// The manufacturer matters to the search: a device that keeps the default is offered as a
// candidate, while one with another manufacturer is filtered out before anything is sent to it.
plimb2sim::DeviceNames Named(const std::string& device, const std::string& manufacturer = "DAVU") {
  plimb2sim::DeviceNames names;
  names.device = device;
  names.manufacturer = manufacturer;
  return names;
}

// Counts only what came from the editor and equals the universal identity request byte for byte,
// so the number tells how many pairs were tried on this instrument's output.
size_t CountIdentityRequests(plimb2sim::CSimInstrument& sim) {
  size_t n = 0;
  for (const auto& e : sim.Transcript()) n += e.fromEditor && e.bytes == Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  return n;
}

// The fixture's instrument comes last in the port lists; decoys go first.
class SearchTest : public ::testing::Test {
 protected:
  SearchTest() {
    plimb2::RunLoop::SetMainForTesting(&loop);
    linkpause::SetScale(0);
  }
  ~SearchTest() override {
    // The order matters: the link goes while its devices still exist, the devices while the loop
    // is still the main one. Loop pointer and pause scale are global, so they are reset for the
    // next test.
    link.reset();
    devices.clear();
    plimb2::RunLoop::SetMainForTesting(nullptr);
    linkpause::SetScale(1);
  }
  // Both objects are held by pointer, so the returned reference stays valid when later calls make
  // the vectors grow.
  plimb2sim::CSimInstrument& Add(const plimb2sim::DeviceNames& names) {
    sims.push_back(std::make_unique<plimb2sim::CSimInstrument>());
    devices.push_back(std::make_unique<plimb2sim::CSimLoopbackDevice>(backend, *sims.back(), names));
    return *sims.back();
  }
  void MakeLink() {
    Q52730::CRemoteMIDIImpl::Setup setup;
    setup.backend = &backend;
    setup.loop = &loop;
    setup.progressUI = progress.MakeDialog(loop);
    link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
  }
  // Gives the editor's output first and its input second. The names are the instrument's own, so
  // the output reads "MIDI In".
  std::string PortNames() {
    CMidiPortRecord out, in;
    link->GetPortNames(&out, &in, nullptr, nullptr);
    return out.name + " / " + in.name;
  }

  plimb2::RunLoop loop;
  plimb2::midi::LoopbackBackend backend;
  // Declared before the devices, which refer to the simulators, so that these are destroyed after
  // them.
  std::vector<std::unique_ptr<plimb2sim::CSimInstrument>> sims;
  std::vector<std::unique_ptr<plimb2sim::CSimLoopbackDevice>> devices;
  linktest::ProgressLogs progress;
  linktest::RecordingCallback model;
  std::unique_ptr<Q52730::CRemoteMIDIImpl> link;
};

// Three decoys fail in different ways: one answers too late, one has another family code, one is
// from another manufacturer. Four devices less the foreign one leave the three ports expected in
// each list.
TEST_F(SearchTest, TheSearchFindsTheInstrumentAmongDecoys) {
  auto& late = Add(Named("PLIMB2 Late"));
  late.AddFault({Match::Identity(), Fault::Action::kDelay, 1500, -1});
  auto& family = Add(Named("PLIMB2 Family"));
  plimb2sim::CSimInstrument::Identity other;
  // The real instrument's family bytes are 49 01; a difference in the second byte alone must be
  // enough to refuse it.
  other.family = {0x49, 0x02};
  family.SetIdentity(other);
  auto& foreign = Add(Named("Other Synth", "ACME"));
  auto& instrument = Add(Named("PLIMB2 Real"));
  MakeLink();

  ASSERT_TRUE(link->SearchDevice(&model, true));
  EXPECT_EQ(PortNames(), "PLIMB2 Real:MIDI In / PLIMB2 Real:MIDI Out");
  for (const auto& list : {link->GetInputPorts(), link->GetOutputPorts()}) {
    ASSERT_EQ(list.size(), 3u);
    for (const auto& r : list) EXPECT_EQ(r.name.find("Other"), std::string::npos) << r.name;
  }
  EXPECT_GE(CountIdentityRequests(late), 1u);
  EXPECT_GE(CountIdentityRequests(family), 1u);
  EXPECT_TRUE(foreign.Transcript().empty());
  EXPECT_EQ(backend.OpenInputs(), 1u);  // the decoys' inputs are closed again
  EXPECT_EQ(instrument.State55(), 1);
  // The version bytes 1, 2, 3 of the identity reply are joined into one number, 0x010203.
  EXPECT_EQ(link->GetDeviceVersion(), 0x010203u);
  EXPECT_EQ(progress.logs.front()->titles.front(), "PLIMB2 Editor");  // standalone
  EXPECT_EQ(link->RequestMode(), 0u);
  // Waits until the delayed reply has gone out, since only then can the next check show that it
  // did not disturb the chosen pair.
  late.WaitIdle(3000);  // its late reply went nowhere
  EXPECT_EQ(PortNames(), "PLIMB2 Real:MIDI In / PLIMB2 Real:MIDI Out");
}

// Inputs are A, Real and B, outputs Real and Out B, hence 2 x 3 pairs. The match is the second
// pair, at position 1 counted from 0, and 100 / 6 is shown as 16 percent.
TEST_F(SearchTest, TwoOutputsAndThreeInputsMakeSixPairs) {
  Add({"PLIMB2 In A", "DAVU", "PLIMB2", "MIDI Out", ""});  // an input only
  auto& instrument = Add(Named("PLIMB2 Real"));
  Add({"PLIMB2 In B", "DAVU", "PLIMB2", "MIDI Out", ""});
  Add({"PLIMB2 Out B", "DAVU", "PLIMB2", "", "MIDI In"});  // an output only
  MakeLink();
  ASSERT_TRUE(link->SearchDevice(&model, false));
  EXPECT_EQ(CountIdentityRequests(instrument), 2u);  // its output against the first two inputs
  // The second pair was shown at position 1 of 6.
  EXPECT_EQ(progress.logs.front()->percent, 16);
  EXPECT_EQ(progress.logs.front()->text, "Searching...\n\"PLIMB2 Real:MIDI In\" -> \"PLIMB2 Real:MIDI Out\"");
}

// The flags byte 08h makes pairing by name fail but not a search, and comes back as byte 4 of the
// mode data. With the byte cleared the very same pair is accepted.
TEST_F(SearchTest, PairingWantsTheModeFlagsClearWhereTheSearchDoesNot) {
  auto& instrument = Add(Named("PLIMB2 Real"));
  instrument.SetModeData({0, 0, 0}, 0x08);
  MakeLink();
  EXPECT_FALSE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
  EXPECT_FALSE(link->IsConnected());
  EXPECT_EQ(backend.OpenInputs(), 0u);
  EXPECT_TRUE(link->SearchDevice(&model, false));
  EXPECT_EQ(link->GetModeData()[4], 0x08);
  instrument.SetModeData({0, 0, 0}, 0x00);
  EXPECT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
}

TEST_F(SearchTest, PairsThatAreNotTheInstrumentAreRefused) {
  struct Case {
    std::function<void(plimb2sim::CSimInstrument&)> set;
    const char* what;
  } cases[] = {
      {[](auto& s) { s.AddFault({Match::Identity(), Fault::Action::kSilent, 0, -1}); }, "silent"},
      {[](auto& s) {
         plimb2sim::CSimInstrument::Identity id;
         id.family = {0x49, 0x02};
         s.SetIdentity(id);
       },
       "family 49 02"},
      {[](auto& s) {
         plimb2sim::CSimInstrument::Identity id;
         id.device = 0x10;  // no global channel
         s.SetIdentity(id);
       },
       "device byte 10h"},
      {[](auto& s) { s.AddFault({Match::Function(0x12), Fault::Action::kSilent, 0, -1}); }, "no mode report"},
  };
  auto& instrument = Add(Named("PLIMB2 Real"));
  MakeLink();
  // Faults and identity are reset first, so each case fails for its own reason and not for one
  // left by the case before.
  for (const Case& c : cases) {
    instrument.ClearFaults();
    instrument.SetIdentity({});
    c.set(instrument);
    EXPECT_FALSE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In")) << c.what;
    EXPECT_FALSE(link->IsConnected()) << c.what;
    EXPECT_EQ(link->GetGlobalChannel(), 0) << c.what;
  }
  instrument.ClearFaults();
  instrument.SetIdentity({});
  // A name that matches no port is refused as well. The success after it shows that the earlier
  // refusals left the pair usable.
  EXPECT_FALSE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Nothing:MIDI In"));
  EXPECT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
}

TEST_F(SearchTest, TheIdentityReplyGivesTheGlobalChannel) {
  auto& instrument = Add(Named("PLIMB2 Real"));
  instrument.SetChannel(9);
  MakeLink();
  ASSERT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
  EXPECT_EQ(link->GetGlobalChannel(), 9);
  Q52730::IdentityBytes identity{};
  link->GetPortNames(nullptr, nullptr, &identity, nullptr);
  EXPECT_EQ(identity, (Q52730::IdentityBytes{0x42, 0x49, 0x01, 0, 0, 1, 2, 3, 0}));
  // The simulator ignores other channels, so success here means the request went out on channel 9.
  EXPECT_EQ(link->RequestGlobal(), 0u);
  link->Disconnect();
  EXPECT_EQ(link->GetGlobalChannel(), 0);
  EXPECT_EQ(link->RequestGlobal(), linkstatus::kError);  // not connected
}

TEST_F(SearchTest, DisconnectRestoresTheStateTheLinkFound) {
  auto& instrument = Add(Named("PLIMB2 Real"));
  MakeLink();
  instrument.SetState55(0);
  ASSERT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
  EXPECT_EQ(instrument.State55(), 1);
  link->Disconnect();
  EXPECT_EQ(instrument.State55(), 0);
  // The last message the instrument got writes the old value 0 back, after the link had set it to
  // 1 for its own use.
  EXPECT_EQ(instrument.Transcript().back().bytes, linktest::Own(0, {0x55, 0x02, 0x00, 0xF7}));

  // Unknown state: nothing is restored.
  instrument.AddFault({Match::Function(0x55, 0x00), Fault::Action::kSilent});
  ASSERT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
  // With the state query silenced the link has no old value, so disconnecting must add nothing to
  // the transcript.
  const size_t before = instrument.Transcript().size();
  link->Disconnect();
  EXPECT_EQ(instrument.Transcript().size(), before);
  EXPECT_EQ(backend.OpenInputs(), 0u);
}

// An empty or null name is turned down before the present connection is touched: the link stays
// connected and still gets an answer.
TEST_F(SearchTest, EmptyNamesChangeNothing) {
  Add(Named("PLIMB2 Real"));
  MakeLink();
  ASSERT_TRUE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", "PLIMB2 Real:MIDI In"));
  EXPECT_FALSE(link->TryPortPair(&model, false, "", "PLIMB2 Real:MIDI In"));
  EXPECT_FALSE(link->TryPortPair(&model, false, "PLIMB2 Real:MIDI Out", nullptr));
  EXPECT_FALSE(link->SearchDeviceOnPorts(&model, false, ""));
  EXPECT_TRUE(link->IsConnected());
  EXPECT_EQ(link->RequestMode(), 0u);
}

TEST_F(SearchTest, ASearchByDisplayNameTakesThatPort) {
  auto& first = Add(Named("PLIMB2 One"));
  auto& second = Add(Named("PLIMB2 Two"));
  MakeLink();
  EXPECT_FALSE(link->SearchDeviceOnPorts(&model, false, "USB-MIDI"));  // two ports: numbered names
  // The number follows the order of the ports, so #2 is the second device added, and the first is
  // never asked.
  ASSERT_TRUE(link->SearchDeviceOnPorts(&model, false, "USB-MIDI #2"));
  EXPECT_EQ(PortNames(), "PLIMB2 Two:MIDI In / PLIMB2 Two:MIDI Out");
  EXPECT_EQ(CountIdentityRequests(first), 0u);
  EXPECT_EQ(CountIdentityRequests(second), 1u);
}

TEST_F(SearchTest, CancelEndsTheSearchAtTheNextPair) {
  for (const char* name : {"PLIMB2 A", "PLIMB2 B", "PLIMB2 C"}) {
    Add(Named(name)).AddFault({Match::Identity(), Fault::Action::kSilent, 0, -1});
  }
  MakeLink();
  // Fires while SearchDevice is still running, which works only because the search keeps this loop
  // turning as it waits.
  auto id = loop.AddTimer(loop.NewTarget(), [this] { progress.Last()->PressCancel(); });
  loop.StartTimer(id, 50, 0);
  const int64_t t0 = plimb2::MonotonicClock::Now();
  EXPECT_FALSE(link->SearchDevice(&model, false));
  EXPECT_LT(plimb2::MonotonicClock::Now() - t0, 3000);  // not nine pairs of a second each
  loop.RemoveTimer(id);
  EXPECT_FALSE(link->IsConnected());
  EXPECT_EQ(backend.OpenInputs(), 0u);
}

}  // namespace
