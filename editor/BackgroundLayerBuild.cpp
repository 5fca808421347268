// The builders of the root layer's front panel and of its five main tab strips.
#include "editor/BackgroundLayer.h"

#include "controls/CGsvCtrlNonLinearKnob.h"
#include "controls/CGsvCtrlRotaryEncoder.h"
#include "controls/CTabControl.h"
#include "controls/TempoLedTimer.h"
#include "editor/CTabPageLayer.h"
#include "editor/IBrowserData.h"
#include "editor/PageMaker.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWheel.h"
#include "toolkit/GsvWindow.h"

namespace {

constexpr uint32_t kFieldTextColour = 0xFF0400FD;
constexpr uint32_t kFieldSelectionColour = 0xFF6178C2;
constexpr uint32_t kFieldCaretColour = 0xFFFFFFFF;

CGsvBmp* Image(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* bitmap = repository ? repository->GetBitmap(name) : nullptr;
  // An image that is registered but holds no pixels counts as missing, so callers need only the
  // null test.
  return bitmap && bitmap->HasPixels() ? bitmap : nullptr;
}

const CGsvBitmapFont* Font(const char* name) {
  CFontRegistry* registry = CFontRegistry::GetInstance();
  return registry ? registry->FindFont(name) : nullptr;
}

// Position and image of one panel switch. The position serves twice, as the place on the layer and
// as the offset into the background image, which works because the layer lies at (0, 0) in the
// size of that image.
struct SwitchSpec {
  const char* image;
  int states;
  int x, y;
};

// The category buttons by category: PIANO .. DRUM/SFX, USER.
constexpr SwitchSpec kCategoryButtons[12] = {
    {"Switch_Cat_Piano", 2, 243, 19},     {"Switch_Cat_EPiano", 2, 235, 30}, {"Switch_Cat_Organ", 2, 240, 41},
    {"Switch_Cat_Bell", 2, 247, 52},      {"Switch_Cat_Strings", 2, 235, 63}, {"Switch_Cat_Brass", 2, 242, 74},
    {"Switch_Cat_SynthLead", 2, 135, 74}, {"Switch_Cat_SynthPad", 2, 135, 63}, {"Switch_Cat_Guitar", 2, 135, 52},
    {"Switch_Cat_Bass", 2, 135, 41},      {"Switch_Cat_Drum", 2, 135, 30},    {"Switch_Cat_User", 2, 135, 19},
};

// The mode switches by button: combination, sequencer, program, global, favorites.
constexpr SwitchSpec kModeSwitches[5] = {
    {"Switch_ModeSelect", 2, 290, 22},      {"Switch_ModeSelect", 2, 290, 60},      {"Switch_ModeSelect", 2, 326, 22},
    {"Switch_ModeSelect_Mini", 2, 326, 60}, {"Switch_ModeSelect_Mini", 2, 630, 22},
};

// The main strips: at (3, 90), tabs 76 x 33, gap 5, first and last extra 2 and 9; pages on the
// large main-tab background.
constexpr int kMainTabX = 3, kMainTabY = 90;
constexpr const char* kMainPageBackground = "Background_MainTab_Large";

// The group switch of the combination and sequencer pages, at the right end of their tab row.
constexpr SwitchSpec kGroupSwitch = {"Switch_AB", 2, 770, 100};
// The bank-filter button beside the big-browser button.
constexpr SwitchSpec kBankFilterButton = {"Switch_ModeSelect_Mini", 2, 666, 22};

}  // namespace

// A switch of the front panel over the background, listened to by the layer, in the layer and
// shown; null when its image is missing.
static CGsvCtrlSwitch* AddPanelSwitch(BackgroundLayer* layer, CGsvBmp* parent, const SwitchSpec& spec, int id,
                                      int tag) {
  CGsvBmp* strip = Image(spec.image);
  if (!strip) return nullptr;
  auto* control = new CGsvCtrlSwitch;
  CGsvSwitchParams p;
  p.x = spec.x, p.y = spec.y;
  p.strip = strip;
  p.background = parent, p.backgroundX = spec.x, p.backgroundY = spec.y;
  p.stateCount = spec.states;
  // Until AddControl the switch belongs to this function, so a failed Create has to delete it
  // here.
  if (!control->Create(&p, id, tag)) {
    delete control;
    return nullptr;
  }
  control->SetListener(layer);
  layer->AddControl(control, false);
  control->SetValue(0, false);
  control->Show(false);
  return control;
}

