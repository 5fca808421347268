/*
 * Plays the instrument's end of the MIDI link: it cuts incoming bytes into messages, reads or
 * changes a memory image for them, and sends answers as packets, at once or later from its own
 * thread. Receive hands complete messages to HandleShort or Handle; Handle looks for a planned
 * fault, and Reply applies that fault to the answer. One recursive lock guards the shared state,
 * and the internal helpers rely on their caller to hold it. Breaches of the protocol are collected
 * as texts and do not stop the simulator.
 */
#include "tools/plimb2-sim/SimInstrument.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "link/ChannelMessages.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "link/UniversalMessages.h"
#include "link/synth/PresetProgramBytes.h"
#include "model/ImageLayout.h"
#include "platform/mainloop/Clock.h"

namespace plimb2sim {
namespace img = Q52730::image;
namespace {

// The transcript is bounded by entries and by bytes; Record drops the oldest entries once either
// limit is passed.
constexpr size_t kTranscriptEntries = 8192;
constexpr size_t kTranscriptBytes = 64u << 20;
constexpr size_t kMaxPiece = 16384;  // four such packets fit one datagram of the socket wire

constexpr uint8_t kStatusDone = 0x00, kStatusError = 0x01, kStatusEmpty = 0x03;
// A sound's tempo and arpeggiator bytes (a combination has two arpeggiators), and the global
// bits that load them with a selected program or combination.
constexpr std::ptrdiff_t kTempoByte = 1236;
// Both blocks start at kTempoByte, so a program's covers bytes 1236 to 1255 and a combination's
// 1236 to 1267.
constexpr size_t kProgramArpBytes = 20, kCombinationArpBytes = 32;
constexpr size_t kGlobalLoadArpByte = 4;
constexpr uint8_t kLoadProgramArp = 0x08, kLoadCombinationArp = 0x10;

// Like IsInstrumentHeader, but for one channel only. The minimum of 8 bytes lets callers read the
// function in byte 6 and the byte after it unchecked.
bool IsOwn(const Bytes& m, uint8_t channel) {
  return m.size() >= 8 && m[0] == 0xF0 && m[1] == 0x42 && m[2] == (0x30 | channel) && m[3] == 0x00 && m[4] == 0x01 &&
         m[5] == 0x49;
}
bool IsInstrumentHeader(const Bytes& m) {
  return m.size() >= 8 && m[0] == 0xF0 && m[1] == 0x42 && (m[2] & 0xF0) == 0x30 && m[3] == 0x00 && m[4] == 0x01 &&
         m[5] == 0x49;
}
// Byte 2, the device asked for, is left open here; Handle decides whether the request is meant for
// this instrument.
bool IsIdentityRequest(const Bytes& m) {
  return m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01;
}

// Shows at most the given number of bytes and marks a cut: F0 42 30 with a limit of 2 gives "F0 42
// ...".
std::string Hex(const Bytes& b, size_t most) {
  std::string s;
  char t[4];
  for (size_t i = 0; i < b.size() && i < most; ++i) {
    std::snprintf(t, sizeof t, i ? " %02X" : "%02X", b[i]);
    s += t;
  }
  if (b.size() > most) s += " ...";
  return s;
}

constexpr uint8_t kLastMode = 10;  // modes 0-10: combination, program, sequencer, global and their sub-modes

// What a store request may name: a program bank 0-9, a combination bank 0-6, or the multis, the
// drum kits, the arpeggio patterns or the favorites with no bank.
bool IsStorable(uint8_t kind, uint8_t bank) {
  switch (kind) {
    case 0x00: return bank < SimMemory::kProgramBanks;
    case 0x01: return bank < SimMemory::kCombinationBanks;
    case 0x02:
    case 0x04:
    case 0x17:
    case 0x19:
    case 0x1B: return bank == 0;
    default: return false;
  }
}

// A drum kit as a single-kit dump or request names it: bank code 00 and kit 0-57, or 40h and kit
// 42 + 0-15; -1 for any other pair.
int KitOf(uint8_t code, uint8_t number) {
  if (code == 0x00 && number < SimMemory::kDrumKits) return number;
  // Code 40h counts from kit 42, so number 3 is kit 45. The sum is an int and cannot wrap as a
  // byte would.
  if (code == 0x40 && 42 + number < static_cast<int>(SimMemory::kDrumKits)) return 42 + number;
  return -1;
}

// The data of a dump sent by the editor: unpacked, or false when a packed byte is not 7-bit.
bool DumpData(const Bytes& m, size_t header, Bytes& data) {
  // The last byte, F7, is not part of the packed data, hence the extra byte in the check and in
  // the length.
  if (m.size() < header + 1) return false;
  return sysex::Unpack(m.data() + header, m.size() - header - 1, data);
}

}  // namespace

// The memory is filled and the event made ready before the thread starts, because the thread uses
// the shared state at once.
CSimInstrument::CSimInstrument(Start start) : start_(plimb2::MonotonicClock::Now()) {
  if (start == Start::kFilled) memory_.FillPattern();
  else memory_.FillSystemRTC();
  wake_.Init();
  wake_.Reset();
  thread_.Start(this);
}

// The flag is cleared before the signal, so that the woken thread finds it cleared and leaves its
// loop instead of waiting again.
CSimInstrument::~CSimInstrument() {
  running_.store(false);
  wake_.Signal();
  thread_.Stop();
}

// Milliseconds since construction. Transcript times and the due times of scheduled packets are
// both on this clock, so they can be compared.
int64_t CSimInstrument::NowMs() const { return plimb2::MonotonicClock::Now() - start_; }

void CSimInstrument::SetEmitter(IEmitter* emitter) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  emitter_ = emitter;
}

// ---- receiving ----

