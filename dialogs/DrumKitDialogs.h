#pragma once
// The drum kits of the memory image: copy a kit (0-57 of the image, 58-66 the built-in GM kits)
// into the current kit (command 37), or reset the current kit or all user kits to the initial
// kit (38). Both test the Drum Kit memory protect setting.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/UtilityDialogBase.h"

class CStringConverterEnumDKit;

class CopyDKITBrowserLayer : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kKitId = 1012 };
  static constexpr int32_t kLastKit = 66;

  CopyDKITBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title);

  // The kit's number and name; the bare number when the model has no drum kit names.
  void UpdateKitField();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { UpdateKitField(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  utility::Protect GetProtect() const override { return utility::Protect::kDrumKit; }
  const char* FailureText() const override { return "Copy DrumKit Error!"; }
  const char* ProtectedText() const override { return "Copy DrumKit Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  const CStringConverterEnumDKit* converter_ = nullptr;
  CGsvCtrlCharEditText* kit_ = nullptr;
};

class InitUserDKITBrowserLayer : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kAllUsersId = 1012 };

  using UtilityDialogPage::UtilityDialogPage;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  utility::Protect GetProtect() const override { return utility::Protect::kDrumKit; }
  const char* FailureText() const override { return "Initialize DrumKit Error!"; }
  const char* ProtectedText() const override { return "Initialize DrumKit Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  CGsvCtrlSwitch* allUsers_ = nullptr;
};

// The selected record of the model's drum kit section (gives -1 without one).
int32_t CurrentDrumKit(Q52730::IRemoteSynth* model);
