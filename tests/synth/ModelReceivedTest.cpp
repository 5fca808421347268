// What the link hands the model: checked where it arrives, applied on the main thread.
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using Q52730::CRemoteSynthImpl;

// Bytes of a record size, each its own value.
Bytes Data(size_t size, uint8_t seed = 1) {
  Bytes d(size);
  // Neighbouring bytes differ by 7, which repeats after 256 bytes; the last term shifts the
  // pattern by one every 512 bytes, so blocks copied from the wrong place are noticed. With seed
  // 1, bytes 0, 1 and 256 are 1, 8 and 1, and byte 512 is 2.
  for (size_t i = 0; i < size; ++i) d[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return d;
}

class ModelReceivedTest : public SynthFixture {
 protected:
  // Runs fn on a thread of its own, as the MIDI input thread would, and returns its status.
  LinkStatus OnInputThread(const std::function<LinkStatus(CRemoteSynthImpl&)>& fn) {
    // The thread writes status and the join makes that write visible here, so it can be returned
    // without a lock.
    LinkStatus status = 0;
    std::thread input([&] { status = fn(Model()); });
    input.join();
    return status;
  }
  // The input thread's call returns its status at once, but the image changes only here. Checks
  // for "not yet written" belong before this call, the others after it.
  void Apply() {
    loop.RunUntilIdle();
    Model().ApplyReceived();
  }
  Bytes Image() { return Slice(0, img::kImageSize); }
};

TEST_F(ModelReceivedTest, BadDumpsAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<LinkStatus(CRemoteSynthImpl&)> call;
  };
  // Banks are 128 records: 128 * 2140 = 273920 for programs and 128 * 1980 = 253440 for
  // combinations. The global data is one byte short of its 4988.
  const Bytes program = Data(2140), bank = Data(273920), combination = Data(1980), cbank = Data(253440);
  const Bytes kit = Data(8728), pattern = Data(552), multi = Data(1980), global = Data(4987);
  // The cases sit mostly at the borders: one byte too few, the first number past the end, or a
  // dump of another kind's size. A dump that is far too long is refused as well, such as two
  // programs sent as one, although a few spare bytes are allowed by the next test.
  const Case cases[] = {
      {"program bank 10", [&](auto& m) { return m.OnPrograms(10, -1, bank.data(), 273920); }},
      {"program bank 127", [&](auto& m) { return m.OnPrograms(127, 5, program.data(), 2140); }},
      {"program 128", [&](auto& m) { return m.OnPrograms(3, 128, program.data(), 2140); }},
      {"short bank", [&](auto& m) { return m.OnPrograms(3, -1, bank.data(), 273919); }},
      {"short program", [&](auto& m) { return m.OnPrograms(3, 5, program.data(), 2139); }},
      {"bank as a program", [&](auto& m) { return m.OnPrograms(3, 5, bank.data(), 273920); }},
      {"two programs as one", [&](auto& m) { return m.OnPrograms(3, 5, bank.data(), 2 * 2140); }},
      {"two globals as one", [&](auto& m) { return m.OnGlobal(bank.data(), 2 * 4988); }},
      {"combination bank 39", [&](auto& m) { return m.OnCombinations(39, -1, cbank.data(), 253440); }},
      {"combination bank -18", [&](auto& m) { return m.OnCombinations(-18, 3, combination.data(), 1980); }},
      {"combination bank 7", [&](auto& m) { return m.OnCombinations(7, 0, combination.data(), 1980); }},
      {"short combination", [&](auto& m) { return m.OnCombinations(2, 0, combination.data(), 1000); }},
      {"multi 200", [&](auto& m) { return m.OnMulti(200, multi.data(), 1980); }},
      {"multi 16383", [&](auto& m) { return m.OnMulti(16383, multi.data(), 1980); }},
      {"short multi", [&](auto& m) { return m.OnMulti(3, multi.data(), 1979); }},
      {"short global", [&](auto& m) { return m.OnGlobal(global.data(), 4987); }},
      {"kit 42 + 16", [&](auto& m) { return m.OnDrumKits(1, 16, kit.data(), 8728); }},
      {"kit bank 2", [&](auto& m) { return m.OnDrumKits(2, 0, kit.data(), 8728); }},
      {"kit 58", [&](auto& m) { return m.OnDrumKits(0, 58, kit.data(), 8728); }},
      {"41 kits as bank 00's", [&](auto& m) {
         // Bank 00 holds 42 kits, so 41 are one too few.
         const Bytes kits = Data(41 * 8728);
         return m.OnDrumKits(0, -1, kits.data(), 41 * 8728);
       }},
      {"50 kits as bank 00's or all", [&](auto& m) {
         // 50 kits lie between the two sizes taken for this address, 42 for the bank and 58 for
         // all kits, and match neither.
         const Bytes kits = Data(50 * 8728);
         return m.OnDrumKits(0, -1, kits.data(), 50 * 8728);
       }},
      {"15 kits as bank 40h's", [&](auto& m) {
         // Bank 40h holds the 16 kits after the first 42, so 15 do not fill it.
         const Bytes kits = Data(15 * 8728);
         return m.OnDrumKits(1, -1, kits.data(), 15 * 8728);
       }},
      {"42 kits as all", [&](auto& m) {
         // Bank -1 asks for all 58 kits. The 42 that would do for bank 00 are not enough here.
         const Bytes kits = Data(42 * 8728);
         return m.OnDrumKits(-1, -1, kits.data(), 42 * 8728);
       }},
      {"kit bank 2's kits", [&](auto& m) { return m.OnDrumKits(2, -1, kit.data(), 8728); }},
      {"pattern 1280", [&](auto& m) { return m.OnArpPatterns(1280, pattern.data(), 552); }},
      {"one pattern as all", [&](auto& m) { return m.OnArpPatterns(-1, pattern.data(), 552); }},
      {"favorite 128", [&](auto& m) { return m.OnFavorites(128, pattern.data(), 16); }},
      {"favorite 2032", [&](auto& m) { return m.OnFavorites(2032, pattern.data(), 16); }},
      {"short favorite", [&](auto& m) { return m.OnFavorites(3, pattern.data(), 15); }},
      {"short favorites", [&](auto& m) { return m.OnFavorites(-1, pattern.data(), 2047); }},
      {"short current program", [&](auto& m) { return m.OnCurrentProgram(program.data(), 2139); }},
      {"short current multi", [&](auto& m) { return m.OnCurrentMulti(multi.data(), 1000); }},
      {"song 200", [&](auto& m) { return m.OnSong(200, program.data(), 6); }},
      {"song of 4 bytes", [&](auto& m) { return m.OnSong(0, program.data(), 4); }},
  };
  const Bytes before = Image();
  uint64_t refused = Model().RefusedCount();
  for (const Case& c : cases) {
    EXPECT_EQ(OnInputThread(c.call), linkstatus::kError) << c.what;
    // Applying after a refusal shows that nothing was queued in spite of the error status.
    Apply();
    EXPECT_EQ(Model().RefusedCount(), refused + 1) << c.what;
    EXPECT_FALSE(Model().LastRefusal().empty()) << c.what;
    // The count is read again for the next case, so one wrong case does not make all later ones
    // fail too.
    refused = Model().RefusedCount();
    // The images are compared inside EXPECT_TRUE, because EXPECT_EQ would print both of them in
    // full on a failure.
    EXPECT_TRUE(Image() == before) << c.what << " changed the image";
  }
}

