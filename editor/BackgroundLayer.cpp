/*
 * Builds the root layer from its background image, connects it to the synthesizer model and takes
 * both apart again. Attach first creates the controls and tab strips, then registers the layer as
 * a sink of the model's sections, and leaves a refresh pending. Detach goes the other way: things
 * that lean on pages or controls go first, then the sinks, then the pages, and last the controls
 * with the members that point at them. The lists of receivers and registered sections hold plain
 * pointers, so they are emptied when their targets are deleted or released.
 */
#include "editor/BackgroundLayer.h"

#include <algorithm>

#include "controls/CTabControl.h"
#include "controls/TempoLedTimer.h"
#include "editor/BundleVersion.h"
#include "editor/CTabPageLayer.h"
#include "editor/IBrowserData.h"
#include "editor/ModalLayer.h"
#include "editor/XEControlContainer.h"
#include "model/Section.h"
#include "platform/base/XEvent.h"
#include "platform/vst2/AudioEffectX.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvOffscreenContext.h"
#include "toolkit/GsvWindow.h"

namespace {

// The lowest panel row above the keyboard: a press there ends a sound preview.
constexpr int kPreviewEndBottom = 527;

// Combination timbres 1-16 (ids 0x0900 .. 0x1800 of the combination) and multi tracks 1-16 (ids
// 0x0800 .. 0x1700 of the multi).
constexpr int32_t kTimbreIdBase = 0x0900, kTrackIdBase = 0x0800, kPartIdStep = 0x0100;

}  // namespace

BackgroundLayer::BackgroundLayer(AudioEffect* plugin, Q52730::IRemoteSynth* model)
    : XESynthLayer(model), plugin_(plugin) {}

BackgroundLayer::~BackgroundLayer() {
  Destroy();
  // Detach uses the browser data but leaves it allocated, so it is deleted only here, after
  // Destroy.
  delete blueBrowserData_;
  blueBrowserData_ = nullptr;
}

bool BackgroundLayer::CreateRootLayer(CGsvWindow* window) {
  CGsvBmp* background = GetBackgroundBitmap();
  // The layer takes its size from the image, so without pixels nothing is created and the caller
  // gets false.
  if (!background || !background->HasPixels()) return false;
  SetBackgroundBitmap(background);
  return Create(0, 0, background->GetWidth(), background->GetHeight(), window);
}

CGsvBmp* BackgroundLayer::GetBackgroundBitmap() const {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository ? repository->GetBitmap(kBackgroundImage) : nullptr;
}

std::string BackgroundLayer::GetProductName() const {
  auto* effect = dynamic_cast<AudioEffectX*>(plugin_);
  char text[kVstMaxProductStrLen] = {};
  return effect && effect->getProductString(text) ? std::string(text) : std::string();
}

std::string BackgroundLayer::GetBundleVersion() { return ::GetBundleVersion(); }

void BackgroundLayer::RegisterMIDIReceivers(CTabPageLayer* page) {
  auto add = [this](XETabPage* candidate) {
    auto* receiver = dynamic_cast<IMIDIReceiver*>(candidate);
    // A page comes through here when it joins its strip and again when it is built; the search
    // keeps it from being listed twice and receiving each message twice.
    if (receiver && std::find(midiReceivers_.begin(), midiReceivers_.end(), receiver) == midiReceivers_.end())
      midiReceivers_.push_back(receiver);
  };
  if (!page) return;
  add(page);
  if (CTabControl* lower = page->GetLowerTabStrip())
    for (int i = 0; i < lower->GetPageCount(); ++i) add(lower->GetPage(i));
}

bool BackgroundLayer::Attach() {
  catMenuPressTime_ = -1;
  refreshPending_ = false;
  pageAfterModeChange_ = -1;
  timbreGroup_ = 0;  // the group switch starts on group 0

  CreateControls();
  CreateMainTabs();
  CreateBrowserButton();
  CreatePageMenuButton();
  CreateKeyboard();
  CreateWheels();
  CreateLogo();
  CreateCategoryKnob();
  CreateGroupControls();
  CreateBankFilterButton();

  // The layer's handler joins the model in XESynthLayer::Attach below (once); here the sections.
  if (Q52730::IRemoteSynth* model = GetModel()) {
    // Only sections that accepted the sink are recorded, so Detach withdraws the layer from
    // exactly those.
    auto listen = [this](Q52730::ISection* section) {
      if (section && section->AddSink(this)) registeredSections_.push_back(section);
    };
    for (int32_t mode : {2, 3, 0, 1, 4}) listen(model->GetSoundSection(mode));
    listen(model->GetFavoriteSection());
    listen(model->GetSystemRTCSection());
    listen(model->GetRTCSection());
    listen(model->GetGlobalSection());
    auto subSection = [](Q52730::ISection* owner, int32_t id) -> Q52730::ISection* {
      auto* sound = dynamic_cast<Q52730::ISoundSection*>(owner);
      Q52730::ISection* found = nullptr;
      // A parameter that resolves to the owner itself yields null, because the owner is already
      // listened to.
      return sound && sound->FindSectionForParam(id, &found) && found != owner ? found : nullptr;
    };
    listen(subSection(model->GetSoundSection(3), 0));
    // Part 2, for example, asks the combination for id 0x0B00 and the multi for 0x0A00.
    for (int32_t part = 0; part < 16; ++part) {
      listen(subSection(model->GetSoundSection(0), kTimbreIdBase + part * kPartIdStep));
      listen(subSection(model->GetSoundSection(4), kTrackIdBase + part * kPartIdStep));
    }
  }

  refreshPending_ = true;
  UpdateLogo();
  SetRedraw(true);
  return XESynthLayer::Attach();
}

