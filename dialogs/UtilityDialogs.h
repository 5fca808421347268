#pragma once
// The utility dialogs that the page menu opens on the root layer's modal stack, each a page that
// runs one utility command and closes itself. For now each is an empty page with its title; a
// click beside it (or Close) finishes its modal layer.
//
// Main thread only.
#include <string>

#include "editor/CTabPageLayer.h"

class UtilityDialogPage : public CTabPageLayer {
 public:
  UtilityDialogPage(Q52730::IRemoteSynth* model, const std::string& title) : CTabPageLayer(model, title) {}
};

class CopyOSCBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyLFOBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyEGBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyIFXBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class SwapIFXBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyMFXBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyARPBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyDrumTrkBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyArpPatternBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class InitUserArpPatternBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyDKITBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class InitUserDKITBrowserLayer : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyScaleBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class ResetCCAsgnBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyFromSongBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyFromCombiBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyFromProgramBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class InitializeStepsBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class ARPCopyStepsBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class ARPRotateStepsBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyKeySetupBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class SwapKeySetupBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
class CopyStepSeqBrowser : public UtilityDialogPage {
 public:
  using UtilityDialogPage::UtilityDialogPage;
};