// A dump a few bytes longer than its block is taken: the block gets the dump's first bytes, and
// what follows the block in the image stays as it was.
TEST_F(ModelReceivedTest, ADumpLongerThanItsBlockGivesTheBlockItsBytes) {
  struct Case {
    const char* what;
    std::function<LinkStatus(CRemoteSynthImpl&, const uint8_t*, uint32_t)> call;
    int32_t offset;
    // uint32_t block;  // the size that belongs to the address; the dump is three bytes longer
    uint32_t block;
  };
  using M = CRemoteSynthImpl;
  // Drum kits for bank 0 with number -1 occur twice, and the size alone tells them apart: 58 *
  // 8728 = 506224 is all kits, 42 * 8728 = 366576 is bank 00's. The multis come as 128 * 1984 =
  // 253952, that is, whole records with their four extra bytes.
  const Case cases[] = {
      {"program", [](M& m, auto d, auto n) { return m.OnPrograms(3, 5, d, n); }, img::ProgramOffset(3, 5), 2140},
      {"last program bank", [](M& m, auto d, auto n) { return m.OnPrograms(9, -1, d, n); }, img::ProgramOffset(9, 0),
       273920},
      {"combination", [](M& m, auto d, auto n) { return m.OnCombinations(2, 7, d, n); }, img::CombinationOffset(2, 7),
       1980},
      {"combination bank", [](M& m, auto d, auto n) { return m.OnCombinations(1, -1, d, n); },
       img::CombinationOffset(1, 0), 253440},
      {"multi record", [](M& m, auto d, auto n) { return m.OnMulti(3, d, n); }, img::MultiRecordOffset(3), 1980},
      {"all multis", [](M& m, auto d, auto n) { return m.OnMulti(-1, d, n); }, img::kMultiBankOffset, 253952},
      {"global", [](M& m, auto d, auto n) { return m.OnGlobal(d, n); }, img::kGlobalOffset, 4988},
      {"drum kit", [](M& m, auto d, auto n) { return m.OnDrumKits(0, 7, d, n); }, img::UserDrumKitOffset(7), 8728},
      {"all drum kits", [](M& m, auto d, auto n) { return m.OnDrumKits(0, -1, d, n); }, img::kDrumKitsOffset, 506224},
      {"bank 00's drum kits", [](M& m, auto d, auto n) { return m.OnDrumKits(0, -1, d, n); }, img::kDrumKitsOffset,
       366576},
      {"bank 40h's drum kits", [](M& m, auto d, auto n) { return m.OnDrumKits(1, -1, d, n); },
       img::UserDrumKitOffset(42), 139648},
      {"pattern", [](M& m, auto d, auto n) { return m.OnArpPatterns(9, d, n); }, img::ArpPatternOffset(9), 552},
      {"all patterns", [](M& m, auto d, auto n) { return m.OnArpPatterns(-1, d, n); }, img::kArpPatternsOffset,
       706560},
      {"all favorites", [](M& m, auto d, auto n) { return m.OnFavorites(-1, d, n); }, img::kFavoritesOffset, 2048},
      {"current program", [](M& m, auto d, auto n) { return m.OnCurrentProgram(d, n); }, img::kCurrentProgramOffset,
       2140},
      {"current combination", [](M& m, auto d, auto n) { return m.OnCurrentCombination(d, n); },
       img::kCurrentCombinationOffset, 1980},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes dump = Data(c.block + 3, 5);
    // Taken anew for each case, since the blocks written by earlier cases stay in the image.
    const Bytes before = Image();
    EXPECT_EQ(OnInputThread([&](M& m) { return c.call(m, dump.data(), c.block + 3); }), linkstatus::kDone);
    Apply();
    const Bytes after = Image();
    // The three checks together cover the whole image: the block itself, everything after it and
    // everything before it.
    EXPECT_TRUE(std::equal(dump.begin(), dump.begin() + c.block, after.begin() + c.offset)) << "the block";
    // A multi record is four bytes longer than its dump: those are the editor's own (the song's
    // flags), which taking the dump may set.
    const int32_t end = c.offset + (c.offset == img::MultiRecordOffset(3) ? img::kMultiRecordSize : c.block);
    EXPECT_TRUE(std::equal(before.begin() + end, before.end(), after.begin() + end)) << "past the block";
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + c.offset, after.begin())) << "before the block";
  }
  // No case resets the count, so zero here means that none of the long dumps was refused.
  EXPECT_EQ(Model().RefusedCount(), 0u);
}

