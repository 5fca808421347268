/*
 * Runs link operations against a simulated instrument and compares the bytes it received, the
 * status returned and what ended up in the model or in the simulator's memory. SetUp connects
 * first; the table tests then pass their cases to Check, which runs them in order on one link, so
 * a case can rely on the mode or the stored data an earlier one left behind. System Exclusive
 * messages are compared case by case, while short messages are picked out of the simulator's
 * transcript, by polling where they leave on the output thread. The remaining tests cover channel
 * changes, the progress window and a link that is disconnected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "link/SysExMessages.h"
#include "link/TimeStamp.h"
#include "link/UniversalMessages.h"
#include "model/ImageLayout.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using linktest::Own;

// Byte i is seed + 13 * i, cut to eight bits: seed 3 gives 3, 16, 29 and so on. As 13 is odd, the
// sequence repeats only after 256 bytes, so data shifted or cut by a few bytes does not compare
// equal. Values above 0x7F occur as well, which a System Exclusive body cannot carry unencoded.
Bytes Fill(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 13);
  return b;
}

// The leading 0 is the MIDI channel, here and in the two helpers below. They give the right
// expectation only while the link is on channel 0; the test that moves the channel calls
// sysex::BuildDump itself.
Bytes Dump(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3, const Bytes& data) {
  return sysex::BuildDump(0, kind, p1, p2, p3, data);
}
Bytes Request(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) { return sysex::BuildDumpRequest(0, kind, p1, p2, p3); }
Bytes Store(uint8_t kind, uint8_t bank) { return sysex::BuildStoreRequest(0, kind, bank); }

class OperationsTest : public linktest::LinkFixture {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use link
  // without checking the connection again.
  void SetUp() override { ASSERT_TRUE(Connect()); }

  struct Case {
    const char* name;
    std::function<LinkStatus(Q52730::IRemoteMIDI&)> op;
    std::vector<Bytes> sent;  // System Exclusive, in order
    LinkStatus result;
  };

  // The count taken before the call limits Received to this case's own messages, which leaves out
  // those of the connection and of earlier cases. A mismatch does not stop the loop, so later
  // cases still run and may fail as a consequence; look at the first failing name.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const size_t before = ReceivedCount();
      EXPECT_EQ(c.op(*link), c.result) << c.name;
      EXPECT_EQ(Received(before), c.sent) << c.name;
    }
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(sim.Violations().empty()) << sim.Violations().front();
  }
  // Covers the whole transcript since the simulator started, not just the current step. The
  // transcript holds both directions, hence the test for fromEditor; a first byte of 0xF0 marks
  // System Exclusive.
  std::vector<Bytes> Shorts() {
    std::vector<Bytes> out;
    for (const auto& e : sim.Transcript())
      if (e.fromEditor && e.bytes[0] != 0xF0) out.push_back(e.bytes);
    return out;
  }
  // The short messages once at least n have arrived (timed ones go out on the output thread, on
  // their own time), or after five seconds.
  std::vector<Bytes> Shorts(size_t n) {
    // At most 1000 waits of 5 ms. Running out of time is not reported here: the list is returned
    // as it is, and the caller's comparison shows what is missing.
    for (int waited = 0; waited < 5000 && Shorts().size() < n; waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Shorts();
  }

  // The global data names the channel the instrument listens on: this one keeps it on channel 1.
  static Bytes OnFirstChannel(Bytes global) {
    // The channel is the lower half of the byte and counts from 0, so 0x5A becomes 0x50. Without
    // this, TransmitGlobal in the table test would move the instrument to another channel, and the
    // later cases, which expect channel 0, would fail.
    global[Q52730::image::kGlobalMidiChannelByte] &= 0xF0;
    return global;
  }
  // A different seed per buffer makes a mix-up visible from the first byte. The sizes are those
  // the link accepts for each kind: a combination bank is 128 records of 1980 bytes, 253440 in
  // all, and a multi has the length of one such record.
  const Bytes program = Fill(2140, 1), combinationBank = Fill(253440, 2), global = OnFirstChannel(Fill(4988, 3));
  const Bytes kit = Fill(8728, 4), pattern = Fill(552, 5), favorites = Fill(2048, 6), multi = Fill(1980, 7);
  const Bytes song = Fill(5840, 8);
};

TEST_F(OperationsTest, RequestsSendTheirMessagesAndEndWithTheReplysStatus) {
  std::vector<Bytes> allPrograms, allCombinations, allStores, allCombinationStores, allMultis;
  // A bank of -1 becomes one request per bank, in ascending order: ten for programs, seven for
  // combinations, and likewise for the stores.
  for (uint8_t b = 0; b < 10; ++b) allPrograms.push_back(Request(0x0F, b, 0, 0));
  for (uint8_t b = 0; b < 7; ++b) allCombinations.push_back(Request(0x11, b, 0, 0));
  for (uint8_t b = 0; b < 10; ++b) allStores.push_back(Store(0x00, b));
  for (uint8_t b = 0; b < 7; ++b) allCombinationStores.push_back(Store(0x01, b));
  // The number is split into two 7-bit parts, high part first. Below 128 the high part stays 0, so
  // the last request carries 0 and 0x7F.
  for (int i = 0; i < 128; ++i) allMultis.push_back(Request(0x02, 0, static_cast<uint8_t>(i >> 7), i & 0x7F));
  // Numbers that do not fit seven bits show the split: pattern 300 goes out as 2 and 44, since 2 *
  // 128 + 44 = 300. With bank -1 the program number is ignored. An empty multi asked for by itself
  // returns 0xC0000003, but asking for all 128 returns 0 although empty ones are among them. Song
  // -1 sends nothing and returns 1, which is neither success nor kError.
  Check({
      {"RequestMode", [](auto& l) { return l.RequestMode(); }, {Own(0, {0x12, 0xF7})}, 0},
      {"RequestSystemRTC", [](auto& l) { return l.RequestSystemRTC(); }, {Request(0x1C, 0, 0, 0)}, 0},
      {"RequestCurrentProgram", [](auto& l) { return l.RequestCurrentProgram(); }, {Own(0, {0x74, 0x00, 0xF7})}, 0},
      {"RequestPrograms one", [](auto& l) { return l.RequestPrograms(3, 5); }, {Request(0x00, 3, 0, 5)}, 0},
      {"RequestPrograms bank", [](auto& l) { return l.RequestPrograms(3, -1); }, {Request(0x0F, 3, 0, 0)}, 0},
      {"RequestPrograms all", [](auto& l) { return l.RequestPrograms(-1, 3); }, allPrograms, 0},
      {"RequestCurrentCombination", [](auto& l) { return l.RequestCurrentCombination(); },
       {Own(0, {0x74, 0x01, 0xF7})}, 0},
      {"RequestCombinations one", [](auto& l) { return l.RequestCombinations(2, 7); }, {Request(0x01, 2, 0, 7)}, 0},
      {"RequestCombinations all", [](auto& l) { return l.RequestCombinations(-1, -1); }, allCombinations, 0},
      {"RequestCurrentMulti", [](auto& l) { return l.RequestCurrentMulti(); }, {Own(0, {0x74, 0x02, 0xF7})}, 0},
      {"RequestMulti", [](auto& l) { return l.RequestMulti(0); }, {Request(0x02, 0, 0, 0)}, 0},
      {"RequestMulti empty", [](auto& l) { return l.RequestMulti(5); }, {Request(0x02, 0, 0, 5)}, 0xC0000003},
      {"RequestMulti all, empties passed over", [](auto& l) { return l.RequestMulti(-1); }, allMultis, 0},
      {"RequestMultiAndSong", [](auto& l) { return l.RequestMultiAndSong(0); },
       {Request(0x02, 0, 0, 0), Request(0x08, 0, 0, 0)}, 0},
      {"RequestGlobal", [](auto& l) { return l.RequestGlobal(); }, {Request(0x03, 0, 0, 0)}, 0},
      {"RequestDrumKits one", [](auto& l) { return l.RequestDrumKits(0, 45); }, {Request(0x04, 0, 0, 45)}, 0},
      // Asked as kit 0, its reply would land on kit 0: refused, nothing sent.
      {"RequestDrumKits above 57", [](auto& l) { return l.RequestDrumKits(0, 60); }, {}, linkstatus::kError},
      {"RequestDrumKits all", [](auto& l) { return l.RequestDrumKits(0, -1); }, {Request(0x12, 0, 0, 0)}, 0},
      {"RequestArpPatterns one", [](auto& l) { return l.RequestArpPatterns(300); }, {Request(0x16, 0, 2, 44)}, 0},
      {"RequestArpPatterns all", [](auto& l) { return l.RequestArpPatterns(-1); }, {Request(0x17, 0, 0, 0)}, 0},
      {"RequestSong none", [](auto& l) { return l.RequestSong(-1); }, {}, 1},
      {"RequestSong of no song", [](auto& l) { return l.RequestSong(2); }, {Request(0x08, 0, 0, 2)}, 0},
      {"RequestDumpKind9 none", [](auto& l) { return l.RequestDumpKind9(-1); }, {}, 1},
      {"RequestDumpKind9", [](auto& l) { return l.RequestDumpKind9(0); }, {Request(0x09, 0, 0, 0)}, 0},
      {"SendFunction55 query", [](auto& l) { return l.SendFunction55(0, 0); }, {Own(0, {0x55, 0x00, 0x00, 0xF7})}, 0},
      {"SendFunction55 other", [](auto& l) { return l.SendFunction55(7, 1); }, {}, 0},
      {"RequestFavorites one", [](auto& l) { return l.RequestFavorites(4); }, {Request(0x19, 0, 0, 4)}, 0},
      {"RequestFavorites all", [](auto& l) { return l.RequestFavorites(-1); }, {Request(0x1B, 0, 0, 0)}, 0},
      {"RequestExBankInfo nothing follows", [](auto& l) { return l.RequestExBankInfo(); }, {Request(0x13, 0, 0, 0)},
       1},
      {"WriteProgram", [](auto& l) { return l.WriteProgram(3, 7); }, {Own(0, {0x77, 0x00, 0x03, 0x00, 0x07, 0xF7})},
       0},
      {"WriteCombination", [](auto& l) { return l.WriteCombination(2, 1); },
       {Own(0, {0x77, 0x01, 0x02, 0x00, 0x01, 0xF7})}, 0},
      {"StoreProgramBanks one", [](auto& l) { return l.StoreProgramBanks(3); }, {Store(0x00, 3)}, 0},
      {"StoreProgramBanks all", [](auto& l) { return l.StoreProgramBanks(-1); }, allStores, 0},
      {"StoreCombinationBanks all", [](auto& l) { return l.StoreCombinationBanks(-1); }, allCombinationStores, 0},
      {"StoreMultis", [](auto& l) { return l.StoreMultis(); }, {Store(0x02, 0)}, 0},
      {"StoreDrumKits", [](auto& l) { return l.StoreDrumKits(); }, {Store(0x04, 0)}, 0},
      {"StoreArpPatterns", [](auto& l) { return l.StoreArpPatterns(); }, {Store(0x17, 0)}, 0},
      {"StoreFavorites all", [](auto& l) { return l.StoreFavorites(true); }, {Store(0x1B, 0)}, 0},
      {"StoreFavorites one", [](auto& l) { return l.StoreFavorites(false); }, {Store(0x19, 0)}, 0},
  });
  // A bank above 10 goes out as bank - 1: bank 11, which the instrument cannot store.
  const size_t before = ReceivedCount();
  EXPECT_EQ(link->StoreProgramBanks(12), 0xC0000001u);
  EXPECT_EQ(Received(before), std::vector<Bytes>{Store(0x00, 11)});
  // One single program, one bank and ten banks from the request for all make twelve, so the
  // current program is not counted under this name.
  EXPECT_EQ(model.Named("OnPrograms").size(), 12u);
  const auto kits = model.Named("OnDrumKits"), patterns = model.Named("OnArpPatterns"), songs = model.Named("OnSong");
  // Three single or full requests were made, but the refused kit 60 must not reach the model.
  ASSERT_EQ(kits.size(), 2u);
  EXPECT_EQ(kits[0].args, (std::vector<int32_t>{0, 45}));
  // All 58 kits, 0 to 57, at 8728 bytes each: 58 * 8728 = 506224.
  EXPECT_EQ(kits[1].data.size(), 506224u);
  ASSERT_EQ(patterns.size(), 2u);
  // The reply's 2 and 44 are put together again as 300.
  EXPECT_EQ(patterns[0].args, (std::vector<int32_t>{300}));
  // The first comes from RequestMultiAndSong(0), the second from RequestSong(2). RequestSong(-1)
  // asked for nothing and so adds none.
  ASSERT_EQ(songs.size(), 2u);
  EXPECT_EQ(songs[1].args, (std::vector<int32_t>{2}));
  EXPECT_TRUE(songs[1].data.empty());  // no such song
}

TEST_F(OperationsTest, TransmissionsSendTheirDumpsAndTheirWrites) {
  // The record is a 1980-byte multi followed by four more bytes. Only the first 1980 go out as the
  // multi dump; what is set at 1981 travels inside the song dump instead.
  Bytes record(1984, 0);
  std::copy(multi.begin(), multi.end(), record.begin());
  record[1236] = 0x10;
  record[1237] = 0x27;
  record[1981] = 0x35;  // track 5
  // The member song is const, so the call gets a writable copy of its own.
  Bytes songBlock = song, kind9 = Fill(24, 9);
  Bytes expectedSong = song;
  // Before sending, the song takes over three values from the record: the 5 of 0x35 at 1981 goes
  // to byte 1, and bytes 1236 and 1237 go to 4 and 5. Fill had put 21, 60 and 73 there, so an
  // unpatched song cannot match by chance.
  expectedSong[1] = 5;
  expectedSong[4] = 0x10;
  expectedSong[5] = 0x27;
  // With the write flag set, a single program is followed by a write message for that program, and
  // a whole bank by a store request for that bank. Kit 45 is number 45 in the first part, but in
  // the second part it goes out as 0x40 with number 3, that is 45 - 42. A multi with song is sent
  // as song, multi, then kind 9. The first DeleteSong needs the song that this case left at number
  // 1; the second finds it gone and returns 0xC0000003, though both send the same one-byte dump.
  Check({
      {"TransmitCurrentProgram", [this](auto& l) { return l.TransmitCurrentProgram(program.data(), 2140); },
       {sysex::BuildCurrentBufferDump(0, 0, program)}, 0},
      {"TransmitPrograms one, written", [this](auto& l) { return l.TransmitPrograms(3, 7, program.data(), 2140, true); },
       {Dump(0x00, 3, 0, 7, program), Own(0, {0x77, 0x00, 0x03, 0x00, 0x07, 0xF7})}, 0},
      {"TransmitPrograms preset bank", [this](auto& l) { return l.TransmitPrograms(12, 0, program.data(), 2140, false); },
       {}, linkstatus::kError},
      {"TransmitPrograms bank 10", [this](auto& l) { return l.TransmitPrograms(10, -1, program.data(), 2140, false); },
       {}, linkstatus::kError},
      {"TransmitPrograms too short", [this](auto& l) { return l.TransmitPrograms(1, 1, program.data(), 2000, false); },
       {}, linkstatus::kError},
      {"TransmitCombinations bank, stored",
       [this](auto& l) { return l.TransmitCombinations(1, -1, combinationBank.data(), 253440, true); },
       {Dump(0x11, 1, 0, 0, combinationBank), Store(0x01, 1)}, 0},
      {"TransmitCurrentCombination", [this](auto& l) { return l.TransmitCurrentCombination(multi.data(), 1980); },
       {sysex::BuildCurrentBufferDump(0, 1, multi)}, 0},
      {"TransmitCurrentMulti", [this](auto& l) { return l.TransmitCurrentMulti(multi.data(), 1980); },
       {sysex::BuildCurrentBufferDump(0, 2, multi)}, 0},
      {"TransmitMulti", [this](auto& l) { return l.TransmitMulti(3, multi.data(), 1980); },
       {Dump(0x02, 0, 0, 3, multi)}, 0},
      {"TransmitSong none", [this](auto& l) { return l.TransmitSong(-1, song.data(), 5840); }, {}, 1},
      {"TransmitMultiAndSong one",
       [&](auto& l) { return l.TransmitMultiAndSong(1, record.data(), 1984, songBlock.data(), 5840, kind9.data(), 24, false); },
       {Dump(0x08, 0, 0, 1, expectedSong), Dump(0x02, 0, 0, 1, Bytes(record.begin(), record.begin() + 1980)),
        Dump(0x09, 0, 0, 1, kind9)},
       0},
      {"DeleteSong of a song", [this](auto& l) { return l.DeleteSong(1, song.data()); },
       {Dump(0x08, 0, 0, 1, Bytes(song.begin(), song.begin() + 1))}, 0},
      {"DeleteSong of no song", [this](auto& l) { return l.DeleteSong(1, song.data()); },
       {Dump(0x08, 0, 0, 1, Bytes(song.begin(), song.begin() + 1))}, 0xC0000003},
      {"TransmitGlobal", [this](auto& l) { return l.TransmitGlobal(global.data(), 4988); },
       {Dump(0x03, 0, 0, 0, global)}, 0},
      {"TransmitDrumKits second part", [this](auto& l) { return l.TransmitDrumKits(1, 45, kit.data(), 8728, false); },
       {Dump(0x04, 0x40, 0, 3, kit)}, 0},
      {"TransmitDrumKits first part, stored", [this](auto& l) { return l.TransmitDrumKits(0, 45, kit.data(), 8728, true); },
       {Dump(0x04, 0x00, 0, 45, kit), Store(0x04, 0)}, 0},
      {"TransmitDrumKits above 57", [this](auto& l) { return l.TransmitDrumKits(0, 58, kit.data(), 8728, false); }, {},
       linkstatus::kError},
      {"TransmitDrumKits third part", [this](auto& l) { return l.TransmitDrumKits(2, -1, kit.data(), 8728, false); }, {},
       1},
      {"TransmitArpPatterns one, stored", [this](auto& l) { return l.TransmitArpPatterns(5, pattern.data(), 552, true); },
       {Dump(0x16, 0, 0, 5, pattern), Store(0x17, 0)}, 0},
      {"TransmitFavorites all, stored", [this](auto& l) { return l.TransmitFavorites(-1, favorites.data(), 2048, true); },
       {Dump(0x1B, 0, 0, 0, favorites), Store(0x1B, 0)}, 0},
  });
  // Taken after the last case, so it shows the result of the whole sequence, not of a single
  // transmission.
  plimb2sim::SimMemory memory = sim.Memory();
  const auto stored = memory.Program(3, 7);
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), program);
  EXPECT_EQ(memory.global, global);
  const auto kit45 = memory.DrumKit(45);
  EXPECT_EQ(Bytes(kit45.begin(), kit45.end()), kit);
  EXPECT_EQ(memory.favorites, favorites);
  // Multi 1 had arrived together with its song. No multi dump for it follows, so the one-byte song
  // dump is what removed it.
  EXPECT_FALSE(memory.multis[1].Exists());  // deleted again
}

// Global data naming another MIDI channel goes out on the instrument's channel and moves it: its
// answer on the new channel is taken, and what the link sends next goes out there.
TEST_F(OperationsTest, GlobalDataMovesTheLinkToTheChannelItGivesTheInstrument) {
  struct Move {
    uint8_t from, to;
  };
  // The order matters, as each move starts on the channel the one before ended on. The middle one
  // keeps the channel, which must work just like a change.
  for (const Move m : {Move{0, 9}, Move{9, 9}, Move{9, 0}}) {
    SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
    // Link and simulator have to agree on the starting channel, otherwise the rest of the round
    // would say nothing about the move.
    ASSERT_EQ(link->GetGlobalChannel(), m.from);
    ASSERT_EQ(sim.Channel(), m.from);
    Bytes data = global;
    data[Q52730::image::kGlobalMidiChannelByte] = m.to;
    const size_t before = ReceivedCount();
    EXPECT_EQ(link->TransmitGlobal(data.data(), 4988), 0u);
    // Built with m.from: the global data itself still travels on the old channel, because the
    // instrument does not listen on the new one until it has taken the data.
    EXPECT_EQ(Received(before), std::vector<Bytes>{sysex::BuildDump(m.from, 0x03, 0, 0, 0, data)});
    EXPECT_EQ(sim.Channel(), m.to);
    EXPECT_EQ(link->GetGlobalChannel(), m.to);
    // Returns no status and waits for no reply, so its arrival is polled for below.
    link->SendParameterChange(2, 0x010C, 40 + m.to);
    const auto heard = [&] {
      const auto values = sim.Parameters();
      // The key packs the message's function, its first argument and the parameter number into 64
      // bits. The casts are needed, since shifting a plain int by 32 or 48 places is undefined.
      // The iterator and end() must come from the same copy of the map, which is why it is kept in
      // a local.
      const auto it = values.find(uint64_t{0x41} << 48 | uint64_t{2} << 32 | 0x010C);
      return it != values.end() && it->second == 40u + m.to;
    };
    for (int waited = 0; waited < 5000 && !heard(); waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(heard()) << "the instrument did not hear the edit after the global data";
  }
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(OperationsTest, MessagesWithoutReply) {
  // The order carries the mode: the link starts in mode 2, where edits to drum kits and patterns
  // return 0 but send nothing, and the same calls go out after SendModeChange(6). A value fills
  // five 7-bit bytes, high part first, so -1 with its 32 set bits becomes 0F 7F 7F 7F 7F. Kit 50
  // appears as 0x40 and 8, that is 50 - 42, and pattern 1279 as 9 and 0x7F, since 9 * 128 + 127 =
  // 1279.
  Check({
      {"SendFunction79", [](auto& l) { return l.SendFunction79(5); }, {Own(0, {0x79, 0x05, 0xF7})}, 0},
      {"SendMasterVolume", [](auto& l) { return l.SendMasterVolume(100); }, {sysex::BuildMasterVolume(0, 100)}, 0},
      {"SendGMSystemOn", [](auto& l) { return l.SendGMSystemOn(); }, {sysex::BuildGmSystemOn()}, 0},
      {"SendParameterChange",
       [](auto& l) {
         l.SendParameterChange(3, 0x8000, -1);
         return LinkStatus{0};
       },
       {Own(0, {0x41, 0x03, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7})}, 0},
      {"SendGlobalArrayParameter", [](auto& l) { return l.SendGlobalArrayParameter(5, 9); },
       {Own(0, {0x4F, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x09, 0xF7})}, 0},
      {"SendDrumKitParameter in mode 2", [](auto& l) { return l.SendDrumKitParameter(50, 60, 7, 1); }, {}, 0},
      {"SendArpPatternParameter in mode 2", [](auto& l) { return l.SendArpPatternParameter(1, 2, 3, 4, 5); }, {}, 0},
      {"SendFixedDrumKitMessage", [](auto& l) { return l.SendFixedDrumKitMessage(); },
       {Own(0, {0x53, 0x3C, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0xF7})}, 0},
      {"SendModeChange", [](auto& l) { return l.SendModeChange(6); }, {Own(0, {0x4E, 0x06, 0xF7})}, 0},
      {"SendDrumKitParameter in mode 6", [](auto& l) { return l.SendDrumKitParameter(50, 60, 7, 1); },
       {Own(0, {0x53, 0x3C, 0x40, 0x08, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF7})}, 0},
      {"SendArpPatternParameter in mode 6", [](auto& l) { return l.SendArpPatternParameter(1279, 6, 3, 4, 5); },
       {Own(0, {0x54, 0x05, 0x09, 0x7F, 0x00, 0x03, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x04, 0xF7})}, 0},
  });
  // The instrument and the link each keep the mode, and both must have followed the change.
  EXPECT_EQ(sim.Mode(), 6);
  EXPECT_EQ(link->GetMode(), 6);
  // The volume of 100 fills both 7-bit halves of the 14-bit value: 100 * 128 + 100 = 12900.
  EXPECT_EQ(sim.MasterVolume(), 100 << 7 | 100);
}

TEST_F(OperationsTest, ProgramChangesAndShortMessagesByMode) {
  ASSERT_EQ(link->SendModeChange(2), 0u);
  // In mode 2 the arguments are bank and program. Bank 13 becomes bank select 121 and 2, bank 21
  // becomes 120 and 0, and bank 10 is refused without sending anything.
  EXPECT_EQ(link->SendProgramChange(13, 5), 0u);
  EXPECT_EQ(link->SendProgramChange(21, 1), 0u);
  EXPECT_EQ(link->SendProgramChange(10, 1), linkstatus::kError);
  link->SetBankSelectMode(1);
  // With bank select mode 1, bank 4 goes out as 63 and 4; in mode 0, used further down, the first
  // value for combination bank 6 is 0.
  EXPECT_EQ(link->SendProgramChange(4, 2), 0u);
  // The program number is in the upper byte and the bank in the lower: 2 * 256 + 4 = 516.
  EXPECT_EQ(link->GetCurrentSound(), 2 << 8 | 4);
  link->SetBankSelectMode(0);
  ASSERT_EQ(link->SendModeChange(0), 0u);
  // Combination banks run from 0 to 6, so 7 is refused.
  EXPECT_EQ(link->SendProgramChange(7, 0), linkstatus::kError);
  EXPECT_EQ(link->SendProgramChange(6, 9), 0u);
  ASSERT_EQ(link->SendModeChange(4), 0u);
  // In mode 4 the second argument goes out as a song select, 0xF3, with no bank select before it.
  EXPECT_EQ(link->SendProgramChange(0, 12), 0u);
  const uint8_t note[3] = {0x90, 0x3C, 0x40};
  EXPECT_EQ(link->SendShortTimed(static_cast<uint64_t>(MidiTimeStampNow()), note, 3), 0u);
  // A short message has at most three bytes. The length must be refused before the bytes are read,
  // as note has no fourth one.
  EXPECT_EQ(link->SendShortTimed(0, note, 4), linkstatus::kError);
  link->SendShortTimed(0xB0, 0x07, 0x64, static_cast<uint64_t>(MidiTimeStampNow()));  // a section's control change
  ASSERT_EQ(link->SendModeChange(8), 0u);
  EXPECT_EQ(link->SendProgramChange(0, 3), 0u);  // the favorite, as a parameter change
  ASSERT_EQ(link->RequestMode(), 0u);  // after the short messages went out
  // Four groups of bank select and program change, then three single messages, fifteen in all. The
  // comparison covers the whole transcript, so it also shows that connecting and the refused calls
  // sent no short message.
  const std::vector<Bytes> expected = {
      {0xB0, 0x00, 121}, {0xB0, 0x20, 2}, {0xC0, 5},  {0xB0, 0x00, 120}, {0xB0, 0x20, 0}, {0xC0, 1},
      {0xB0, 0x00, 63},  {0xB0, 0x20, 4}, {0xC0, 2},  {0xB0, 0x00, 0},   {0xB0, 0x20, 6}, {0xC0, 9},
      {0xF3, 12},        {0x90, 0x3C, 0x40},          {0xB0, 0x07, 0x64},
  };
  EXPECT_EQ(Shorts(expected.size()), expected);
  const auto parameters = sim.Parameters();
  // at() throws when the parameter was not received, which GoogleTest reports as a failure of this
  // test.
  EXPECT_EQ(parameters.at(uint64_t{0x41} << 48 | uint64_t{8} << 32 | 0), 3u);
}

TEST_F(OperationsTest, AnOperationBeginsWithItsWindowAndAllSoundOff) {
  // The link connected by SetUp still uses the old channel; connecting again makes it learn
  // channel 5.
  sim.SetChannel(5);
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(link->Open());
  EXPECT_TRUE(link->IsProgressOpen());
  EXPECT_FALSE(link->Open());  // one window at a time
  ASSERT_TRUE(link->SetProgressStage("Receiving...", 1000, 200, 300));
  link->UpdateProgress(10, 5, nullptr);
  // The window's text is read only after the loop has worked through what is pending.
  loop.RunUntilIdle();
  EXPECT_EQ(progress.Last()->text, "Receiving...\n39 %");
  EXPECT_EQ(link->RequestMode(), 0u);  // the short message is out before this reply came
  // 0xB0 with channel 5 in its lower half gives 0xB5; controller 0x78 is All Sound Off.
  EXPECT_EQ(Shorts().back(), (Bytes{0xB5, 0x78, 0x00}));
  link->Close();
  EXPECT_FALSE(link->IsProgressOpen());
}

TEST_F(OperationsTest, NothingIsSentWhileNotConnected) {
  link->Disconnect();
  // Counted after Disconnect, so that anything sent while disconnecting is left out.
  const size_t before = sim.Transcript().size();
  const uint8_t note[3] = {0x90, 0x3C, 0x40};
  // Several of these return 0 or 1 without sending when connected, such as RequestSong(-1) or
  // SendFunction55 with other arguments. Here they must give kError, so the connection is checked
  // before the arguments and the mode. The last entry also needs WaitWithProgress(0) to return 0,
  // as its other branch yields 0 and fails the comparison.
  const std::vector<std::function<LinkStatus()>> ops = {
      [&] { return link->RequestMode(); },
      [&] { return link->RequestPrograms(-1, 0); },
      [&] { return link->RequestSong(-1); },
      [&] { return link->SendFunction55(2, 1); },
      [&] { return link->SendFunction79(1); },
      [&] { return link->SendModeChange(2); },
      [&] { return link->SendSongSelect(1); },
      [&] { return link->SendShortTimed(0, note, 3); },
      [&] { return link->SendDrumKitParameter(1, 1, 1, 1); },
      [&] { return link->StoreFavorites(true); },
      [&] { return link->TransmitGlobal(global.data(), 4988); },
      [&] { return link->TransmitSong(-1, song.data(), 5840); },
      [&] { return link->DeleteSong(0, song.data()); },
      [&] { return link->WaitWithProgress(0) == 0 ? link->RequestGlobal() : 0u; },
  };
  for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(ops[i](), linkstatus::kError) << i;
  // Has no status to check, so the unchanged transcript is the proof that nothing went out.
  link->SendParameterChange(2, 1, 1);
  EXPECT_EQ(sim.Transcript().size(), before);
  EXPECT_FALSE(link->GetPortNames(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(link->GetOutputPortKind(), 0);
}

}  // namespace