// Finishes a control whose Create the caller has already run: a failed one is deleted and becomes
// null, a good one gets the layer as listener, joins it and is shown. Being a template, it returns
// the concrete type, so the result goes straight into the matching member.
template <class T>
static T* Adopt(BackgroundLayer* layer, T* control, bool created) {
  if (!created) {
    delete control;
    return nullptr;
  }
  control->SetListener(layer);
  layer->AddControl(control, false);
  control->Show(false);
  return control;
}

void BackgroundLayer::CreateControls() {
  CreateModeSwitches();
  CreateCategoryButtons();
  CreateSoundControls();
  CreateMiniSwitches();
  CreateTempoControls();
}

void BackgroundLayer::CreateModeSwitches() {
  CGsvBmp* parent = GetBackgroundBitmap();
  // The tag is the mode button's index and the id is 80128 plus that index: the program button,
  // index 2, has id 80130. A missing image leaves a null entry, which is why the next line tests
  // it.
  for (int i = 0; i < 5; ++i) modeSwitches_[i] = AddPanelSwitch(this, parent, kModeSwitches[i], 80128 + i, i);
  if (modeSwitches_[0]) modeSwitches_[0]->SetValue(1, false);
}

void BackgroundLayer::CreateCategoryButtons() {
  CGsvBmp* parent = GetBackgroundBitmap();
  // Ids run from 80142 to 80153, with the category number as tag; USER, category 11, is 80153.
  for (int i = 0; i < 12; ++i) categoryButtons_[i] = AddPanelSwitch(this, parent, kCategoryButtons[i], 80142 + i, i);
  if (categoryButtons_[0]) categoryButtons_[0]->SetValue(1, false);
}

// Returns a field that is not yet in any layer: the caller owns it until it hands it to Adopt or
// adds it itself. A font without a glyph strip counts as missing, since the field takes its
// characters from that strip.
CGsvCtrlCharEditText* BackgroundLayer::CreateEditField(int x, int y, int w, int h, int maxChars, const char* fontName,
                                                       CGsvBmp* parentBitmap, int id) {
  const CGsvBitmapFont* font = Font(fontName);
  if (!font || !font->strip) return nullptr;
  auto* field = new CGsvCtrlCharEditText;
  CGsvEditTextParams p;
  p.x = x, p.y = y, p.w = w, p.h = h;
  p.strip = font->strip;
  p.background = parentBitmap, p.backgroundX = x, p.backgroundY = y;
  // At least one column, so a maxChars of 0 or less still gives a one-character field.
  p.rows = 1, p.columns = maxChars > 0 ? maxChars : 1;
  p.selectionColour = kFieldSelectionColour;
  p.caretColour = kFieldCaretColour;
  p.dragFactor = 1.0, p.fineDragFactor = 0.1;
  p.proportional = 1, p.font = font, p.textColour = kFieldTextColour;
  if (!field->Create(&p, id, 0)) {
    delete field;
    return nullptr;
  }
  return field;
}

