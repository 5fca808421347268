/*
 * Reads one text line at a time and turns it into calls on the simulated instrument. RunCommand
 * splits the line into words and either acts itself or hands the words to FaultCommand or
 * SendCommand. The small parsers below them accept a word only when all of it can be read. Every
 * path sets the reply, and the result tells whether the line was understood. Nothing is kept
 * between lines here; lasting state is in the instrument.
 */
#include "tools/plimb2-sim/SimCommands.h"

#include <charconv>
#include <vector>

#include "link/SysExMessages.h"

namespace plimb2sim {
namespace {

bool Fail(std::string& reply, std::string text) {
  reply = std::move(text);
  return false;
}
bool Done(std::string& reply, std::string text) {
  reply = std::move(text);
  return true;
}

// Splits at spaces, tabs and carriage returns, so a line that ends in CR LF reads like one that
// ends in LF. Runs of separators give no empty words, and a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The 0x prefix is skipped by hand because from_chars does not accept it: 0x1F gives 31. The whole
// word must be used up, so 12ms fails, as do an empty word, a minus sign and a value above 32
// bits.
bool Number(const std::string& text, uint32_t& out) {
  int base = 10;
  size_t at = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    at = 2;
  }
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data() + at, end, out, base);
  return r.ec == std::errc() && r.ptr == end && at < text.size();
}

// Takes no prefix: in 0x0F the reading stops at the x, and the word is refused.
bool Hex(const std::string& text, uint32_t& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out, 16);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// The value is looked at only after a successful parse, and out is left alone on failure.
bool Byte(const std::string& text, uint8_t& out, bool hex) {
  uint32_t v;
  if (!(hex ? Hex(text, v) : Number(text, v)) || v > 0xFF) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

// 72 matches on the function byte alone, 72:0F on the function byte and the second byte. A colon
// with nothing after it fails, because Hex refuses an empty word. The match is changed only on
// success.
bool Target(const std::string& text, Match& match) {
  if (text == "identity") {
    match = Match::Identity();
    return true;
  }
  const size_t colon = text.find(':');
  uint8_t fn, sub;
  if (!Byte(text.substr(0, colon), fn, true)) return false;
  if (colon == std::string::npos) {
    match = Match::Function(fn);
    return true;
  }
  if (!Byte(text.substr(colon + 1), sub, true)) return false;
  match = Match::Function(fn, sub);
  return true;
}

// Reads the action, then its value if it has one, then the options in any order; a repeated option
// overrides the earlier one. The fault is built locally and added at the very end, so a line with
// an error leaves the instrument as it was.
bool FaultCommand(CSimInstrument& sim, const std::vector<std::string>& w, std::string& reply) {
  struct Name {
    const char* word;
    Fault::Action action;
    bool hasValue;
  };
  static const Name kNames[] = {
      {"silent", Fault::Action::kSilent, false},     {"delay", Fault::Action::kDelay, true},
      {"status", Fault::Action::kStatus, true},      {"truncate", Fault::Action::kTruncate, true},
      {"corrupt", Fault::Action::kCorrupt, false},   {"wrong-channel", Fault::Action::kWrongChannel, false},
      {"stall", Fault::Action::kStall, true},        {"pieces", Fault::Action::kPieces, true},
      {"rate", Fault::Action::kRate, true},
  };
  if (w.size() < 2) return Fail(reply, "fault: which fault?");
  Fault fault;
  size_t i = 1;
  const Name* name = nullptr;
  for (const Name& n : kNames)
    if (w[i] == n.word) name = &n;
  if (!name) return Fail(reply, "fault: unknown fault \"" + w[i] + "\"");
  fault.action = name->action;
  ++i;
  if (name->hasValue) {
    // Only the status is read as hexadecimal: status 24 means 0x24, or 36, while delay 24 means
    // 24.
    const bool hex = fault.action == Fault::Action::kStatus;
    if (i >= w.size() || !(hex ? Hex(w[i], fault.value) : Number(w[i], fault.value)))
      return Fail(reply, std::string("fault ") + name->word + ": a number is missing");
    ++i;
  }
  while (i < w.size()) {
    // The option needs a word after it. A line that ends in "for" passes this test by and is
    // answered as unreadable at the end of the chain, and so is one that ends in "times".
    if (w[i] == "for" && i + 1 < w.size()) {
      if (!Target(w[i + 1], fault.match)) return Fail(reply, "fault: unknown target \"" + w[i + 1] + "\"");
      i += 2;
    } else if (w[i] == "times" && i + 1 < w.size()) {
      uint32_t n;
      // The upper limit also keeps the conversion to int in range. Zero is refused, and endless
      // repetition has its own word, stored as -1.
      if (!Number(w[i + 1], n) || n == 0 || n > 1000000) return Fail(reply, "fault: bad count");
      fault.times = static_cast<int>(n);
      i += 2;
    } else if (w[i] == "always") {
      fault.times = -1;
      ++i;
    } else {
      return Fail(reply, "fault: cannot read \"" + w[i] + "\"");
    }
  }
  sim.AddFault(fault);
  reply = "fault added";
  return true;
}

// Each condition includes the word count and, where there are numbers, their parsing. A wrong
// argument therefore mostly falls through to the general reply at the end; volume and hex name the
// problem themselves.
bool SendCommand(CSimInstrument& sim, const std::vector<std::string>& w, std::string& reply) {
  if (w.size() < 2) return Fail(reply, "send: what?");
  uint8_t a = 0, b = 0;
  if (w[1] == "mode" && w.size() == 3 && Byte(w[2], a, false)) {
    sim.SendModeChange(a);
  } else if (w[1] == "bank" && w.size() == 3 && Byte(w[2], a, false) && a < SimMemory::kProgramBanks) {
    sim.SendProgramBankDump(a);
  } else if (w[1] == "kits" && w.size() == 3 && (w[2] == "00" || w[2] == "40" || w[2] == "all")) {
    sim.SendDrumKitBankDump(w[2] == "00"   ? CSimInstrument::KitBank::k00
                            : w[2] == "40" ? CSimInstrument::KitBank::k40
                                           : CSimInstrument::KitBank::kAll);
  } else if (w[1] == "notify" && w.size() == 4 && Byte(w[2], a, false) && Byte(w[3], b, false)) {
    sim.SendNotification(a, b);
  } else if (w[1] == "volume" && w.size() == 3) {
    uint32_t v;
    // MIDI's master volume has 14 bits, so 0x3FFF, or 16383, is the highest value.
    if (!Number(w[2], v) || v > 0x3FFF) return Fail(reply, "send volume: 0 to 16383");
    sim.SendMasterVolume(static_cast<uint16_t>(v));
  } else if (w[1] == "hex" && w.size() >= 3) {
    Bytes message;
    // All words are converted before anything is sent, so one bad byte stops the whole message.
    // The count checked above ensures that there is at least a first byte to look at below.
    for (size_t i = 2; i < w.size(); ++i) {
      if (!Byte(w[i], a, true)) return Fail(reply, "send hex: \"" + w[i] + "\" is not a byte");
      message.push_back(a);
    }
    // 0xF0 opens a system exclusive message in MIDI; other bytes go out as a short message.
    if (message[0] == 0xF0) sim.SendMessage(message);
    else sim.SendShort(message);
  } else {
    return Fail(reply, "send: cannot read the command");
  }
  reply = "sent";
  return true;
}

}  // namespace

