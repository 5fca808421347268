#pragma once
// Copy one block of a stored program into the program being edited: an oscillator (command 7),
// an LFO (10) or an envelope generator (9). The source program is chosen by category and
// position in the current mode's program category lists; the block by the "From" and "To"
// lists. Arguments: bank id, number, source block, destination block.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceDialogPage.h"

struct CopyBlockKind {
  int32_t command;
  const char* failure;
  int listStyle;
  const char* const* blocks;
  int blockCount;
  // The envelope dialog's order on the page (category first) and its mode 4 source.
  bool envelopes;
};

class CopyBlockDialog : public KindSourceDialogPage<CopyBlockKind> {
 public:
  enum Ids : int32_t { kCategoryId = 0, kNameId = 1, kFromId = 2, kToId = 3 };

  using Kind = CopyBlockKind;

  CopyBlockDialog(Q52730::IRemoteSynth* model, const std::string& title, const Kind& kind);

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { chooser_.Refresh(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  bool Execute(std::string* note) override;

 private:
  XEDropdownList* from_ = nullptr;
  XEDropdownList* to_ = nullptr;
};

class CopyOSCBrowser : public CopyBlockDialog {
 public:
  CopyOSCBrowser(Q52730::IRemoteSynth* model, const std::string& title);
};

class CopyLFOBrowser : public CopyBlockDialog {
 public:
  CopyLFOBrowser(Q52730::IRemoteSynth* model, const std::string& title);
};

class CopyEGBrowser : public CopyBlockDialog {
 public:
  CopyEGBrowser(Q52730::IRemoteSynth* model, const std::string& title);
};
