#pragma once
#include <string>
#include <vector>

#include "link/MidiPortRecord.h"

// The name a port shows the user: "USB-MIDI" for the only port of the backend's kind in the
// list, "USB-MIDI #n" for the n-th of several (counted from 1 in list order), "Unknown" for
// other kinds, "" for a port that is not in the list. The search by display name uses it.
std::string PortDisplayName(const std::vector<CMidiPortRecord>& list, const CMidiPortRecord& port);
// The same, under the naming helpers' name (moved here with the ports from model/NamingHelpers.h).
std::string FormatMidiPortName(const std::vector<CMidiPortRecord>& list,
                               const CMidiPortRecord& port);