void CSimInstrument::Receive(const uint8_t* bytes, size_t length) {
  // The lock is held for the whole call. The parser's state lives in members, so a message may be
  // spread over several calls.
  std::lock_guard<std::recursive_mutex> lock(lock_);
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = bytes[i];
    // Real-time bytes may fall between the bytes of any other message, so they are handled without
    // touching sysex_ or short_.
    if (c >= 0xF8) {  // real time: taken as it comes
      HandleShort(Bytes{c});
      continue;
    }
    if (inSysEx_) {
      if (c == 0xF7) {
        sysex_.push_back(c);
        inSysEx_ = false;
        Handle(sysex_);
        continue;
      }
      if (!(c & 0x80)) {
        // One byte past the limit is still stored, which moves the size off kMaxMessage. The
        // violation is therefore reported once per message, and further bytes are dropped.
        if (sysex_.size() < kMaxMessage) {
          sysex_.push_back(c);
        } else if (sysex_.size() == kMaxMessage) {
          Violation("System Exclusive message longer than " + std::to_string(kMaxMessage) + " bytes");
          sysex_.push_back(c);
        }
        continue;
      }
      Violation("status byte " + Hex(Bytes{c}, 1) + " inside System Exclusive after " + std::to_string(sysex_.size()) +
                " bytes");
      // The unfinished message is given up, but the status byte goes on to the code below and
      // starts a message of its own.
      inSysEx_ = false;
    }
    if (c == 0xF0) {
      inSysEx_ = true;
      sysex_.assign(1, c);
      // A short message still waiting for data is dropped when System Exclusive begins.
      short_.clear();
      continue;
    }
    if (c & 0x80) {
      short_.assign(1, c);
      // At least one byte is needed, the status itself, so a status whose table length is lower
      // completes at once.
      shortNeeded_ = static_cast<size_t>(std::max(midimsg::ShortMessageLength(c), 1));
    } else if (!short_.empty() && short_.size() < shortNeeded_) {
      short_.push_back(c);
    } else {
      // Running status is not accepted: short_ is empty after a complete message, so in B0 00 3F
      // 20 01 the bytes 20 and 01 are each reported.
      Violation("data byte " + Hex(Bytes{c}, 1) + " without a status");
      continue;
    }
    if (short_.size() == shortNeeded_) {
      HandleShort(short_);
      short_.clear();
    }
  }
}

// Takes one complete short message, status first. Every message is recorded, also those that
// change nothing, such as real-time bytes and messages on other channels.
void CSimInstrument::HandleShort(const Bytes& m) {
  Record(true, m);
  const uint8_t s = m[0];
  if (s >= 0xF8) return;
  // Song select is a system message whose low four bits are no channel, so it must be treated
  // before the channel check. It works in mode 4 only, and the song number is kept because a later
  // store request writes to that song.
  if (s == 0xF3 && m.size() >= 2) {
    if (memory_.mode == 4 && m[1] < SimMemory::kMultis) {
      memory_.currentMulti = memory_.multis[m[1]].data;
      currentSong_ = m[1];
      // The buffer now equals the stored multi, so a store request has nothing to write until a
      // new buffer arrives.
      currentMultiSent_ = false;
    }
    return;
  }
  if ((s & 0x0F) != GlobalChannel()) return;
  // The bank bytes only take effect with the next program change, and they stay for later ones.
  // Local control is on from value 64 upward.
  if ((s & 0xF0) == 0xB0 && m.size() >= 3) {
    if (m[1] == 0x00) bankMsb_ = m[2];
    if (m[1] == 0x20) bankLsb_ = m[2];
    if (m[1] == 0x7A) localControl_ = m[2] >= 64;
    return;
  }
  if ((s & 0xF0) == 0xC0 && m.size() >= 2) Select(bankMsb_, bankLsb_, m[1]);
}

// Chooses by mode what a bank and number mean: combinations in modes 0 and 1, programs in modes 2
// and 3. In other modes, or with a bank that matches no case, the current sound stays as it is.
void CSimInstrument::Select(uint8_t msb, uint8_t lsb, uint8_t program) {
  const bool userBank = msb == 0 || msb == 63;
  const bool combinations = memory_.mode == 0 || memory_.mode == 1, programs = memory_.mode == 2 || memory_.mode == 3;
  program &= 0x7F;
  if (combinations && userBank && lsb < SimMemory::kCombinationBanks) {
    TakeSelectedSound(memory_.currentCombination, memory_.Combination(lsb, program), kCombinationArpBytes,
                      kLoadCombinationArp);
  } else if (programs && userBank && lsb < SimMemory::kProgramBanks) {
    TakeSelectedSound(memory_.currentProgram, memory_.Program(lsb, program), kProgramArpBytes, kLoadProgramArp);
  } else if (programs && ((msb == 121 && lsb < 10) || (msb == 120 && lsb == 0))) {
    // The presets lie bank after bank in one byte array. MSB 121 with LSB 3 and program 5 is sound
    // 3 * kSounds + 5, and MSB 120 is the eleventh bank, index 10.
    const size_t bank = msb == 120 ? 10 : lsb;  // GM, g(1)-g(9), g(d)
    const uint8_t* preset =
        Q52730::templates::kPresetProgramBytes + (bank * SimMemory::kSounds + program) * SimMemory::kProgram;
    TakeSelectedSound(memory_.currentProgram, std::span<const uint8_t>(preset, SimMemory::kProgram), kProgramArpBytes,
                      kLoadProgramArp);
  }
}

// The sound a program change selects becomes the current one as stored; its tempo and
// arpeggiator bytes are those of the sound before unless the global setting ("Load ARP when
// changing", global byte 4) loads them with the sound.
void CSimInstrument::TakeSelectedSound(std::vector<uint8_t>& current, std::span<const uint8_t> stored,
                                       size_t arpBytes, uint8_t loadBit) {
  // The old bytes must be copied out before the assignment overwrites them. The current sound must
  // already reach past kTempoByte + arpBytes.
  const Bytes kept(current.begin() + kTempoByte, current.begin() + kTempoByte + static_cast<std::ptrdiff_t>(arpBytes));
  current.assign(stored.begin(), stored.end());
  if (!(memory_.global[kGlobalLoadArpByte] & loadBit)) std::copy(kept.begin(), kept.end(), current.begin() + kTempoByte);
}

