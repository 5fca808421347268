// The opened editor over the model on the simulated instrument, driven by its idle tick only:
// what the root layer shows when the model's notifications reach it through the event queue,
// and how finished browsers and the About box leave the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "editor/ModalLayer.h"
#include "editor/ModeHelpers.h"
#include "editor/Q52730VstEditor.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/GsvWindow.h"

namespace {

namespace img = Q52730::image;

constexpr int kNumberField = 80133, kNameField = 80134, kTempoField = 80156, kTempoKnob = 80160;
constexpr int kFirstModeSwitch = 80128, kMiniSwitch2 = 80158, kLogo = 80175, kBigBrowserButton = 80168;

// Programs the tests select, named on the instrument before the model syncs.
struct NamedProgram {
  uint8_t bank, number;
  const char* name;
};
constexpr NamedProgram kNamedPrograms[] = {{0, 7, "Together Zero Seven"}, {1, 5, "Together One Five"}};

class FrameTogether : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.global[img::kGlobalSystemByte] &= 0xF1;  // the instrument's own clock: the tempo shows
      for (const NamedProgram& p : kNamedPrograms) {
        uint8_t* record = m.programs.data() + (p.bank * m.kSounds + p.number) * m.kProgram;
        std::memset(record, ' ', kSoundNameLength);
        std::memcpy(record, p.name, std::strlen(p.name));
      }
    });
    // The tests see the open before any tick.
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false, .settle = 0}));
  }
  CGsvControl* Control(int id, int tag = 0) {
    CGsvControl* control = root->FindControl(id, tag);
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  std::string Text(int id) {
    CGsvControl* control = Control(id);
    const char* text = control ? control->GetData() : nullptr;
    return text ? text : "";
  }
  int Value(int id, int tag = 0) {
    CGsvControl* control = Control(id, tag);
    return control ? control->GetValue() : -1;
  }
  bool Enabled(int id) {
    CGsvControl* control = Control(id);
    return control && control->IsEnabled();
  }
  void SetModeAndTick(int32_t mode) {
    Model().SetMode(mode);
    Tick();
    ASSERT_EQ(Model().GetMode(), mode);
  }
  void Click(int x, int y) {
    view.Press(CGsvHeadlessView::kLeftButton, x, y);
    view.Release(CGsvHeadlessView::kLeftButton, x, y);
  }
  // Strip i and only it shown, mode switch i and only it lit.
  void ExpectStrip(int shown) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(root->GetMainTab(i), nullptr);
      EXPECT_EQ(root->GetMainTab(i)->IsVisible(), i == shown);
      EXPECT_EQ(Value(kFirstModeSwitch + i, i), i == shown ? 1 : 0);
    }
    EXPECT_EQ(root->GetSelectedModeButton(), shown);
  }
  static std::string Digits3(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
  }
};

// ---- what the synth events show ----

TEST_F(FrameTogether, TheOpenShowsTheStripAndTheSoundOfTheInstrumentsMode) {
  ASSERT_EQ(Model().GetMode(), 2);
  ExpectStrip(2);  // before any tick
  Tick();
  ExpectStrip(2);
  Q52730::ISection* play = Model().GetSoundSection(2);
  ASSERT_NE(play, nullptr);
  const std::string name = play->GetValueText(static_cast<int32_t>(0xFFFF0000u));
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(Text(kNameField), name.c_str());  // the short form, before its '\0'
  EXPECT_FALSE(Text(kNumberField).empty());
  EXPECT_EQ(Text(kTempoField).size(), 6u);  // "nnn.nn"
  EXPECT_EQ(Value(kLogo), 1);
}

TEST_F(FrameTogether, AModeChangeFromTheModelShowsThatModesStripAndLightsItsSwitch) {
  struct Case {
    int32_t mode;
    int strip;
  };
  // Global last but one: leaving it enables the sound fields again.
  for (const Case c : {Case{0, 0}, Case{4, 1}, Case{8, 4}, Case{6, 3}, Case{2, 2}}) {
    SCOPED_TRACE(c.mode);
    SetModeAndTick(c.mode);
    ExpectStrip(c.strip);
    EXPECT_EQ(Enabled(kNumberField), c.mode != 6);
    EXPECT_EQ(Enabled(kNameField), c.mode != 6);
  }
}

