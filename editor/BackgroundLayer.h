#pragma once
// The editor window's root layer: the panel with the front-panel controls, the five main tab
// strips with every mode's pages, the status display, the page menu, the modal stack of browsers
// and dialogs, the file panels and the MIDI shown on the keyboard and wheels.
//
// Its work is spread over files named for what they hold:
//   BackgroundLayer.cpp          construction, Attach/Detach, drawing, receivers
//   BackgroundLayerBuild.cpp     the builders of the controls and the main tab strips
//   BackgroundLayerModes.cpp     mode, category and sound selection, RefreshAll, ShowPage
//   BackgroundLayerStatus.cpp    the status display, the control dispatch and the page menu
//   BackgroundLayerIdle.cpp      the idle tick, the request list and the synth events
//   BackgroundLayerMidi.cpp      MIDI to and from the keyboard and wheels, automation, panic
//   BackgroundLayerTransfers.cpp the transfer commands of the page menu
//   BackgroundLayerFiles.cpp     the file panels of the page menu
//   BackgroundLayerModal.cpp     the openers of browsers, dialogs and the About box
//
// Main thread only, except PostRequest (any thread, under the request lock).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/IMIDIReceiver.h"
#include "editor/ParamListener.h"
#include "editor/XESynthLayer.h"
#include "toolkit/GsvFileDialog.h"
#include "toolkit/GsvLock.h"

class AudioEffect;
class AboutLayer;
class IBrowserData;
class CGsvBmp;
class CGsvCtrlCharEditText;
class CGsvCtrlKeyboard;
class CGsvCtrlNonLinearKnob;
class CGsvCtrlRotaryEncoder;
class CGsvCtrlSwitch;
class CGsvCtrlTextSwitch;
class CGsvCtrlWheel;
class CGsvWindow;
class CTabControl;
class CTabPageLayer;
class ModalLayer;
class TempoLedTimer;

struct CBackgroundRequest {
  // 0 About, 1 sound browser (a kind, b section type, c parameter id), 2 write dialog,
  // 3 parameter browser (a kind, b section type, c parameter id), 4 big browser (a category).
  int32_t type = 0;
  int32_t a = 0, b = 0, c = 0;
  bool operator==(const CBackgroundRequest&) const = default;
};

// A row of the file panels' type lists.
struct CFileTypeRow {
  int fileType = 0;
  const char* label = "";
  const char* pattern = "";
};

