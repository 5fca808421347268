#pragma once
#include <string>
#include <vector>

#include "link/MIDIPorts.h"
#include "platform/midi/MidiBackend.h"

// Which endpoints belong to the instrument, and the records made of them.
namespace portnaming {

// Port names fit the 32 bytes that the setup rows store.
constexpr size_t kMaxPortName = 32;

// Manufacturer "DAVU INC." with model "PLIMB2", or manufacturer "DAVU" with a model that begins
// with "PLIMB2"; blanks and NULs around either are not part of the name (USB strings often carry
// them).
bool IsInstrument(const std::string& manufacturer, const std::string& model);
std::string TrimName(const std::string& name);
// {1, device ":" endpoint (empty without a device name, cut to kMaxPortName bytes on a
// character boundary), the ref's 4 bytes}.
PortRecord MakeRecord(const plimb2::midi::EndpointInfo& endpoint);
// Appends a record for every endpoint of the instrument, then one for every other hardware
// endpoint: names only say where the instrument is likely to be (one behind a MIDI interface
// carries the interface's names), the identity request decides. A failure part way ends the list
// with what was collected.
void AppendInstrumentPorts(const std::vector<plimb2::midi::EndpointInfo>& endpoints, std::vector<PortRecord>& list);
// The endpoint ref of a record; throws ZRTNullException or ZRTIfNotException on a bad record.
uint32_t RefOf(const PortRecord* record);

}  // namespace portnaming