TEST_F(FrameTogether, ACurrentSoundChangeShowsItsPositionAndName) {
  Tick();
  for (const NamedProgram& p : kNamedPrograms) {
    SCOPED_TRACE(p.name);
    Model().SelectSound(Q52730::SoundRef{p.bank, p.number});
    Tick();
    ASSERT_EQ(Model().GetCurrentBankIndex(), (Q52730::SoundRef{p.bank, p.number}));
    EXPECT_EQ(Text(kNameField).substr(0, std::strlen(p.name)), p.name);
    const uint8_t ref[2] = {p.bank, p.number};
    const int32_t position = FindSoundInCategoryList(&Model(), 2, ref, nullptr);
    EXPECT_EQ(Text(kNumberField), position < 0 ? "---" : Digits3(position));
  }
}

// The current program renamed on the instrument and received again: new data for the section.
TEST_F(FrameTogether, AReceivedCurrentProgramShowsItsNewName) {
  Tick();
  const std::string before = Text(kNameField);
  constexpr const char* kRenamed = "Renamed On The Panel";
  ASSERT_NE(before.substr(0, std::strlen(kRenamed)), kRenamed);
  sim.WithMemory([&](plimb2sim::SimMemory& m) {
    std::memset(m.currentProgram.data(), ' ', kSoundNameLength);
    std::memcpy(m.currentProgram.data(), kRenamed, std::strlen(kRenamed));
  });
  LinkStatus status = 0;
  ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdReceiveSounds, 2, 0, 0, 1, &status));
  Tick();
  EXPECT_EQ(Text(kNameField).substr(0, std::strlen(kRenamed)), kRenamed);
}

TEST_F(FrameTogether, TheRunningSequencerShowsSeqRunningUntilItStops) {
  SetModeAndTick(4);
  const std::string song = Text(kNameField);
  ASSERT_NE(song, "SEQ Running....");
  ASSERT_TRUE(Enabled(kTempoField));

  sim.SendShort({0xFA});
  ASSERT_TRUE(synthtest::Eventually([&] { return Model().IsSequencerRunning(); }));
  // The flag is set on the MIDI thread before its notification is posted: tick until it lands.
  synthtest::Eventually([&] {
    Tick();
    return Text(kNameField) == "SEQ Running....";
  });
  EXPECT_EQ(Text(kNameField), "SEQ Running....");
  EXPECT_EQ(Text(kNumberField), "");
  EXPECT_FALSE(Enabled(kTempoField));
  EXPECT_FALSE(Enabled(kTempoKnob));

  sim.SendShort({0xFC});
  ASSERT_TRUE(synthtest::Eventually([&] { return !Model().IsSequencerRunning(); }));
  synthtest::Eventually([&] {
    Tick();
    return Text(kNameField) == song;
  });
  EXPECT_EQ(Text(kNameField), song);
  EXPECT_TRUE(Enabled(kTempoField));
  EXPECT_TRUE(Enabled(kTempoKnob));
}

TEST_F(FrameTogether, ATempoChangeInTheModelShowsOnTheTempoFieldAndKnob) {
  struct Case {
    int32_t mode, tempo;
    const char* text;
  };
  for (const Case c : {Case{2, 9870, "098.70"}, Case{2, 30000, "300.00"}, Case{0, 4000, "040.00"},
                       Case{4, 12345, "123.45"}, Case{2, 12000, "120.00"}}) {
    SCOPED_TRACE(c.text);
    SetModeAndTick(c.mode);
    Q52730::ISection* section = nullptr;
    const int32_t id = FindTempoParam(&Model(), &section);
    ASSERT_GE(id, 0);
    ASSERT_NE(section, nullptr);
    section->SetValue(id, c.tempo);
    ASSERT_EQ(section->GetValue(id), c.tempo);
    Tick();
    EXPECT_EQ(Text(kTempoField), c.text);
    EXPECT_EQ(Value(kTempoKnob), c.tempo / 100);
  }
}

TEST_F(FrameTogether, ASecondMiniSwitchParameterChangeLightsOrClearsItsSwitch) {
  struct Case {
    int32_t mode, id;
  };
  for (const Case c : {Case{2, 1537}, Case{0, 513}, Case{4, 257}}) {
    SCOPED_TRACE(c.mode);
    SetModeAndTick(c.mode);
    Q52730::ISection* section = Model().GetSoundSection(c.mode);
    ASSERT_NE(section, nullptr);
    for (int32_t value : {1, 0, 1}) {
      section->SetValue(c.id, value);
      Tick();
      EXPECT_EQ(Value(kMiniSwitch2), value) << value;
    }
    section->SetValue(c.id, 0);
  }
}