// Takes a complete System Exclusive message from F0 to F7. Universal messages are recognized
// before the instrument's header is asked for, since anything else without that header counts as a
// violation.
void CSimInstrument::Handle(const Bytes& m) {
  Record(true, m);
  for (size_t i = 1; i + 1 < m.size(); ++i) {
    if (m[i] & 0x80) {
      Violation("data byte with bit 7 set in " + Hex(m, 12));
      return;
    }
  }
  BeforeHandling(m);
  // A matching fault is used up here, whether or not the message gets a reply. Each new message
  // sets the flag afresh, so a fault never carries over to the answer of a later message.
  hasFault_ = TakeFault(m);
  const uint8_t n = GlobalChannel();
  if (IsIdentityRequest(m)) {
    if (m[2] != 0x7F && m[2] != n) return;
    // A negative device in the identity means the answer carries the current global channel.
    const uint8_t device = identity_.device < 0 ? n : static_cast<uint8_t>(identity_.device & 0x7F);
    Bytes reply = {0xF0, 0x7E, device, 0x06, 0x02, 0x42, identity_.family[0], identity_.family[1],
                   identity_.member[0], identity_.member[1]};
    reply.insert(reply.end(), identity_.version.begin(), identity_.version.end());
    reply.push_back(0xF7);
    Reply(m, reply);
    return;
  }
  if (m.size() == 6 && m[1] == 0x7E && m[2] == 0x7F && m[3] == 0x09 && m[4] == 0x01) return;  // GM System On
  if (m.size() == 8 && m[1] == 0x7F && m[3] == 0x04 && m[4] == 0x01) {
    // Two 7-bit halves, high one first: 7Fh 7Fh is 16383 and 40h 00h is 8192. A volume for another
    // device number is ignored without a violation.
    if (m[2] == n) masterVolume_ = m[5] << 7 | m[6];
    return;
  }
  if (!IsInstrumentHeader(m)) {
    Violation("not a message of the instrument: " + Hex(m, 12));
    return;
  }
  if (!IsOwn(m, n)) return;  // another global channel: not for this instrument
  HandleInstrument(m);
}

// Runs one function of the instrument's own protocol. The message has at least 8 bytes and the
// right channel, as Handle has checked; the cases check the exact length they need before reading
// further.
void CSimInstrument::HandleInstrument(const Bytes& m) {
  const uint8_t fn = m[6];
  const size_t size = m.size();  // with F7
  if (hasFault_ && current_.action == Fault::Action::kStatus) {
    // A refusal (write-protected, mode is wrong ...): the message changes nothing.
    Status(m, kStatusDone);
    return;
  }
  // Lengths count both F0 and F7. A wrong length is recorded as a violation, and the cases that
  // use this check then do nothing more, not even reply.
  const auto expect = [&](size_t want) {
    if (size == want) return true;
    Violation("function " + Hex(Bytes{fn}, 1) + " of " + std::to_string(size) + " bytes, not " + std::to_string(want));
    return false;
  };
  switch (fn) {
    case 0x12:
      if (expect(8)) Reply(m, sysex::BuildModeData(GlobalChannel(), memory_.mode, modeDetails_, modeFlags_));
      return;
    case 0x4E:
      if (!expect(9)) return;
      if (m[7] > kLastMode) {
        Violation("mode change to mode " + std::to_string(m[7]));
        Status(m, kStatusError);
        return;
      }
      memory_.mode = m[7];
      Status(m, kStatusDone);
      return;
    case 0x41:
    case 0x4F:
    case 0x53:
      if (expect(18)) {
        const uint32_t value = sysex::DecodeValue32(&m[12]);
        // For 41h and 4Fh the number is put together from bits 15, 8 to 14, 7 and 0 to 6: bytes 01
        // 02 01 03 give 8000h + 200h + 80h + 3 = 8283h. For 53h bytes 8, 9 and 11 fill separate
        // eight-bit places.
        const uint32_t number = fn == 0x53 ? (uint32_t{m[8]} << 16 | uint32_t{m[9]} << 8 | m[11])
                                           : (uint32_t{m[8] & 1u} << 15 | uint32_t{m[9]} << 8 | uint32_t{m[10] & 1u} << 7 | m[11]);
        // The key holds the function from bit 48, byte 7 from bit 32 and the number below, so
        // equal numbers of different functions stay apart. A repeated change overwrites the
        // earlier value.
        parameters_[uint64_t{fn} << 48 | uint64_t{m[7]} << 32 | number] = value;
        // The applier runs with the lock held and may change the memory directly. No reply follows
        // a parameter change.
        if (parameterApplier_) parameterApplier_(memory_, fn, m[7], number, value);
      }
      return;
    case 0x54:
      if (expect(20)) {
        const uint32_t number = uint32_t{m[8]} << 24 | uint32_t{m[9]} << 16 | uint32_t{m[10]} << 8 | m[11];
        // These values are only kept for Parameters; they are not passed to the applier. Byte 13
        // takes the place in the key that byte 7 has for the other functions.
        parameters_[uint64_t{fn} << 48 | uint64_t{m[13]} << 32 | number] = sysex::DecodeValue32(&m[14]);
      }
      return;
    case 0x55:
      if (!expect(10)) return;
      if (m[7] == sysex::kStateQuery) {
        if (m[8] != 0) Violation("state query with value " + Hex(Bytes{m[8]}, 1));
        Reply(m, sysex::BuildStateReply(GlobalChannel(), state55_));
      } else if (m[7] == sysex::kStateSet && m[8] <= 1) {
        // Setting the state gets no reply; a later query shows the new value.
        state55_ = m[8];
      } else {
        Violation("state message " + Hex(Bytes{m[7], m[8]}, 2));
      }
      return;
    case 0x72:
      if (expect(12)) HandleDumpRequest(m);
      return;
    case 0x73:
      HandleDump(m);
      return;
    case 0x74:
      if (!expect(9)) return;
      if (m[7] > 2) {
        Status(m, kStatusError);
        return;
      }
      Reply(m, sysex::BuildCurrentBufferDump(GlobalChannel(), m[7],
                                             m[7] == 0 ? memory_.currentProgram
                                             : m[7] == 1 ? memory_.currentCombination
                                                         : memory_.currentMulti));
      return;
    case 0x75:
      HandleCurrentBuffer(m);
      return;
    case 0x76:
      if (!expect(10)) return;
      if (!IsStorable(m[7], m[8])) {
        Violation("store request " + Hex(Bytes{m[7], m[8]}, 2));
        Status(m, kStatusError);
        return;
      }
      // A buffer sent with 75h reaches its song only here. Without one since the last song select
      // or store, the request is acknowledged and the stored multi stays as it is. The other kinds
      // are acknowledged without any write.
      if (m[7] == 0x02 && currentMultiSent_) {
        memory_.multis[currentSong_].data = memory_.currentMulti;
        currentMultiSent_ = false;
      }
      Status(m, kStatusDone);
      return;
    case 0x77:
      if (expect(12)) HandleWrite(m);
      return;
    case 0x79:
      // Only the length is checked; the message has no effect and gets no reply.
      expect(9);
      return;
    default:
      Violation("unknown function " + Hex(Bytes{fn}, 1));
  }
}

