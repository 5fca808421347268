#pragma once
// The key setups of the current drum kit: copy a range of keys to the keys from a destination
// on (command 39), or exchange two keys (40). Key fields take a number or a note name ("C#2"
// is key 37). Both test the Drum Kit memory protect setting.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/UtilityDialogBase.h"

namespace utility {
// A typed key: a number limited to 0-127, else a note name, else 0.
int32_t ReadTypedKey(const char* text);
}  // namespace utility

class KeySetupDialog : public UtilityDialogPage {
 public:
  static constexpr int32_t kLastKey = 127;
  using UtilityDialogPage::UtilityDialogPage;

  // Every key field shows the note name of its value.
  void UpdateKeyFields();

 protected:
  void AfterBuild() override { UpdateKeyFields(); }
  utility::Protect GetProtect() const override { return utility::Protect::kDrumKit; }
  CGsvCtrlCharEditText* AddKeyField(const XEControlCreater& f, int x, int y, int32_t id);
  int32_t Key(int32_t id);

 private:
  CGsvCtrlCharEditText* fields_[3] = {};
  int fieldCount_ = 0;
};

class CopyKeySetupBrowser : public KeySetupDialog {
 public:
  enum Ids : int32_t { kFirstId = 0, kLastId = 1, kDestinationId = 2 };
  using KeySetupDialog::KeySetupDialog;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  const char* FailureText() const override { return "Copy Key Setup Error!"; }
  const char* ProtectedText() const override { return "Copy Key Setup Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  // The first key at most the last, the last at least the first.
  int32_t Limited(int32_t id, int32_t key);
};

class SwapKeySetupBrowser : public KeySetupDialog {
 public:
  enum Ids : int32_t { kFirstId = 0, kSecondId = 1 };
  using KeySetupDialog::KeySetupDialog;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  const char* FailureText() const override { return "Swap Key Setup Error!"; }
  const char* ProtectedText() const override { return "Swap Key Setup Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;
};
