// What a socket endpoint reads from its folder and its peer: a device description through
// ParseInfo (mode byte even) or an 'I' datagram through DecodePacketList (odd). A description that
// parses has a device and no control characters, and formats to a text that parses to the same
// fields; a datagram that splits gives packets inside it that encode back to the very datagram.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/SocketWire.h"

namespace {

namespace wire = plimb2::midi::wire;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Clean(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

void Info(const std::string& text) {
  const std::optional<wire::DeviceInfo> info = wire::ParseInfo(text);
  if (!info) return;
  Check(text.size() <= wire::kMaxInfoBytes && !info->device.empty());
  for (const std::string* f : {&info->device, &info->manufacturer, &info->model, &info->source, &info->destination})
    Check(Clean(*f));
  const std::string formatted = wire::FormatInfo(*info);
  if (formatted.size() > wire::kMaxInfoBytes) return;  // the few bytes of the keys it adds
  const std::optional<wire::DeviceInfo> again = wire::ParseInfo(formatted);
  Check(again && again->device == info->device && again->manufacturer == info->manufacturer &&
        again->model == info->model && again->source == info->source && again->destination == info->destination);
}

void Datagram(const uint8_t* data, size_t size) {
  std::vector<plimb2::midi::Packet> packets;
  if (!wire::DecodePacketList(data, size, packets)) return;
  std::vector<std::vector<uint8_t>> copies;
  size_t total = 0;
  for (const plimb2::midi::Packet& p : packets) {
    Check(p.length == 0 || (p.data >= data && p.length <= size && p.data - data <= static_cast<ptrdiff_t>(size - p.length)));
    copies.emplace_back(p.data, p.data + p.length);
    total += 4 + p.length;
  }
  Check(total == size);
  const std::vector<uint8_t> encoded = wire::EncodePacketList(copies);
  if (size > wire::kMaxDatagram) {
    Check(encoded.empty());
    return;
  }
  Check(encoded == std::vector<uint8_t>(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1)
    Datagram(data + 1, size - 1);
  else
    Info(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