// Collects the unpacked data a dump request asks for. The flag ok, not the size, tells failure:
// empty data with ok set is a valid answer, as for kinds 08 and 09 of a multi that does not exist.
Bytes CSimInstrument::DumpOf(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3, bool& ok) {
  ok = true;
  SimMemory& mem = memory_;
  // Numbers above 127 need two 7-bit bytes: 01 02 is 128 + 2 = 130.
  const size_t multi = static_cast<size_t>(p2) << 7 | p3;
  const auto bytes = [](std::span<const uint8_t> s) { return Bytes(s.begin(), s.end()); };
  switch (kind) {
    case 0x00:
      if (p1 < SimMemory::kProgramBanks && p3 < SimMemory::kSounds) return bytes(mem.Program(p1, p3));
      break;
    case 0x0F:
      if (p1 < SimMemory::kProgramBanks) return bytes(mem.ProgramBank(p1));
      break;
    case 0x01:
    case 0x11: {
      const auto bank = sysex::DecodeCombinationBank(p1);
      if (!bank) break;
      return kind == 0x01 ? bytes(mem.Combination(static_cast<size_t>(*bank), p3 & 0x7F))
                          : bytes(mem.CombinationBank(static_cast<size_t>(*bank)));
    }
    case 0x02:
      if (multi < SimMemory::kMultis) return mem.multis[multi].data;
      break;
    case 0x08:
      if (multi < SimMemory::kMultis) return mem.multis[multi].Exists() ? mem.multis[multi].song : Bytes{};
      break;
    case 0x09:
      if (multi < SimMemory::kMultis) return mem.multis[multi].Exists() ? mem.multis[multi].kind9 : Bytes{};
      break;
    case 0x03:
      return mem.global;
    case 0x04:
      if (const int kit = KitOf(p1, p3); kit >= 0) return bytes(mem.DrumKit(static_cast<size_t>(kit)));
      break;
    case 0x12:
      // Code 40h asks for the kits from 42 to the end, code 00 for all of them.
      if (p1 == 0x40) return Bytes(mem.drumKits.begin() + 42 * SimMemory::kDrumKit, mem.drumKits.end());
      if (p1 == 0x00) return mem.drumKits;
      break;
    case 0x16:
      if ((static_cast<size_t>(p2) << 7 | p3) < SimMemory::kArpPatterns)
        return bytes(mem.ArpPattern(static_cast<size_t>(p2) << 7 | p3));
      break;
    case 0x17:
      return mem.arpPatterns;
    case 0x19:
      if (p3 < SimMemory::kFavorites) return bytes(mem.Favorite(p3));
      break;
    case 0x1B:
      return mem.favorites;
    case 0x1C:
      return mem.systemRTC;
    case 0x14: {
      const auto& list = exBanks_[p1 == 0x40 ? 0 : 1];
      // The longer of the two lists sets the size, so both requests get a reply of equal length,
      // with zeros after the last entry.
      const size_t count = std::max(exBanks_[0].size(), exBanks_[1].size());
      Bytes data(80 * count + 80, 0);
      for (size_t i = 0; i < list.size(); ++i) {
        // An entry takes 40 bytes: two for the id, high byte first, 4 and 32 for the names padded
        // with blanks, and two for the sample count. Longer names are cut.
        uint8_t* e = data.data() + 40 * i;
        e[0] = static_cast<uint8_t>(list[i].id >> 8);
        e[1] = static_cast<uint8_t>(list[i].id);
        for (size_t c = 0; c < 4; ++c) e[2 + c] = c < list[i].shortName.size() ? list[i].shortName[c] : ' ';
        for (size_t c = 0; c < 32; ++c) e[6 + c] = c < list[i].longName.size() ? list[i].longName[c] : ' ';
        e[38] = static_cast<uint8_t>(list[i].samples >> 8);
        e[39] = static_cast<uint8_t>(list[i].samples);
      }
      return data;
    }
    case 0x15: {
      const auto& list = exBanks_[p1 == 0x40 ? 0 : 1];
      const uint16_t id = static_cast<uint16_t>(p3 | ((p2 << 7) & 0xFF));
      for (const ExBank& b : list) {
        if (b.id != id) continue;
        Bytes items(28u * b.samples, 0);
        for (size_t i = 0; i < b.samples; ++i) {
          uint8_t* item = items.data() + 28 * i;
          item[0] = static_cast<uint8_t>(i >> 8);
          item[1] = static_cast<uint8_t>(i);
          char name[48];
          // The format makes 23 characters for numbers below 1000: 4 of name, 8 of text, 3 digits
          // and 8 blanks. With the two number bytes that fills 25 of the item's 28 bytes, and the
          // last three stay zero.
          std::snprintf(name, sizeof name, "%-4.4s Sample %03zu        ", b.shortName.c_str(), i);
          std::copy(name, name + 23, item + 2);
        }
        return items;
      }
      break;
    }
    default:
      break;
  }
  ok = false;
  return {};
}

