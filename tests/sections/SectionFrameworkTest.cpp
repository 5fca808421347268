/*
 * Exercises the shared section machinery through a small test section: flag handling, clamping,
 * text conversion, id lookup, row descriptions, raw data access and sinks. The fixture binds the
 * section to the fake host with id base 0 and attaches one recording sink. Tests then call the
 * section on the main thread and look at three places: the section's block for what was stored,
 * the link for what was sent, and the sink for what was announced. Notifications made on that
 * thread arrive before the call returns, so these tests need not run the loop.
 */
#include <gtest/gtest.h>

#include <string>

#include "SectionFakes.h"
#include "TestSection.h"
#include "model/ValueText.h"

using namespace testsection;

namespace {

class SectionFramework : public ::testing::Test {
 protected:
  // Init comes first, since an unbound section has no rows. The sink gets the host's loop so that
  // it can tell which thread it is called on.
  void SetUp() override {
    section.Init(&host, 0);
    sink.loop = &host.loop;
    ASSERT_TRUE(section.AddSink(&sink));
  }
  void TearDown() override { section.RemoveSink(&sink); }

  FakeHostProxy host;
  CTestSection section;
  RecordingSink sink;
};

// One combination of flags and read-only state, with its expected effects. The cases show bit 0
// asking for a notification, bit 1 for a send, and 0x8000 letting a write through on a read-only
// row. With read-only set, 0x00FF therefore has no effect, while 0x8003 writes, sends and
// notifies.
struct FlagCase {
  uint32_t flags;
  bool readOnly;
  bool written, sent, notified;
};

TEST_F(SectionFramework, EachFlagCombinationReachesImageLinkAndSinksAsItSays) {
  const FlagCase cases[] = {
      {0x0000, false, true, false, false},  {0x0001, false, true, false, true},
      {0x0002, false, true, true, false},   {0x0003, false, true, true, true},
      {0x00FF, false, true, true, true},    {0x8001, false, true, false, true},
      {0x00FF, true, false, false, false},  {0x0001, true, false, false, false},
      {0x8001, true, true, false, true},    {0x8003, true, true, true, true},
      {0x8000, true, true, false, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags << " read-only " << c.readOnly);
    // Byte 1 decides whether kGuarded is read-only. Poking the block directly sets up the case
    // without producing events of its own.
    section.block[1] = c.readOnly ? 1 : 0;
    section.block[2] = 7;
    host.link.changes.clear();
    sink.events.clear();
    section.hookCalls.clear();

    const int32_t result = section.SetValueEx(kGuarded, 42, c.flags, 9);

    EXPECT_EQ(section.block[2], c.written ? 42 : 7);
    // A refused write returns 0, not the 7 still stored, so the return value alone cannot tell a
    // refusal from a stored zero.
    EXPECT_EQ(result, c.written ? 42 : 0);
    if (c.sent)
      EXPECT_EQ(host.link.changes, (std::vector<FakeLink::ParamChange>{{kCode, kGuarded, 42}}));
    else
      EXPECT_TRUE(host.link.changes.empty());
    // Made on the main thread: delivered before SetValueEx returns.
    if (c.notified) {
      EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, kGuarded}}));
      // The last argument of SetValueEx, here 9, reaches the hook unchanged next to the id.
      EXPECT_EQ(section.hookCalls, (std::vector<std::pair<int32_t, int32_t>>{{kGuarded, 9}}));
    } else {
      EXPECT_TRUE(sink.events.empty());
    }
  }
}

TEST_F(SectionFramework, ValuesAreClampedOnWriteAndOnRead) {
  EXPECT_EQ(section.SetValue(kLevel, 300), 127);
  EXPECT_EQ(section.block[0], 127);
  EXPECT_EQ(section.SetValue(kLevel, -5), 0);
  // Written past the setter, so no clamp applies. GetValue brings 200 down to 127, while
  // GetStoredValue and the text still show the raw 200.
  section.block[0] = 200;  // stored out of range
  EXPECT_EQ(section.GetValue(kLevel), 127);
  EXPECT_EQ(section.GetStoredValue(kLevel), 200);
  EXPECT_EQ(std::string(ValueTextLong(section.GetValueText(kLevel))), "200");
}

TEST_F(SectionFramework, TextsAreConvertedBothWays) {
  EXPECT_EQ(std::string(ValueTextLong(section.SetValueText(kLevel, "77"))), "77");
  EXPECT_EQ(section.block[0], 77);
  // Matching ignores case here: "on" is accepted, and the answer is the converter's own spelling.
  EXPECT_EQ(std::string(ValueTextLong(section.SetValueText(kSwitch, "on"))), "On");
  EXPECT_EQ(section.block[1], 1);
  EXPECT_EQ(std::string(ValueTextLong(section.GetValueText(kSwitch))), "On");
}

