// Feeds arbitrary bytes, cut into packets and packet lists, through the input assembler and the
// message decoder: nothing may crash, the assembler's memory stays bounded, and every decoded
// message keeps its fields in range.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/MidiInAssembler.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class Sink : public CMidiInAssembler::ISink {
 public:
  void OnShort(const uint8_t* b, size_t n) override {
    Check(n >= 1 && n <= 3 && b[0] >= 0x80);
    for (size_t i = 1; i < n; ++i) Check(b[i] < 0x80);
  }
  void OnSysEx(const uint8_t* b, size_t n) override {
    Check(n > 0 && n <= CMidiInAssembler::kMaxHeld + 1);
    message_.insert(message_.end(), b, b + n);
    if (message_.size() > (1u << 22)) message_.clear();  // the test's own bound, not the port's
    if (b[n - 1] == 0xF7) {
      Decode(message_);
      message_.clear();
    }
  }
  void OnSysExAborted() override { message_.clear(); }

 private:
  static void Decode(const std::vector<uint8_t>& m) {
    sysex::Message d = sysex::Decode(m, static_cast<uint8_t>(m.size() > 2 ? m[2] & 0x0F : 0));
    if (const auto* id = std::get_if<sysex::IdentityReply>(&d)) {
      Check(!id->channel || *id->channel <= 15);
    } else if (const auto* kit = std::get_if<sysex::DrumKitParameter>(&d)) {
      Check(kit->kit >= 0 && kit->kit <= 57);
    } else if (const auto* arp = std::get_if<sysex::ArpPatternParameter>(&d)) {
      Check(arp->pattern >= 0 && arp->pattern <= 1279);
    } else if (const auto* dump = std::get_if<sysex::Dump>(&d)) {
      std::vector<uint8_t> data;
      Check(sysex::Unpack(dump->packed.data(), dump->packed.size(), data));
      Check(data.size() == sysex::UnpackedLength(dump->packed.size()));
      sysex::C7to8Unpacker streaming;
      std::vector<uint8_t> streamed;
      streaming.Feed(dump->packed.data(), dump->packed.size(), streamed);
      Check(streamed == data);
    } else if (const auto* cb = std::get_if<sysex::CurrentBufferDump>(&d)) {
      for (uint8_t b : cb->packed) Check(b < 0x80);
    }
  }
  std::vector<uint8_t> message_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint32_t seed = data[0] | 1u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  CMidiInAssembler assembler;
  Sink sink;
  size_t at = 1;
  while (at < size) {
    // One packet list of a few packets, now and then of many or of long ones (a datagram holds
    // up to 64 KiB), so that a list can pile up more than the assembler holds.
    int packets = 1 + static_cast<int>(next() % 4);
    if (next() % 16 == 0) packets = 1 + static_cast<int>(next() % 64);
    for (int p = 0; p < packets && at < size; ++p) {
      size_t n = 1 + next() % 64;
      if (next() % 8 == 0) n = 1 + next() % 8192;
      if (next() % 32 == 0) n = 1 + next() % 70000;
      if (n > size - at) n = size - at;
      assembler.Packet(data + at, n, sink);
      Check(assembler.Held() <= CMidiInAssembler::kMaxHeld);
      at += n;
    }
    assembler.EndOfList(sink);
    Check(assembler.Held() <= CMidiInAssembler::kMaxHeld);
  }
  return 0;
}
