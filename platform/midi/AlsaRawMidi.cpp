/*
 * Maps a port of a sound card's sequencer client to the raw MIDI subdevice behind it and writes
 * bytes straight to that subdevice. RawMidiOutputOf computes the address from the port number and
 * confirms it by the names the card's control interface reports; Open takes that address and
 * returns an object that owns the handle. Write works on a non-blocking handle, so it polls for
 * room itself and can keep to a deadline.
 */
#include "platform/midi/AlsaRawMidi.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/mainloop/Clock.h"

namespace plimb2::midi {
namespace {

constexpr int kPortsPerDevice = 32;  // 256 ports over the 8 raw MIDI devices a card may have

// The names the card's sequencer client gives the port of a raw MIDI subdevice.
bool PortNameMatches(const std::string& portName, const char* subdeviceName, const char* deviceName) {
  // A subdevice name, when there is one, decides alone. Otherwise a device named "Synth" matches
  // the ports "Synth" and "Synth-2" but not "Synth2".
  if (subdeviceName && *subdeviceName) return portName == subdeviceName;
  if (!deviceName || !*deviceName) return portName.rfind("MIDI ", 0) == 0;
  const std::string device = deviceName;
  return portName == device || portName.rfind(device + "-", 0) == 0;
}

}  // namespace

std::string RawMidiAddress::Name() const {
  return "hw:" + std::to_string(card) + "," + std::to_string(device) + "," + std::to_string(subdevice);
}

std::optional<RawMidiAddress> RawMidiOutputOf(int card, const std::string& clientName, int port,
                                              const std::string& portName) {
  if (card < 0 || port < 0) return std::nullopt;
  // Port 37 gives device 1, subdevice 5.
  RawMidiAddress address{card, port / kPortsPerDevice, port % kPortsPerDevice};
  snd_ctl_t* ctl = nullptr;
  if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), SND_CTL_NONBLOCK) < 0) return std::nullopt;
  bool ok = false;
  snd_ctl_card_info_t* cardInfo;
  snd_ctl_card_info_alloca(&cardInfo);
  if (snd_ctl_card_info(ctl, cardInfo) >= 0 && clientName == snd_ctl_card_info_get_name(cardInfo)) {
    snd_rawmidi_info_t* info;
    snd_rawmidi_info_alloca(&info);
    snd_rawmidi_info_set_device(info, static_cast<unsigned>(address.device));
    snd_rawmidi_info_set_subdevice(info, static_cast<unsigned>(address.subdevice));
    snd_rawmidi_info_set_stream(info, SND_RAWMIDI_STREAM_OUTPUT);
    ok = snd_ctl_rawmidi_info(ctl, info) >= 0 &&
         PortNameMatches(portName, snd_rawmidi_info_get_subdevice_name(info), snd_rawmidi_info_get_name(info));
  }
  snd_ctl_close(ctl);
  if (!ok) return std::nullopt;
  return address;
}

std::unique_ptr<RawMidiOutput> RawMidiOutput::Open(const RawMidiAddress& address) {
  snd_rawmidi_t* out = nullptr;
  if (snd_rawmidi_open(nullptr, &out, address.Name().c_str(), SND_RAWMIDI_NONBLOCK) < 0 || !out) return nullptr;
  return std::unique_ptr<RawMidiOutput>(new RawMidiOutput(out));
}

RawMidiOutput::~RawMidiOutput() {
  // Closing waits while the kernel sends what it holds.
  snd_rawmidi_close(handle_);
}

bool RawMidiOutput::Write(const uint8_t* data, size_t length, int64_t deadlineMs) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = snd_rawmidi_write(handle_, data + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // EAGAIN, EINTR and a count of zero all go on to the wait below; bytes already taken stay
    // counted in done.
    if (n < 0 && n != -EAGAIN && n != -EINTR) return false;  // the device went away, or worse
    int waitMs = 100;
    if (deadlineMs >= 0) {
      const int64_t left = deadlineMs - MonotonicClock::Now();
      if (left <= 0) return false;
      // Each wait lasts at most 100 ms and the deadline is looked at again after it; without a
      // deadline the loop goes on until everything is written or an error comes.
      waitMs = static_cast<int>(std::min<int64_t>(left, waitMs));
    }
    const int count = snd_rawmidi_poll_descriptors_count(handle_);
    std::vector<pollfd> fds(static_cast<size_t>(std::max(count, 1)));
    const int filled = snd_rawmidi_poll_descriptors(handle_, fds.data(), static_cast<unsigned>(fds.size()));
    if (filled <= 0) return false;
    if (poll(fds.data(), static_cast<nfds_t>(filled), waitMs) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace plimb2::midi