// A song dump the model refuses fails the request that waited for it, instead of completing it
// as received.
TEST_F(ModelReceivedTest, ARefusedSongFailsItsRequest) {
  ASSERT_TRUE(Model().Connect(false, false));
  Apply();
  // Taken after connecting, because the connection itself may change the image.
  const Bytes before = Image();
  const uint64_t refused = Model().RefusedCount();
  // The fault cuts the song's dump short on its way. It is used up by the first request, which is
  // why the second one below completes with no further setup.
  sim.AddFault({plimb2sim::Match::Function(0x72, 0x08), plimb2sim::Fault::Action::kTruncate, 4, 1});
  // The request's own result must be the error: a caller that saw it done would go on with a song
  // that never reached the image.
  EXPECT_EQ(Link().RequestSong(0), linkstatus::kError);
  Apply();
  EXPECT_EQ(Model().RefusedCount(), refused + 1);
  EXPECT_TRUE(Image() == before) << "the refused song changed the image";
  // Without the fault the same request completes.
  EXPECT_EQ(Link().RequestSong(0), linkstatus::kDone);
}

TEST_F(ModelReceivedTest, ADumpReachesTheImageOnlyOnTheMainThread) {
  RecordingSink sink;
  Model().AddSink(&sink);
  // The seeds differ, so the bank does not by chance hold the same bytes as the single program it
  // overwrites.
  const Bytes program = Data(2140, 9), bank = Data(273920, 4);
  EXPECT_EQ(OnInputThread([&](auto& m) { return m.OnPrograms(3, 5, program.data(), 2140); }), 0u);
  // The call has already reported success, yet the image must still hold its old bytes: the main
  // thread reads it without expecting changes under it.
  EXPECT_NE(Slice(img::ProgramOffset(3, 5), 2140), program) << "written by the input thread";
  Apply();
  EXPECT_EQ(Slice(img::ProgramOffset(3, 5), 2140), program);
  EXPECT_EQ(OnInputThread([&](auto& m) { return m.OnPrograms(3, -1, bank.data(), 273920); }), 0u);
  Apply();
  EXPECT_EQ(Slice(img::ProgramOffset(3, 0), 273920), bank);
  // One notification comes for each dump. A whole bank gives 0xFF where a single program gives its
  // number, instead of 128 separate notifications.
  EXPECT_EQ(sink.Of("data"), (std::vector<std::vector<int32_t>>{{2, 3, 5}, {2, 3, 0xFF}}));
  Model().RemoveSink(&sink);
}