TEST_F(SectionFramework, StringRowReturnsTheTextAsStored) {
  const std::string stored = section.SetValueText(kName, "Piano");
  EXPECT_EQ(std::string(ValueTextLong(stored)), "Piano                   ");
  // The block holds the name padded with spaces to eight bytes and without a terminator in that
  // range, hence memcmp instead of a string comparison.
  EXPECT_EQ(std::memcmp(&section.block[4], "Piano   ", 8), 0);
  EXPECT_EQ(std::string(ValueTextLong(section.GetValueText(kName))), "Piano                   ");
  EXPECT_TRUE(host.link.changes.empty());  // strings are never sent by the set path
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{3, kName}}));
}

TEST_F(SectionFramework, RowTurnedIntoLabelWritesNothingButStillRunsTheHook) {
  section.block[3] = 9;
  // The row acts as a label at this moment: the value 50 is dropped and the result is 0, yet the
  // hook still receives the id and the 2.
  EXPECT_EQ(section.SetValueEx(kHidden, 50, 0xFF, 2), 0);
  EXPECT_EQ(section.block[3], 9);
  EXPECT_TRUE(host.link.changes.empty());
  EXPECT_EQ(section.hookCalls, (std::vector<std::pair<int32_t, int32_t>>{{kHidden, 2}}));
  EXPECT_EQ(section.GetValue(kHidden), 0);
  EXPECT_EQ(std::string(ValueTextLong(section.GetValueText(kHidden))), "");
}

TEST_F(SectionFramework, UnknownIdsAndIndexesAnswerQuietly) {
  CParamRow row;
  EXPECT_EQ(section.GetValue(0x77), 0);
  EXPECT_EQ(section.SetValueEx(0x77, 5, 0xFF, 0), 0);
  EXPECT_EQ(section.GetValueText(0x77), MakeValueText("", ""));
  EXPECT_EQ(section.SetValueText(0x77, "5"), MakeValueText("", ""));
  EXPECT_FALSE(section.GetParamInfo(0x77, row));
  EXPECT_FALSE(section.GetParamInfoByIndex(7, row));
  EXPECT_FALSE(section.GetParamInfoByIndex(-1, row));
  // -1 is what GetParamId returns for a row without an id, so looking it up must not find a label
  // row.
  EXPECT_EQ(section.GetParamIndex(-1), -1);
  EXPECT_EQ(section.GetParamId(6), -1);  // label row
  EXPECT_EQ(section.GetParamId(99), -1);
  EXPECT_TRUE(sink.events.empty());
  EXPECT_TRUE(host.link.changes.empty());

  // Before Init the section has no table, and calls must answer as for an unknown id instead of
  // reaching for a host.
  CTestSection unbound;
  EXPECT_EQ(unbound.GetParamCount(), 0);
  EXPECT_EQ(unbound.GetParamId(0), -1);
  EXPECT_EQ(unbound.GetValue(kLevel), 0);
  EXPECT_EQ(unbound.SetValue(kLevel, 3), 0);
}

TEST(SectionIds, IdAndIndexRoundTripForEveryIdBase) {
  FakeHostProxy host;
  for (int32_t base : {0, 0x900, 0x1A00, 0x2F00}) {
    CTestSection section;
    section.Init(&host, base);
    int ids = 0;
    for (int32_t i = 0; i < section.GetParamCount(); ++i) {
      const int32_t id = section.GetParamId(i);
      if (id == -1) continue;
      ++ids;
      // An outside id is the base plus the row's local id. With base 0x900, the first row answers
      // to kLevel + 0x900.
      EXPECT_EQ(id - base, section.Table()->Row(static_cast<uint32_t>(i))->id);
      EXPECT_EQ(section.GetParamId(section.GetParamIndex(id)), id);
    }
    EXPECT_EQ(ids, 6);
    EXPECT_EQ(section.GetParamIndex(kLevel + base), 0);
    // Once there is a base, the bare local id must not be accepted as well. For base 0 the two are
    // the same, so the check is left out.
    if (base) {
      EXPECT_EQ(section.GetParamIndex(kLevel), -1);
    }
  }
}

// Global ids (0x8000xxxx) asked of a section with an id base lie more than the base away from
// every local id: they name no row.
TEST(SectionIds, IdsAcrossThe32BitBoundaryNameNoRow) {
  FakeHostProxy host;
  for (int32_t base : {0x900, 0x2F00}) {
    CTestSection section;
    section.Init(&host, base);
    // The values sit around the point where id - base leaves the 32-bit range. With base 0x900,
    // 0x800008FF is one short of it: the subtraction would wrap to 0x7FFFFFFF, a large positive
    // number. 0x8000A800 stays in range and gives a negative result. Neither may be taken for a
    // row.
    for (uint32_t raw : {0x80000000u, 0x80000005u, 0x80000000u + 0x8FFu, 0x8000A800u}) {
      const auto id = static_cast<int32_t>(raw);
      SCOPED_TRACE(testing::Message() << std::hex << base << " " << raw);
      CParamRow row;
      EXPECT_EQ(section.GetParamIndex(id), -1);
      EXPECT_FALSE(section.GetParamInfo(id, row));
      EXPECT_EQ(section.GetValue(id), 0);
      EXPECT_EQ(section.GetStoredValue(id), 0);
      EXPECT_EQ(section.SetValueEx(id, 1, kSetEdit, 0), 0);
      EXPECT_EQ(section.GetValueText(id), MakeValueText("", ""));
    }
    EXPECT_TRUE(host.link.changes.empty());
  }
}

