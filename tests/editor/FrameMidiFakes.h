#pragma once
// The idle tick's and the MIDI's tests: a plug-in object that records the editor's MIDI and the
// host automation, a model that records what is sent to the synthesizer, a section of plain
// values, a page that records the MIDI passed on, and a root layer with the front-panel controls
// these tests need (the builders of the real panel are elsewhere), dispatching their reports as
// the panel does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "editor/BackgroundLayer.h"
#include "controls/TempoLedTimer.h"
#include "editor/IEditorMidiOut.h"
#include "editor/ModalLayer.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWheel.h"

namespace editor_test {

using Message = std::vector<uint8_t>;

struct Automation {
  VstInt32 index;
  float value;
};

// Records SendMidiFromEditor and the automation the host hears (audioMasterAutomate).
class MidiEffect : public AudioEffectX, public IEditorMidiOut {
 public:
  MidiEffect() : AudioEffectX(&Host, 1, 8) {}
  void processReplacing(float**, float**, VstInt32) override {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
  void SendMidiFromEditor(uint8_t status, uint8_t data1, uint8_t data2) override {
    editorMidi.push_back({status, data1, data2});
  }
  void setParameter(VstInt32, float) override {}

  std::vector<Message> editorMidi;
  std::vector<Automation> automated;

 private:
  static VstIntPtr VSTCALLBACK Host(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    if (opcode == audioMasterAutomate)
      if (auto* self = dynamic_cast<MidiEffect*>(AudioEffect::FromAEffect(effect)))
        self->automated.push_back({index, opt});
    return opcode == audioMasterVersion ? 2400 : 0;
  }
};

// A section of plain values: rows in order with their ranges; unknown ids read 0.
class ValueSection : public Q52730::ISection {
 public:
  struct Row {
    int32_t id, minimum, maximum, value;
  };
  std::vector<Row> rows;
  std::map<int32_t, int32_t> values;  // ids without a row

  bool AddSink(Q52730::ISectionSink*) override { return true; }
  bool RemoveSink(Q52730::ISectionSink*) override { return true; }
  int32_t GetParamCount() override { return static_cast<int32_t>(rows.size()); }
  int32_t GetParamId(int32_t index) override {
    return index >= 0 && index < GetParamCount() ? rows[static_cast<size_t>(index)].id : -1;
  }
  int32_t GetParamIndex(int32_t id) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == id) return static_cast<int32_t>(i);
    return -1;
  }
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override {
    if (index < 0 || index >= GetParamCount()) return false;
    const Row& r = rows[static_cast<size_t>(index)];
    out = CParamRow{};
    out.id = r.id;
    out.minimum = r.minimum;
    out.maximum = r.maximum;
    return true;
  }
  bool GetParamInfo(int32_t id, CParamRow& out) override { return GetParamInfoByIndex(GetParamIndex(id), out); }
  int32_t GetValue(int32_t id) override {
    const int32_t i = GetParamIndex(id);
    if (i >= 0) return rows[static_cast<size_t>(i)].value;
    auto found = values.find(id);
    return found == values.end() ? 0 : found->second;
  }
  int32_t GetStoredValue(int32_t id) override { return GetValue(id); }
  int32_t SetValue(int32_t id, int32_t value) override { return SetValueEx(id, value, 0, 0); }
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t, int32_t) override {
    const int32_t i = GetParamIndex(id);
    if (i >= 0)
      rows[static_cast<size_t>(i)].value = value;
    else
      values[id] = value;
    return value;
  }
  std::string GetValueText(int32_t) override { return {}; }
  std::string SetValueText(int32_t, const char*) override { return {}; }
  std::string SetValueTextEx(int32_t, const char*, uint32_t, int32_t) override { return {}; }
  int32_t GetDataSize() override { return 0; }
  int32_t ReadData(void*, int32_t, int32_t) override { return 0; }
  int32_t WriteData(const void*, int32_t, int32_t) override { return 0; }
  int32_t GetOscMode() override { return 0; }
};

// The model of FrameFixture with the sound mode, the global channel, the automation and multi
// sections under the test's control, recording SendMIDI.
class MidiModel : public FakeModel {
 public:
  int32_t GetSoundMode() override { return soundMode; }
  int32_t GetGlobalChannel() override { return globalChannel; }
  Q52730::ISection* GetAutomationSection() override { return automation; }
  Q52730::ISection* GetSoundSection(int32_t m) override { return m == 4 ? multi : FakeModel::GetSoundSection(m); }
  bool SendMIDI(const uint8_t* bytes, int32_t length) override {
    sent.emplace_back(bytes, bytes + length);
    return true;
  }

  int32_t soundMode = 2;
  int32_t globalChannel = 0;
  Q52730::ISection* automation = nullptr;
  Q52730::ISection* multi = nullptr;
  std::vector<Message> sent;
};

class RecordingReceiver : public IMIDIReceiver {
 public:
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override {
    received.push_back({static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)});
  }
  std::vector<Message> received;
};