const char* CommandHelp() {
  return "Commands (one a line on standard input):\n"
         "  fault ACTION [for TARGET] [times N | always]\n"
         "      ACTION: silent | delay MS | status HH | truncate BYTES | corrupt | wrong-channel |\n"
         "              stall BYTES | pieces BYTES | rate BYTES_PER_SECOND\n"
         "      TARGET: identity | FN | FN:SUB (hexadecimal function byte and byte 7, e.g. 72:0F)\n"
         "  faults clear\n"
         "  send mode N | send bank N | send kits 00|40|all | send notify CODE VALUE | send volume V |\n"
         "      send hex HH ...\n"
         "  channel N | state55 N | modedata D8 D9 D10 FLAGS | identity family HH HH\n"
         "  quit\n";
}

// A command with the wrong number of words or a value out of range matches none of the tests and
// gets the same reply as an unknown word. The faults and send commands give their own messages.
bool RunCommand(CSimInstrument& sim, const std::string& line, std::string& reply) {
  const std::vector<std::string> w = Words(line);
  // A blank line counts as done, with an empty reply.
  if (w.empty()) return Done(reply, "");
  uint8_t a = 0, b = 0, c = 0, d = 0;
  if (w[0] == "fault") return FaultCommand(sim, w, reply);
  if (w[0] == "faults" && w.size() == 2 && w[1] == "clear") {
    sim.ClearFaults();
    return Done(reply, "faults cleared");
  }
  if (w[0] == "send") return SendCommand(sim, w, reply);
  // MIDI has 16 channels, counted here from 0 to 15.
  if (w[0] == "channel" && w.size() == 2 && Byte(w[1], a, false) && a < 16) {
    sim.SetChannel(a);
    return Done(reply, "channel set");
  }
  if (w[0] == "state55" && w.size() == 2 && Byte(w[1], a, false) && a < 128) {
    sim.SetState55(a);
    return Done(reply, "state set");
  }
  // The limit of 128 keeps each value within the seven bits of a MIDI data byte. The first three
  // are passed together and the flags apart.
  if (w[0] == "modedata" && w.size() == 5 && Byte(w[1], a, false) && Byte(w[2], b, false) && Byte(w[3], c, false) &&
      Byte(w[4], d, false) && a < 128 && b < 128 && c < 128 && d < 128) {
    sim.SetModeData({a, b, c}, d);
    return Done(reply, "mode data set");
  }
  if (w[0] == "identity" && w.size() == 4 && w[1] == "family" && Byte(w[2], a, true) && Byte(w[3], b, true) &&
      a < 128 && b < 128) {
    // Starts from a new Identity, so fields other than the family do not carry over from an
    // earlier setting.
    CSimInstrument::Identity identity;
    identity.family = {a, b};
    sim.SetIdentity(identity);
    return Done(reply, "identity set");
  }
  reply = "unknown command: " + line;
  return false;
}

}  // namespace plimb2sim
