#pragma once
// The opened editor over a model on the simulated instrument whose commands are recorded before
// they run, with the utility dialogs opened as the root layer opens them and driven through
// their controls: clicks on OK and Cancel go through the headless view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "dialogs/UtilityDialogs.h"
#include "editor/ModalLayer.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"

namespace dialogtest {

namespace img = Q52730::image;

struct Call {
  int32_t command, a1, a2, a3, a4;
  bool status;
  friend bool operator==(const Call&, const Call&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Call& c) {
  return out << "{" << c.command << ", " << c.a1 << ", 0x" << std::hex << c.a2 << ", 0x" << c.a3 << ", 0x" << c.a4
             << std::dec << (c.status ? ", status}" : "}");
}

// The real model; each command is recorded, then runs.
class RecordingModel : public Q52730::CRemoteSynthImpl {
 public:
  using CRemoteSynthImpl::CRemoteSynthImpl;
  bool ExecuteCommand(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status) override {
    calls.push_back({command, a1, a2, a3, a4, status != nullptr});
    if (during) during();
    return CRemoteSynthImpl::ExecuteCommand(command, a1, a2, a3, a4, status);
  }
  // Tests: the model names no drum kits.
  const CStringConverterEnumDKit* GetDrumKitConverter() override {
    return withoutKitNames ? nullptr : CRemoteSynthImpl::GetDrumKitConverter();
  }
  std::vector<Call> calls;
  std::function<void()> during;
  bool withoutKitNames = false;
};

class DialogsOnSimulator : public editortest::ConnectedEditorOnSimulator {
 protected:
  static constexpr size_t kProtectByte = 4949;  // the global memory-protect bits

  void SetUp() override {
    // No memory protected; programs and combinations in two categories only (PIANO and E.PIANO),
    // so that the other combination categories are empty (the built-in GM programs fill some
    // program categories), and the last program of each bank in USER.
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      m.global[kProtectByte] = 0;
      for (size_t b = 0; b < m.kProgramBanks; ++b)
        for (size_t n = 0; n < m.kSounds; ++n)
          m.Program(b, n)[img::kProgramCategoryByte] = n == m.kSounds - 1 ? 11 : n % 2;
      for (size_t b = 0; b < m.kCombinationBanks; ++b)
        for (size_t n = 0; n < m.kSounds; ++n) m.Combination(b, n)[img::kCombinationCategoryByte] = n % 2;
    });
    Q52730::CRemoteMIDIImpl::Setup link;
    link.backend = &backend;
    link.loop = &loop;
    link.progressUI = progress.MakeDialog(loop);
    Q52730::CRemoteSynthImpl::Setup options;
    options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(link));
    auto made = std::make_unique<RecordingModel>(std::move(options));
    recorder = made.get();
    model = std::move(made);
    BeforeConnect();
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false, .connectsIn = 2}));
    sim.ClearTranscript();
  }
  // The model made, before its connect (what the sync is to leave out).
  virtual void BeforeConnect() {}
  void SetMode(int32_t mode) {
    Model().SetMode(mode);
    Tick();
    ASSERT_EQ(Model().GetLinkMode(), mode);
  }
  void SetProtect(uint32_t id, int32_t value) {
    Model().GetGlobalSection()->SetValue(static_cast<int32_t>(id), value);
    Tick();
  }
  void SelectPattern(int32_t pattern) {
    dynamic_cast<Q52730::IGlobalArraySection*>(Model().GetArpPatternSection())->SelectIndex(pattern);
  }
  void SelectKit(int32_t kit) {
    dynamic_cast<Q52730::IGlobalArraySection*>(Model().GetDrumKitSection())->SelectIndex(kit);
  }

  // Opens the dialog of a page-menu command as the root layer does.
  template <class Dialog = UtilityDialogPage>
  Dialog* Open(int commandId) {
    recorder->calls.clear();
    EXPECT_TRUE(root->OpenUtilityDialog(commandId));
    CTabControl* strip = root->GetModalTab();
    if (!strip || strip->GetPageCount() != 1) return nullptr;
    dialog = dynamic_cast<UtilityDialogPage*>(strip->GetPage(0)->GetPageLayer());
    return dynamic_cast<Dialog*>(dialog);
  }
  CGsvControl* Control(int32_t id) { return dialog ? dialog->FindControl(id, 0) : nullptr; }
  XEDropdownList* List(int32_t id) { return dynamic_cast<XEDropdownList*>(Control(id)); }
  std::string Text(int32_t id) {
    CGsvControl* c = Control(id);
    return c && c->GetData() ? c->GetData() : "";
  }
  int Value(int32_t id) {
    CGsvControl* c = Control(id);
    return c ? c->GetValue() : -999;
  }
  bool Enabled(int32_t id) {
    CGsvControl* c = Control(id);
    return c && c->IsEnabled();
  }
  // A choice from a list or a drag on a field, as the control reports it.
  void Choose(int32_t id, int value) {
    CGsvControl* c = Control(id);
    ASSERT_NE(c, nullptr) << id;
    if (auto* list = dynamic_cast<XEDropdownList*>(c)) list->SetValue(value, true);
    dialog->OnControlValueChanged(c, value);
  }
  void Type(int32_t id, const char* text) {
    CGsvControl* c = Control(id);
    ASSERT_NE(c, nullptr) << id;
    dialog->OnControlTextEntered(c, text);
  }
  // A press on a check box, as the switch reports it.
  void Toggle(int32_t id) {
    CGsvControl* c = Control(id);
    ASSERT_NE(c, nullptr) << id;
    dialog->OnControlValueChanged(c, static_cast<int>(kGsvPressMark | static_cast<uint32_t>(c->GetValue())));
  }
  // A click on a control of the dialog through the view.
  void ClickOn(CGsvControl* control) {
    ASSERT_NE(control, nullptr);
    const int x = dialog->GetRect().left + control->GetRect().left + 3;
    const int y = dialog->GetRect().top + control->GetRect().top + 3;
    view.Press(CGsvHeadlessView::kLeftButton, x, y);
    view.Release(CGsvHeadlessView::kLeftButton, x, y);
  }
  // OK, with the alerts answered by the script; the dialog is removed on the next tick.
  void PressOk() {
    ClickOn(dialog->GetOkButton());
    EXPECT_TRUE(recorder->calls.empty());  // the sequence runs from the loop, after the press
    loop.RunUntilIdle();
    EXPECT_TRUE(root->GetModalLayer() && root->GetModalLayer()->IsFinished());
    Tick();
    EXPECT_EQ(root->GetModalLayer(), nullptr);
    dialog = nullptr;
  }
  std::vector<std::string> AlertTexts(const gsv::MessageBoxScript& script) {
    std::vector<std::string> out;
    for (const gsv::MessageBoxCall& c : script.calls()) out.push_back(c.text);
    return out;
  }
  synthtest::Bytes Image(int32_t offset, int32_t size) { return Slice(offset, size); }

  RecordingModel* recorder = nullptr;
  UtilityDialogPage* dialog = nullptr;
};

}  // namespace dialogtest
