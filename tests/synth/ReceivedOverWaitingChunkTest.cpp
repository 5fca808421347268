// A host chunk given while the sequencer plays in sequencer mode waits for its stop. What the
// musician receives meanwhile (a Receive command, or a dump sent from the panel) is newer than
// the chunk: at the stop the chunk's older copy neither goes to the instrument over it nor
// replaces it in the image, and a save taken while the chunk waits holds what was received. An
// edit made meanwhile stays newer once the instrument has taken it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileTypes.h"
#include "link/SysExMessages.h"
#include "tests/plugin/SavedChunkImage.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

namespace ft = Q52730::datafile;

constexpr uint8_t kSequencerMode = 4;
constexpr int32_t kBankA = 0, kBankB = 1;
constexpr int32_t kFlagStored = 2;

struct Part {
  const char* what;
  int32_t offset, size;
};
const Part kBankAPart{"program bank A", img::ProgramOffset(kBankA, 0), img::kProgramBankSize};
const Part kBankBPart{"program bank B", img::ProgramOffset(kBankB, 0), img::kProgramBankSize};
const Part kFavoritesPart{"the favorites", img::kFavoritesOffset, img::kFavoriteCount * img::kFavoriteSize};

Bytes PartOf(const Bytes& image, const Part& part) {
  return Bytes(image.begin() + part.offset, image.begin() + part.offset + part.size);
}

// Names every program of bank in an image after stem.
void NameBank(uint8_t* image, int32_t bank, const std::string& stem) {
  for (int32_t n = 0; n < img::kSoundsPerBank; ++n) {
    std::string name = stem + " " + std::to_string(n);
    name.resize(24, ' ');
    std::memcpy(image + img::ProgramOffset(bank, n), name.data(), name.size());
  }
}

// A favorite's sound number, changed by step in every favorite.
void StepFavorites(uint8_t* favorites, int32_t step) {
  for (int32_t f = 0; f < img::kFavoriteCount; ++f) {
    uint8_t& sound = favorites[f * img::kFavoriteSize + 3];
    sound = static_cast<uint8_t>((sound + step) & 0x7F);
  }
}

class ReceivedOverWaitingChunkTest : public SynthFixture {
 protected:
  Bytes Saved() {
    Bytes out;
    Q52730::CChunkOutBuffer buffer(out);
    std::ostream stream(&buffer);
    EXPECT_TRUE(Model().SaveToStream(stream, ft::kSelectedParts, 0));
    return out;
  }
  bool Given(const Bytes& chunk) {
    Q52730::CSpanInBuffer buffer(chunk.data(), chunk.size());
    std::istream stream(&buffer);
    return Model().LoadFromStream(stream, false, false);
  }
  Bytes Image() { return Slice(0, img::kImageSize); }
  // A new model, connected and synced, on the instrument in mode.
  void Connect(uint8_t mode) {
    model.reset();
    sim.WithMemory([mode](plimb2sim::SimMemory& m) { m.mode = mode; });
    ASSERT_TRUE(Model().Connect(false, true));
    loop.RunUntilIdle();
    if (Model().GetLinkMode() != mode) Model().SetMode(mode);
    ASSERT_EQ(Model().GetLinkMode(), mode);
  }
  void Pump() {
    for (int i = 0; i < 4000 && (Model().HasWaitingChunk() || Model().IsTransferring()); ++i) loop.RunFor(10);
    loop.RunUntilIdle();
  }
};

