#pragma once
// Copy the drum track (command 14) or the step sequencer (22) of a stored program, combination
// or song into the sound being edited, with the source program's settings when "Program
// Settings too" is on. Arguments: source kind, bank id, number, the settings flag. The step
// sequencer copy tests memory protect by mode and reports a missing source timbre (status 2).
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceDialogPage.h"

// Both dialogs: the source chooser under "From" and the "Program Settings too" box.
class SourceSettingsDialog : public SourceDialogPage {
 public:
  struct Ids {
    int32_t kind, category, name, settings;
  };

  // "Program Settings too" is offered for a program source in program mode only; disabled, it
  // keeps its value (which is still sent).
  void UpdateSettingsState();

 protected:
  // settingsInProgramModeOnly: outside program mode the dialog has no box.
  SourceSettingsDialog(Q52730::IRemoteSynth* model, const std::string& title, const SourceChooser::Rules& rules,
                       const Ids& ids, bool settingsInProgramModeOnly);
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  void DeafenOthers() override;
  // The box's value; 0 without a box.
  int32_t Settings() const;

 private:
  Ids ids_;
  bool settingsInProgramModeOnly_;
  CGsvCtrlSwitch* settings_ = nullptr;
};

class CopyDrumTrkBrowserLayer : public SourceSettingsDialog {
 public:
  enum Ids : int32_t { kKindId = 1012, kCategoryId = 1013, kNameId = 1014, kSettingsId = 1015 };

  CopyDrumTrkBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title);

 protected:
  const char* FailureText() const override { return "Copy Drum Track Error!"; }
  bool Execute(std::string* note) override;
};

class CopyStepSeqBrowser : public SourceSettingsDialog {
 public:
  enum Ids : int32_t { kKindId = 0, kCategoryId = 1, kNameId = 2, kSettingsId = 3 };
  static constexpr int32_t kNoSourceTimbre = 2;

  CopyStepSeqBrowser(Q52730::IRemoteSynth* model, const std::string& title);

 protected:
  utility::Protect GetProtect() const override { return utility::Protect::kByMode; }
  const char* FailureText() const override { return "Copy Step Seq Error!"; }
  const char* ProtectedText() const override { return "Copy Step Seq Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;
};
