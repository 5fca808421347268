/*
 * Cuts packets into short messages, System Exclusive pieces and stray bytes for a sink. inSysEx_
 * carries an open message from packet to packet, and handedOn_ remembers that part of it already
 * left the buffer. Packets must come in order, with EndOfList after each packet list to release
 * long partial messages.
 */
#include "link/MidiInAssembler.h"

#include "link/ChannelMessages.h"

namespace {
bool IsRealTime(uint8_t b) { return b >= 0xF8; }
}  // namespace

void CMidiInAssembler::Reset() {
  inSysEx_ = false;
  handedOn_ = false;
  buffer_.clear();
}

void CMidiInAssembler::Start() {
  buffer_.clear();
  buffer_.push_back(0xF0);
  inSysEx_ = true;
  handedOn_ = false;
}

void CMidiInAssembler::Abort(ISink& sink) {
  // Once pieces have gone out the buffer may be empty, so handedOn_ still tells the sink to drop
  // them.
  if (!buffer_.empty() || handedOn_) sink.OnSysExAborted();
  Reset();
}

size_t CMidiInAssembler::WalkShort(const uint8_t* data, size_t i, size_t length, ISink& sink) {
  const auto stray = [&] {
    sink.OnStray(data + i, length - i);
    return length;
  };
  while (i < length) {
    int n = midimsg::ShortMessageLength(data[i]);
    // A message cut off by the packet's end counts as stray, since short messages are not joined
    // across packets.
    if (n == 0 || static_cast<size_t>(n) > length - i) return stray();
    for (int k = 1; k < n; ++k) {
      if (data[i + k] & 0x80) return stray();
    }
    sink.OnShort(data + i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
  }
  return length;
}

void CMidiInAssembler::Packet(const uint8_t* data, size_t length, ISink& sink) {
  size_t i = 0;
  while (i < length) {
    if (!inSysEx_) {
      if (data[i] == 0xF0) {
        Start();
        ++i;
        continue;
      }
      i = WalkShort(data, i, length, sink);
      continue;
    }
    uint8_t b = data[i];
    if (b < 0x80) {
      // Copy the run of data bytes in one go.
      size_t j = i;
      while (j < length && data[j] < 0x80) ++j;
      // Room is at least 1 because a full buffer is emptied below at once; with no room this loop
      // would not advance.
      size_t room = kMaxHeld - buffer_.size();
      size_t take = j - i < room ? j - i : room;
      buffer_.insert(buffer_.end(), data + i, data + i + take);
      i += take;
      if (buffer_.size() >= kMaxHeld) {
        sink.OnSysEx(buffer_.data(), buffer_.size());
        buffer_.clear();
        handedOn_ = true;
      }
      continue;
    }
    if (b == 0xF7) {
      buffer_.push_back(b);
      std::vector<uint8_t> done;
      // State is cleared before the sink runs; after earlier pieces the last one may be just F7.
      done.swap(buffer_);
      Reset();
      sink.OnSysEx(done.data(), done.size());
      ++i;
      continue;
    }
    if (IsRealTime(b)) {
      if (midimsg::ShortMessageLength(b) == 1) sink.OnShort(&b, 1);
      ++i;
      continue;
    }
    // F0 or another status byte before F7: the message broke off.
    Abort(sink);
    // i stays on the F0, so the next pass opens the new message.
    if (b == 0xF0) continue;  // starts the next message
    i = WalkShort(data, i, length, sink);
  }
}

void CMidiInAssembler::EndOfList(ISink& sink) {
  // Exactly 4096 held bytes stay; 4097 go out.
  if (inSysEx_ && buffer_.size() > kPartialAfterList) {
    sink.OnSysEx(buffer_.data(), buffer_.size());
    buffer_.clear();
    handedOn_ = true;
  }
}
