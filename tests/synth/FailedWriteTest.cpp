// A Write that fails half-way leaves the slot as the instrument holds it: once a write request
// was taken, the slot holds what it wrote, the instrument's; a write whose answer never came is
// read back, and a slot that cannot be read back is no longer held. A refused write changes
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/synth/ImageOrigins.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using namespace Q52730;
using plimb2sim::Fault;
using plimb2sim::Match;

constexpr int32_t kBank = 3, kNumber = 7;  // D-007
constexpr uint8_t kWrite = 0x77, kCurrentDump = 0x75, kCurrentRequest = 0x74, kDumpRequest = 0x72;

// An unanswered request ends at its own time-out (a write's is 20 s): the instrument never answers it.
class FailedWrite : public SynthFixture {
 protected:
  enum class Slot {
    kInstruments,  // the instrument's slot, held as the instrument's
    kKept,         // as it was, bytes and origin
    kNotHeld,      // no longer held
  };
  struct Case {
    const char* name;
    bool currentNeverHad;  // the sync left the programs out: the Write stores the instrument's own
    std::vector<Fault> faults;
    LinkStatus status;
    Slot slot;
  };

  void Connect(bool currentNeverHad) {
    model.reset();
    sim.ClearFaults();
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
    if (currentNeverHad) {
      SetSetup(SetupId(kSetupAllSw), 0);
      SetSetup(SetupId(kSetupProgSw), 0);
    }
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
    Model().ApplyReceived();
    ASSERT_EQ(Model().GetLinkMode(), 2);
  }
  ImageRecord SlotRecord() { return RecordOf(static_cast<ImageSlice>(kSliceProgramBank + kBank), kNumber); }
  Bytes ImageSlot() { return Slice(img::ProgramOffset(kBank, kNumber), img::kProgramSize); }
  Bytes SimSlot() { return SimSlice(img::ProgramOffset(kBank, kNumber), img::kProgramSize); }
};

TEST_F(FailedWrite, TheSlotIsAsTheInstrumentHoldsItAfterAWriteThatFailedHalfWay) {
  const Fault firstWriteTaken{Match::Function(kWrite), Fault::Action::kDelay, 0, 1};
  const Fault firstSendTaken{Match::Function(kCurrentDump, 0), Fault::Action::kDelay, 0, 1};
  const Case cases[] = {
      {"the second write refused",
       false,
       {firstWriteTaken, {Match::Function(kWrite), Fault::Action::kStatus, 0x02, 1}},
       linkstatus::kDeviceStatusBase | 0x02,
       Slot::kInstruments},
      {"the current program refused between the writes",
       false,
       {firstSendTaken, {Match::Function(kCurrentDump, 0), Fault::Action::kStatus, 0x02, 1}},
       linkstatus::kDeviceStatusBase | 0x02,
       Slot::kInstruments},
      {"the first write unanswered",
       false,
       {{Match::Function(kWrite), Fault::Action::kSilent, 0, 1}},
       linkstatus::kTimeOut,
       Slot::kInstruments},
      {"the first write and the slot's read-back unanswered",
       false,
       {{Match::Function(kWrite), Fault::Action::kSilent, 0, 1},
        {Match::Function(kDumpRequest, 0x00), Fault::Action::kSilent, 0, 1}},
       linkstatus::kTimeOut,
       Slot::kNotHeld},
      {"the first write refused",
       false,
       {{Match::Function(kWrite), Fault::Action::kStatus, 0x02, 1}},
       linkstatus::kDeviceStatusBase | 0x02,
       Slot::kKept},
      {"the instrument's own written sound not sent back",
       true,
       {{Match::Function(kCurrentRequest, 0), Fault::Action::kStatus, 0x01, 1}},
       linkstatus::kDeviceStatusBase | 0x01,
       Slot::kInstruments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(c.currentNeverHad);
    if (HasFatalFailure()) return;
    uint8_t* current = Model().GetImage() + img::kCurrentProgramOffset;
    if (!c.currentNeverHad) std::memcpy(current, "Edited current          ", 24);
    const int32_t category = current[img::kProgramCategoryByte] & 0x1F;
    const Bytes slotBefore = ImageSlot();
    const RecordOrigin originBefore = Model().OriginOf(SlotRecord());
    ASSERT_NE(SimSlot(), Slice(img::kCurrentProgramOffset, img::kProgramSize));
    for (const Fault& f : c.faults) sim.AddFault(f);
    LinkStatus status = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Model().ExecuteCommand(kCmdWriteSound, 2, kBank, kNumber, category, &status));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    loop.RunUntilIdle();
    Model().ApplyReceived();
    switch (c.slot) {
      case Slot::kInstruments:
        EXPECT_TRUE(ImageSlot() == SimSlot()) << "the image's slot is not the instrument's";
        EXPECT_EQ(Model().OriginOf(SlotRecord()), RecordOrigin::kInstrument);
        break;
      case Slot::kKept:
        EXPECT_TRUE(ImageSlot() == slotBefore) << "the slot changed";
        EXPECT_EQ(Model().OriginOf(SlotRecord()), originBefore);
        break;
      case Slot::kNotHeld:
        EXPECT_FALSE(IsHeld(Model().OriginOf(SlotRecord()))) << "a slot the instrument may have written is held";
        break;
    }
    sim.ClearFaults();
  }
}

}  // namespace
}  // namespace synthtest