// The root layer with the controls of these tests, in the places and ranges of the front panel.
// Reports of the keyboard (80177), the wheels (80178) and the logo (80175) reach the frame's
// handlers as the panel's dispatch passes them on.
class PanelRoot : public BackgroundLayer {
 public:
  static constexpr int kKeyboardId = 80177, kWheelId = 80178, kLogoId = 80175, kCategoryMenuId = 80137;
  static constexpr int kKeyboardX = 131, kKeyboardY = 528;

  using BackgroundLayer::BackgroundLayer;
  ~PanelRoot() override { Destroy(); }

  // The test owns the timer and the About layer it gives; the controls the frame's own teardown
  // leaves are deleted here.
  bool Detach() override {
    tempoLedTimer_ = nullptr;
    aboutLayer_ = nullptr;
    const bool detached = BackgroundLayer::Detach();
    RemoveAllControls(true);
    return detached;
  }

  void AddKeyboard() {
    keyboardData_ = GsvMakeControllerKeyboardData();
    CGsvKeyboardParams params = keyboardData_.Params(kKeyboardX, kKeyboardY, Bitmap("ControllerKeyboard"));
    auto* keyboard = new CGsvCtrlKeyboard;
    ASSERT_TRUE(keyboard->Create(&params, kKeyboardId, 0));
    Add(keyboard);
    keyboard_ = keyboard;
  }
  void AddWheels() {
    for (int tag = 0; tag < 2; ++tag) {
      CGsvWheelParams params;
      params.x = tag == 0 ? 77 : 101;
      params.y = 529;
      params.strip = Bitmap("ControllerWheel");
      params.frameCount = 128;
      params.minimum = 0;
      params.maximum = 1270;
      params.step = 10;
      params.restValue = tag == 0 ? 640 : 0;
      params.springBack = tag == 0 ? 1 : 0;
      auto* wheel = new CGsvCtrlWheel;
      ASSERT_TRUE(wheel->Create(&params, kWheelId, tag));
      wheel->SetValue(640, false);
      Add(wheel);
      wheels_[tag] = wheel;
    }
  }
  void AddCategoryMenuButton() {
    CGsvTextSwitchParams params;
    params.x = 300;
    params.y = 60;
    params.strip = Bitmap("Image_Logo_DAVU");
    params.stateCount = 2;
    params.text = "ALL";
    auto* button = new CGsvCtrlTextSwitch;
    ASSERT_TRUE(button->Create(&params, kCategoryMenuId, 0));
    Add(button);
    categoryMenuButton_ = button;
  }
  void AddLogo() {
    CGsvSwitchParams params;
    params.x = 700;
    params.y = 20;
    params.strip = Bitmap("Image_Logo_DAVU");
    params.stateCount = 2;
    auto* logo = new CGsvCtrlSwitch;
    ASSERT_TRUE(logo->Create(&params, kLogoId, 0));
    Add(logo);
    logo_ = logo;
  }
  void AddReceiver(IMIDIReceiver* receiver) { midiReceivers_.push_back(receiver); }
  // An LED switch (in the layer) and the timer that blinks it.
  CGsvCtrlSwitch* AddTempoLed() {
    CGsvSwitchParams params;
    params.x = 400;
    params.y = 20;
    params.strip = Bitmap("Image_Logo_DAVU");
    params.stateCount = 2;
    auto* led = new CGsvCtrlSwitch;
    EXPECT_TRUE(led->Create(&params, 80155, 0));
    Add(led);
    return led;
  }
  void SetTempoLedTimer(TempoLedTimer* timer) { tempoLedTimer_ = timer; }
  void SetAboutLayer(AboutLayer* about) { aboutLayer_ = about; }

  void OnControlValueChanged(CGsvControl* control, int value) override {
    if (control->GetId() == kKeyboardId)
      OnKeyboardChanged(value);
    else if (control->GetId() == kWheelId)
      OnWheelChanged(static_cast<CGsvCtrlWheel*>(control), value);
    else
      BackgroundLayer::OnControlValueChanged(control, value);
  }
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override {
    if (control->GetId() == kWheelId && control->GetTag() == 1) return OnModWheelPressed(y);
    if (control->GetId() == kLogoId) {
      ShowLogoMenu(control);
      return true;
    }
    return BackgroundLayer::OnControlClicked(control, x, y, modifiers);
  }

  CGsvCtrlTextSwitch* CategoryMenuButton() const { return categoryMenuButton_; }
  CGsvCtrlSwitch* Logo() const { return logo_; }
  void SetCategoryMenuPressTime(int32_t t) { catMenuPressTime_ = t; }
  int32_t CategoryMenuPressTime() const { return catMenuPressTime_; }
  bool BlueBrowsersToUpdate() const { return updateBlueBrowsers_; }
  void SetBlueBrowsersToUpdate(bool update) { updateBlueBrowsers_ = update; }
  size_t PendingRequests() const { return requests_.size(); }

 private:
  static CGsvBmp* Bitmap(const char* name) { return CBitmapRepository::GetInstance()->GetBitmap(name); }
  void Add(CGsvControl* control) {
    control->SetListener(this);
    AddControl(control, false);
    control->Show(false);
  }
  GsvControllerKeyboardData keyboardData_;
};

}  // namespace editor_test
