/*
 * Puts modal pages over the root layer and takes them down again. The dialog and browser openers
 * choose a style and a page factory and pass both to OpenModalPage, which builds a covering layer,
 * a tab strip and one page, and stores the layer and strip in members only when the whole build
 * has succeeded. Those two members also mark a modal as open, so another request is refused until
 * CloseModal has cleared them and freed the stack. The About layer has its own pointer and its own
 * guard.
 */
#include <memory>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/IBrowserData.h"
#include "editor/ModalLayer.h"
#include "editor/PageMaker.h"
#include "model/Section.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvBmp.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/GsvWindow.h"

namespace {

constexpr int32_t kModalStripX = 4, kModalStripY = 83;
constexpr int32_t kKeyboardRoom = 72;
constexpr int32_t kBigBrowserStripId = 80161;
constexpr int32_t kDialogStripId = 80162;
constexpr int32_t kParamStripId = 80163;
// Index into mainTabs_; RefreshAll shows the same slot for mode 6.
constexpr int kGlobalTab = 3;

// Folds three failures into one null: no repository, an unknown name, and a bitmap without pixels.
// Callers need a single test.
CGsvBmp* Bitmap(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  CGsvBmp* bitmap = repository ? repository->GetBitmap(name) : nullptr;
  return bitmap && bitmap->HasPixels() ? bitmap : nullptr;
}

using Model = Q52730::IRemoteSynth;

}  // namespace

// Builds layer, strip and page under unique_ptr and hands them to the members at the end, so a
// failed call leaves modalTab_ and modalLayer_ as they were. On failure *opened is null and the
// result is false.
bool BackgroundLayer::OpenModalPage(const ModalStyle& style, const std::function<CTabPageLayer*()>& make,
                                    CTabPageLayer** opened) {
  if (opened) *opened = nullptr;
  if (modalTab_ || modalLayer_) return false;
  CGsvWindow* window = GetWindow();
  // Both images are looked up before anything is created, so a missing one needs no cleanup.
  CGsvBmp* tabImage = Bitmap(style.tabImage);
  CGsvBmp* background = Bitmap(style.background);
  if (!window || !IsCreated() || !tabImage || !background) return false;

  auto modal = std::make_unique<ModalLayer>();
  // With keepKeyboard the layer stops 72 short of the bottom: a root 700 high gets a modal 628
  // high, and the area below it stays uncovered.
  const int height = GetHeight() - (style.keepKeyboard ? kKeyboardRoom : 0);
  if (!modal->Create(0, 0, GetWidth(), height, window)) return false;
  modal->Show(false);
  modal->SetRedraw(true);

  auto strip = std::make_unique<CTabControl>();
  CTabControlParams params;
  params.x = kModalStripX;
  params.y = kModalStripY;
  params.tabWidth = style.tabWidth;
  params.tabHeight = 31;
  params.tabGap = 2;
  params.firstTabExtra = 2;
  params.lastTabExtra = 5;
  params.h = 31;
  params.tabBitmap = tabImage;
  // Takes the layer out of the window before destroying it. It reads modal by reference, so it
  // works only until modal.release() below.
  const auto dropModal = [&] {
    window->RemoveLayer(modal.get(), false);
    modal->Destroy();
  };
  if (!strip->Create(&params, style.stripId, 0)) {
    dropModal();
    return false;
  }
  strip->SetListener(this);
  strip->Enable(false);
  strip->Show(false);
  modal->AddControl(strip.get(), false);

  // An empty factory and a factory that returns null both end in the failure branch below, like a
  // page that cannot be placed.
  std::unique_ptr<CTabPageLayer> page(make ? make() : nullptr);
  if (!page || !page->PlaceInParent(CTabPagePlacement{0, 0, background}, window)) {
    // Undoes the build from the inside out: the page leaves the window and is deleted, the strip
    // leaves the modal, then the modal leaves the window.
    if (page) window->RemoveLayer(page.get(), false);
    page.reset();
    modal->RemoveControl(strip.get());
    strip->Destroy();
    dropModal();
    return false;
  }
  // The page joins the strip only after it has been placed, so the failure branch never has to
  // take it out again.
  strip->AddPage(window, page.get());
  page->SetRedraw(true);
  page->Activate();

  // Nothing below can fail, so ownership passes to the raw members here; CloseModal deletes both.
  modalLayer_ = modal.release();
  modalTab_ = strip.release();
  // The caller only borrows this pointer, which is valid until CloseModal deletes the page.
  if (opened) *opened = page.get();
  page.release();  // destroyed and deleted by CloseModal
  return true;
}

