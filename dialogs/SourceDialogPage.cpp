#include "dialogs/SourceDialogPage.h"

SourceDialogPage::SourceDialogPage(Q52730::IRemoteSynth* model, const std::string& title,
                                   const SourceChooser::Rules& rules)
    : UtilityDialogPage(model, title), chooser_(rules) {
  chooser_.Construct(model, Mode());
}
