#pragma once
// Copy the arpeggiator settings of a stored program, combination or song into the sound being
// edited (command 13). Combinations and songs carry arpeggiators A and B, programs one; in
// program mode only one arpeggiator is edited, so the destination list stays disabled there.
// Arguments: source kind, bank id, number, the source arpeggiator in bits 8-15 and the
// destination in bits 0-7 (both packed also while their lists are disabled).
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceDialogPage.h"

class CopyARPBrowserLayer : public SourceDialogPage {
 public:
  enum Ids : int32_t { kKindId = 1012, kCategoryId = 1013, kNameId = 1014, kSourceId = 1015, kDestinationId = 1016 };

  CopyARPBrowserLayer(Q52730::IRemoteSynth* model, const std::string& title);

  void UpdateSourceState();
  void UpdateDestinationState();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  const char* FailureText() const override { return "Copy ARP Error!"; }
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* source_ = nullptr;
  XEDropdownList* destination_ = nullptr;
};