// Reads the current tab of the global strip whatever mode is showing; -1 when that strip does not
// exist.
int BackgroundLayer::GetGlobalPage() const {
  const CTabControl* strip = mainTabs_[kGlobalTab];
  return strip ? strip->GetCurrentIndex() : -1;
}

// ---- utility dialogs ----

bool BackgroundLayer::OpenUtilityRow(int commandId) {
  // The result tells whether the command has a dialog, not whether the modal really opened:
  // OpenModalPage may still refuse it.
  IPageMaker::PageFactory make = ThePageMaker().UtilityDialog(commandId, GetModel());
  if (!make) return false;
  OpenModalPage({"Tab_BlueBrowser", kDialogStripId, 154, "Background_BlueBrowser_Small", false}, make);
  return true;
}

bool BackgroundLayer::OpenUtilityDialog(int commandId) { return OpenUtilityRow(commandId); }

// The ids in these openers are the ones RunPageMenuCommand sends to OpenUtilityDialog, so a
// changed id must change in both places.
void BackgroundLayer::OpenCopyOscDialog() { OpenUtilityRow(1002); }
void BackgroundLayer::OpenCopyLfoDialog() { OpenUtilityRow(1005); }
void BackgroundLayer::OpenCopyEgDialog() { OpenUtilityRow(1004); }
void BackgroundLayer::OpenCopyIfxDialog() { OpenUtilityRow(1033); }
void BackgroundLayer::OpenSwapIfxDialog() { OpenUtilityRow(1034); }
void BackgroundLayer::OpenCopyMfxDialog() { OpenUtilityRow(1035); }
void BackgroundLayer::OpenCopyArpDialog() { OpenUtilityRow(1039); }
void BackgroundLayer::OpenCopyDrumTrackDialog() { OpenUtilityRow(1040); }
void BackgroundLayer::OpenCopyArpPatternDialog() { OpenUtilityRow(1055); }
void BackgroundLayer::OpenInitArpPatternDialog() { OpenUtilityRow(1056); }
void BackgroundLayer::OpenCopyDrumKitDialog() { OpenUtilityRow(1069); }
void BackgroundLayer::OpenInitDrumKitDialog() { OpenUtilityRow(1070); }
void BackgroundLayer::OpenCopyScaleDialog() { OpenUtilityRow(1065); }
void BackgroundLayer::OpenResetCcAssignDialog() { OpenUtilityRow(1066); }
void BackgroundLayer::OpenCopyFromSongDialog() { OpenUtilityRow(1075); }
void BackgroundLayer::OpenCopyFromCombiDialog() { OpenUtilityRow(1020); }
void BackgroundLayer::OpenCopyFromProgramDialog() { OpenUtilityRow(1080); }
void BackgroundLayer::OpenInitStepsDialog() { OpenUtilityRow(1057); }
void BackgroundLayer::OpenCopyStepDialog() { OpenUtilityRow(1058); }
void BackgroundLayer::OpenRotateStepsDialog() { OpenUtilityRow(1061); }
void BackgroundLayer::OpenCopyKeySetupDialog() { OpenUtilityRow(1071); }
void BackgroundLayer::OpenSwapKeySetupDialog() { OpenUtilityRow(1072); }
void BackgroundLayer::OpenCopyStepSeqDialog() { OpenUtilityRow(1041); }

// ---- write and rename ----

void BackgroundLayer::OpenWriteDialog() {
  // Opens only in modes 0, 2 and 4. The bank affects just the title: bank 4 gives
  // "Write/Initialize Combination" in mode 0 but "Write Program" in mode 2, where the range starts
  // at 6.
  Model* model = GetModel();
  if (!model) return;
  const int bank = model->GetCurrentBankIndex().bank;
  int kind = -1;
  std::string title;
  switch (model->GetMode()) {
    case 0:
      kind = 1;
      title = bank >= 3 && bank <= 6 ? "Write/Initialize Combination" : "Write Combination";
      break;
    case 2:
      kind = 0;
      title = bank >= 6 && bank <= 9 ? "Write/Initialize Program" : "Write Program";
      break;
    case 4:
      kind = 2;
      title = "Write SEQ";
      break;
    default: return;
  }
  OpenModalPage({"Tab_BlueBrowser", kDialogStripId, 154, "Background_BlueBrowser_Small", false},
                ThePageMaker().WriteDialog(model, kind, title));
}

