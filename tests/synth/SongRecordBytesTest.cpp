// The second record of each song (dump kind 09) on the wire: the 24-byte song header, packed
// into a 41-byte message, and kept by the instrument as those 24 bytes; the instrument takes no
// other length.
#include <algorithm>

#include "link/synth/ImageTemplates.h"
#include "tests/synth/SongTransferFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;

// Checks kind 09 records at both ends: as whole messages in the editor's transcript and as the
// bytes the simulator stored. The first test runs the full transmit command, the second hands the
// link records of several lengths directly.
constexpr uint8_t kKind9 = 0x09;
// Packing turns 7 bytes into 8: 24 is three groups of 7 and 3 left over, giving 24 + 4 = 28, and
// 12 + 28 + 1 = 41.
constexpr size_t kKind9Message = 41;  // 12-byte header, 24 bytes packed into 28, F7

class SongRecordBytesTest : public SongTransferFixture {
 protected:
  // Returns the messages still packed, unlike DumpsSent. The size test keeps the reads of bytes 6
  // and 7 in range.
  std::vector<Bytes> Kind9Messages() {
    std::vector<Bytes> out;
    for (const Bytes& m : FromEditor(sim))
      if (m.size() > 8 && m[0] == 0xF0 && m[6] == 0x73 && m[7] == kKind9) out.push_back(m);
    return out;
  }
  static Bytes Header() { return Bytes(templates::SongHeader(), templates::SongHeader() + templates::kSongHeaderSize); }
};

TEST_F(SongRecordBytesTest, TransmittingASongSendsTheSongHeaderAsItsKind9Record) {
  const uint8_t song = 0;
  // Starts at 1 so that the 0 expected below must have been written by the command.
  LinkStatus status = 1;
  ASSERT_TRUE(Run(kCmdTransmitSounds, 4, 0, song, 6, &status));
  EXPECT_EQ(status, 0u);

  Bytes expected = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x49, 0x73, kKind9, 0x00, 0x00, song, 0x25};
  const Bytes packed = sysex::Pack(Header());
  expected.insert(expected.end(), packed.begin(), packed.end());
  expected.push_back(0xF7);
  ASSERT_EQ(expected.size(), kKind9Message);
  EXPECT_EQ(Kind9Messages(), std::vector<Bytes>{expected});
  EXPECT_EQ(DumpsSent(kKind9), std::vector<Bytes>{Header()});
  EXPECT_EQ(sim.Memory().multis[song].kind9, Header());
  EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SongRecordBytesTest, TheInstrumentKeepsOnlyAKind9RecordOfTheHeadersLength) {
  struct Case {
    size_t length;
    bool kept;
  };
  const Bytes header = Header();
  for (const Case c : {Case{templates::kSongHeaderSize, true}, Case{templates::kSongHeaderSize - 1, false},
                       Case{templates::kSongHeaderSize + 1, false}, Case{14, false}}) {
    SCOPED_TRACE(c.length);
    // Reset for each case: after a refusal the 0x11 bytes must still be there, whatever an earlier
    // case stored.
    sim.WithMemory([](plimb2sim::SimMemory& m) { m.multis[0].kind9.assign(plimb2sim::SimMemory::kKind9Block, 0x11); });
    // Violations add up over the cases, so each one compares with its own starting count.
    const size_t violations = sim.Violations().size();
    Bytes record(c.length, 0x22);
    // Copies no more than either side holds: the 25-byte record gets the 24 header bytes and keeps
    // 0x22 as its last.
    std::copy_n(header.begin(), std::min(c.length, header.size()), record.begin());
    const LinkStatus s = Link().TransmitDumpKind9(0, record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_EQ(s, c.kept ? 0u : 0xC0000001u);
    EXPECT_EQ(sim.Memory().multis[0].kind9,
              c.kept ? record : Bytes(plimb2sim::SimMemory::kKind9Block, 0x11));
    EXPECT_EQ(sim.Violations().size(), violations + (c.kept ? 0 : 1));
  }
}

}  // namespace
}  // namespace synthtest
