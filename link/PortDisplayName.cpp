/*
 * Finds a port in a list and names it by its place among the ports of its kind.
 */
#include "link/PortDisplayName.h"

std::string PortDisplayName(const std::vector<CMidiPortRecord>& list, const CMidiPortRecord& port) {
  int32_t position = 0, sameKind = 0;
  bool found = false;
  for (const CMidiPortRecord& record : list) {
    if (record.kind == port.kind) ++sameKind;
    if (!found && record == port) {
      found = true;
      // The count includes the match itself: kinds 1, 0, 1 with the port last give 2. Of equal
      // records the first counts.
      position = sameKind;
    }
  }
  if (!found) return "";
  if (port.kind != CMidiPortRecord::kKindCoreMIDI) return "Unknown";
  return sameKind > 1 ? "USB-MIDI #" + std::to_string(position) : "USB-MIDI";
}

std::string FormatMidiPortName(const std::vector<CMidiPortRecord>& list,
                               const CMidiPortRecord& port) {
  return PortDisplayName(list, port);
}