TEST_F(ModelReceivedTest, FavoritesTakeWholeRecordsUpToTheLast) {
  const Bytes data = Data(64, 3);
  const Bytes before = Image();
  // A favorite is 16 bytes, so 32 bytes fill favorites 4 and 5 and leave 6 alone.
  OnInputThread([&](auto& m) { return m.OnFavorites(4, data.data(), 32); });
  // 24 bytes are one whole record and a half. The half is dropped, so favorite 10 keeps its old
  // bytes.
  OnInputThread([&](auto& m) { return m.OnFavorites(9, data.data(), 24); });
  // The second record would be number 128, past the last. The first is still taken, and the rest
  // must not run on into other blocks of the image.
  OnInputThread([&](auto& m) { return m.OnFavorites(127, data.data(), 32); });
  Apply();
  EXPECT_EQ(Slice(img::FavoriteOffset(4), 32), Bytes(data.begin(), data.begin() + 32));
  EXPECT_EQ(Slice(img::FavoriteOffset(6), 16), Bytes(before.begin() + img::FavoriteOffset(6),
                                                     before.begin() + img::FavoriteOffset(6) + 16));
  EXPECT_EQ(Slice(img::FavoriteOffset(9), 16), Bytes(data.begin(), data.begin() + 16));
  EXPECT_EQ(Slice(img::FavoriteOffset(10), 16), Bytes(before.begin() + img::FavoriteOffset(10),
                                                      before.begin() + img::FavoriteOffset(10) + 16));
  EXPECT_EQ(Slice(img::FavoriteOffset(127), 16), Bytes(data.begin(), data.begin() + 16));
  // The patterns and the drum kits stand for the image's other blocks, which the extra record for
  // favorite 127 must not reach.
  EXPECT_EQ(Slice(img::kArpPatternsOffset - 0, 16), Bytes(before.begin() + img::kArpPatternsOffset,
                                                          before.begin() + img::kArpPatternsOffset + 16));
  EXPECT_EQ(Slice(img::kDrumKitsOffset, 16),
            Bytes(before.begin() + img::kDrumKitsOffset, before.begin() + img::kDrumKitsOffset + 16));
}

TEST_F(ModelReceivedTest, DrumKitsAreAddressedOneWay) {
  // Two seeds keep the kits apart, so a swap of the two addresses would show.
  const Bytes high = Data(8728, 5), low = Data(8728, 6);
  // Kit 42 + 3 in the 40h addressing, and kit 7 in the plain one, are stored and reported done.
  EXPECT_EQ(OnInputThread([&](auto& m) { return m.OnDrumKits(1, 3, high.data(), 8728); }), 0u);
  EXPECT_EQ(OnInputThread([&](auto& m) { return m.OnDrumKits(0, 7, low.data(), 8728); }), 0u);
  Apply();
  // Bank 1 counts from kit 42, so its number 3 is user kit 45; bank 0 counts from 0 and its number
  // 7 is kit 7.
  EXPECT_EQ(Slice(img::UserDrumKitOffset(45), 8728), high);
  EXPECT_EQ(Slice(img::UserDrumKitOffset(7), 8728), low);
  EXPECT_EQ(Model().RefusedCount(), 0u);
}