void BackgroundLayer::CreateSoundControls() {
  CGsvBmp* parent = GetBackgroundBitmap();
  // Makes a field and sets its accepted characters and range before it joins the layer. Adopt gets
  // true because CreateEditField has already deleted a field that failed and returned null.
  auto field = [&](int x, int y, int w, int h, int chars, const char* font, int id, const char* accepted, int lo,
                   int hi) -> CGsvCtrlCharEditText* {
    CGsvCtrlCharEditText* f = CreateEditField(x, y, w, h, chars, font, parent, id);
    if (!f) return nullptr;
    f->GetEngine()->SetAcceptedChars(accepted);
    f->GetEngine()->SetLengthLimitOn(true);
    f->SetMin(lo);
    f->SetMax(hi);
    f->SetFocusMargin(1);
    return Adopt(this, f, true);
  };
  // Three columns are just enough for the highest number, 127.
  numberField_ = field(382, 31, 21, 12, 3, "FontArialB12", 80133, "0123456789", 0, 127);
  // Wide enough for 24 characters of a name, yet it accepts the same digits and range as the
  // number field.
  nameField_ = field(407, 31, 180, 12, 24, "FontArialB12", 80134, "0123456789", 0, 127);
  // The range is in hundredths, as ParseTempoText delivers it: 4000 is 40.00 and 30000 is 300.00,
  // whose six characters fill the six columns.
  tempoField_ = field(566, 59, 32, 0, 6, "FontGeneva9", 80156, "0123456789.", 4000, 30000);

  auto arrow = [&](const char* image, int x, int y, int id) {
    CGsvCtrlSwitch* s = AddPanelSwitch(this, parent, SwitchSpec{image, 1, x, y}, id, 0);
    if (s) {
      // With minimum and maximum both 0 an arrow has no value to keep; it has a single picture and
      // serves only to be pressed.
      s->SetMin(0);
      s->SetMax(0);
    }
    return s;
  };
  soundUp_ = arrow("Switch_Arrow_Up", 588, 26, 80135);
  soundDown_ = arrow("Switch_Arrow_Down", 588, 39, 80136);

  if (CGsvBmp* strip = Image("DropdownList_Cat_137X13")) {
    auto* button = new CGsvCtrlTextSwitch;
    CGsvTextSwitchParams p;
    p.x = 425, p.y = 57;
    p.strip = strip;
    p.background = parent, p.backgroundX = 425, p.backgroundY = 57;
    p.stateCount = 1;
    p.font = Font("FontGeneva9");
    p.text = "";
    p.colour = kFieldTextColour;
    p.hAlign = 0, p.hMargin = 13, p.vAlign = 1, p.vOffset = 0;
    // Create runs as an argument, so Adopt receives the button together with its result and
    // deletes it on failure.
    categoryMenuButton_ = Adopt(this, button, button->Create(&p, 80137, 0));
  }
  // Both are switches used as pictures: the value selects one of the 21 bank or 20 category images
  // in the strip.
  bankImage_ = AddPanelSwitch(this, parent, SwitchSpec{"Image_Bank", 21, 382, 57}, 80141, 0);
  categoryImage_ = AddPanelSwitch(this, parent, SwitchSpec{"Image_Category", 20, 396, 57}, 80140, 0);
}

void BackgroundLayer::CreateMiniSwitches() {
  CGsvBmp* parent = GetBackgroundBitmap();
  miniSwitches_[0] = AddPanelSwitch(this, parent, SwitchSpec{"Switch_ModeSelect_Mini", 2, 35, 60}, 80157, 0);
  miniSwitches_[1] = AddPanelSwitch(this, parent, SwitchSpec{"Switch_ModeSelect_Mini", 2, 35, 22}, 80158, 0);
}

void BackgroundLayer::CreateTempoControls() {
  CGsvBmp* parent = GetBackgroundBitmap();
  tempoLed_ = AddPanelSwitch(this, parent, SwitchSpec{"Image_Tempo_LED", 2, 98, 23}, 80159, 0);
  if (tempoLed_) tempoLed_->SetValue(1, false);
  if (CGsvBmp* strip = Image("Knob_RealTimeKnob")) {
    auto* knob = new CGsvCtrlNonLinearKnob;
    CGsvKnobParams p;
    p.x = 89, p.y = 37;
    p.strip = strip;
    p.background = parent, p.backgroundX = 89, p.backgroundY = 37;
    p.frameCount = 129;
    // The knob counts whole beats per minute while the tempo field counts hundredths, so 120 here
    // equals 12000 there.
    p.minimum = 40, p.maximum = 300;
    // The result is kept in a variable because the settings below may only touch a knob that was
    // created, and Adopt needs the same answer afterwards.
    const bool created = knob->Create(&p, 80160, 0);
    if (created) {
      knob->SetLinearFrameMapping(1);
      knob->SetBreakValue(120);
      knob->SetValue(120, false);
    }
    tempoKnob_ = Adopt(this, knob, created);
  }
  // The timer takes the LED's pointer, so it is made after the LED, and Detach stops it before the
  // LED goes. It starts at 120, the knob's first value.
  delete tempoLedTimer_;
  tempoLedTimer_ = new TempoLedTimer(tempoLed_, 120);
  tempoLedTimer_->Start();
}

void BackgroundLayer::CreateLogo() {
  logo_ = AddPanelSwitch(this, GetBackgroundBitmap(), SwitchSpec{"Image_Logo_DAVU", 2, 16, 556}, 80175, 0);
}

