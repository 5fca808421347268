#pragma once
// The base of the utility dialogs that copy from a stored program, combination or song chosen
// with a SourceChooser, and of those whose command and texts come from a table entry (a Kind
// with at least `const char* failure`).
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceChooser.h"
#include "dialogs/UtilityDialogBase.h"

class SourceDialogPage : public UtilityDialogPage {
 public:
  SourceChooser& GetChooser() { return chooser_; }

 protected:
  // The chooser starts in the category lists of the model's current mode.
  SourceDialogPage(Q52730::IRemoteSynth* model, const std::string& title, const SourceChooser::Rules& rules);

  SourceChooser chooser_;
};

template <typename KindT>
class KindSourceDialogPage : public SourceDialogPage {
 protected:
  KindSourceDialogPage(Q52730::IRemoteSynth* model, const std::string& title, const SourceChooser::Rules& rules,
                       const KindT& kind)
      : SourceDialogPage(model, title, rules), kind_(kind) {}
  const char* FailureText() const override { return kind_.failure; }

  const KindT& kind_;
};
