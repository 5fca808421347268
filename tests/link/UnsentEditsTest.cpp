/*
 * Checks the list that holds edits until they can be sent. Keep adds at the end, Take hands over
 * the whole list and leaves it empty, and PutBack returns what could not go out to the front. The
 * tests compare the MIDI messages inside the edits, so both order and content count. The last test
 * covers the change of channel made to a finished message.
 */
#include "link/UnsentEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/SysExMessages.h"
#include "link/UniversalMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The first two arguments stay fixed, so edits differ only in parameter id and value.
CUnsentEdits::Edit Parameter(uint16_t id, uint32_t value) {
  return CUnsentEdits::OfParameter(sysex::BuildParameterChange(0, 2, id, value));
}
// Joins the messages of all edits into one list, since one edit may hold several.
std::vector<Bytes> Sent(const std::vector<CUnsentEdits::Edit>& edits) {
  std::vector<Bytes> out;
  for (const CUnsentEdits::Edit& e : edits) out.insert(out.end(), e.messages.begin(), e.messages.end());
  return out;
}

TEST(UnsentEdits, KeepsEditsInOrderWithTheLastValueOfARunOfOneParameter) {
  CUnsentEdits unsent;
  EXPECT_TRUE(unsent.Empty());
  EXPECT_TRUE(unsent.Keep(Parameter(0x010C, 77)));  // the first: the musician is told
  // The value 78 replaces 77 because nothing came between them, so four calls to Keep leave three
  // edits.
  EXPECT_FALSE(unsent.Keep(Parameter(0x010C, 78)));
  EXPECT_FALSE(unsent.Keep(Parameter(0x010D, 5)));
  EXPECT_FALSE(unsent.Keep(Parameter(0x010C, 79)));  // not a run: kept after the other
  EXPECT_FALSE(unsent.Empty());
  EXPECT_EQ(Sent(unsent.Take()), (std::vector<Bytes>{sysex::BuildParameterChange(0, 2, 0x010C, 78),
                                                   sysex::BuildParameterChange(0, 2, 0x010D, 5),
                                                   sysex::BuildParameterChange(0, 2, 0x010C, 79)}));
  EXPECT_TRUE(unsent.Empty());
  // The first Take emptied the list, so a second one returns nothing.
  EXPECT_TRUE(unsent.Take().empty());
  EXPECT_TRUE(unsent.Keep(Parameter(0x010C, 80)));  // told again for edits kept after a Take
}

TEST(UnsentEdits, EditsThatCouldNotGoOutComeBeforeThoseKeptSince) {
  CUnsentEdits unsent;
  unsent.Keep(Parameter(1, 1));
  unsent.Keep(Parameter(2, 2));
  std::vector<CUnsentEdits::Edit> taken = unsent.Take();
  unsent.Keep(Parameter(3, 3));
  taken.erase(taken.begin());  // the first went out
  // Edit 2 returns ahead of edit 3, which was kept in the meantime; otherwise an older value could
  // be sent after a newer one.
  unsent.PutBack(std::move(taken));
  EXPECT_EQ(Sent(unsent.Take()),
            (std::vector<Bytes>{sysex::BuildParameterChange(0, 2, 2, 2), sysex::BuildParameterChange(0, 2, 3, 3)}));
}

TEST(UnsentEdits, PastItsLimitTheOldestGoAndAreCounted) {
  CUnsentEdits unsent;
  constexpr size_t kOver = 3;
  // Each id differs from the one before, so no edits merge and every call adds one. Three too many
  // push out ids 0, 1 and 2, and id 3 becomes the front.
  for (size_t i = 0; i < CUnsentEdits::kMost + kOver; ++i) unsent.Keep(Parameter(static_cast<uint16_t>(i), 1));
  const std::vector<CUnsentEdits::Edit> taken = unsent.Take();
  ASSERT_EQ(taken.size(), CUnsentEdits::kMost);
  EXPECT_EQ(taken.front().messages, (std::vector<Bytes>{sysex::BuildParameterChange(0, 2, kOver, 1)}));
  EXPECT_EQ(unsent.Dropped(), kOver);
  // Reading the count also resets it, so each loss is reported once.
  EXPECT_EQ(unsent.Dropped(), 0u);
}

TEST(UnsentEdits, AMessageGoesOutOnTheChannelFound) {
  struct Case {
    const char* name;
    Bytes message, expected;  // built for channel 1; as sent on channel 5
  };
  // Channels count from 0 in the code, so 4 means channel 5. For channel messages only the low
  // half of the status byte changes: 0xB0 becomes 0xB4. In 0xF3 that half is part of the message
  // type and must stay.
  const std::vector<Case> cases = {
      {"a parameter change", sysex::BuildParameterChange(0, 2, 0x010C, 7), sysex::BuildParameterChange(4, 2, 0x010C, 7)},
      {"master volume", sysex::BuildMasterVolume(0, 90), sysex::BuildMasterVolume(4, 90)},
      {"a bank select", {0xB0, 0x00, 0x3F}, {0xB4, 0x00, 0x3F}},
      {"a program change", {0xC0, 0x05}, {0xC4, 0x05}},
      {"a song select: no channel", {0xF3, 0x02}, {0xF3, 0x02}},
      {"a universal non-real-time message: no channel", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
       {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
  };
  for (const Case& c : cases) EXPECT_EQ(CUnsentEdits::OnChannel(c.message, 4), c.expected) << c.name;
}

}  // namespace