void BackgroundLayer::CreateKeyboard() {
  CGsvBmp* keys = Image("ControllerKeyboard");
  // Without its image keyboard_ stays null, so code that uses the member has to test it.
  if (!keys) return;
  const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
  CGsvKeyboardParams p = data.Params(131, 528, keys);
  auto* keyboard = new CGsvCtrlKeyboard;
  keyboard_ = Adopt(this, keyboard, keyboard->Create(&p, 80177, 0));
}

void BackgroundLayer::CreateWheels() {
  CGsvBmp* strip = Image("ControllerWheel");
  if (!strip) return;
  CGsvBmp* parent = GetBackgroundBitmap();
  // Both wheels share the id 80178 and are told apart by their tag, which is also their index in
  // wheels_.
  for (int tag = 0; tag < 2; ++tag) {
    CGsvWheelParams p;
    p.x = tag == 0 ? 77 : 101, p.y = 529;
    p.strip = strip;
    p.background = parent, p.backgroundX = p.x, p.backgroundY = p.y;
    p.frameCount = 128;
    // Values are ten times the 0 to 127 of MIDI: 1270 / 10 + 1 gives 128 positions, one for each
    // frame of the strip. The pitch wheel's 640 is therefore 64, the centre.
    p.minimum = 0, p.maximum = 1270, p.step = 10;
    p.restValue = tag == 0 ? 640 : 0;
    // Only the pitch wheel springs back to its rest value; the modulation wheel stays where it is
    // left.
    p.springBack = tag == 0 ? 1 : 0;
    auto* wheel = new CGsvCtrlWheel;
    wheels_[tag] = Adopt(this, wheel, wheel->Create(&p, 80178, tag));
    if (wheels_[tag]) wheels_[tag]->SetValue(tag == 0 ? 640 : 0, false);
  }
  // Replaces the 0 set in the loop: (1270 + 10) / 2 is 640, so the modulation wheel starts at its
  // centre too. The 10 is the wheel's step; without it the result would be 635, which lies between
  // two steps.
  if (wheels_[1]) wheels_[1]->SetValue((wheels_[1]->GetMax() + 10) / 2, false);
}

void BackgroundLayer::CreateCategoryKnob() {
  CGsvBmp* strip = Image("Knob_Category_Selector");
  if (!strip) return;
  CGsvBmp* parent = GetBackgroundBitmap();
  auto* knob = new CGsvCtrlRotaryEncoder;
  CGsvSelectKnobParams p;
  p.x = 186, p.y = 24;
  p.strip = strip;
  p.background = parent, p.backgroundX = 186, p.backgroundY = 24;
  // One position for each category button, so knob value and category number are the same. At 15
  // pixels a position, a drag of 45 pixels passes three categories.
  p.positions = 12;
  p.pixelsPerPosition = 15;
  categoryKnob_ = Adopt(this, knob, knob->Create(&p, 80139, 0));
  if (categoryKnob_) categoryKnob_->SetValue(0, false);
}

void BackgroundLayer::CreateBrowserButton() {
  bigBrowserButton_ =
      AddPanelSwitch(this, GetBackgroundBitmap(), SwitchSpec{"Switch_ModeSelect_Mini", 2, 666, 60}, 80168, 0);
  // A layer that is attached again still holds the browser data of the last time. Detach has
  // withdrawn its sink from the model by then, so deleting it leaves no stale sink behind.
  delete blueBrowserData_;
  blueBrowserData_ = ThePageMaker().MakeBrowserData(GetModel());
  if (GetModel() && blueBrowserData_) GetModel()->AddSink(blueBrowserData_->GetSink());
}

void BackgroundLayer::CreatePageMenuButton() {
  pageMenuButton_ =
      AddPanelSwitch(this, GetBackgroundBitmap(), SwitchSpec{"Switch_ModeSelect_Mini", 2, 630, 60}, 80167, 0);
}

void BackgroundLayer::CreateGroupControls() {
  groupSwitch_ = AddPanelSwitch(this, GetBackgroundBitmap(), kGroupSwitch, 80174, 0);
  if (!groupSwitch_) return;
  // AddPanelSwitch shows what it makes, so the switch is hidden and disabled again here: it
  // belongs to the combination and sequencer pages alone and must not show or react over the
  // others.
  groupSwitch_->SetValue(groupSwitch_->GetMax(), false);
  groupSwitch_->Hide(false);
  groupSwitch_->Disable(false);
}