void CSimInstrument::HandleDumpRequest(const Bytes& m) {
  const uint8_t kind = m[7], p1 = m[8], p2 = m[9], p3 = m[10];
  // The count of expansion banks has a message form of its own and does not go through DumpOf. It
  // is the length of the longer list.
  if (kind == 0x13) {
    Reply(m, sysex::BuildExBankCount(GlobalChannel(), static_cast<uint8_t>(std::max(exBanks_[0].size(), exBanks_[1].size()))));
    return;
  }
  const size_t multi = static_cast<size_t>(p2) << 7 | p3;
  // A missing multi is an ordinary state, so it is answered as empty and is no violation. This
  // must come before DumpOf, which would return the data of the slot without looking at its flag.
  if (kind == 0x02 && multi < SimMemory::kMultis && !memory_.multis[multi].Exists()) {
    Status(m, kStatusEmpty);
    return;
  }
  bool ok = false;
  const Bytes data = DumpOf(kind, p1, p2, p3, ok);
  if (!ok) {
    Violation("dump request of kind " + Hex(Bytes{kind}, 1) + " for " + Hex(Bytes{p1, p2, p3}, 3));
    Status(m, kStatusError);
    return;
  }
  Reply(m, sysex::BuildDump(GlobalChannel(), kind, p1, p2, p3, data));
}

void CSimInstrument::HandleDump(const Bytes& m) {
  // Shorter messages are refused first, because bytes 7 to 11 are read without further checks.
  if (m.size() < 13) {
    Violation("dump of " + std::to_string(m.size()) + " bytes");
    Status(m, kStatusError);
    return;
  }
  const uint8_t kind = m[7], p1 = m[8], p2 = m[9], p3 = m[10];
  // A missing marker is only noted; the dump is still taken if the rest fits.
  if (m[11] != sysex::kDumpMarker) Violation("dump of kind " + Hex(Bytes{kind}, 1) + " without 25h in byte 11");
  Bytes data;
  if (!DumpData(m, sysex::kDumpHeaderLength, data)) {
    Violation("dump with a packed byte that is not 7-bit");
    Status(m, kStatusError);
    return;
  }
  const size_t packed = m.size() - sysex::kDumpHeaderLength - 1;
  // Packing the unpacked data again must give the same length. Otherwise the message ended inside
  // a packed group, and nothing is stored.
  if (sysex::PackedLength(data.size()) != packed) {
    Violation("dump of kind " + Hex(Bytes{kind}, 1) + " with " + std::to_string(packed) +
              " packed bytes, not a whole packing");
    Status(m, kStatusError);
    return;
  }
  SimMemory& mem = memory_;
  const size_t multi = static_cast<size_t>(p2) << 7 | p3;
  // Copies the data only when its size equals that of the target, and answers in either case.
  // Callers return right after it, so that each dump gets one status.
  const auto store = [&](std::span<uint8_t> into) {
    if (data.size() != into.size()) {
      Violation("dump of kind " + Hex(Bytes{kind}, 1) + " with " + std::to_string(data.size()) + " data bytes, not " +
                std::to_string(into.size()));
      Status(m, kStatusError);
      return;
    }
    std::copy(data.begin(), data.end(), into.begin());
    Status(m, kStatusDone);
  };
  switch (kind) {
    case 0x00:
      if (p1 < SimMemory::kProgramBanks && p3 < SimMemory::kSounds) return store(mem.Program(p1, p3));
      break;
    case 0x0F:
      if (p1 < SimMemory::kProgramBanks) return store(mem.ProgramBank(p1));
      break;
    case 0x01:
    case 0x11: {
      const auto bank = sysex::DecodeCombinationBank(p1);
      if (!bank) break;
      return store(kind == 0x01 ? mem.Combination(static_cast<size_t>(*bank), p3 & 0x7F)
                                : mem.CombinationBank(static_cast<size_t>(*bank)));
    }
    case 0x02:
      if (multi >= SimMemory::kMultis) break;
      mem.multis[multi].emptyFlag = 0;
      if (multi == currentSong_) currentMultiSent_ = false;
      return store(mem.multis[multi].data);
    case 0x08: {
      if (multi >= SimMemory::kMultis) break;
      SimMemory::Multi& song = mem.multis[multi];
      if (data.size() <= 2) {  // "delete song"
        const bool existed = song.Exists();
        const auto songs = std::count_if(mem.multis.begin(), mem.multis.end(),
                                         [](const SimMemory::Multi& x) { return x.Exists(); });
        // At least one song must remain. Deleting the only one puts a default song in its place,
        // while deleting one of several marks it empty and clears its blocks.
        if (existed && songs == 1) {
          // The last song is emptied, not removed: its settings stay, its tracks go.
          song.song = SimMemory::DefaultSong(song);
          song.kind9.assign(SimMemory::kKind9Block, 0);
        } else {
          song.emptyFlag = 1;
          song.song.clear();
          song.kind9.clear();
        }
        Status(m, existed ? kStatusError : kStatusEmpty);
        return;
      }
      song.song = data;
      song.emptyFlag = 0;
      // More than two data bytes are certain here, so byte 1 can be read. Its low four bits
      // replace those of the track byte, whose high four stay.
      song.trackByte = static_cast<uint8_t>((song.trackByte & 0xF0) | (data[1] & 0x0F));
      Status(m, kStatusDone);
      return;
    }
    case 0x09:
      if (multi >= SimMemory::kMultis) break;
      if (data.size() != SimMemory::kKind9Block) {
        Violation("kind-09 dump of " + std::to_string(data.size()) + " data bytes, not " +
                  std::to_string(SimMemory::kKind9Block));
        Status(m, kStatusError);
        return;
      }
      mem.multis[multi].kind9 = data;
      Status(m, kStatusDone);
      return;
    case 0x03:
      // The channel is part of the global data, so a dump that changes it takes effect at once:
      // even the status for this dump goes out on the new channel.
      return store(mem.global);
    case 0x04:
      if (const int kit = KitOf(p1, p3); kit >= 0) return store(mem.DrumKit(static_cast<size_t>(kit)));
      break;
    case 0x12:
      if (p1 == 0x40) return store(std::span<uint8_t>(mem.drumKits).subspan(42 * SimMemory::kDrumKit));
      // Code 00 comes in two sizes, the first 42 kits or all of them, and only the data length
      // tells them apart.
      if (p1 == 0x00 && data.size() == 42 * SimMemory::kDrumKit)
        return store(std::span<uint8_t>(mem.drumKits).first(42 * SimMemory::kDrumKit));
      if (p1 == 0x00) return store(mem.drumKits);
      break;
    case 0x16:
      if (multi < SimMemory::kArpPatterns) return store(mem.ArpPattern(multi));
      break;
    case 0x17:
      return store(mem.arpPatterns);
    case 0x19:
      if (p3 < SimMemory::kFavorites) return store(mem.Favorite(p3));
      break;
    case 0x1B:
      return store(mem.favorites);
    default:
      break;
  }
  // Reached by unknown kinds and by numbers out of range, since the cases that stored or answered
  // have returned.
  Violation("dump of kind " + Hex(Bytes{kind}, 1) + " for " + Hex(Bytes{p1, p2, p3}, 3));
  Status(m, kStatusError);
}

