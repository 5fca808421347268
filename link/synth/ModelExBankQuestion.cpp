// The question that follows the instrument's word that its expansion banks changed: OK reads the
// banks and their sample names anew (the expansion-PCM check), Cancel keeps what the model has.
// Main thread.
#include <string>

#include "link/synth/RemoteSynthImpl.h"
#include "model/ProcessGlobals.h"

namespace Q52730 {

void CRemoteSynthImpl::QueueExBankQuestion() {
  // Word that comes while the question waits or is up is answered by it.
  if (exBankQuestion_) return;
  exBankQuestion_ = true;
  // The check is a link operation of its own: it must not start under another one's window.
  loop_.PostOutermost(outermost_, [this] { AskToSyncExBanks(); });
}

void CRemoteSynthImpl::AskToSyncExBanks() {
  const std::string text = std::string("EX-PCM Bank was changed.\n") + "Sync EX-PCM Bank informations to " +
                           GetApplicationTitle(standalone_) + "?";
  if (ApplicationBox(text.c_str(), 1) == 1 && IsConnected()) ExPcmCheck();
  exBankQuestion_ = false;
}

}  // namespace Q52730
