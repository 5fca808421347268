#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One port of a port list: its kind (1 for the system's MIDI endpoints), its name and the bytes
// that identify its endpoint.
struct CMidiPortRecord {
  int32_t kind = 0;
  std::string name;
  std::vector<uint8_t> endpoint;
  bool operator==(const CMidiPortRecord&) const = default;
};
