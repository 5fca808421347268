#include "link/StoredPortName.h"

std::string StoredPortName(const std::string& name) {
  if (name.size() <= kStoredPortNameLength) return name;
  size_t end = kStoredPortNameLength;
  // Back over continuation bytes to the start of the sequence the cut would split.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

bool PortMatchesStoredName(const std::string& portName, const std::string& stored) {
  return !portName.empty() && !stored.empty() && StoredPortName(portName) == StoredPortName(stored);
}
