#include <gtest/gtest.h>
#include <sys/stat.h>

#include "link/CCoreMIDIIn.h"
#include "link/CoreMIDIOut.h"
#include "platform/midi/AlsaSequencer.h"

namespace {

bool HaveSequencer() {
  struct stat st {};
  return stat("/dev/snd/seq", &st) == 0 && plimb2::midi::AlsaSequencer::Available();
}

TEST(AlsaSequencer, EnumeratesWithoutOwnClientAndOpensNothingUnknown) {
  if (!HaveSequencer()) GTEST_SKIP() << "no /dev/snd/seq";
  plimb2::midi::AlsaSequencer seq;
  auto sources = seq.Sources();
  auto destinations = seq.Destinations();
  for (const auto& e : sources) {
    EXPECT_NE(e.ref >> 8, 0u);  // never the System client
    EXPECT_LE(e.ref, 0xFFFFu);
  }
  EXPECT_EQ(seq.OpenOutput(0, "MIDIClient", "Output Port"), nullptr);
  EXPECT_EQ(seq.OpenInput(0x10000, "MIDIClient", "Input Port", nullptr), nullptr);
  // Ports on top enumerate only the instrument.
  CoreMIDIOut out(seq);
  std::vector<PortRecord> list;
  out.Enumerate(list);
  EXPECT_LE(list.size(), destinations.size());
}

TEST(AlsaSequencer, AbsentSequencerListsNothing) {
  if (HaveSequencer()) GTEST_SKIP() << "a sequencer is present";
  plimb2::midi::AlsaSequencer seq;
  EXPECT_TRUE(seq.Sources().empty());
  EXPECT_TRUE(seq.Destinations().empty());
  CCoreMIDIIn in(seq);
  std::vector<PortRecord> list;
  in.Enumerate(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