TEST_F(ReceivedOverWaitingChunkTest, WhatIsReceivedWhileAChunkWaitsStaysAtTheSequencersStop) {
  enum class How { kReceiveCommand, kPanelDump };
  struct Case {
    const char* what;
    Part part;  // what the project changed and the musician receives
    How how;
  };
  const Case cases[] = {
      {"bank A by the Receive command", kBankAPart, How::kReceiveCommand},
      {"bank A sent from the panel", kBankAPart, How::kPanelDump},
      {"the favorites by the Receive command", kFavoritesPart, How::kReceiveCommand},
      {"the favorites sent from the panel", kFavoritesPart, How::kPanelDump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The project: the instrument's sounds with its own bank B and its own copy of the part.
    Connect(kSequencerMode);
    NameBank(Model().GetImage(), kBankB, "Project B");
    if (c.part.offset == kBankAPart.offset)
      NameBank(Model().GetImage(), kBankA, "Project A");
    else
      StepFavorites(Model().GetImage() + img::kFavoritesOffset, 1);
    const Bytes projectImage = Image();
    const Bytes project = Saved();
    ASSERT_FALSE(project.empty());

    // The panel changes the part meanwhile: the instrument holds a copy newer than both.
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      if (c.part.offset == kBankAPart.offset) {
        for (size_t n = 0; n < 128; ++n) {
          std::string name = "Panel A " + std::to_string(n);
          name.resize(24, ' ');
          std::memcpy(m.Program(kBankA, n).data(), name.data(), name.size());
        }
      } else {
        StepFavorites(m.favorites.data(), 5);
      }
    });
    Connect(kSequencerMode);
    const Bytes panel = PartOf(sim.Memory().ToImage(), c.part);
    sim.SendShort({0xFA});
    ASSERT_TRUE(Eventually([&] { return Model().IsSequencerRunning(); }));
    ASSERT_TRUE(Given(project));
    ASSERT_TRUE(Model().HasWaitingChunk()) << "the chunk waits for the stop";

    if (c.how == How::kReceiveCommand) {
      LinkStatus status = 0;
      const bool favorites = c.part.offset == kFavoritesPart.offset;
      ASSERT_TRUE(favorites ? Model().ExecuteCommand(Q52730::kCmdReceiveFavorites, -1, 0, 0, 0, &status)
                            : Model().ExecuteCommand(Q52730::kCmdReceiveSounds, 2, kBankA, -1, kFlagStored, &status));
    } else if (c.part.offset == kBankAPart.offset) {
      sim.SendProgramBankDump(kBankA);
    } else {
      sim.SendMessage(sysex::BuildDump(sim.Channel(), 0x1B, 0, 0, 0, sim.Memory().favorites));
    }
    ASSERT_TRUE(Eventually([&] {
      loop.RunFor(5);
      return PartOf(Image(), c.part) == panel;
    })) << "the receive did not arrive";
    ASSERT_TRUE(Model().HasWaitingChunk());

    // A save now holds the received part and the chunk's bank B.
    const SavedChunk saved = ReadSavedChunk(Model(), Saved(), Bytes(img::kImageSize, 0));
    ASSERT_TRUE(saved.read);
    EXPECT_TRUE(PartOf(saved.image, c.part) == panel) << "the save while the chunk waits";
    EXPECT_TRUE(PartOf(saved.image, kBankBPart) == PartOf(projectImage, kBankBPart)) << "the save's bank B";

    sim.SendShort({0xFC});
    ASSERT_TRUE(Eventually([&] {
      loop.RunFor(5);
      return !Model().IsSequencerRunning();
    }));
    Pump();
    ASSERT_FALSE(Model().HasWaitingChunk());
    EXPECT_TRUE(PartOf(Image(), c.part) == panel) << "the image after the stop";
    EXPECT_TRUE(PartOf(sim.Memory().ToImage(), c.part) == panel) << "the instrument after the stop";
    EXPECT_TRUE(PartOf(Image(), kBankBPart) == PartOf(projectImage, kBankBPart)) << "the chunk's bank B";
    EXPECT_TRUE(PartOf(sim.Memory().ToImage(), kBankBPart) == PartOf(projectImage, kBankBPart))
        << "the chunk's bank B on the instrument";
    sim.WithMemory([](plimb2sim::SimMemory& m) { m = FilledMemory(); });
  }
}

// The instrument taking an edit makes it the instrument's, and the edit stays newer than the chunk.
TEST_F(ReceivedOverWaitingChunkTest, AnEditSentWhileAChunkWaitsStaysAtTheSequencersStop) {
  Connect(kSequencerMode);
  NameBank(Model().GetImage(), kBankA, "Project A");
  const Bytes project = Saved();
  ASSERT_FALSE(project.empty());

  Connect(kSequencerMode);
  sim.SendShort({0xFA});
  ASSERT_TRUE(Eventually([&] { return Model().IsSequencerRunning(); }));
  ASSERT_TRUE(Given(project));
  ASSERT_TRUE(Model().HasWaitingChunk()) << "the chunk waits for the stop";
  NameBank(Model().GetImage(), kBankA, "Edited A");
  const Bytes edited = PartOf(Image(), kBankAPart);
  LinkStatus status = 0;
  ASSERT_TRUE(Model().ExecuteCommand(Q52730::kCmdTransmitSounds, 2, kBankA, -1, kFlagStored, &status)) << status;
  ASSERT_TRUE(PartOf(sim.Memory().ToImage(), kBankAPart) == edited) << "the instrument took the edit";
  EXPECT_EQ(Model().OriginOf(Q52730::RecordOf(Q52730::kSliceProgramBank, 7)), Q52730::RecordOrigin::kInstrument);

  sim.SendShort({0xFC});
  ASSERT_TRUE(Eventually([&] {
    loop.RunFor(5);
    return !Model().IsSequencerRunning();
  }));
  Pump();
  ASSERT_FALSE(Model().HasWaitingChunk());
  EXPECT_TRUE(PartOf(Image(), kBankAPart) == edited) << "the image after the stop";
  EXPECT_TRUE(PartOf(sim.Memory().ToImage(), kBankAPart) == edited) << "the instrument after the stop";
}

}  // namespace
}  // namespace synthtest
