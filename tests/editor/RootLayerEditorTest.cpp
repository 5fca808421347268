// The editor over the model on the simulated instrument, headless: the opened editor's picture,
// a tempo-knob drag that reaches the instrument once, and closing and reopening it.
#include <gtest/gtest.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "controls/CGsvCtrlNonLinearKnob.h"
#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "link/SysExMessages.h"
#include "model/NamingHelpers.h"
#include "model/CategoryList.h"
#include "model/Section.h"
#include "platform/vst2/AudioEffectX.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvDrawContext.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvMouse.h"
#include "toolkit/GsvPlatform.h"

namespace {

namespace img = Q52730::image;

constexpr int kProgramTempoId = 0x600;

class RootLayerEditor : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    // The instrument runs on its own clock, so that the tempo can be edited.
    sim.WithMemory([](plimb2sim::SimMemory& m) { m.global[img::kGlobalSystemByte] &= 0xF1; });
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.layouts = false, .attach = false}));
    ASSERT_EQ(Model().GetLinkMode(), 2);
  }
  // Opens the editor's content in the headless view and lets it draw once.
  BackgroundLayer* OpenEditor() {
    root = AttachView();
    if (!root) return nullptr;
    root->RefreshAll();
    // The shown strip puts up its page as the idle tick's refresh of the controls does.
    for (int i = 0; i < 5; ++i)
      if (CTabControl* strip = root->GetMainTab(i); strip && strip->IsVisible()) strip->Refresh();
    editor->OnTimer();
    return root;
  }
};

// Every program in PIANO or E.PIANO by its number's parity, so that the current program's
// category list differs from number order (the USER button's category walks by number).
class RootLayerCategoryStep : public RootLayerEditor {
 protected:
  void SetUp() override {
    sim.WithMemory([](plimb2sim::SimMemory& m) {
      for (size_t b = 0; b < m.kProgramBanks; ++b)
        for (size_t n = 0; n < m.kSounds; ++n) m.Program(b, n)[img::kProgramCategoryByte] = n % 2;
    });
    RootLayerEditor::SetUp();
  }
};

uint32_t Pixel(const CGsvBmp& bmp, int x, int y) { return bmp.Row(y)[x] | 0xFF000000u; }

TEST_F(RootLayerEditor, TheOpenedEditorIsDrawnAndKeptAsEditorPng) {
  BackgroundLayer* root = OpenEditor();
  ASSERT_NE(root, nullptr);
  CGsvBmp picture;
  ASSERT_TRUE(picture.Create(820, 600));
  cairo_t* cr = cairo_create(picture.GetSurface());
  {
    CGsvDrawContext context(cr);
    const CGsvRect all{0, 0, 820, 600};
    editor->Draw(&context, &all);
  }
  cairo_destroy(cr);
  cairo_surface_flush(picture.GetSurface());
  const std::string path = std::string(PLIMB2_ARTEFACT_DIR) + "/editor.png";
  ASSERT_EQ(cairo_surface_write_to_png(picture.GetSurface(), path.c_str()), CAIRO_STATUS_SUCCESS);

  cairo_surface_t* written = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(written), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(written), 820);
  EXPECT_EQ(cairo_image_surface_get_height(written), 600);
  cairo_surface_destroy(written);

  // The panel where no control lies is the background image; the controls show their frames.
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* background = repository->GetBitmap("Background_Base");
  ASSERT_NE(background, nullptr);
  for (auto [x, y] : {std::pair{5, 5}, std::pair{700, 40}, std::pair{810, 590}})
    EXPECT_EQ(Pixel(picture, x, y), Pixel(*background, x, y)) << x << "," << y;
  // The program strip and its first page are shown in program mode, the page under the tabs.
  ASSERT_TRUE(root->GetMainTab(2)->IsVisible());
  CGsvBmp* page = repository->GetBitmap("Background_MainTab_Large");
  ASSERT_NE(page, nullptr);
  for (auto [x, y] : {std::pair{400, 200}, std::pair{10, 390}})
    EXPECT_EQ(Pixel(picture, 3 + x, 123 + y), Pixel(*page, x, y)) << x << "," << y;
  // The program mode switch is lit: frame 1 of its strip.
  CGsvBmp* modeSwitch = repository->GetBitmap("Switch_ModeSelect");
  ASSERT_NE(modeSwitch, nullptr);
  EXPECT_EQ(Pixel(picture, 326 + 16, 22 + 8), Pixel(*modeSwitch, 16, 16 + 8));
  EXPECT_NE(Pixel(*modeSwitch, 16, 16 + 8), Pixel(*modeSwitch, 16, 8));
  // The keyboard is drawn over the panel.
  CGsvBmp* keyboard = repository->GetBitmap("ControllerKeyboard");
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(Pixel(picture, 131 + 5, 528 + 60), Pixel(*keyboard, 5, 60));
}

