#pragma once
// The utility dialogs that the page menu opens on the root layer's modal stack, each a page that
// runs one utility command and closes itself. For now each is an empty page with its title; a
// click beside it (or Close) finishes its modal layer.
//
// Main thread only.
#include <string>

#include "dialogs/CopyArpDialog.h"
#include "dialogs/CopyBlockDialogs.h"
#include "dialogs/DrumTrackStepSeqDialogs.h"
#include "dialogs/EffectDialogs.h"
#include "dialogs/UtilityDialogBase.h"

class PlaceholderDialog : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;

 protected:
  void BuildControls(const XEControlCreater&) override {}
  const char* FailureText() const override { return ""; }
  bool Execute(std::string*) override { return false; }
};

class CopyArpPatternBrowserLayer : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class InitUserArpPatternBrowserLayer : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyDKITBrowserLayer : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class InitUserDKITBrowserLayer : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyScaleBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class ResetCCAsgnBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyFromSongBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyFromCombiBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyFromProgramBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class InitializeStepsBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class ARPCopyStepsBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class ARPRotateStepsBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class CopyKeySetupBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
class SwapKeySetupBrowser : public PlaceholderDialog {
 public:
  using PlaceholderDialog::PlaceholderDialog;
};
