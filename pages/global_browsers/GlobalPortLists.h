#pragma once
// What the software setup page's MIDI port lists hold: the ports of the link's list, with the
// connected port selected, or, while nothing is connected, the stored port marked
// " (not connected)" (or "(none)" first when nothing is stored). Pure functions; any thread.
#include <optional>
#include <string>
#include <vector>

namespace portlist {

inline constexpr const char* kNone = "(none)";
inline constexpr const char* kNotConnected = " (not connected)";

struct Fill {
  std::vector<std::string> items;
  int selection = 0;
  friend bool operator==(const Fill&, const Fill&) = default;
};

// ports: the names in list order (the link's names, at most 32 characters, as the setup values
// store them); connected: the connected port's name ("" while not connected); stored: the
// stored name of that side.
Fill FillList(const std::vector<std::string>& ports, const std::string& connected, const std::string& stored);

// The name to store for the chosen item; none for an empty or marked item or an index outside
// the list.
std::optional<std::string> NameToStore(const std::vector<std::string>& items, int index);

}  // namespace portlist
