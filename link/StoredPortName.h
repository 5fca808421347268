#pragma once
// The form in which a MIDI port's name is stored in the setup values (MIDIInName, MIDIOutName):
// at most 32 bytes. Port names on Linux ("client:port" of the sequencer, or a socket endpoint)
// may be longer, so the stored form is the name cut to 32 bytes (never inside a UTF-8
// sequence), and a port is found again by comparing its stored form with the stored name.
#include <cstddef>
#include <string>

inline constexpr size_t kStoredPortNameLength = 32;

std::string StoredPortName(const std::string& name);
// The port's name matches a stored name (neither empty).
bool PortMatchesStoredName(const std::string& portName, const std::string& stored);