TEST_F(SectionFramework, DescriptionsTakeInitialValuesFromTheTemplateUnlessLocal) {
  CParamRow row;
  ASSERT_TRUE(section.GetParamInfo(kLevel, row));
  EXPECT_EQ(row.initialValue, 10);
  // The description points into the section's own block, not at a copy, so it is usable only while
  // the section lives.
  EXPECT_EQ(row.data, section.block.data());
  ASSERT_TRUE(section.GetParamInfo(kLocal, row));
  EXPECT_EQ(row.initialValue, 5);
  ASSERT_TRUE(section.GetParamInfo(kGuarded, row));
  EXPECT_EQ(row.flags & kFlagReadOnly, 0u);
  // Flags are worked out when the description is asked for. Changing byte 1 makes a fresh
  // description read-only, while a row fetched earlier keeps its old flags.
  section.block[1] = 1;
  ASSERT_TRUE(section.GetParamInfo(kGuarded, row));
  EXPECT_NE(row.flags & kFlagReadOnly, 0u);
}

TEST_F(SectionFramework, ReadAndWriteDataCopyOnlyWhatFits) {
  uint8_t buffer[40] = {};
  // The block is 32 bytes long. Offset 32 is just past the end and gives 0, offset 31 leaves one
  // byte, and a length of 40 from the start is cut to 32. Negative offsets and lengths copy
  // nothing.
  EXPECT_EQ(section.ReadData(buffer, 32, 10), 0);
  EXPECT_EQ(section.ReadData(buffer, 31, 10), 1);
  EXPECT_EQ(section.ReadData(buffer, -1, 10), 0);
  EXPECT_EQ(section.ReadData(buffer, 0, -4), 0);
  EXPECT_EQ(section.ReadData(buffer, 0, 40), 32);
  EXPECT_TRUE(sink.events.empty());

  const uint8_t bytes[4] = {1, 2, 3, 4};
  // From offset 30 two of the four bytes fit. The write is announced as one section event; the two
  // that copy nothing below add no event.
  EXPECT_EQ(section.WriteData(bytes, 30, 4), 2);
  EXPECT_EQ(section.block[30], 1);
  EXPECT_EQ(section.block[31], 2);
  EXPECT_EQ(sink.events, (std::vector<RecordingSink::Event>{{1, 0}}));
  EXPECT_EQ(section.WriteData(bytes, 32, 4), 0);
  EXPECT_EQ(section.WriteData(bytes, -2, 4), 0);
  EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(SectionFramework, SinksAreAddedOnceAndNotifiedOnce) {
  EXPECT_FALSE(section.AddSink(&sink));
  EXPECT_FALSE(section.AddSink(nullptr));
  section.SetValue(kLevel, 3);
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_TRUE(section.RemoveSink(&sink));
  EXPECT_FALSE(section.RemoveSink(&sink));
  EXPECT_FALSE(section.RemoveSink(nullptr));
  section.SetValue(kLevel, 4);
  EXPECT_EQ(sink.events.size(), 1u);
}

// A sink that removes another sink of the same section from inside a notification.
class RemovingSink : public RecordingSink {
 public:
  void OnParamValueChanged(Q52730::ISection* s, int32_t id) override {
    RecordingSink::OnParamValueChanged(s, id);
    if (victim) section->RemoveSink(victim);
    // It also removes itself while its own callback is running, so the delivery loop must cope
    // with its sink list shrinking under it.
    section->RemoveSink(this);
  }
  Q52730::ISection* section = nullptr;
  Q52730::ISectionSink* victim = nullptr;
};

TEST_F(SectionFramework, SinkRemovedDuringANotificationIsNotCalledAfterwards) {
  // The fixture's sink is taken out so that first is notified ahead of second. It is added again
  // at the end to leave the section as TearDown expects.
  section.RemoveSink(&sink);
  RemovingSink first;
  RecordingSink second;
  first.section = &section;
  first.victim = &second;
  section.AddSink(&first);
  section.AddSink(&second);
  section.SetValue(kLevel, 5);
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_TRUE(second.events.empty());
  EXPECT_FALSE(section.RemoveSink(&first));
  section.AddSink(&sink);
}

TEST(SectionLists, HoldSectionsByValue) {
  CSectionListImplBaseT<CTestSection> list(16);
  EXPECT_EQ(list.GetCount(), 16);
  // Equal addresses show that the list hands out its own elements, not copies.
  EXPECT_EQ(list.GetSection(0), &list.At(0));
  EXPECT_EQ(list.GetSection(16), nullptr);
  EXPECT_EQ(list.GetSection(-1), nullptr);
}

}  // namespace