TEST_F(FrameTogether, TheLogoFollowsTheConnection) {
  Tick();
  EXPECT_EQ(Value(kLogo), 1);
  Model().Disconnect();
  Tick();
  EXPECT_EQ(Value(kLogo), 0);
  ASSERT_TRUE(Model().Connect(false, true));
  Tick();
  EXPECT_EQ(Value(kLogo), 1);
  ExpectStrip(2);
}

// ---- finished modal layers and the About box ----

TEST_F(FrameTogether, AFinishedBrowserClosesOnTheNextTickButNotWhileItIsBusy) {
  Tick();
  const int base = editor->GetLayerCount();
  root->PostRequest(CBackgroundRequest{4, 0, 0, 0});
  Tick();
  ModalLayer* modal = root->GetModalLayer();
  ASSERT_NE(modal, nullptr);
  ASSERT_NE(root->GetBlueBrowserData(), nullptr);
  auto* big = dynamic_cast<BigBlueBrowserLayer*>(root->GetBlueBrowserData()->GetCurrentBrowser());
  ASSERT_NE(big, nullptr);
  const int layers = editor->GetLayerCount();
  ASSERT_GT(layers, base);

  big->SetBusy(true);
  modal->SetFinished(true);
  for (int i = 0; i < 3; ++i) {
    Tick();
    ASSERT_EQ(root->GetModalLayer(), modal) << i;
  }
  EXPECT_EQ(editor->GetLayerCount(), layers);

  big->SetBusy(false);
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), base);
  // The guard is down: the next request opens a browser again.
  root->PostRequest(CBackgroundRequest{4, 0, 0, 0});
  Tick();
  EXPECT_NE(root->GetModalLayer(), nullptr);
}

TEST_F(FrameTogether, AModeChangeWithTheBigBrowserOpenClosesItAndReleasesItsButton) {
  Tick();
  const int base = editor->GetLayerCount();
  CGsvControl* button = Control(kBigBrowserButton);
  ASSERT_NE(button, nullptr);
  const CGsvRect r = button->GetRect();
  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(button->GetValue(), 1);
  Tick();
  ASSERT_NE(root->GetModalLayer(), nullptr);
  EXPECT_EQ(button->GetValue(), 1);

  Model().SetMode(0);
  Tick();
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), base);
  EXPECT_EQ(button->GetValue(), 0);
  ExpectStrip(0);
}

TEST_F(FrameTogether, TheAboutBoxARequestOpensClosesOnceClicked) {
  Tick();
  const int base = editor->GetLayerCount();
  root->PostRequest(CBackgroundRequest{0, 0, 0, 0});
  Tick();
  AboutLayer* about = root->GetAboutLayer();
  ASSERT_NE(about, nullptr);
  ASSERT_EQ(editor->GetLayerCount(), base + 1);
  EXPECT_EQ(editor->GetLayer(base), about);  // over everything

  Click(400, 300);
  EXPECT_TRUE(about->IsFinished());
  Tick();
  EXPECT_EQ(root->GetAboutLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), base);
}

TEST_F(FrameTogether, ClosingTheEditorWithTheAboutBoxOpenFreesItAndReopensWithout) {
  Tick();
  const int base = editor->GetLayerCount();
  root->PostRequest(CBackgroundRequest{0, 0, 0, 0});
  Tick();
  ASSERT_NE(root->GetAboutLayer(), nullptr);
  CloseEditor();
  EXPECT_EQ(editor->GetLayerCount(), 0);

  root = AttachView();
  ASSERT_NE(root, nullptr);
  Tick();
  EXPECT_EQ(root->GetAboutLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), base);
  ExpectStrip(2);
}

// A root layer in a window of its own: its About box goes with it, and the window keeps no layer
// that nobody owns.
TEST_F(FrameTogether, ARootLayerTakesItsAboutBoxWithItWhenItGoes) {
  CloseEditor();
  root = nullptr;
  CGsvWindow window;
  CGsvHeadlessView own{820, 600};
  own.Attach(&window);
  auto layer = std::make_unique<BackgroundLayer>(&effect, &Model());
  ASSERT_TRUE(layer->CreateRootLayer(&window));
  const int base = window.GetLayerCount();
  layer->OpenAbout();
  ASSERT_NE(layer->GetAboutLayer(), nullptr);
  ASSERT_EQ(window.GetLayerCount(), base + 1);

  window.RemoveLayer(layer.get(), false);
  layer.reset();
  EXPECT_EQ(window.GetLayerCount(), 0);
  window.RemoveAllLayers(false);
  own.Detach();
}

}  // namespace