// The title follows the global strip's tab, 4 or 5, and any other tab opens nothing. The argument
// goes unchanged to the page maker; RunPageMenuCommand passes 1 for command 1050 and 0 for 1068.
void BackgroundLayer::OpenRenameDialog(int arg) {
  const char* title = nullptr;
  switch (GetGlobalPage()) {
    case 4: title = "Rename Arpeggio Pattern"; break;
    case 5: title = "Rename Drum Kit"; break;
    default: return;
  }
  Model* model = GetModel();
  OpenModalPage({"Tab_BlueBrowser", kDialogStripId, 154, "Background_BlueBrowser_Small", false},
                ThePageMaker().RenameDialog(model, arg, title));
}

// ---- sound and parameter browsers ----

void BackgroundLayer::OpenSoundBrowser(int kind, int sectionType, int32_t paramId) {
  // The getter captures this layer, so it may be called only while the layer exists.
  IPageMaker::PageFactory make = ThePageMaker().SoundSelector(
      kind, GetModel(), sectionType, paramId, [this](int32_t section, int32_t id) { return GetParamValue(section, id); });
  if (!make) return;
  OpenModalPage({"Tab_RedBrowser", kDialogStripId, 154, "Background_RedBrowser", true}, make);
}

void BackgroundLayer::OpenParamBrowser(int kind, int sectionType, int32_t paramId) {
  IPageMaker::PageFactory make = ThePageMaker().ParamSelector(kind, GetModel(), sectionType, paramId);
  if (!make) return;
  OpenModalPage({"Tab_ParamBrowser", kParamStripId, 154, "Background_ParamBrowser", true}, make);
}

// ---- the big browser ----

void BackgroundLayer::OpenBigBrowser(int category) {
  if (bigBrowserOpen_ || modalTab_) return;
  IBrowserData* data = blueBrowserData_;
  // Set ahead of OpenModalPage, because the page is built inside that call.
  if (data) data->SetStartCategory(category);
  CTabPageLayer* page = nullptr;
  if (!OpenModalPage({"Tab_BlueBrowser_Browser", kBigBrowserStripId, 76, "Background_BlueBrowser_Large", false},
                     ThePageMaker().BigBrowser(GetModel(), data), &page))
    return;
  bigBrowserOpen_ = true;
  ThePageMaker().BigBrowserOpened(page, data, modalLayer_);
  SetRedraw(true);
}

// ---- closing ----

void BackgroundLayer::CloseModal() {
  // The members are cleared first: a page's detach may run a nested loop (a preview's restore)
  // whose idle ticks must find no stack left to close.
  CTabControl* strip = modalTab_;
  ModalLayer* modal = modalLayer_;
  modalTab_ = nullptr;
  modalLayer_ = nullptr;
  CGsvWindow* window = GetWindow();
  if (strip) {
    RemoveControl(strip);
    // Takes page 0 each time, so the loop relies on RemovePage lowering the count. The page's
    // layer is destroyed before the page itself is deleted.
    while (strip->GetPageCount() > 0) {
      XETabPage* page = strip->GetPage(0);
      strip->RemovePage(page);
      if (CGsvWindowLayer* layer = page->GetPageLayer()) layer->Destroy();
      delete page;
    }
    // The strip has to leave the modal before it is deleted, or the modal would keep a pointer to
    // a dead control.
    if (modal) modal->RemoveControl(strip);
    strip->Destroy();
    delete strip;
  }
  if (modal) {
    if (window) window->RemoveLayer(modal, false);
    modal->Destroy();
    delete modal;
  }
  // The data stays a sink of the model (the next big browser needs its events); Detach removes it.
  if (blueBrowserData_) blueBrowserData_->ClearBrowsers();
  // This and the refresh below also run when no modal was open.
  if (bigBrowserButton_) bigBrowserButton_->SetValue(0, true);
  SetRedraw(true);
  UpdateSoundDisplay();
}

// ---- About ----

void BackgroundLayer::OpenAbout() {
  if (aboutLayer_) return;
  CGsvWindow* window = GetWindow();
  if (!window) return;
  auto about = std::make_unique<AboutLayer>(GetProductName(), GetBundleVersion());
  if (!about->Create(0, 0, GetWidth(), GetHeight(), window)) return;
  about->Show(false);
  about->SetRedraw(true);
  // Released only after Create has succeeded; on the earlier return the unique_ptr deletes the
  // layer.
  aboutLayer_ = about.release();
}
