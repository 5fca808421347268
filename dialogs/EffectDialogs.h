#pragma once
// The effects of the sound being edited: copy insert effects (command 16) or master effects (18)
// from a stored program, combination or song, and swap two insert effects (17). A copy's
// arguments: source kind, bank id, number, and the source selection in bits 8-15 with the
// destination in bits 0-7 (also while the destination list is disabled by "All").
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceDialogPage.h"

struct CopyEffectKind {
  int32_t command;
  const char* failure;
  int sourceStyle;
  const char* const* sources;
  int sourceCount;
  const char* const* destinations;
  int destinationCount;
  bool userKeepsPosition;
};

class CopyEffectDialog : public KindSourceDialogPage<CopyEffectKind> {
 public:
  enum Ids : int32_t { kKindId = 1012, kCategoryId = 1013, kNameId = 1014, kSourceId = 1015, kDestinationId = 1016 };

  using Kind = CopyEffectKind;

  CopyEffectDialog(Q52730::IRemoteSynth* model, const std::string& title, const Kind& kind);

  // The destination list is enabled unless the source is "All".
  void UpdateDestinationState();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* source_ = nullptr;
  XEDropdownList* destination_ = nullptr;
};

class CopyIFXBrowserLayer : public CopyEffectDialog {
 public:
  CopyIFXBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title);
};

class CopyMFXBrowserLayer : public CopyEffectDialog {
 public:
  CopyMFXBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title);
};

class SwapIFXBrowserLayer : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kFirstId = 1012, kSecondId = 1013 };
  using UtilityDialogPage::UtilityDialogPage;

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  const char* FailureText() const override { return "Swap IFX Error!"; }
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* first_ = nullptr;
  XEDropdownList* second_ = nullptr;
};
