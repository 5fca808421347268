// What the pages, selectors and dialogs use of the model beyond the frame's operations.
#include "link/synth/RemoteSynthImpl.h"

namespace Q52730 {

void CRemoteSynthImpl::SetArpPatternStep(int32_t step) {
  // Without the section the call does nothing.
  if (sections_.arpPattern) sections_.arpPattern->SetCurrentStep(step);
}

bool CRemoteSynthImpl::SendFixedDrumKitMessage() {
  // False covers both a missing link and a failed send.
  return link_ && !linkstatus::IsFailure(link_->SendFixedDrumKitMessage());
}

std::vector<CMidiPortRecord> CRemoteSynthImpl::GetInputPortList() {
  return link_ ? link_->GetInputPorts() : std::vector<CMidiPortRecord>{};
}

std::vector<CMidiPortRecord> CRemoteSynthImpl::GetOutputPortList() {
  return link_ ? link_->GetOutputPorts() : std::vector<CMidiPortRecord>{};
}

bool CRemoteSynthImpl::GetConnectedPortNames(std::string* input, std::string* output) {
  CMidiPortRecord in, out;
  // GetPortNames takes the output record first, the reverse of this method's order.
  const bool connected = link_ && IsConnected() && link_->GetPortNames(&out, &in, nullptr, nullptr);
  // Either pointer may be null. Without a connection the names are emptied, so a caller does not
  // go on showing old ones.
  if (input) *input = connected ? in.name : std::string();
  if (output) *output = connected ? out.name : std::string();
  return connected;
}

}  // namespace Q52730
