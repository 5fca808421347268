#pragma once
// The write dialog: stores the current program, combination or multi into the instrument's
// memory. For a program or combination the user gives the name, the action ("Write" over a
// sound of a category, "New" into a user-bank slot, "Initialize" the user banks), the category,
// the sub-category and the destination; for the multi only the name. OK confirms, stores the
// name and categories into the current sound and runs the one write command; a failure is shown.
//
// Everything follows the write kind the dialog was opened with (not the link's mode, which a
// disconnect may have changed). A destination that is not a writable bank (programs A-F and
// UA-UD, combinations A-C and UA-UD) is refused with "Write Error!" before anything is stored.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "editor/CTabPageLayer.h"

class CGsvCtrlCharEditText;
class CGsvCtrlSwitch;
class XEDropdownList;

// kind 0 program, 1 combination, 2 SEQ.
class WriteBrowser : public CTabPageLayer {
 public:
  enum ControlId : int {
    kCategoryId = 0,
    kSubCategoryId = 1,
    kNameId = 2,
    kPlaceholderId = 3,
    kDestinationId = 4,
    kActionId = 5,
    kInitAllId = 6,
    kOkId = 1010,
    kCancelId = 1011,
  };
  enum Action : int { kWrite = 0, kNew = 1, kInitialize = 2 };
  static constexpr int kNameLength = 24;
  // "U", three digits, a blank and a 24-character name.
  static constexpr int kDestinationChars = 29;
  static constexpr int kUserSlots = 512;

  WriteBrowser(Q52730::IRemoteSynth* model, int kind, const std::string& title);
  ~WriteBrowser() override;

  int GetKind() const { return kind_; }
  // The sound mode of the kind: 2 programs, 0 combinations, 4 multis.
  int32_t SoundMode() const;

  bool Attach() override;
  bool Detach() override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  bool OnControlDblClk(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  int GetAction() const;
  const char* GetActionEnables() const { return enables_; }
  CGsvCtrlCharEditText* GetNameField() const { return name_; }
  CGsvCtrlCharEditText* GetDestinationField() const { return destination_; }
  XEDropdownList* GetActionList() const { return action_; }
  XEDropdownList* GetCategoryList() const { return category_; }
  XEDropdownList* GetSubCategoryList() const { return subCategory_; }
  CGsvCtrlSwitch* GetInitAllBox() const { return initAll_; }
  CGsvCtrlSwitch* GetOkSwitch() const { return ok_; }
  CGsvCtrlSwitch* GetCancelSwitch() const { return cancel_; }

 private:
  bool BuildSoundPage();
  bool BuildMultiPage();
  void AddLabel(int x, int y, int w, const char* text);
  void AddButtons();
  // The interlocks of the program and combination page.
  void UpdateName();
  void UpdateActions();
  void UpdateInitAll();
  void UpdateCategory();
  void UpdateSubCategory();
  void UpdateDestination(bool reset);
  // The current sound lies in a user bank.
  bool InUserBank() const;
  // The first user bank's index of the kind (6 programs, 3 combinations).
  int32_t FirstUserBank() const;
  int32_t ChosenCategory() const;
  void Write();
  // A message box with the editor's caption; its nested loop holds the modal layer busy.
  int Box(const std::string& text, int type, int style);
  // A refusal or failure: the box, and its words on standard error.
  void Failure(const std::string& text, int style = 4);
  void Deafen(CGsvCtrlSwitch* button);

  int kind_;
  int previousAction_ = 0;
  char enables_[3] = {1, 1, 1};
  bool pressed_ = false;
  CGsvCtrlCharEditText* name_ = nullptr;
  CGsvCtrlCharEditText* destination_ = nullptr;
  XEDropdownList* action_ = nullptr;
  XEDropdownList* category_ = nullptr;
  XEDropdownList* subCategory_ = nullptr;
  XEDropdownList* placeholder_ = nullptr;
  CGsvCtrlSwitch* initAll_ = nullptr;
  CGsvCtrlSwitch* ok_ = nullptr;
  CGsvCtrlSwitch* cancel_ = nullptr;
};