TEST_F(ModelReceivedTest, SongsMarkTheirRecordsAndSelectAPendingSong) {
  auto& m = Model();
  m.ApplyModeChanged(4);
  // A program change to an empty song waits for that song.
  EXPECT_EQ(m.ApplyProgramChange(0, 7), linkstatus::kError);
  EXPECT_EQ(m.PendingSong(), 7);
  const Bytes multi = Data(1980, 2);
  Bytes song(5840, 0);
  // Only the low four bits are the track, so 0x23 gives 3.
  song[1] = 0x23;  // track 3
  song[4] = 0x10;
  // 10000 is 0x2710, low byte first in bytes 4 and 5 of the song.
  song[5] = 0x27;  // tempo 10000
  // The record comes first and the song after it. Both wait for the one Apply below, which must
  // keep their order: the song's tempo and track go into the record that the multi dump has just
  // filled.
  OnInputThread([&](auto& s) { return s.OnMulti(7, multi.data(), 1980); });
  EXPECT_EQ(OnInputThread([&](auto& s) { return s.OnSong(7, song.data(), 5840); }), linkstatus::kDone);
  Apply();
  const uint8_t* record = m.GetImage() + img::MultiRecordOffset(7);
  EXPECT_EQ(record[img::kMultiEmptyFlagByte], 0);
  EXPECT_EQ(record[img::kMultiCurrentTrackByte] & 0x0F, 3);
  EXPECT_EQ(record[1236] | record[1237] << 8, 10000);
  // Once the song is there the waiting change is carried out and the pending number cleared, so a
  // later dump of the same song does not select it again.
  EXPECT_EQ(m.PendingSong(), -1);
  EXPECT_EQ(m.GetCurrentSound(4).number, 7);
  // The comparison ends at byte 1236, where the tempo begins, since the tempo now comes from the
  // song and no longer from the multi dump.
  EXPECT_EQ(Slice(img::kCurrentMultiOffset, 1236), Bytes(multi.begin(), multi.begin() + 1236));
  EXPECT_EQ(m.Sections().multi->GetCurrentTrack(), 3);
  // No such song on the synthesizer: its record is blanked and marked empty.
  EXPECT_EQ(OnInputThread([&](auto& s) { return s.OnSong(7, nullptr, 0); }), linkstatus::kDone);
  Apply();
  EXPECT_EQ(record[img::kMultiEmptyFlagByte], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 24), std::string(24, ' '));
}

TEST_F(ModelReceivedTest, ModesFoldAndFavoritesModeComesBack) {
  auto& m = Model();
  RecordingSink sink;
  m.AddSink(&sink);
  struct Step {
    // int32_t mode, sound, link, image;  // the mode announced, then what each of the three
    // getters must give
    int32_t mode, sound, link, image;
  };
  // The steps build on each other. Mode 3 folds to link mode 2 and mode 1 to link mode 0. Mode 6
  // after 8 brings back sound 1 and link 0, the modes before favorites, and mode 5 leaves
  // everything as it was.
  for (const Step& s : {Step{3, 3, 2, 3}, Step{1, 1, 0, 1}, Step{8, 8, 8, 8}, Step{6, 1, 0, 6}, Step{5, 1, 0, 6},
                        Step{4, 4, 4, 4}}) {
    OnInputThread([&](auto& x) {
      x.OnModeChanged(s.mode);
      return 0u;
    });
    Apply();
    EXPECT_EQ(m.GetSoundMode(), s.sound) << s.mode;
    EXPECT_EQ(m.GetLinkMode(), s.link) << s.mode;
    EXPECT_EQ(m.GetMode(), s.image) << s.mode;
  }
  // Mode 5 was not taken: no mode notification for it.
  EXPECT_EQ(sink.Of("mode"), (std::vector<std::vector<int32_t>>{{3}, {1}, {8}, {6}, {4}}));
  m.RemoveSink(&sink);
}

