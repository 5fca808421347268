// A port whose name is longer than the setup value holds (32 characters): the link names it in
// 32 characters, the connect stores that name, the page lists it, and the next connect finds the
// port again by it.
#include <gtest/gtest.h>

#include <string>

#include "link/PortNaming.h"
#include "model/SetupTable.h"
#include "model/ValueText.h"
#include "tests/synth/SynthFixture.h"

namespace {

class LongPortName : public synthtest::SynthFixture {
 protected:
  std::string Stored(uint32_t id) {
    return std::string(ValueTextLong(Model().SetupSection().GetValueText(static_cast<int32_t>(id))));
  }
};

TEST_F(LongPortName, TheStoredFormFindsThePortAgain) {
  // A second instrument on ports named beyond 32 characters; the first one leaves.
  plimb2sim::CSimInstrument other;
  other.WithMemory([](plimb2sim::SimMemory& m) { m.FillPattern(); });
  plimb2sim::DeviceNames names;
  names.device = "PLIMB2 Simulator On A Long Named Interface";
  auto device = std::make_unique<plimb2sim::CSimLoopbackDevice>(backend, other, names);
  backend.RemoveDevice(this->device.Refs().id);
  const std::string in = names.device + ":" + names.source;
  const std::string out = names.device + ":" + names.destination;
  ASSERT_GT(in.size(), portnaming::kMaxPortName);

  ASSERT_TRUE(Model().Connect(false, false));
  const std::string storedIn = Stored(kSetupMidiInName), storedOut = Stored(kSetupMidiOutName);
  EXPECT_EQ(storedIn, in.substr(0, portnaming::kMaxPortName));
  EXPECT_EQ(storedOut, out.substr(0, portnaming::kMaxPortName));
  Model().Disconnect();
  // The stored pair is tried first and answers: no search, no question.
  ASSERT_TRUE(Model().Connect(false, false));
  std::string connectedIn, connectedOut;
  ASSERT_TRUE(Model().GetConnectedPortNames(&connectedIn, &connectedOut));
  EXPECT_EQ(connectedIn, storedIn);
  EXPECT_EQ(connectedOut, storedOut);
  Model().Disconnect();
  model.reset();
  device.reset();
}

}  // namespace
