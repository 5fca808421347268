/*
 * Lets a test drive the real root layer against a scripted model and read back, in order, what the
 * layer asked for. A test sets the model's plain fields, calls Open() to build the layer on that
 * model, acts on it, then compares the vectors filled by the model and the layer. Nothing here
 * empties those vectors, so a test clears them after its own setup calls. The layer is given a
 * pointer to the model and is created in the base fixture's window, so it has to go before both.
 */
#pragma once
// The root layer's tests: a model that follows mode changes and sound selections and records
// what the frame asks of it, a root layer whose waits are recorded instead of slept, and a
// fixture that builds it over the generated skin in a headless window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/CGsvCtrlNonLinearKnob.h"
#include "controls/CGsvCtrlRotaryEncoder.h"
#include "controls/CTabControl.h"
#include "controls/TempoLedTimer.h"
#include "editor/BackgroundLayer.h"
#include "tests/editor/EditorFakes.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/program_combination/CombiMultiLayerBase.h"
#include "tests/editor/NumberSection.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWheel.h"

namespace root_test {

class RootModel : public editor_test::FakeModel {
 public:
  // Modes 1 and 3 keep the sound mode of 0 and 2; 6 keeps the last one.
  int32_t SetMode(int32_t m) override {
    // Recorded before the refusal check, so a refused request still shows up in setModes while the
    // caller gets the old mode back.
    setModes.push_back(m);
    if (refuseModes) return mode;
    mode = m;
    // linkMode is the sound mode that outlasts a visit to global: after 2 and then 6 it is still
    // 2, while 8 replaces it with 8.
    if (m == 0 || m == 1) linkMode = 0;
    if (m == 2 || m == 3) linkMode = 2;
    if (m == 4 || m == 8) linkMode = m;
    return mode;
  }
  Q52730::SoundRef GetCurrentBankIndex() override { return current; }
  Q52730::SoundRef SelectSound(Q52730::SoundRef sound) override {
    selected.push_back(sound);
    // With 0xFF in either half the request is recorded but the current sound stays as it is.
    if (sound.bank != 0xFF && sound.number != 0xFF) current = sound;
    return current;
  }
  bool IsValidSoundNumber(int32_t, int32_t number) override { return invalidNumbers.count(number) == 0; }
  Q52730::SoundRef GetCategorySound(int32_t m, int32_t category) override {
    categoryAsks.push_back({m, category});
    // The answer carries the category so that a test can recognise it: category 5 gives bank 1,
    // number 105.
    return Q52730::SoundRef{1, static_cast<uint8_t>(category + 100)};
  }
  int32_t GetProgramBrowserCategory() override { return programCategory; }
  int32_t GetCombiBrowserCategory() override { return combiCategory; }
  void SetProgramBrowserCategory(int32_t c) override { programCategory = c; }
  void SetCombiBrowserCategory(int32_t c) override { combiCategory = c; }
  bool IsSequencerRunning() override { return running; }
  Q52730::ISection* GetSoundSection(int32_t m) override {
    // find() rather than operator[], so asking for an unset mode returns null without adding an
    // entry.
    auto found = soundSections.find(m);
    return found == soundSections.end() ? nullptr : found->second;
  }
  Q52730::ISection* GetRTCSection() override { return rtc; }
  bool GetPortNames(bool* connected) override {
    if (connected) *connected = portsConnected;
    return portsFound;
  }
  void SetWindow(CGsvWindow* window) override { windows.push_back(window); }
  void BeginUiCommand() override { journal.push_back("begin"); }
  void EndUiCommand(int32_t flag) override { journal.push_back("end " + std::to_string(flag)); }

  std::vector<int32_t> setModes;
  bool refuseModes = false;
  Q52730::SoundRef current{0, 0};
  std::vector<Q52730::SoundRef> selected;
  std::set<int32_t> invalidNumbers;
  std::vector<std::pair<int32_t, int32_t>> categoryAsks;
  int32_t programCategory = 12, combiCategory = 12;
  bool running = false;
  std::map<int32_t, Q52730::ISection*> soundSections;
  Q52730::ISection* rtc = nullptr;
  bool portsFound = false, portsConnected = false;
  std::vector<CGsvWindow*> windows;
  std::vector<std::string> journal;
};

// The root layer with its members in reach and its waits recorded.
class TestRoot : public BackgroundLayer {
 public:
  using BackgroundLayer::BackgroundLayer;
  // Destroy() runs while this is still a TestRoot, so a Pause() made from it would reach the
  // override below, with pauses still alive.
  ~TestRoot() override { Destroy(); }
  void Pause(int ms) override { pauses.push_back(ms); }

  using BackgroundLayer::bankFilterButton_;
  using BackgroundLayer::bankImage_;
  using BackgroundLayer::categoryButtons_;
  using BackgroundLayer::categoryImage_;
  using BackgroundLayer::categoryKnob_;
  using BackgroundLayer::categoryMenuButton_;
  using BackgroundLayer::groupPages_;
  using BackgroundLayer::groupSwitch_;
  using BackgroundLayer::logo_;
  using BackgroundLayer::miniSwitches_;
  using BackgroundLayer::modalLayer_;
  using BackgroundLayer::modeSwitches_;
  using BackgroundLayer::nameField_;
  using BackgroundLayer::numberField_;
  using BackgroundLayer::pageMenuButton_;
  using BackgroundLayer::registeredSections_;
  using BackgroundLayer::soundDown_;
  using BackgroundLayer::soundUp_;
  using BackgroundLayer::tempoField_;
  using BackgroundLayer::tempoKnob_;
  using BackgroundLayer::tempoLed_;
  using BackgroundLayer::tempoLedTimer_;
  using BackgroundLayer::updateBlueBrowsers_;

  std::vector<int> pauses;
};

class RootFixture : public editor_test::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    model.global = &sections.global;
    model.favorites = &sections.favorites;
    model.drums = &sections.drums;
    model.arp = &sections.arp;
    model.systemRtc = &sections.systemRtc;
    model.rtc = &sections.rtc;
    // Modes 2 and 3 share one section; other modes have none until a test adds it.
    model.soundSections[2] = &program;
    model.soundSections[3] = &program;
  }
  void TearDown() override {
    root.reset();
    FrameFixture::TearDown();
  }
  TestRoot& Open() {
    // The new layer is built before the assignment deletes an old one, so a test that opens
    // several in a loop resets root first.
    root = std::make_unique<TestRoot>(nullptr, &model);
    EXPECT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
    return *root;
  }
  CGsvControl* Control(int id, int tag = 0) { return root->FindControl(id, tag); }
  // A press on a control as the toolkit offers it to the listener first.
  bool ClickControl(int id, int tag = 0) {
    // A missing control is reported as a failure and counts as not consumed; the null pointer is
    // not passed to the layer.
    CGsvControl* c = Control(id, tag);
    EXPECT_NE(c, nullptr) << id;
    return c && root->OnControlClicked(c, 1, 1, 0);
  }
  std::string Text(int id) {
    CGsvControl* c = Control(id);
    return c && c->GetData() ? c->GetData() : "";
  }

  // Stands in for the fixture's plain model.
  RootModel model;
  editor_test::CNumberSection program{&sections.host};
  // Declared after model and program, so it is destroyed before them even without the reset in
  // TearDown.
  std::unique_ptr<TestRoot> root;
};

}  // namespace root_test