// Favorites mode announced again while the synthesizer is in it (a second press, the warm-up's
// mode 8 when the image is in it already) keeps the modes it was entered from: global mode from
// there goes back to them, where program and parameter changes are taken again.
TEST_F(ModelReceivedTest, FavoritesModeAnnouncedAgainKeepsTheModesToGoBackTo) {
  struct Case {
    int32_t from, sound, link;
    // int32_t announced;  // how often mode 8 comes
    int32_t announced;  // how often mode 8 comes
  };
  for (const Case& c : {Case{2, 2, 2, 2}, Case{3, 3, 2, 3}, Case{1, 1, 0, 2}, Case{4, 4, 4, 3}, Case{0, 0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "from mode " << c.from << ", mode 8 " << c.announced << " times");
    auto& m = Model();
    // Each announcement is applied before the next is sent, so a repeated mode 8 really finds the
    // model in mode 8 already.
    const auto announce = [&](int32_t mode) {
      OnInputThread([&](auto& x) {
        x.OnModeChanged(mode);
        return 0u;
      });
      Apply();
    };
    announce(c.from);
    for (int32_t i = 0; i < c.announced; ++i) announce(8);
    // Both are 8 while favorites mode lasts. If a repeated 8 stored them as the modes to return
    // to, the checks after mode 6 would find 8 instead of the modes from before.
    EXPECT_EQ(m.GetSoundMode(), 8);
    EXPECT_EQ(m.GetLinkMode(), 8);
    announce(6);
    // The mode itself is 6 now; only the sound and link modes return to the earlier ones.
    EXPECT_EQ(m.GetMode(), 6);
    EXPECT_EQ(m.GetSoundMode(), c.sound);
    EXPECT_EQ(m.GetLinkMode(), c.link);
  }
}

TEST_F(ModelReceivedTest, ProgramChangesByLinkMode) {
  auto& m = Model();
  uint8_t* image = m.GetImage();
  // Tempo and arpeggiator bytes kept while global byte 4 bit 3 is clear.
  image[4] &= ~0x08;
  const uint8_t* current = image + img::kCurrentProgramOffset;
  // The 20 bytes from 1236 to 1255 are copied before the change, because current points into the
  // image and will show the new program afterwards.
  const Bytes kept(current + 1236, current + 1256);
  EXPECT_EQ(m.ApplyProgramChange(12, 9), 0u);
  // Bank ids skip 10, so the ids above it are one more than the list index: id 12 is stored as 11.
  EXPECT_EQ(m.GetCurrentSound(2).bank, 11);
  EXPECT_EQ(m.GetCurrentSound(2).number, 9);
  EXPECT_EQ(0, std::memcmp(current, m.GetProgramData(12, 9), 24));
  EXPECT_EQ(Bytes(current + 1236, current + 1256), kept);
  // With the bit set the same 20 bytes must come from the new program instead of staying.
  image[4] |= 0x08;
  EXPECT_EQ(m.ApplyProgramChange(21, 9), 0u);
  EXPECT_EQ(0, std::memcmp(current + 1236, m.GetProgramData(21, 9) + 1236, 20));
  // Id 10 is the gap in the bank ids and names no bank; 128 in the next check is one past the last
  // program.
  EXPECT_EQ(m.ApplyProgramChange(10, 9), linkstatus::kError);
  EXPECT_EQ(m.ApplyProgramChange(3, 128), linkstatus::kError);
  m.ApplyModeChanged(0);
  // In combination mode the same call picks combinations, whose banks end at 6. Bank 6 with number
  // 127 is the last one accepted.
  EXPECT_EQ(m.ApplyProgramChange(7, 0), linkstatus::kError);
  EXPECT_EQ(m.ApplyProgramChange(6, 127), 0u);
  EXPECT_EQ(m.GetCurrentSound(0).bank, 6);
}

// The link names a track's new bank by its id; the track's program holds the bank by its list
// index, so the track plays the program the instrument picked.
TEST_F(ModelReceivedTest, ATrackProgramChangeFromTheInstrumentNamesThePickedProgram) {
  auto& m = Model();
  m.ApplyModeChanged(4);
  constexpr int32_t kTrack = 2;
  struct Case {
    const char* what;
    int32_t bankId;  // as the link reports it; -1 the program only
    int32_t value;   // the track's program afterwards
  };
  // The value is the list index times 128 plus the program; g(d) is id 21, index 20, so 20 * 128 +
  // 16. The order matters: the last three name no usable bank, so the track keeps index 20 from
  // the case before and takes only the program.
  const Case cases[] = {
      {"bank D", 3, 3 * 128 + 5},      {"bank UD", 9, 9 * 128 + 6},     {"GM", 11, 10 * 128 + 7},
      {"g(1)", 12, 11 * 128 + 8},      {"g(9)", 20, 19 * 128 + 125},    {"g(d)", 21, 20 * 128 + 16},
      {"program only", -1, 20 * 128 + 3}, {"past g(d)", 22, 20 * 128 + 4}, {"bank 10", 10, 20 * 128 + 9},
  };
  for (const Case& c : cases) {
    const int32_t program = c.value % 128;
    m.OnTrackProgramChange(4, kTrack, c.bankId, program);
    Apply();
    // Tracks are 44 bytes each from byte 1276 of the multi, so track 2 starts at 1364. Its first
    // byte is the program and its second the bank's list index.
    const Bytes track = Slice(img::kCurrentMultiOffset + 1276 + 44 * kTrack, 2);
    EXPECT_EQ(track, (Bytes{static_cast<uint8_t>(program), static_cast<uint8_t>(c.value / 128)})) << c.what;
  }
}

TEST_F(ModelReceivedTest, ExpansionBanksAreAnnouncedReadAndNamed) {
  auto& m = Model();
  Q52730::CNextDumpRecord record;
  // Zero banks still return success. The record's kind stays 0, which tells the link that no
  // further dump is to be awaited.
  EXPECT_EQ(m.OnExBankInfo(0, &record), 0u);  // nothing follows, and that is no failure
  EXPECT_EQ(record.kind.load(), 0);
  EXPECT_EQ(m.OnExBankInfo(2, &record), 0u);
  // With banks to come, the record is filled in with the kind and size of the dump that follows.
  EXPECT_EQ(record.kind.load(), 20);
  EXPECT_EQ(record.size.load(), 275);
  Bytes list(240, 0);
  // Writes one entry of 40 bytes: the id, high byte first, the short name from byte 2, the long
  // name from byte 6 and the sample count in bytes 38 and 39. The names are copied without
  // padding, so the zeros of the list end them.
  const auto entry = [&](size_t at, uint16_t id, const char* shortName, const char* longName, uint16_t count) {
    list[at] = static_cast<uint8_t>(id >> 8);
    list[at + 1] = static_cast<uint8_t>(id);
    std::memcpy(&list[at + 2], shortName, std::strlen(shortName));
    std::memcpy(&list[at + 6], longName, std::strlen(longName));
    list[at + 38] = static_cast<uint8_t>(count >> 8);
    list[at + 39] = static_cast<uint8_t>(count);
  };
  entry(0, 2, "EXA", "Expansion A", 2);
  entry(40, 1, "BAD", "Reserved id", 4);  // ids below 2 are not banks
  entry(80, 5, "EXB", "Expansion B", 0);  // nor are banks without samples
  EXPECT_EQ(OnInputThread([&](auto& x) { return x.OnExBankList(true, &record, list.data(), 240); }), 0u);
  // The bank list is applied before any samples are sent, since those are addressed to a bank by
  // its id.
  Apply();
  const ExBankList& multis = m.ExBankLists().List(CExBankSampleNameLists::kMultisamples);
  // Of the six entries in 240 bytes one is left: the second has a reserved id, the third has no
  // samples, and the last three are all zero, so their id is below 2 as well.
  ASSERT_EQ(multis.size(), 1u);
  EXPECT_EQ(multis[0]->Id(), 2);
  EXPECT_EQ(multis[0]->LongName(), "Expansion A");
  // An item is 28 bytes with its name from byte 1. The bank announced 2 samples, so the third item
  // must be ignored and not make the bank grow.
  Bytes items(3 * 28, 0);  // one more item than the bank has
  std::memcpy(&items[1], "Sample One", 10);
  items[28 + 1] = 0;  // an empty name
  EXPECT_EQ(OnInputThread([&](auto& x) { return x.OnExBankSampleList(true, 2, &record, items.data(), 84); }), 0u);
  // Bank 9 was not in the list, so its samples are refused at once, without disturbing those just
  // queued for bank 2.
  EXPECT_EQ(OnInputThread([&](auto& x) { return x.OnExBankSampleList(true, 9, &record, items.data(), 84); }),
            linkstatus::kError);
  Apply();
  ASSERT_EQ(multis[0]->SampleCount(), 2u);
  EXPECT_EQ(multis[0]->GetSample(0)->name.substr(0, 10), "Sample One");
  // An empty name is replaced by dashes, so the sample still has something to show in a list.
  EXPECT_EQ(multis[0]->GetSample(1)->name.substr(0, 4), "----");
}

}  // namespace
}  // namespace synthtest
