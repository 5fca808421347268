#pragma once
// The messages a page sends by design when it comes into view, each with why. The walks allow
// exactly these while that page is in view, and expect each to be sent there; any other edit
// sent by showing a mode, tab or sub-tab is a fault.
#include <cstdint>
#include <string>
#include <vector>

class CTabPageLayer;

namespace hostwalk {

struct ShowSend {
  const char* page;
  const char* why;
  bool (*isPage)(const CTabPageLayer& page);
  bool (*matches)(const std::vector<uint8_t>& message);
};

// The entry of the page, or null when showing it may send no edit.
const ShowSend* ShowSendOf(const CTabPageLayer* page);

// Whether entry (null: none) allows message.
bool AllowedOnShow(const ShowSend* entry, const std::vector<uint8_t>& message);

// A message from a transcript's hex text ("F0 42 ..."); bytes that do not read as hex end it.
std::vector<uint8_t> BytesOfHex(const std::string& hex);

}  // namespace hostwalk