class BackgroundLayer : public XESynthLayer,
                        public IMIDIReceiver,
                        public CParamListener,
                        public CGsvFileDialogListener {
 public:
  static constexpr const char* kBackgroundImage = "Background_Base";

  BackgroundLayer(AudioEffect* plugin, Q52730::IRemoteSynth* model);
  ~BackgroundLayer() override;

  // ---- construction, layout, drawing (BackgroundLayer.cpp, BackgroundLayerBuild.cpp) ----
  // Created at (0, 0) of window in the size of the background image.
  bool CreateRootLayer(CGsvWindow* window);
  CGsvBmp* GetBackgroundBitmap() const;
  // The plug-in's product string; empty without a plug-in object. The title of the frame's boxes.
  std::string GetProductName() const;
  // The bundle version cut before its third '.'.
  static std::string GetBundleVersion();
  void RegisterMIDIReceivers(CTabPageLayer* page);
  // A built page, and the sub-pages built with it, that show timbre groups join the group pages;
  // one that shows a group at a time shows the group chosen last. Waiting pages are left to
  // their build.
  void RegisterGroupPages(CTabPageLayer* page);
  const std::vector<IMIDIReceiver*>& GetMIDIReceivers() const { return midiReceivers_; }

  bool Attach() override;
  bool Detach() override;
  bool RouteLButtonDown(CGsvMouse* mouse, int x, int y, uint32_t modifiers) override;
  void Draw() override;
  // The front panel's pixels share its image: the main page's layer covers most of it.
  const CGsvBmp* OffscreenStart() const override { return BackgroundToShare(); }

  void CreateControls();
  void CreateSoundControls();
  void CreateCategoryButtons();
  void CreateModeSwitches();
  void CreateMiniSwitches();
  void CreateTempoControls();
  void CreateLogo();
  void CreateKeyboard();
  void CreateWheels();
  void CreateCategoryKnob();
  void CreateBrowserButton();
  void CreatePageMenuButton();
  void CreateGroupControls();
  void CreateMainTabs();
  void CreateProgramTab();
  void CreateCombinationTab();
  void CreateSequencerTab();
  void CreateGlobalTab();
  void CreateFavoriteTab();
  // An edit field over parentBitmap at (x, y), w x h, maxChars columns in
  // the named bitmap font; tag 0, the caller sets its range. Null when it cannot be made.
  CGsvCtrlCharEditText* CreateEditField(int x, int y, int w, int h, int maxChars, const char* fontName,
                                        CGsvBmp* parentBitmap, int id);
  // The bank-filter button (80138) beside the big-browser button.
  void CreateBankFilterButton();

  // ---- mode, category and sound selection (BackgroundLayerModes.cpp) ----
  void SelectModeButton(int index);
  int GetSelectedModeButton() const;
  void RefreshAll();
  // The refresh that Attach leaves for the first tick, run now when it is still due: the editor's
  // open runs it so that its first frame shows the current mode's page.
  void RunPendingRefresh();
  void ShowPage(int mode, int page, int lowerTab);
  int StepSoundUp();
  int StepSoundDown();
  int StepCategoryUp();
  int StepCategoryDown();
  void SelectSoundRef(const uint8_t ref[2]);
  void ShowCategoryMenu(CGsvControl* control);
  void OnCategoryButton(int category);
  void OnCategoryKnob(int category);
  void OnCategoryMenuButton(CGsvControl* control);
  void OnSoundNumberEntered(const char* text);
  // Group switch (80174) of the combination and multi pages: group 0 (timbres 1-8) or 1 (9-16)
  // on every built group page that shows one group at a time, and on those built later. Pages
  // that show both groups side by side keep all sixteen. Other values change nothing.
  void ApplyTimbreGroup(int group);
  void UpdateGroupSwitch();
  // The bank-filter button's press (the browser data's bank filter becomes the current
  // sound's bank) and release.
  void OnBankFilterButton(bool pressed);

  // ---- status display, control dispatch, page menu (BackgroundLayerStatus.cpp) ----
  void UpdateSoundDisplay();
  void UpdateSoundFields();
  void UpdateTempoDisplay();
  void ShowSequencerRunning();
  void UpdateMiniSwitches();
  void UpdateCategoryButtons();
  void UpdateLogo();
  void ShowPageMenu();
  // The page menu's command d with its label (trailing "..." removed).
  void RunPageMenuCommand(int commandId, const std::string& label);
  // A typed tempo as tempo x 100, limited to 40.00-300.00; false for text that is no number.
  static bool ParseTempoText(const char* text, int32_t* tempoX100);
  // The tempo field's committed text; text that is no tempo restores the display.
  void OnTempoEntered(const char* text);

  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  bool OnControlButtonUp(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  bool OnControlDblClk(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  bool OnControlKeyDown(CGsvControl* control, int ch, int virtualKey, uint32_t modifiers) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnControlTrackingBegin(CGsvControl*) override {}
  void OnControlTrackingEnd(CGsvControl*) override {}

  // ---- idle tick, requests, synth events (BackgroundLayerIdle.cpp) ----
  // Appends a copy of the request; the layer carries out one request per tick.
  void PostRequest(const CBackgroundRequest& request);
  bool TakeRequest(CBackgroundRequest* out);
  void OnIdle(uint32_t elapsedMs) override;

  void OnSynthEvent0(void* model, bool connected, bool connectFinished) override;
  void OnSynthEvent3(void* model, int32_t mode) override;
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code2) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent8(void*, int32_t) override {}
  void OnSynthEvent11(void* model, bool running) override;
  void OnSynthEvent12(void* model, int32_t value) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent14(Q52730::ISection* section, int32_t id) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

  // ---- MIDI, automation, panic (BackgroundLayerMidi.cpp) ----
  // MIDI the plug-in received: shown on the keyboard and wheels, note-ons passed to the pages.
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override;
  void OnKeyboardChanged(int value);
  void OnWheelChanged(CGsvCtrlWheel* wheel, int value);
  // A press (control y) on the modulation wheel near its centre puts it back there; true when it
  // did.
  bool OnModWheelPressed(int y);
  void ShowLogoMenu(CGsvControl* control);
  // Ids 0xA0000000 to 0xA0000007: automation parameter id - 0xA0000000 to the host.
  void ReportAutomation(uint32_t id);
  void SendPanic();
  // The wheels' channel: the current multi track's, the current favorite's or the global one.
  int GetCurrentMidiChannel() const;

  // ---- transfer commands (BackgroundLayerTransfers.cpp) ----
  void ExecuteTransferCommand(int commandId, const std::string& label);

  // ---- file panels (BackgroundLayerFiles.cpp) ----
  // 1008 load, 1009 save, 1010 import, 1011 export, 1074 auto-load file.
  void OpenFilePanel(int commandId);
  static void BuildFileTypeList(std::vector<CFileTypeRow>* rows, Q52730::IRemoteSynth* model, int globalPageKind);
  static void AddFileTypes(CGsvFileDialog* dialog, const std::vector<CFileTypeRow>& rows);
  void OnFileDialogFinished(CGsvFileDialog* dialog, int result, void* userData) override;
  void OnFileTypeSelected(CGsvFileDialog* dialog, int index, void* userData) override;
  bool IsFileSelectable(CGsvFileDialog* dialog, const char* path, bool isDirectory, void* userData) override;
  void OnFileRefused(CGsvFileDialog* dialog, const char* path, void* userData) override;
  // The panel is gone: the next one may open (the dialog is deleted as by default).
  void OnFileDialogClosed(CGsvFileDialog* dialog, void* userData) override;

  // ---- browsers, dialogs, About (BackgroundLayerModal.cpp) ----
  void OpenSoundBrowser(int kind, int sectionType, int32_t paramId);
  void OpenParamBrowser(int kind, int sectionType, int32_t paramId);
  void OpenWriteDialog();
  void OpenRenameDialog(int arg);
  // The utility dialog of a page-menu command; false when the id has none.
  bool OpenUtilityDialog(int commandId);
  void OpenBigBrowser(int category);
  void CloseModal();
  void OpenAbout();
  // The utility dialogs, each of its page-menu command.
  void OpenCopyOscDialog();
  void OpenCopyLfoDialog();
  void OpenCopyEgDialog();
  void OpenCopyIfxDialog();
  void OpenSwapIfxDialog();
  void OpenCopyMfxDialog();
  void OpenCopyArpDialog();
  void OpenCopyDrumTrackDialog();
  void OpenCopyArpPatternDialog();
  void OpenInitArpPatternDialog();
  void OpenCopyDrumKitDialog();
  void OpenInitDrumKitDialog();
  void OpenCopyScaleDialog();
  void OpenResetCcAssignDialog();
  void OpenCopyFromSongDialog();
  void OpenCopyFromCombiDialog();
  void OpenCopyFromProgramDialog();
  void OpenInitStepsDialog();
  void OpenCopyStepDialog();
  void OpenRotateStepsDialog();
  void OpenCopyKeySetupDialog();
  void OpenSwapKeySetupDialog();
  void OpenCopyStepSeqDialog();

 protected:
  // The modal stack's look: tab image, strip id, tab width, the page's background, and whether
  // the layer leaves the keyboard's 72 pixels free.
  struct ModalStyle {
    const char* tabImage;
    int32_t stripId;
    int32_t tabWidth;
    const char* background;
    bool keepKeyboard;
  };
  // A modal layer, its strip and the page make builds; false (nothing left behind) when a stack
  // exists or a part cannot be made.
  bool OpenModalPage(const ModalStyle& style, const std::function<CTabPageLayer*()>& make,
                     CTabPageLayer** opened = nullptr);
  // The global strip's current page (4 arpeggio patterns, 5 drum kits), -1 without the strip.
  int GetGlobalPage() const;
  // The page-menu command's utility dialog (false when the id has none).
  bool OpenUtilityRow(int commandId);
  // A file panel is up (its rows are fileTypes_); no second one opens meanwhile.
  bool filePanelOpen_ = false;

 public:

  // ---- state ----
  AudioEffect* GetPlugin() const { return plugin_; }
  ModalLayer* GetModalLayer() const { return modalLayer_; }
  AboutLayer* GetAboutLayer() const { return aboutLayer_; }
  CTabControl* GetModalTab() const { return modalTab_; }
  CTabControl* GetMainTab(int index) const { return index >= 0 && index < 5 ? mainTabs_[index] : nullptr; }
  IBrowserData* GetBlueBrowserData() const { return blueBrowserData_; }
  CGsvCtrlKeyboard* GetKeyboard() const { return keyboard_; }
  CGsvCtrlWheel* GetWheel(int index) const { return index >= 0 && index < 2 ? wheels_[index] : nullptr; }
  TempoLedTimer* GetTempoLedTimer() const { return tempoLedTimer_; }
  int GetLastModeButton() const { return lastModeButton_; }

 protected:
  AudioEffect* plugin_;
  std::vector<CBackgroundRequest> requests_;
  CGsvCriticalSection requestLock_;
  ModalLayer* modalLayer_ = nullptr;
  AboutLayer* aboutLayer_ = nullptr;
  bool refreshPending_ = false;
  bool updateBlueBrowsers_ = false;
  int32_t catMenuPressTime_ = -1;   // GsvGetTickCount of the category-menu press, -1 released
  int pageAfterModeChange_ = -1;
  IBrowserData* blueBrowserData_ = nullptr;
  CTabControl* modalTab_ = nullptr;
  CGsvCtrlKeyboard* keyboard_ = nullptr;
  std::vector<IMIDIReceiver*> midiReceivers_;
  CGsvCtrlWheel* wheels_[2] = {};   // 0 pitch bend, 1 modulation
  CGsvCriticalSection frameLock_;   // mode changes, value changes and full refreshes
  std::vector<CFileTypeRow> fileTypes_;  // of the open file panel
  CTabControl* mainTabs_[5] = {};   // by mode button: combination, sequencer, program, global, favorites
  CGsvCtrlSwitch* modeSwitches_[5] = {};
  CGsvCtrlSwitch* categoryButtons_[12] = {};
  CGsvCtrlSwitch* miniSwitches_[2] = {};  // 80157, 80158
  CGsvCtrlSwitch* tempoLed_ = nullptr;
  CGsvCtrlNonLinearKnob* tempoKnob_ = nullptr;
  TempoLedTimer* tempoLedTimer_ = nullptr;
  CGsvCtrlCharEditText* numberField_ = nullptr;  // 80133
  CGsvCtrlCharEditText* nameField_ = nullptr;    // 80134
  CGsvCtrlCharEditText* tempoField_ = nullptr;   // 80156
  CGsvCtrlSwitch* soundUp_ = nullptr;            // 80135
  CGsvCtrlSwitch* soundDown_ = nullptr;          // 80136
  CGsvCtrlTextSwitch* categoryMenuButton_ = nullptr;  // 80137
  CGsvCtrlSwitch* bankImage_ = nullptr;          // 80141
  CGsvCtrlSwitch* categoryImage_ = nullptr;      // 80140
  CGsvCtrlSwitch* logo_ = nullptr;               // 80175
  CGsvCtrlSwitch* bigBrowserButton_ = nullptr;   // 80168
  CGsvCtrlSwitch* pageMenuButton_ = nullptr;     // 80167
  CGsvCtrlSwitch* groupSwitch_ = nullptr;        // 80174
  CGsvCtrlRotaryEncoder* categoryKnob_ = nullptr;  // 80139
  std::vector<CTabPageLayer*> groupPages_;  // built pages that show timbre groups
  int timbreGroup_ = 0;                     // the group chosen last
  int rememberedSoundMode_ = 0;
  bool bigBrowserOpen_ = false;
  int lastModeButton_ = -1;
  // The sections Attach registered the layer with (each once), withdrawn by Detach.
  std::vector<Q52730::ISection*> registeredSections_;
  CGsvCtrlSwitch* bankFilterButton_ = nullptr;   // 80138
  // The spacing of successive selections sent to the synthesizer (blocks the main thread).
  virtual void Pause(int ms);
};
