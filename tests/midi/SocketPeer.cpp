// A device in its own process for the two-process socket test: it publishes one source and one
// destination in the folder given as argv[1] under the name argv[2], echoes every short message
// and System Exclusive message it receives (the latter in packet lists of 1,000-byte pieces),
// and after each System Exclusive message sends a status reply: 00 when it was a whole dump
// whose data unpacked to the size of its kind, 01 otherwise. It prints "ready" when published
// and stops when its standard input closes.
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "link/ChannelMessages.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "platform/midi/SocketDevice.h"

namespace {

class Echo : public plimb2::midi::SocketDevice::IHandler {
 public:
  explicit Echo(plimb2::midi::SocketDevice& device) : device_(device) {}

  void OnReceive(const uint8_t* bytes, size_t length) override {
    for (size_t i = 0; i < length; ++i) {
      uint8_t b = bytes[i];
      if (b == 0xF0) {
        sysex_.assign(1, b);
        inSysEx_ = true;
      } else if (inSysEx_) {
        sysex_.push_back(b);
        if (b == 0xF7) {
          inSysEx_ = false;
          Finish();
        }
      } else {
        int n = midimsg::ShortMessageLength(b);
        if (n > 0 && i + n <= length) {
          device_.Emit({std::vector<uint8_t>(bytes + i, bytes + i + n)});
          i += n - 1;
        }
      }
    }
  }

 private:
  void Finish() {
    for (size_t at = 0; at < sysex_.size(); at += 3000) {
      std::vector<std::vector<uint8_t>> list;
      for (size_t p = at; p < std::min(at + 3000, sysex_.size()); p += 1000) {
        list.emplace_back(sysex_.begin() + p, sysex_.begin() + std::min(p + 1000, sysex_.size()));
      }
      device_.Emit(list);
    }
    uint8_t status = 0x01;
    sysex::Message m = sysex::Decode(sysex_, 0);
    if (const auto* d = std::get_if<sysex::Dump>(&m)) {
      const sysex::DumpKindInfo* kind = sysex::FindDumpKind(d->kind);
      std::vector<uint8_t> data;
      if (kind && sysex::Unpack(d->packed.data(), d->packed.size(), data) && data.size() == kind->dataSizes[0] &&
          sysex_.size() == kind->total) {
        status = 0x00;
      }
    }
    device_.Emit({sysex::BuildStatusReply(0, status)});
  }

  plimb2::midi::SocketDevice& device_;
  std::vector<uint8_t> sysex_;
  bool inSysEx_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  plimb2::midi::SocketDevice device;
  Echo echo(device);
  plimb2::midi::wire::DeviceInfo info{"PLIMB2 Peer", "DAVU", "PLIMB2 Peer", "Out", "In"};
  if (!device.Start(argv[1], argv[2], info, &echo)) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  char buf[64];
  while (read(STDIN_FILENO, buf, sizeof(buf)) > 0) {
  }
  device.Stop();
  return 0;
}