TEST_F(RootLayerEditor, ATempoKnobDragSendsOneParameterChangeWithTheTempo) {
  BackgroundLayer* root = OpenEditor();
  ASSERT_NE(root, nullptr);
  auto* knob = dynamic_cast<CGsvCtrlNonLinearKnob*>(root->FindControl(80160, 0));
  ASSERT_NE(knob, nullptr);
  // A tempo with hundredths, which the knob cannot show.
  Q52730::ISection* play = Model().GetSoundSection(2);
  ASSERT_NE(play, nullptr);
  play->SetValue(kProgramTempoId, 12345);
  loop.RunUntilIdle();
  root->UpdateTempoDisplay();
  ASSERT_TRUE(knob->IsEnabled());
  ASSERT_EQ(knob->GetValue(), 123);
  ASSERT_TRUE(synthtest::Eventually([&] { return sim.Transcript().size() > 0; }));
  synthtest::Eventually([&] { return false; }, 200);
  const size_t sentBefore = synthtest::FromEditor(sim).size();

  view.Press(CGsvHeadlessView::kLeftButton, 109, 57);
  view.Move(109, 67);
  view.Release(CGsvHeadlessView::kLeftButton, 109, 67);
  loop.RunUntilIdle();

  const int32_t tempo = play->GetValue(kProgramTempoId);
  EXPECT_EQ(tempo, 11300);  // ten pixels down from 123
  std::vector<synthtest::Bytes> sent;
  ASSERT_TRUE(synthtest::Eventually([&] {
    sent = synthtest::FromEditor(sim);
    return sent.size() > sentBefore;
  }));
  synthtest::Eventually([&] { return false; }, 200);  // anything further would arrive by now
  sent = synthtest::FromEditor(sim);
  ASSERT_EQ(sent.size(), sentBefore + 1);
  const synthtest::Bytes& change = sent.back();
  // A parameter change (function 41h) of the tempo with its value.
  ASSERT_GE(change.size(), 7u);
  EXPECT_EQ(change[6], 0x41);
  bool found = false;
  for (const auto& [key, value] : sim.Parameters())
    found |= (key >> 48) == 0x41 && (key & 0xFFFF) == kProgramTempoId && value == static_cast<uint32_t>(tempo);
  EXPECT_TRUE(found);
}

TEST_F(RootLayerCategoryStep, SteppingInACategoryViewWalksThatCategorysListAndStopsAtItsEnds) {
  BackgroundLayer* root = OpenEditor();
  ASSERT_NE(root, nullptr);
  Q52730::CRemoteSynthImpl& model = Model();
  const Q52730::SoundRef start = model.GetCurrentBankIndex();
  const uint8_t ref[2] = {start.bank, start.number};
  int32_t category = -1;
  const int32_t position = FindSoundInCategoryList(&model, 2, ref, &category);
  ASSERT_GE(position, 0);
  auto* holder = dynamic_cast<CCategoryListHolder*>(model.GetCategoryList(2));
  ASSERT_NE(holder, nullptr);
  CCategoryListImpl* list = holder->GetList(category);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetCount(), 1);
  model.SetProgramBrowserCategory(category);

  // Up to the end of the list, one entry at a time, then no further.
  for (int32_t next = position + 1; next <= list->GetCount(); ++next) {
    SCOPED_TRACE(next);
    const Q52730::SoundRef before = model.GetCurrentBankIndex();
    const int number = root->StepSoundUp();
    loop.RunUntilIdle();
    const Q52730::SoundRef now = model.GetCurrentBankIndex();
    if (next == list->GetCount()) {
      EXPECT_EQ(now, before);
      EXPECT_EQ(number, before.number);
      break;
    }
    uint8_t entry[2];
    list->GetSoundRef(entry, next);
    EXPECT_EQ(now, (Q52730::SoundRef{entry[0], entry[1]}));
    EXPECT_EQ(number, entry[1]);
    if (next > position + 3) break;  // a few steps show the walk
  }
  // Down to the first entry, then no further.
  for (int guard = 0; guard < list->GetCount() + 1; ++guard) {
    const Q52730::SoundRef before = model.GetCurrentBankIndex();
    root->StepSoundDown();
    loop.RunUntilIdle();
    if (model.GetCurrentBankIndex() == before) break;
  }
  uint8_t first[2];
  list->GetSoundRef(first, 0);
  EXPECT_EQ(model.GetCurrentBankIndex(), (Q52730::SoundRef{first[0], first[1]}));
}

TEST_F(RootLayerEditor, ClosingAndReopeningLeavesNothingRegisteredTwiceOrAfterClose) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    BackgroundLayer* root = OpenEditor();
    ASSERT_NE(root, nullptr);
    // The model's progress windows and message boxes go over the open editor, then over nothing.
    EXPECT_EQ(Model().WindowRecord().window, editor.get());
    CloseEditor();
    EXPECT_EQ(Model().WindowRecord().window, nullptr);
    EXPECT_EQ(Model().WindowRecord().native, 0u);
    // A layer still listening after close would be told of these (and be used after its deletion).
    for (int32_t mode : {0, 2, 4}) {
      if (Q52730::ISection* section = Model().GetSoundSection(mode)) section->SetValue(kProgramTempoId, 12500 + round);
    }
    if (Q52730::ISection* global = Model().GetGlobalSection()) global->SetValue(0x6200, round);
    // The timbres and tracks the root layer listened to.
    for (auto [mode, base] : {std::pair{0, 0x0900}, std::pair{4, 0x0800}}) {
      auto* sound = dynamic_cast<Q52730::ISoundSection*>(Model().GetSoundSection(mode));
      Q52730::ISection* part = nullptr;
      for (int32_t i = 0; sound && i < 16; ++i)
        if (sound->FindSectionForParam(base + i * 0x100, &part) && part) part->SetValue(base + i * 0x100, round + 1);
    }
    Model().SetMode(round % 2 == 0 ? 0 : 2);
    loop.RunUntilIdle();
  }
  // The model still knows only the editor object.
  ASSERT_TRUE(Model().RemoveSink(editor.get()));
  EXPECT_FALSE(Model().RemoveSink(editor.get()));
  ASSERT_TRUE(Model().AddSink(editor.get()));
}

}  // namespace