bool BackgroundLayer::Detach() {
  // A browser or dialog above the pages goes first: its pages still lean on this layer.
  if (modalLayer_) CloseModal();
  // The About box is this layer's too; the window would keep it with no owner.
  if (AboutLayer* about = aboutLayer_) {
    // Cleared before the removal, so that code reached from it finds no About box half taken down.
    aboutLayer_ = nullptr;
    if (CGsvWindow* window = about->GetWindow()) window->RemoveLayer(about, false);
    about->Destroy();
    delete about;
  }
  XESynthLayer::Detach();
  Q52730::IRemoteSynth* model = GetModel();
  if (blueBrowserData_) {
    if (model) model->RemoveSink(blueBrowserData_->GetSink());
    blueBrowserData_->ClearBrowsers();
  }
  if (model) model->RemoveSink(this);
  for (Q52730::ISection* section : registeredSections_) section->RemoveSink(this);
  registeredSections_.clear();
  if (model) model->SetWindow(nullptr);

  // The LED's timer ends before the LED goes.
  if (tempoLedTimer_) {
    tempoLedTimer_->SetLed(nullptr);
    tempoLedTimer_->Stop();
    delete tempoLedTimer_;
    tempoLedTimer_ = nullptr;
  }

  for (CTabControl*& strip : mainTabs_) {
    // Pages never shown go unbuilt.
    while (strip && strip->GetPageCount() > 0) {
      // The layer is fetched while the page is still in the strip, and the page leaves the strip
      // before its layer is deleted. The loop ends because each removal lowers the page count.
      XETabPage* page = strip->GetHeldPages().front();
      CGsvWindowLayer* layer = page->GetPageLayer();
      strip->RemovePage(page);
      layer->Destroy();
      delete layer;
    }
  }
  // These lists point into the pages just deleted.
  midiReceivers_.clear();
  groupPages_.clear();
  RemoveAllControls(true);

  // The members below only refer to controls that the layer held; null makes later checks treat
  // them as absent until Attach builds new ones.
  for (CTabControl*& strip : mainTabs_) strip = nullptr;
  for (CGsvCtrlSwitch*& s : modeSwitches_) s = nullptr;
  for (CGsvCtrlSwitch*& s : categoryButtons_) s = nullptr;
  for (CGsvCtrlSwitch*& s : miniSwitches_) s = nullptr;
  for (CGsvCtrlWheel*& w : wheels_) w = nullptr;
  keyboard_ = nullptr;
  tempoLed_ = nullptr;
  tempoKnob_ = nullptr;
  numberField_ = nameField_ = tempoField_ = nullptr;
  soundUp_ = soundDown_ = nullptr;
  categoryMenuButton_ = nullptr;
  bankImage_ = categoryImage_ = logo_ = nullptr;
  bigBrowserButton_ = pageMenuButton_ = groupSwitch_ = bankFilterButton_ = nullptr;
  categoryKnob_ = nullptr;
  return true;
}

bool BackgroundLayer::RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) {
  // A press on the panel ends a sound preview, except on the strip of the open browser (which
  // has the preview's own buttons).
  Q52730::IRemoteSynth* model = GetModel();
  // The keyboard starts at y 528: a press at 527 ends the preview, one at 528 on the keys lets it
  // play on.
  if (model && y <= kPreviewEndBottom && model->IsPreviewActive()) {
    const bool onBrowser = modalTab_ && x >= modalTab_->GetRect().left && x < modalTab_->GetRect().right &&
                           y >= modalTab_->GetRect().top && y < modalTab_->GetRect().bottom;
    if (!onBrowser) model->EndPreview(0);
  }
  return XESynthLayer::RouteLButtonDown(mouse, x, y, modifiers);
}

void BackgroundLayer::Draw() {
  if (!IsVisible()) return;
  // The background is painted first because containers and controls draw over it.
  if (CGsvOffscreenContext* offscreen = GetOffscreen()) PaintBackground(offscreen);
  for (XEControlContainer* container : GetContainers()) container->Draw();
  UpdateAllControls();
  Invalidate(false);
}

void BackgroundLayer::Pause(int ms) {
  // The test also guards the cast: -1 would turn into a wait of 4294967295 ms.
  if (ms > 0) SleepMs(static_cast<uint32_t>(ms));
}