// Replaces one of the three edit buffers: 0 program, 1 combination, 2 multi. The size must match
// the buffer exactly, or the old content stays. Stored sounds do not change until a write or store
// request.
void CSimInstrument::HandleCurrentBuffer(const Bytes& m) {
  if (m.size() < 10 || m[7] > 2) {
    Violation("current-buffer dump " + Hex(m, 9));
    Status(m, kStatusError);
    return;
  }
  if (m[8] != sysex::kDumpMarker) Violation("current-buffer dump without 25h in byte 8");
  Bytes data;
  std::vector<uint8_t>& into = m[7] == 0 ? memory_.currentProgram : m[7] == 1 ? memory_.currentCombination
                                                                             : memory_.currentMulti;
  if (!DumpData(m, sysex::kCurrentBufferHeaderLength, data) || data.size() != into.size()) {
    Violation("current-buffer dump of " + std::to_string(data.size()) + " data bytes, not " +
              std::to_string(into.size()));
    Status(m, kStatusError);
    return;
  }
  into = data;
  // Marks the buffer as newer than the stored song, which is what makes the next store request for
  // multis write it.
  if (m[7] == 2) currentMultiSent_ = true;
  Status(m, kStatusDone);
}

// Copies the current program or combination into a stored slot. Both bank and number are checked
// before the slot is addressed; anything else is a violation and gets the error status.
void CSimInstrument::HandleWrite(const Bytes& m) {
  const uint8_t kind = m[7], bank = m[8], number = m[10];
  if (m[9] != 0x00) {
    Violation("write request " + Hex(m, 12));
    Status(m, kStatusError);
    return;
  }
  if (kind == 0x00 && bank < SimMemory::kProgramBanks && number < SimMemory::kSounds) {
    std::copy(memory_.currentProgram.begin(), memory_.currentProgram.end(), memory_.Program(bank, number).begin());
  } else if (kind == 0x01 && bank < SimMemory::kCombinationBanks && number < SimMemory::kSounds) {
    std::copy(memory_.currentCombination.begin(), memory_.currentCombination.end(),
              memory_.Combination(bank, number).begin());
  } else {
    Violation("write request " + Hex(m, 12));
    Status(m, kStatusError);
    return;
  }
  Status(m, kStatusDone);
}

// ---- replying ----

Bytes CSimInstrument::Header(uint8_t fn) const { return sysex::Header(GlobalChannel(), static_cast<sysex::Fn>(fn)); }

void CSimInstrument::Status(const Bytes& request, uint8_t status) {
  Reply(request, sysex::BuildStatusReply(GlobalChannel(), status));
}

// Takes the first planned fault that fits the message, so the order in which faults were added
// decides. A negative sub fits any byte 7.
bool CSimInstrument::TakeFault(const Bytes& m) {
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    const Match& w = it->match;
    bool hit = w.kind == Match::Kind::kAny ||
               (w.kind == Match::Kind::kIdentity && IsIdentityRequest(m)) ||
               (w.kind == Match::Kind::kFunction && IsInstrumentHeader(m) && m[6] == w.function &&
                (w.sub < 0 || (m.size() > 8 && m[7] == w.sub)));
    if (!hit) continue;
    // The fault is copied first, because erasing it below ends the entry the iterator points to. A
    // count of 2 serves two messages; a fault added with a count of 0 is never used up.
    current_ = *it;
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    return true;
  }
  return false;
}

// Applies the fault of the current message, if there is one, and sends the answer in packets.
// Returns false only when the fault swallows the reply.
bool CSimInstrument::Reply(const Bytes& request, Bytes reply) {
  (void)request;
  int64_t due = NowMs();
  size_t piece = kPieceSize;
  uint32_t rate = 0;
  size_t keep = SIZE_MAX;
  if (hasFault_) {
    const Fault& f = current_;
    hasFault_ = false;  // one reply takes the fault
    switch (f.action) {
      case Fault::Action::kSilent:
        return false;
      case Fault::Action::kDelay:
        due += f.value;
        break;
      case Fault::Action::kStatus:
        reply = sysex::BuildStatusReply(GlobalChannel(), static_cast<uint8_t>(f.value & 0x7F));
        break;
      case Fault::Action::kTruncate:
        if (reply.size() > 13 && reply[6] == 0x73) {
          Bytes data;
          if (DumpData(reply, sysex::kDumpHeaderLength, data)) {
            // The data is unpacked, shortened and packed again, so the result is still a
            // well-formed dump, just with too little data. Cutting the packed bytes instead would
            // also lose the F7.
            data.resize(std::min<size_t>(data.size(), f.value));
            reply = sysex::BuildDump(reply[2] & 0x0F, reply[7], reply[8], reply[9], reply[10], data);
          }
        } else if (reply.size() > 10 && reply[6] == 0x75) {
          Bytes data;
          if (DumpData(reply, sysex::kCurrentBufferHeaderLength, data)) {
            data.resize(std::min<size_t>(data.size(), f.value));
            reply = sysex::BuildCurrentBufferDump(reply[2] & 0x0F, reply[7], data);
          }
        }
        break;
      case Fault::Action::kCorrupt:
        // 90h is a status byte in the middle of the message, which breaks off System Exclusive for
        // a receiver that follows the MIDI rules.
        if (reply.size() > 4) reply[reply.size() / 2] = 0x90;
        break;
      case Fault::Action::kWrongChannel:
        // The next channel, wrapping round: 15 becomes 0.
        if (IsInstrumentHeader(reply)) reply[2] = static_cast<uint8_t>(0x30 | ((GlobalChannel() + 1) & 0x0F));
        break;
      case Fault::Action::kStall:
        // Only the first bytes go out, so the message stays open without its F7 if the value is
        // below its length.
        keep = f.value;
        break;
      case Fault::Action::kPieces:
        piece = std::clamp<size_t>(f.value, 1, kMaxPiece);
        break;
      case Fault::Action::kRate:
        // At least 1, because the rate divides further down.
        rate = std::max<uint32_t>(f.value, 1);
        break;
    }
  }
  if (keep < reply.size()) reply.resize(keep);
  // A reply that is kept back is neither recorded nor sent by this call.
  if (KeepBack(reply, piece)) return true;
  Record(false, reply);
  std::vector<PacketList> lists;
  Split(reply, piece, lists);
  size_t sent = 0;
  for (const PacketList& list : lists) {
    // A list arrives when the cable has carried its last byte.
    for (const Bytes& p : list) sent += p.size();
    int64_t at = due;
    // The time counts all bytes up to the end of this list: at 1000 bytes a second, a first list
    // of 500 bytes is due 500 ms after the start.
    if (rate) at += static_cast<int64_t>(sent * 1000 / rate);
    Out(list, at);
  }
  return true;
}

