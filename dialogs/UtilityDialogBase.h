#pragma once
// The frame every utility dialog shares: a modal page on "Background_BlueBrowser_Small" that
// builds its controls on Attach (every one reporting to the dialog, none bound to a parameter),
// then OK (1010) and Cancel (1011). Cancel closes. OK runs the dialog once: both buttons and the
// member's other live controls go deaf, the memory-protect setting (if the member tests one) may
// refuse, the member packs its arguments and runs its model command, a refusal or failure shows
// its text in an alert with the editor's caption, and the dialog closes. The modal layer is held
// busy meanwhile, so the frame never removes the dialog while its command or alert runs.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "editor/CTabPageLayer.h"

class CGsvControl;
class CGsvCtrlCharEditText;
class CGsvCtrlSwitch;
class XEControlCreater;
class XEDropdownList;
class XEStaticText;

namespace Q52730 {
class ISoundLibrary;
}

namespace utility {

inline constexpr int32_t kOkId = 1010;
inline constexpr int32_t kCancelId = 1011;
inline constexpr uint32_t kLabelColour = 0xFF6178C2u;
inline constexpr uint32_t kWhiteLabelColour = 0xFFFFFFFFu;
inline constexpr int kListStyle = 11;    // "DropdownList_BlueBrowser"
inline constexpr int kSwitchStyle = 12;  // "DropdownSwitch_BlueBrowser"

// Which memory-protect setting of the global section a dialog tests.
enum class Protect { kNone, kByMode, kSong, kDrumKit, kArpPattern };

// The global setting Protect names in mode; 0 for kNone, kRefusedInMode when the mode has none
// (by mode: only modes 0 to 4 have one).
inline constexpr uint32_t kRefusedInMode = 0xFFFFFFFFu;
uint32_t ProtectSettingId(Protect protect, int32_t mode);

// A typed number: blanks, an optional sign, then its leading decimal digits (anything else
// reads as 0), limited to first..last. Independent of the locale; a huge number gives last.
int32_t ReadTypedNumber(const char* text, int32_t first, int32_t last);
// n with at least digits digits and leading zeros.
std::string Digits(int32_t n, int digits);
// A switch's press report carries bit 31.
inline bool IsPress(int value) { return (static_cast<uint32_t>(value) & 0x80000000u) != 0; }
// The value a toggle takes on a press: 1 when the low 31 bits are 0, else 0.
inline int ToggledValue(int value) { return (static_cast<uint32_t>(value) & 0x7FFFFFFFu) == 0 ? 1 : 0; }
// The dropdown's item index, or fallback when it shows none.
int32_t ListValue(const XEDropdownList* list, int32_t fallback = 0);

}  // namespace utility

class UtilityDialogPage : public CTabPageLayer {
 public:
  UtilityDialogPage(Q52730::IRemoteSynth* model, const std::string& title);
  // Withdraws the posted OK sequence.
  ~UtilityDialogPage() override;

  // The member's controls, then OK and Cancel, then the member's state updates; true.
  bool Attach() override;
  bool Detach() override;
  // 1011 closes, 1010 runs the dialog; false in every case (the press goes on to the button).
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  // The member's reactions by control id; an id the member does not name is ignored.
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;

  // The OK sequence; only the first call does anything: the controls go deaf now, the rest runs
  // from the main run loop.
  void RunCommand();
  bool IsRunning() const { return running_; }
  CGsvCtrlSwitch* GetOkButton() const { return ok_; }
  CGsvCtrlSwitch* GetCancelButton() const { return cancel_; }

 protected:
  virtual void BuildControls(const XEControlCreater& factory) = 0;
  // After the buttons.
  virtual void AfterBuild() {}
  virtual void OnValue(CGsvControl* /*control*/, int32_t /*id*/, int /*value*/) {}
  virtual void OnText(CGsvControl* /*control*/, int32_t /*id*/, const char* /*text*/) {}
  // Controls besides the buttons that stop listening once OK was pressed.
  virtual void DeafenOthers() {}
  virtual utility::Protect GetProtect() const { return utility::Protect::kNone; }
  virtual const char* FailureText() const = 0;
  virtual const char* ProtectedText() const { return nullptr; }
  // Packs the arguments and runs the command; false shows the failure text, or the text the
  // member put into *note. A member may put another text to show after a success into *note.
  virtual bool Execute(std::string* note) = 0;

  // The model's answer to command, or false without a model. A failure keeps the model's note
  // (why it refused), which the failure's alert adds.
  bool Command(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status = nullptr);
  int32_t Mode() const;
  Q52730::ISoundLibrary* Library() const;
  // The alert with the editor's caption.
  void ShowAlert(const std::string& text);
  // The alert of a failure or refusal, its words on standard error too.
  void ShowFailure(const std::string& text);

  // The controls of the dialog's conventions, added to the page, shown, listening to the page;
  // null when the skin lacks them.
  XEStaticText* AddLabel(const XEControlCreater& f, int x, int y, const char* text, int width = 100,
                         uint32_t colour = utility::kLabelColour);
  XEDropdownList* AddList(const XEControlCreater& f, int x, int y, int style, int32_t id,
                          std::initializer_list<const char*> items, int value);
  XEDropdownList* AddList(const XEControlCreater& f, int x, int y, int style, int32_t id, const char* const* items,
                          int count, int value);
  // 164 x 16, 28 characters, range 0..maximum.
  CGsvCtrlCharEditText* AddNameField(const XEControlCreater& f, int x, int y, int32_t id, int32_t maximum);
  CGsvCtrlCharEditText* AddField(const XEControlCreater& f, int x, int y, int w, int h, int maxChars, int32_t id,
                                 int32_t minimum, int32_t maximum, int32_t value);
  CGsvCtrlSwitch* AddCheckBox(const XEControlCreater& f, int x, int y, int32_t id);
  // Disabled (redrawn) and no longer reporting; null is ignored.
  static void Deafen(CGsvControl* control);
  static void SetEnabled(CGsvControl* control, bool enabled);
  static void SetText(CGsvControl* control, const std::string& text);

 private:
  friend class SourceChooser;
  bool Place(CGsvControl* control);
  // Protect test, command, alert, close.
  void FinishCommand();
  std::string Caption() const;

  CGsvCtrlSwitch* ok_ = nullptr;
  CGsvCtrlSwitch* cancel_ = nullptr;
  bool running_ = false;
  uint64_t loopTarget_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string commandNote_;  // the model's note on the command that failed
};
