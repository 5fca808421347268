/*
 * Finds a page's entry in a constant table by the page's dynamic type, then judges a message with
 * that entry's predicate. Callers hold entries by address, so the table has static lifetime.
 */
#include "tests/host/HostWalkShowSends.h"

#include <cctype>
#include <sstream>
#include <string>

#include "editor/CTabPageLayer.h"
#include "link/SysExMessages.h"
#include "pages/global_browsers/GlobalDrumKitLayer.h"

namespace hostwalk {
namespace {

constexpr size_t kDrumKitMessageSize = 18;
constexpr uint8_t kKeySelector = 0x01;

// A drum kit parameter change of the key selector whose value is its own key: the selection.
bool IsKeySelection(const std::vector<uint8_t>& m) {
  // The size test comes first, so a shorter message never reaches the fixed indexes. With 60 in
  // m[7], only a decoded value of 60 matches.
  return m.size() == kDrumKitMessageSize && m[0] == sysex::kStart &&
         m[sysex::kHeaderLength - 1] == static_cast<uint8_t>(sysex::Fn::kDrumKitParameter) && m[11] == kKeySelector &&
         sysex::DecodeValue32(&m[12]) == m[7];
}

const ShowSend kShowSends[] = {
    {"the drum kit page",
     "tells the instrument the key it selects each time it comes into view: the instrument may be on "
     "another key (the page was built in another mode, or left with the fixed drum kit message)",
     [](const CTabPageLayer& page) { return dynamic_cast<const GlobalDrumKitLayer*>(&page) != nullptr; },
     IsKeySelection},
};

}  // namespace

const ShowSend* ShowSendOf(const CTabPageLayer* page) {
  if (!page) return nullptr;
  // The first match wins, and a dynamic_cast test also accepts derived pages, so a more specific
  // entry must precede a general one.
  for (const ShowSend& entry : kShowSends)
    if (entry.isPage(*page)) return &entry;
  return nullptr;
}

bool AllowedOnShow(const ShowSend* entry, const std::vector<uint8_t>& message) {
  return entry && entry->matches(message);
}

std::vector<uint8_t> BytesOfHex(const std::string& hex) {
  std::vector<uint8_t> out;
  std::istringstream in(hex);
  for (std::string b; in >> b;) {
    // Checking both digits keeps std::stoi from throwing: "F0 4G 01" yields just F0.
    if (b.size() != 2 || !std::isxdigit(static_cast<unsigned char>(b[0])) ||
        !std::isxdigit(static_cast<unsigned char>(b[1])))
      break;
    out.push_back(static_cast<uint8_t>(std::stoi(b, nullptr, 16)));
  }
  return out;
}

}  // namespace hostwalk