// Cuts the message into packets of piece bytes, the last one possibly shorter, and groups
// kListPackets of them to a list. The piece must be at least 1, or the loop would not advance;
// both callers here clamp what they are given.
void CSimInstrument::Split(const Bytes& message, size_t piece, std::vector<PacketList>& lists) {
  PacketList list;
  for (size_t at = 0; at < message.size(); at += piece) {
    list.emplace_back(message.begin() + static_cast<std::ptrdiff_t>(at),
                      message.begin() + static_cast<std::ptrdiff_t>(std::min(message.size(), at + piece)));
    if (list.size() == kListPackets) {
      lists.push_back(std::move(list));
      // A moved-from vector has no certain content, so it is cleared before it is filled again.
      list.clear();
    }
  }
  if (!list.empty()) lists.push_back(std::move(list));
}

void CSimInstrument::Out(const PacketList& packets, int64_t due) {
  // Later emissions keep their order: nothing overtakes what is still scheduled.
  if (due <= NowMs() && scheduled_.empty()) {
    if (emitter_) emitter_->Emit(packets);
    return;
  }
  // A packet list never gets an earlier time than the last one scheduled: with one waiting for
  // 500, a list due at 200 is also set to 500.
  const int64_t at = scheduled_.empty() ? due : std::max(due, scheduled_.rbegin()->first);
  scheduled_.emplace(at, packets);
  // The thread may be sleeping without limit or until a later time, so it must work out its wait
  // again.
  wake_.Signal();
}

// Sends what is due in order of time, then sleeps until the next entry or, with none left, until
// it is signalled. Entries still scheduled when the loop ends are not sent.
void* CSimInstrument::ThreadProc() {
  while (running_.load()) {
    uint32_t wait = CXEvent::kInfinite;
    {
      std::lock_guard<std::recursive_mutex> lock(lock_);
      while (!scheduled_.empty() && scheduled_.begin()->first <= NowMs()) {
        if (emitter_) emitter_->Emit(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
      }
      // At least 1 ms, so that an entry falling due between the two clock readings does not give a
      // zero or negative wait.
      if (!scheduled_.empty()) wait = static_cast<uint32_t>(std::max<int64_t>(scheduled_.begin()->first - NowMs(), 1));
    }
    // The wait is outside the locked block; otherwise no other thread could receive or schedule
    // anything meanwhile.
    wake_.Wait(wait);
  }
  return nullptr;
}

// Polls until nothing is scheduled. The thread erases an entry only after the emitter has
// returned, under the same lock, so an empty schedule means the packets were handed over. With a
// timeout of 0 the schedule is still checked once.
bool CSimInstrument::WaitIdle(uint32_t timeoutMs) {
  const int64_t end = plimb2::MonotonicClock::Now() + timeoutMs;
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> lock(lock_);
      if (scheduled_.empty()) return true;
    }
    if (plimb2::MonotonicClock::Now() >= end) return false;
    SleepMs(2);
  }
}

// ---- transcript and violations ----

void CSimInstrument::Record(bool fromEditor, const Bytes& bytes) {
  TranscriptEntry e{NowMs(), fromEditor, bytes};
  // The sink gets the entry before it is moved into the transcript. It runs under the lock, so a
  // slow sink holds up the whole simulator.
  if (transcriptSink_) transcriptSink_(e);
  transcriptBytes_ += bytes.size();
  transcript_.push_back(std::move(e));
  // The byte total must follow each removal, or the limit would drift. An entry larger than the
  // byte limit by itself is removed again too.
  while (transcript_.size() > kTranscriptEntries || transcriptBytes_ > kTranscriptBytes) {
    transcriptBytes_ -= transcript_.front().bytes.size();
    transcript_.pop_front();
  }
}

void CSimInstrument::Violation(const std::string& text) { violations_.push_back(text); }

std::vector<TranscriptEntry> CSimInstrument::Transcript() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return {transcript_.begin(), transcript_.end()};
}

void CSimInstrument::ClearTranscript() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  transcript_.clear();
  transcriptBytes_ = 0;
}

void CSimInstrument::SetTranscriptSink(std::function<void(const TranscriptEntry&)> sink) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  transcriptSink_ = std::move(sink);
}

std::vector<std::string> CSimInstrument::Violations() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return violations_;
}

// ---- memory, settings, faults ----

SimMemory CSimInstrument::Memory() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return memory_;
}

void CSimInstrument::SetMemory(const SimMemory& memory) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  memory_ = memory;
}

// Lets a caller read and change the memory as one step that no message can interrupt. The
// reference is protected by the lock only during the call.
void CSimInstrument::WithMemory(const std::function<void(SimMemory&)>& change) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  change(memory_);
}

bool CSimInstrument::LoadImage(const std::string& path, std::string& error) {
  std::vector<uint8_t> image;
  // The file is read before the lock is taken, so that disk access does not hold up messages.
  if (!ReadImageFile(path, image, error)) return false;
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return memory_.FromImage(image);
}

