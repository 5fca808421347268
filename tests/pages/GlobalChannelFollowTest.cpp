// The global MIDI channel the Global page's dump gives the instrument: the instrument listens
// there from then on, and so does the editor: an edit made afterwards on a program page reaches
// the instrument and is applied, and the combinations' channel lists mark the new channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "link/SysExMessages.h"
#include "model/Accessor.h"
#include "model/GlobalTable.h"
#include "model/ImageLayout.h"
#include "model/ValueText.h"
#include "pages/global_browsers/GlobalPages.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"

namespace {

using synthtest::Bytes;
namespace img = Q52730::image;

constexpr int kProgramTab = 2, kGlobalTab = 3;
constexpr int32_t kPress = static_cast<int32_t>(kGsvPressMark);
constexpr int32_t kOsc1Level = 0x010C;  // on the program play page's mixer

class GlobalChannelFollow : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.connectsIn = 2})); }

  // Presses the Global system page's dump switch and confirms.
  void DumpFromTheGlobalPage() {
    root->ShowPage(6, 1, 0);
    Tick();
    auto* page = dynamic_cast<GlobalSystemLayer*>(root->GetMainTab(kGlobalTab)->GetPage(1)->GetPageLayer());
    ASSERT_NE(page, nullptr);
    CGsvControl* dump = page->FindControl(GlobalPageLayerBase::kDumpSwitchId, 0);
    ASSERT_NE(dump, nullptr);
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    page->OnControlValueChanged(dump, kPress);
    page->OnControlValueChanged(dump, 0);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(boxes.calls().size(), 1u);
  }
};

TEST_F(GlobalChannelFollow, AnEditAfterTheGlobalPagesDumpReachesTheInstrumentOnItsNewChannel) {
  ASSERT_EQ(sim.Channel(), 0);
  // The page's channel row is the instrument's: the value is held in the model (as a loaded
  // file or a chunk leaves it) until the dump switch sends the global data.
  constexpr uint8_t kNewChannel = 4;  // channel 5
  Q52730::ISection* global = Model().GetGlobalSection();
  ASSERT_NE(global, nullptr);
  global->SetValueEx(global_id::kMidiChannel, kNewChannel, kSetForce | kSetNotify, 0);
  ASSERT_EQ(global->GetValue(global_id::kMidiChannel), kNewChannel);
  EXPECT_EQ(sim.Channel(), 0) << "held until the dump";
  sim.ClearTranscript();
  ASSERT_NO_FATAL_FAILURE(DumpFromTheGlobalPage());
  EXPECT_EQ(sim.Channel(), kNewChannel);
  EXPECT_EQ(Model().GetGlobalChannel(), kNewChannel);
  EXPECT_EQ(sim.Memory().global[img::kGlobalMidiChannelByte] & 0x0F, kNewChannel);
  // The dump itself went out on the channel the instrument was on.
  const std::vector<Bytes> dumps = SysExSent();
  ASSERT_FALSE(dumps.empty());
  EXPECT_EQ(dumps[0][2], 0x30);

  // The combination timbres' and multi tracks' channel lists mark the instrument's channel.
  // A combination timbre's channel list marks the global channel.
  Q52730::ISection* timbre = Model().GetSubSection(0, 0x900);
  ASSERT_NE(timbre, nullptr);
  CParamRow channel;
  ASSERT_TRUE(timbre->GetParamInfo(0x904, channel));
  ASSERT_NE(channel.converter, nullptr);
  EXPECT_EQ(std::string(ValueTextLong(channel.converter->ValueToText(kNewChannel))), "5G");
  EXPECT_EQ(std::string(ValueTextLong(channel.converter->ValueToText(0))), "1");

  // An edit on the program play page: the instrument hears it and applies it.
  root->ShowPage(2, 0, 0);
  Tick();
  auto* play = dynamic_cast<ProgPlayLayer*>(root->GetMainTab(kProgramTab)->GetPage(0)->GetPageLayer());
  ASSERT_NE(play, nullptr);
  CTabControl* lower = play->GetLowerTabStrip();
  ASSERT_NE(lower, nullptr);
  lower->SelectTab(0);
  lower->OnIdle();
  Tick();
  auto* mixer = dynamic_cast<CTabPageLayer*>(lower->GetPage(0)->GetPageLayer());
  ASSERT_NE(mixer, nullptr);
  CGsvControl* level = mixer->FindControl(kOsc1Level, 0);
  ASSERT_NE(level, nullptr);
  Q52730::ISection* program = mixer->FindControlBinding(level).section;
  ASSERT_NE(program, nullptr);
  CParamRow row;
  ASSERT_TRUE(program->GetParamInfo(kOsc1Level, row));
  sim.SetParameterApplier([row](plimb2sim::SimMemory& m, uint8_t fn, uint8_t section, uint32_t number,
                                uint32_t value) {
    if (fn != 0x41 || section != 2 || number != static_cast<uint32_t>(kOsc1Level)) return;
    if (const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor))
      accessor->SetValue(m.currentProgram.data(), static_cast<uint32_t>(row.offset), static_cast<int32_t>(value));
  });
  const int32_t wanted = program->GetValue(kOsc1Level) == 40 ? 41 : 40;
  sim.ClearTranscript();
  mixer->OnControlValueChanged(level, wanted);
  ASSERT_TRUE(Settle());
  sim.SetParameterApplier(nullptr);
  EXPECT_EQ(program->GetValue(kOsc1Level), wanted);
  const Bytes edit = sysex::BuildParameterChange(kNewChannel, 2, kOsc1Level, static_cast<uint32_t>(wanted));
  EXPECT_EQ(SysExSent(), std::vector<Bytes>{edit});
  const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor);
  ASSERT_NE(accessor, nullptr);
  const plimb2sim::SimMemory theirs = sim.Memory();
  EXPECT_EQ(accessor->GetValue(theirs.currentProgram.data(), static_cast<uint32_t>(row.offset)), wanted)
      << "the instrument did not apply the edit";
  EXPECT_TRUE(sim.Violations().empty());
}

}  // namespace
