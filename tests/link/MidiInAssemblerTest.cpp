/*
 * Feeds raw MIDI packets, grouped into lists, to CMidiInAssembler and checks which messages come
 * out, and in what order. A recording sink turns what it is handed into a line of text, so a case
 * compares as one vector of strings. Packets go in one by one and EndOfList closes a list; a
 * System Exclusive message left open carries over into later packets and lists. The last tests
 * cover long messages handed on in pieces and bytes that belong to no message.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/MidiInAssembler.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records what the assembler hands on as "S:<hex>", "X:<hex>" (System Exclusive) and "abort".
struct Recorder : CMidiInAssembler::ISink {
  std::vector<std::string> events;
  std::vector<Bytes> sysex;
  static std::string Hex(const uint8_t* b, size_t n) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
      // Four bytes hold the longest output: a space, two hex digits and the terminating null.
      std::snprintf(buf, sizeof(buf), i ? " %02X" : "%02X", b[i]);
      s += buf;
    }
    return s;
  }
  void OnShort(const uint8_t* b, size_t n) override { events.push_back("S:" + Hex(b, n)); }
  void OnSysEx(const uint8_t* b, size_t n) override {
    sysex.emplace_back(b, b + n);
    // Messages over 12 bytes are noted by length alone, which keeps failure output readable; their
    // bytes stay in sysex.
    events.push_back("X:" + (n <= 12 ? Hex(b, n) : std::to_string(n)));
  }
  void OnSysExAborted() override { events.push_back("abort"); }
};

// One assembler serves all the lists of a case, so F0 42, 30 and F7 in three lists still join into
// one message. Recorder does not override OnStray, so leftover bytes add no event here.
std::vector<std::string> Assemble(const std::vector<std::vector<Bytes>>& lists) {
  CMidiInAssembler a;
  Recorder r;
  for (const auto& list : lists) {
    for (const auto& p : list) a.Packet(p.data(), p.size(), r);
    a.EndOfList(r);
  }
  return r.events;
}

TEST(MidiInAssembler, SplitsPacketsIntoMessages) {
  struct Case {
    const char* name;
    std::vector<std::vector<Bytes>> lists;
    std::vector<std::string> expected;
  };
  // A short message that breaks off ends the walk through its packet: in 90 3C B0 07 64 the
  // complete B0 message is lost too. Real-time bytes inside System Exclusive come out ahead of the
  // message they interrupt and are absent from its bytes.
  const Case cases[] = {
      {"two notes", {{{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}}}, {"S:90 3C 64", "S:80 3C 00"}},
      {"incomplete note", {{{0x90, 0x3C}}}, {}},
      {"program change and clock", {{{0xC0, 0x05, 0xF8}}}, {"S:C0 05", "S:F8"}},
      {"F0 inside a short walk", {{{0xB0, 0x07, 0x64, 0xF0, 0x42, 0xF7}}}, {"S:B0 07 64"}},
      {"data byte where a status belongs", {{{0x40, 0x90, 0x3C, 0x64}}}, {}},
      {"status where data belongs", {{{0x90, 0x3C, 0xB0, 0x07, 0x64}}}, {}},
      {"system messages", {{{0xF2, 0x01, 0x02, 0xF3, 0x04, 0xF6, 0xFA, 0xFE}}},
       {"S:F2 01 02", "S:F3 04", "S:F6", "S:FA", "S:FE"}},
      {"undefined system byte ends the walk", {{{0xF8, 0xF4, 0xF8}}}, {"S:F8"}},
      {"sysex over three packets", {{{0xF0, 0x42}, {0x30, 0x00}, {0x01, 0xF7}}}, {"X:F0 42 30 00 01 F7"}},
      {"sysex over three lists", {{{0xF0, 0x42}}, {{0x30}}, {{0xF7}}}, {"X:F0 42 30 F7"}},
      {"two messages in one packet", {{{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}}}, {"X:F0 01 F7", "X:F0 02 F7"}},
      {"short after sysex in the same packet", {{{0xF0, 0x01, 0xF7, 0xC0, 0x05}}}, {"X:F0 01 F7", "S:C0 05"}},
      {"real-time inside sysex", {{{0xF0, 0x01, 0xF8, 0x02}, {0xFE, 0xF7}}}, {"S:F8", "S:FE", "X:F0 01 02 F7"}},
      {"lost F7, new F0", {{{0xF0, 0x01, 0x02}, {0xF0, 0x03, 0xF7}}}, {"abort", "X:F0 03 F7"}},
      {"lost F7, a note", {{{0xF0, 0x01, 0x02}, {0x90, 0x3C, 0x64}}}, {"abort", "S:90 3C 64"}},
      {"F7 alone", {{{0xF7}}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Assemble(c.lists), c.expected) << c.name;
  }
}

TEST(MidiInAssembler, LongMessageWithoutF7ArrivesInPieces) {
  CMidiInAssembler a;
  Recorder r;
  Bytes big(10000, 0x11);
  big[0] = 0xF0;
  a.Packet(big.data(), big.size(), r);
  // Packet alone hands on none of the 10,000 bytes; EndOfList does.
  EXPECT_TRUE(r.sysex.empty());
  a.EndOfList(r);
  ASSERT_EQ(r.sysex.size(), 1u);
  EXPECT_EQ(r.sysex[0], big);
  EXPECT_TRUE(a.InSysEx());

  // The rest continues the same message; 4,096 bytes or fewer wait for more.
  Bytes more(4096, 0x22);
  a.Packet(more.data(), more.size(), r);
  a.EndOfList(r);
  EXPECT_EQ(r.sysex.size(), 1u);
  const uint8_t end[] = {0x33, 0xF7};
  a.Packet(end, 2, r);
  ASSERT_EQ(r.sysex.size(), 2u);
  // 4,096 waiting bytes plus 33 F7 make 4,098. This piece does not start with F0, so a sink has to
  // join it to the one before.
  EXPECT_EQ(r.sysex[1].size(), 4098u);
  EXPECT_EQ(r.sysex[1].back(), 0xF7);
  EXPECT_FALSE(a.InSysEx());
}

TEST(MidiInAssembler, HoldsNoMoreThanItsLimitInsideOneList) {
  CMidiInAssembler a;
  Recorder r;
  Bytes huge(CMidiInAssembler::kMaxHeld * 3 + 5, 0x01);
  huge[0] = 0xF0;
  a.Packet(huge.data(), huge.size(), r);
  EXPECT_LE(a.Held(), CMidiInAssembler::kMaxHeld);
  // EndOfList is not called, so these pieces come from within Packet.
  EXPECT_EQ(r.sysex.size(), 3u);
  size_t total = a.Held();
  for (const auto& piece : r.sysex) total += piece.size();
  // Pieces plus what is still held must add up to the input, which catches lost or doubled bytes.
  EXPECT_EQ(total, huge.size());
}

// The rest of a message whose start came before the input opened is handed on as stray bytes, so
// that the link knows the instrument is still sending; what forms messages is handed on as before.
TEST(MidiInAssembler, HandsOnTheRestOfAMessageBegunBeforeItAsStrayBytes) {
  struct StrayRecorder : Recorder {
    void OnStray(const uint8_t* b, size_t n) override { events.push_back("stray:" + Hex(b, n)); }
  };
  struct Case {
    const char* name;
    std::vector<std::vector<Bytes>> lists;
    std::vector<std::string> expected;
  };
  // A data byte after a complete message starts no new one: after C0 05, the bytes 21 22 are
  // stray, not further program changes. Unlike inside System Exclusive, F8 amid stray bytes stays
  // with them.
  const Case cases[] = {
      {"the middle of a dump", {{{0x21, 0x22, 0x23}}}, {"stray:21 22 23"}},
      {"its end, then a message", {{{0x21, 0xF7}, {0xF0, 0x01, 0xF7}}}, {"stray:21 F7", "X:F0 01 F7"}},
      {"a real-time byte inside it", {{{0x21, 0xF8, 0x22}}}, {"stray:21 F8 22"}},
      {"a note cut short", {{{0x90, 0x3C}}}, {"stray:90 3C"}},
      {"after a whole short message", {{{0xC0, 0x05, 0x21, 0x22}}}, {"S:C0 05", "stray:21 22"}},
      {"messages only", {{{0x90, 0x3C, 0x64, 0xF8}}}, {"S:90 3C 64", "S:F8"}},
  };
  for (const auto& c : cases) {
    // Assemble builds a plain Recorder, so the loop is repeated here with one that notes stray
    // bytes.
    CMidiInAssembler a;
    StrayRecorder r;
    for (const auto& list : c.lists) {
      for (const auto& p : list) a.Packet(p.data(), p.size(), r);
      a.EndOfList(r);
    }
    EXPECT_EQ(r.events, c.expected) << c.name;
  }
}

}  // namespace