bool CSimInstrument::SaveImage(const std::string& path, std::string& error) {
  std::vector<uint8_t> image;
  {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // The image is a copy made under the lock, and the slow write happens after its release.
    // Changes made during the write are not in the file.
    image = memory_.ToImage();
  }
  return WriteImageFileAtomically(path, image, error);
}

void CSimInstrument::SetChannel(uint8_t channel) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  uint8_t& byte = memory_.global[img::kGlobalMidiChannelByte];
  // The channel shares its byte with other bits, so only the low four are replaced; channel 17
  // would be stored as 1.
  byte = static_cast<uint8_t>((byte & 0xF0) | (channel & 0x0F));
}

uint8_t CSimInstrument::Channel() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return GlobalChannel();
}

uint8_t CSimInstrument::GlobalChannel() const { return memory_.global[img::kGlobalMidiChannelByte] & 0x0F; }

void CSimInstrument::SetIdentity(const Identity& identity) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  identity_ = identity;
}

void CSimInstrument::SetModeData(std::array<uint8_t, 3> details, uint8_t flags) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  modeDetails_ = details;
  modeFlags_ = flags;
}

void CSimInstrument::SetState55(uint8_t state) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  state55_ = state;
}

uint8_t CSimInstrument::State55() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return state55_;
}

int CSimInstrument::Mode() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return memory_.mode;
}

bool CSimInstrument::LocalControl() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return localControl_;
}

int CSimInstrument::MasterVolume() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return masterVolume_;
}

void CSimInstrument::SetExBanks(std::vector<ExBank> multisamples, std::vector<ExBank> drumSamples) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // List 0 answers requests with code 40h, list 1 those with other codes, so the two must not be
  // exchanged.
  exBanks_[0] = std::move(multisamples);
  exBanks_[1] = std::move(drumSamples);
}

std::map<uint64_t, uint32_t> CSimInstrument::Parameters() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return parameters_;
}

void CSimInstrument::SetParameterApplier(ParameterApplier applier) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  parameterApplier_ = std::move(applier);
}

void CSimInstrument::AddFault(const Fault& fault) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  faults_.push_back(fault);
}

void CSimInstrument::ClearFaults() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  faults_.clear();
}

// ---- unsolicited ----

void CSimInstrument::SendMessage(const Bytes& message, size_t pieceSize, uint32_t bytesPerSecond) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  Record(false, message);
  std::vector<PacketList> lists;
  // A piece size of 0 means the default; any other size is held between 1 and kMaxPiece, which
  // also gives Split the positive size it needs.
  Split(message, std::clamp<size_t>(pieceSize ? pieceSize : kPieceSize, 1, kMaxPiece), lists);
  const int64_t start = NowMs();
  size_t sent = 0;
  for (const PacketList& list : lists) {
    // Here a list is due when its first byte would start, so the first goes out at once. Reply
    // counts the list itself too, and so sends each one later.
    Out(list, bytesPerSecond ? start + static_cast<int64_t>(sent * 1000 / bytesPerSecond) : start);
    for (const Bytes& p : list) sent += p.size();
  }
}

void CSimInstrument::SendModeChange(uint8_t mode) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  memory_.mode = mode;
  // SendMessage takes the lock again on the same thread, which works only because the mutex is
  // recursive.
  SendMessage(sysex::BuildModeChange(GlobalChannel(), mode));
}

void CSimInstrument::SendProgramBankDump(uint8_t bank, size_t pieceSize, uint32_t bytesPerSecond) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // A bank number past the end wraps round, and the same wrapped number goes into the dump, so
  // data and header agree.
  const auto data = memory_.ProgramBank(bank % SimMemory::kProgramBanks);
  SendMessage(sysex::BuildDump(GlobalChannel(), 0x0F, bank % SimMemory::kProgramBanks, 0, 0, data), pieceSize,
              bytesPerSecond);
}

void CSimInstrument::SendDrumKitBankDump(KitBank which, size_t pieceSize, uint32_t bytesPerSecond) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  constexpr size_t kLowKits = 42;
  const std::span<const uint8_t> kits(memory_.drumKits);
  // The split at kit 42 is the one KitOf and the bank dumps use. Only the upper part is sent with
  // code 40h; the lower part and the full set both carry 00 and differ in length.
  const std::span<const uint8_t> data = which == KitBank::k00   ? kits.first(kLowKits * SimMemory::kDrumKit)
                                        : which == KitBank::k40 ? kits.subspan(kLowKits * SimMemory::kDrumKit)
                                                                : kits;
  SendMessage(sysex::BuildDump(GlobalChannel(), 0x12, which == KitBank::k40 ? 0x40 : 0x00, 0, 0, data), pieceSize,
              bytesPerSecond);
}

void CSimInstrument::SendNotification(uint8_t code, uint8_t value) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  SendMessage(sysex::BuildNotification(GlobalChannel(), code, value));
}

void CSimInstrument::SendMasterVolume(uint16_t value) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // Splits the 14-bit value as Handle joins it: 8192 goes out as 40h 00h. Bits above the
  // fourteenth are dropped.
  SendMessage({0xF0, 0x7F, GlobalChannel(), 0x04, 0x01, static_cast<uint8_t>((value >> 7) & 0x7F),
               static_cast<uint8_t>(value & 0x7F), 0xF7});
}

void CSimInstrument::SelectOnPanel(uint8_t msb, uint8_t lsb, uint8_t program) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  // The simulator's own state changes first, then the editor is told. The two bank messages must
  // precede the program change, because a receiver applies the bank only when that arrives.
  Select(msb, lsb, program);
  const uint8_t n = GlobalChannel();
  SendShort({static_cast<uint8_t>(0xB0 | n), 0x00, msb});
  SendShort({static_cast<uint8_t>(0xB0 | n), 0x20, lsb});
  SendShort({static_cast<uint8_t>(0xC0 | n), static_cast<uint8_t>(program & 0x7F)});
}

void CSimInstrument::SendShort(const Bytes& message) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  Record(false, message);
  // Goes through Out like the replies, so it waits behind a dump that is still being sent and
  // cannot land inside it.
  Out(PacketList{message}, NowMs());
}

}  // namespace plimb2sim
