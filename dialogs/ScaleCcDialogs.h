#pragma once
// Global settings: copy a built-in scale or a user octave scale into a user octave scale or the
// user all-notes scale (command 32), and set every controller MIDI assignment off or to its
// default (33). Neither tests a memory protect setting.
//
// "Stretch" is a scale of all 128 notes: it is offered only for the all-notes scale. A choice
// the user made stays as made: when the destination moves away from the all-notes scale while
// "Stretch" is chosen, the item is disabled but stays chosen, and OK then writes nothing and
// says why (kStretchRefusal) instead of copying a source the user did not pick.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/UtilityDialogBase.h"

class CopyScaleBrowser : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kFromId = 0, kKeyId = 1, kToId = 2 };
  static constexpr int32_t kSources = 26, kStretch = 9, kAllNotes = 16;
  static constexpr const char* kStretchRefusal =
      "Stretch can only be copied to the User All Notes Scale.\nNothing was copied.";

  using UtilityDialogPage::UtilityDialogPage;

  // "Key" only for the pure scales; "Stretch" only into the all-notes scale.
  void UpdateState();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { UpdateState(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  const char* FailureText() const override { return "Copy Scale Error!"; }
  bool Execute(std::string* note) override;

 private:
  char enables_[kSources] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  XEDropdownList* from_ = nullptr;
  XEDropdownList* key_ = nullptr;
  XEDropdownList* to_ = nullptr;
};

class ResetCCAsgnBrowser : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kChoiceId = 0 };
  using UtilityDialogPage::UtilityDialogPage;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  const char* FailureText() const override { return "Reset CC Assign Error!"; }
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* choice_ = nullptr;
};
