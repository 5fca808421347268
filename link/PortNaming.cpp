/*
 * Turns MIDI endpoints into port records and back into endpoint refs. AppendInstrumentPorts picks
 * and orders the endpoints, using IsInstrument on trimmed names, and MakeRecord packs each one;
 * RefOf reads the ref back in the same native byte order.
 */
#include "link/PortNaming.h"

#include <exception>

#include <cstring>

#include "link/ZRTException.h"

namespace portnaming {

std::string TrimName(const std::string& name) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
  size_t first = 0, last = name.size();
  while (first < last && blank(name[first])) ++first;
  while (last > first && blank(name[last - 1])) --last;
  return name.substr(first, last - first);
}

bool IsInstrument(const std::string& manufacturerText, const std::string& modelText) {
  const std::string manufacturer = TrimName(manufacturerText), model = TrimName(modelText);
  if (manufacturer == "DAVU INC.") return model == "PLIMB2";
  // Here a suffix is allowed: "PLIMB2 Port 1" passes, while with "DAVU INC." it does not.
  if (manufacturer == "DAVU") return model.rfind("PLIMB2", 0) == 0;
  return false;
}

PortRecord MakeRecord(const plimb2::midi::EndpointInfo& endpoint) {
  PortRecord r;
  r.kind = PortRecord::kKindCoreMIDI;
  if (!endpoint.device.empty()) {
    r.name = endpoint.device + ":" + endpoint.endpoint;
    if (r.name.size() > kMaxPortName) {
      // Steps back over UTF-8 continuation bytes so that no character is split: with a two-byte
      // character at offsets 31 and 32, the name ends after 31 bytes.
      size_t cut = kMaxPortName;
      while (cut > 0 && (static_cast<unsigned char>(r.name[cut]) & 0xC0) == 0x80) --cut;
      r.name.resize(cut);
    }
  }
  r.inst.resize(sizeof(uint32_t));
  std::memcpy(r.inst.data(), &endpoint.ref, sizeof(uint32_t));
  return r;
}

uint32_t RefOf(const PortRecord* record) {
  if (!record) throw ZRTNullException("pdk", "Open");
  // Longer data is accepted, but just its first 4 bytes are read.
  if (!(record->inst.size() >= sizeof(uint32_t))) {
    throw ZRTIfNotException("pdk->inst.size() >= sizeof(MIDIEndpointRef)", "Open");
  }
  uint32_t ref = 0;
  std::memcpy(&ref, record->inst.data(), sizeof(ref));
  return ref;
}

void AppendInstrumentPorts(const std::vector<plimb2::midi::EndpointInfo>& endpoints, std::vector<PortRecord>& list) {
  try {
    for (const auto& e : endpoints) {
      if (e.ref != 0 && IsInstrument(e.manufacturer, e.model)) list.push_back(MakeRecord(e));
    }
    // The inverted name test keeps an endpoint from being listed by both passes.
    for (const auto& e : endpoints) {
      if (e.ref != 0 && e.hardware && !IsInstrument(e.manufacturer, e.model)) list.push_back(MakeRecord(e));
    }
  } catch (...) {
    // Ends the enumeration with what was collected.
  }
}

}  // namespace portnaming
