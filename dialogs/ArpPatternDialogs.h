#pragma once
// The user arpeggio patterns: copy a pattern into the current one (command 44), reset the
// current or all user patterns (45), and change the current pattern's steps: all empty or full
// (46), a range copied (47), rotated by one (50). Each tests the ARP Pattern memory protect
// setting. The dialogs show the image's patterns as 0000-1279, the model's patterns 5-1284.
//
// The built-in patterns (0-4) are never written: with one of them current, the pattern copy
// and the step copy refuse before calling the model.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/UtilityDialogBase.h"

class ArpPatternDialog : public UtilityDialogPage {
 public:
  static constexpr int32_t kFirstUserPattern = 5;
  using UtilityDialogPage::UtilityDialogPage;

 protected:
  utility::Protect GetProtect() const override { return utility::Protect::kArpPattern; }
  // The pattern section's current pattern (a model index), -1 without one.
  int32_t CurrentPattern() const;
};

class CopyArpPatternBrowserLayer : public ArpPatternDialog {
 public:
  enum Ids : int32_t { kPatternId = 1012 };
  static constexpr int32_t kLastShown = 1279;
  using ArpPatternDialog::ArpPatternDialog;

  void UpdatePatternField();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { UpdatePatternField(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  const char* FailureText() const override { return "Copy Arpeggio Pattern Error!"; }
  const char* ProtectedText() const override { return "Copy Arpeggio Pattern Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  CGsvCtrlCharEditText* pattern_ = nullptr;
};

class InitUserArpPatternBrowserLayer : public ArpPatternDialog {
 public:
  enum Ids : int32_t { kAllUsersId = 1012 };
  using ArpPatternDialog::ArpPatternDialog;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  const char* FailureText() const override { return "Initialize Arpeggio Pattern Error!"; }
  const char* ProtectedText() const override { return "Initialize Arpeggio Pattern Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  CGsvCtrlSwitch* allUsers_ = nullptr;
};

class InitializeStepsBrowser : public ArpPatternDialog {
 public:
  enum Ids : int32_t { kTypeId = 0 };
  using ArpPatternDialog::ArpPatternDialog;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  const char* FailureText() const override { return "Initialize Steps Error!"; }
  const char* ProtectedText() const override { return "Initialize Steps Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* type_ = nullptr;
};

class ARPCopyStepsBrowser : public ArpPatternDialog {
 public:
  enum Ids : int32_t { kFirstId = 0, kLastId = 1, kDestinationId = 2 };
  static constexpr int32_t kSteps = 64;
  using ArpPatternDialog::ArpPatternDialog;

  void UpdateStepFields();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { UpdateStepFields(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  const char* FailureText() const override { return "Copy Arpeggio Step Error!"; }
  const char* ProtectedText() const override { return "Copy Arpeggio Step Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  int32_t Value(CGsvControl* field) const;
  CGsvCtrlCharEditText* first_ = nullptr;
  CGsvCtrlCharEditText* last_ = nullptr;
  CGsvCtrlCharEditText* destination_ = nullptr;
};

class ARPRotateStepsBrowser : public ArpPatternDialog {
 public:
  enum Ids : int32_t { kDirectionId = 0 };
  using ArpPatternDialog::ArpPatternDialog;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  // The protected text has no "Step"; both are shown as they stand.
  const char* FailureText() const override { return "Rotate Arpeggio Step Error!"; }
  const char* ProtectedText() const override { return "Rotate Arpeggio Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* direction_ = nullptr;
};
