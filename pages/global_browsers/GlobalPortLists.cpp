/*
 * Works out what a port list shows and which chosen items may be stored, using only its arguments.
 */
#include "pages/global_browsers/GlobalPortLists.h"

namespace portlist {

// With ports A and B, nothing connected and B stored, the items are "A" and "B (not connected)",
// with 1 selected. A stored port that is no longer listed goes in front, marked, as item 0. A
// connected name missing from ports leaves item 0 selected.
Fill FillList(const std::vector<std::string>& ports, const std::string& connected, const std::string& stored) {
  Fill out;
  if (!connected.empty()) {
    out.items = ports;
    for (size_t n = 0; n < ports.size(); ++n)
      if (ports[n] == connected) {
        out.selection = static_cast<int>(n);
        break;
      }
    return out;
  }
  if (stored.empty()) {
    out.items.push_back(kNone);
    out.items.insert(out.items.end(), ports.begin(), ports.end());
    return out;
  }
  for (size_t n = 0; n < ports.size(); ++n)
    if (ports[n] == stored) {
      out.items = ports;
      out.items[n] += kNotConnected;
      out.selection = static_cast<int>(n);
      return out;
    }
  out.items.push_back(stored + kNotConnected);
  out.items.insert(out.items.end(), ports.begin(), ports.end());
  return out;
}

std::optional<std::string> NameToStore(const std::vector<std::string>& items, int index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return std::nullopt;
  const std::string& text = items[static_cast<size_t>(index)];
  if (text.empty() || text.find(kNone) != std::string::npos || text.find(kNotConnected) != std::string::npos)
    return std::nullopt;
  return text;
}

}  // namespace portlist