void BackgroundLayer::CreateBankFilterButton() {
  bankFilterButton_ = AddPanelSwitch(this, GetBackgroundBitmap(), kBankFilterButton, 80138, 0);
}

// A main strip at (3, 90) from its tab image, hidden, with the pages of the strip, in order. A
// page is built when it is first shown or looked up: opening the editor builds only the page it
// shows.
static CTabControl* BuildMainStrip(BackgroundLayer* layer, int which, int id, const char* tabImage) {
  CGsvBmp* tabs = Image(tabImage);
  // The strip's entry in mainTabs_ then stays null, and that mode has no pages; loops over the
  // strips have to allow for this.
  if (!tabs) return nullptr;
  auto* strip = new CTabControl;
  CTabControlParams p;
  p.x = kMainTabX, p.y = kMainTabY;
  p.tabWidth = 76, p.tabHeight = 33, p.tabGap = 5, p.firstTabExtra = 2, p.lastTabExtra = 9;
  p.tabBitmap = tabs;
  p.background = layer->GetBackgroundBitmap(), p.backgroundX = kMainTabX, p.backgroundY = kMainTabY;
  if (!strip->Create(&p, id, 0)) {
    delete strip;
    return nullptr;
  }
  strip->SetListener(layer);
  strip->Enable(false);
  // All five strips lie at the same place, so each starts hidden and only the one of the current
  // mode is to be shown.
  strip->Hide(false);
  layer->AddControl(strip, false);

  CTabPagePlacement placement;
  placement.background = Image(kMainPageBackground);
  Q52730::IRemoteSynth* model = layer->GetModel();
  // Registers a page at two moments. Now the page itself can join the receivers, even unbuilt; its
  // lower strip is reached by the callback once the page is built. The callback captures only the
  // layer pointer, by value, because it may run long after this function's locals are gone.
  auto addPage = [&](CTabPageLayer* page) {
    // Its sub-pages exist once it is built.
    page->PlaceInParentWhenNeeded(placement, layer->GetWindow(), [layer](CTabPageLayer* built) {
      layer->RegisterMIDIReceivers(built);
      layer->RegisterGroupPages(built);
    });
    strip->AddPage(layer->GetWindow(), page);
    layer->RegisterMIDIReceivers(page);
    layer->RegisterGroupPages(page);  // a page built already
  };
  // The order in which the page maker returns the pages becomes the order of the tabs, so page
  // numbers used elsewhere depend on it.
  for (CTabPageLayer* page : ThePageMaker().MakeMainPages(which, model)) addPage(page);
  return strip;
}

void BackgroundLayer::CreateMainTabs() {
  CreateProgramTab();
  CreateCombinationTab();
  CreateSequencerTab();
  CreateGlobalTab();
  CreateFavoriteTab();
  // The model gets the window only after all strips exist; Detach sets it back to null.
  if (GetModel()) GetModel()->SetWindow(GetWindow());
}

void BackgroundLayer::CreateProgramTab() {
  // The index is that of the mode button, not the order of creation: the program strip is built
  // first but sits at 2. Ids follow the index as 80169 plus index, here 80171.
  mainTabs_[2] = BuildMainStrip(this, IPageMaker::kProgramStrip, 80171, "Tab_Prog_Main");
}

void BackgroundLayer::CreateCombinationTab() {
  mainTabs_[0] = BuildMainStrip(this, IPageMaker::kCombinationStrip, 80169, "Tab_Combi_Main");
}

void BackgroundLayer::CreateSequencerTab() {
  mainTabs_[1] = BuildMainStrip(this, IPageMaker::kSequencerStrip, 80170, "Tab_Seq_Main");
}

void BackgroundLayer::CreateGlobalTab() {
  mainTabs_[3] = BuildMainStrip(this, IPageMaker::kGlobalStrip, 80172, "Tab_Global_Main");
}

void BackgroundLayer::CreateFavoriteTab() {
  mainTabs_[4] = BuildMainStrip(this, IPageMaker::kFavoriteStrip, 80173, "Tab_Favorite_Main");
}
