#include "link/PortNaming.h"

#include <exception>

#include <cstring>

#include "link/ZRTException.h"

namespace portnaming {

bool IsInstrument(const std::string& manufacturer, const std::string& model) {
  if (manufacturer == "DAVU INC.") return model == "PLIMB2";
  if (manufacturer == "DAVU") return model.rfind("PLIMB2", 0) == 0;
  return false;
}

PortRecord MakeRecord(const plimb2::midi::EndpointInfo& endpoint) {
  PortRecord r;
  r.kind = PortRecord::kKindCoreMIDI;
  if (!endpoint.device.empty()) {
    r.name = endpoint.device + ":" + endpoint.endpoint;
    if (r.name.size() > kMaxPortName) {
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
      if (e.ref == 0 || !IsInstrument(e.manufacturer, e.model)) continue;
      list.push_back(MakeRecord(e));
    }
  } catch (const std::exception&) {
    // Ends the enumeration with what was collected.
  }
}

}  // namespace portnaming
