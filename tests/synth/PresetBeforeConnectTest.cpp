// A preset chunk loaded while the model is not connected, and a connect that finds no instrument:
// the connect starts from a fresh image, and the host's preset must still be in it.
#include <cstring>
#include <sstream>
#include <string>

#include "files/DataFileTypes.h"
#include "model/SetupTable.h"
#include "tests/synth/SynthFixture.h"
#include "toolkit/GsvMessageBox.h"

namespace synthtest {
namespace {

using namespace Q52730;

constexpr char kPresetName[] = "Given before the connect";

using PresetBeforeConnectTest = SynthFixture;

TEST_F(PresetBeforeConnectTest, APresetStaysWhenTheConnectFindsNoInstrument) {
  CRemoteSynthImpl& m = Model();
  ASSERT_FALSE(m.IsConnected());
  uint8_t* edit = m.GetImage() + img::kCurrentProgramOffset;
  const std::string before(reinterpret_cast<const char*>(edit), 24);
  std::memcpy(edit, kPresetName, 24);
  std::ostringstream out;
  ASSERT_TRUE(m.SaveToStream(out, datafile::kProgram, 0));
  std::memcpy(edit, before.data(), 24);

  std::istringstream in(out.str());
  ASSERT_TRUE(m.LoadFromStream(in, true, false));
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(edit), 24), kPresetName);
  // A stale port pair, and no search.
  SetSetupText(SetupId(kSetupMidiInName), "Gone Device:MIDI Out");
  SetSetupText(SetupId(kSetupMidiOutName), "Gone Device:MIDI In");
  gsv::MessageBoxScript script;
  script.Press("Cancel");
  EXPECT_FALSE(m.Connect(false, false));
  EXPECT_EQ(script.calls().size(), 1u);
  loop.RunUntilIdle();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.GetImage() + img::kCurrentProgramOffset), 24), kPresetName);
}

}  // namespace
}  // namespace synthtest
