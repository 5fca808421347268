// Drum-kit bank dumps over the simulated instrument, as replies and as its panel sends them: each
// form lands in exactly the kits it names and leaves the others; one cut short or of a bank code
// that names no bank is refused, said on standard error, and changes nothing.
#include <functional>
#include <string>

#include "link/SysExMessages.h"
#include "platform/mainloop/Clock.h"
#include "tests/synth/SynthFixture.h"

namespace synthtest {
namespace {

using plimb2sim::CSimInstrument;
using plimb2sim::Fault;
using plimb2sim::Match;
using KitBank = CSimInstrument::KitBank;

constexpr size_t kKit = img::kDrumKitSize;

class DrumKitBankDumpTest : public SynthFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Model().Connect(false, true));
    Apply();
  }
  void Apply() {
    loop.RunUntilIdle();
    Model().ApplyReceived();
  }
  // What the instrument sent reaches the link, and what the model took the image. The loop runs
  // meanwhile, so that a long dump from the panel opens its progress window as it comes.
  void Deliver() {
    const int64_t end = plimb2::MonotonicClock::Now() + 15000;
    loop.RunModal([&] { return sim.WaitIdle(0) || plimb2::MonotonicClock::Now() > end; }, 10);
    ASSERT_TRUE(sim.WaitIdle(0));
    ASSERT_TRUE(backend.Flush());
    Apply();
  }
  Bytes Kits() { return Slice(img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize); }
  // The instrument's kits become the image's with every byte changed.
  void ChangeTheInstrumentsKits() {
    const Bytes ours = Kits();
    sim.WithMemory([&](plimb2sim::SimMemory& m) {
      for (size_t i = 0; i < ours.size(); ++i) m.drumKits[i] = static_cast<uint8_t>(ours[i] ^ 0x01);
    });
  }
  uint8_t Channel() { return static_cast<uint8_t>(Link().GetGlobalChannel()); }
};

TEST_F(DrumKitBankDumpTest, EachFormLandsInTheKitsItNames) {
  struct Case {
    const char* what;
    std::function<void()> deliver;
    size_t first, count;  // the kits it names
  };
  const Case cases[] = {
      {"bank 00's 42 kits from the panel", [&] { sim.SendDrumKitBankDump(KitBank::k00); }, 0, 42},
      {"bank 40h's 16 kits from the panel", [&] { sim.SendDrumKitBankDump(KitBank::k40); }, 42, 16},
      {"all 58 kits from the panel", [&] { sim.SendDrumKitBankDump(KitBank::kAll); }, 0, 58},
      {"bank 40h's 16 kits from the panel, slowly", [&] { sim.SendDrumKitBankDump(KitBank::k40, 1024, 400000); },
       42, 16},
      {"kit 3 of bank 40h from the panel",
       [&] {
         const Bytes kit = sim.Memory().drumKits;
         sim.SendMessage(sysex::BuildDump(Channel(), 0x04, 0x40, 0, 3,
                                          Bytes(kit.begin() + 45 * kKit, kit.begin() + 46 * kKit)));
       },
       45, 1},
      {"bank 40h's kits as the reply", [&] { EXPECT_EQ(Link().RequestDrumKits(1, -1), linkstatus::kDone); }, 42,
       16},
      {"all kits as the reply", [&] { EXPECT_EQ(Link().RequestDrumKits(0, -1), linkstatus::kDone); }, 0, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangeTheInstrumentsKits();
    const Bytes before = Kits(), theirs = sim.Memory().drumKits;
    const uint64_t refused = Model().RefusedCount();
    c.deliver();
    ASSERT_NO_FATAL_FAILURE(Deliver());
    EXPECT_EQ(Model().RefusedCount(), refused) << Model().LastRefusal();
    // The kits it names are the instrument's now, the others as they were.
    const Bytes after = Kits();
    std::string wrong;
    for (size_t k = 0; k < img::kUserDrumKitCount; ++k) {
      const bool named = k >= c.first && k < c.first + c.count;
      const Bytes& expected = named ? theirs : before;
      if (!std::equal(expected.begin() + k * kKit, expected.begin() + (k + 1) * kKit, after.begin() + k * kKit))
        wrong += " " + std::to_string(k);
    }
    EXPECT_TRUE(wrong.empty()) << "kits not as expected:" << wrong;
  }
}

TEST_F(DrumKitBankDumpTest, ADumpCutShortOrOfNoBankIsRefusedAndSaidAndChangesNothing) {
  struct Case {
    const char* what;
    uint8_t code;
    size_t bytes;
    const char* said;
  };
  const Case cases[] = {
      {"bank 40h's kits a byte short", 0x40, 16 * kKit - 1,
       "a dump of the 16 drum kits of bank 40h of 139647 bytes (139648 expected)"},
      {"bank 00's kits one kit short", 0x00, 41 * kKit,
       "a dump of the 42 drum kits of bank 00 of 357848 bytes (366576 expected)"},
      {"all kits cut off after kit 49", 0x00, 50 * kKit,
       "a dump of all 58 drum kits of 436400 bytes (506224 expected)"},
      {"one kit", 0x40, kKit, "a dump of the 16 drum kits of bank 40h of 8728 bytes (139648 expected)"},
      {"bank code 01, read as bank 40h once", 0x01, 16 * kKit, "a drum-kit dump whose bank code is neither 00 nor 40h"},
      {"bank code 7Fh", 0x7F, 42 * kKit, "a drum-kit dump whose bank code is neither 00 nor 40h"},
  };
  ChangeTheInstrumentsKits();
  const Bytes before = Slice(0, img::kImageSize);
  const Bytes theirs = sim.Memory().drumKits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t refused = Model().RefusedCount();
    testing::internal::CaptureStderr();
    sim.SendMessage(sysex::BuildDump(Channel(), 0x12, c.code, 0, 0, Bytes(theirs.begin(), theirs.begin() + c.bytes)));
    Deliver();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Model().RefusedCount(), refused + 1);
    EXPECT_NE(said.find(std::string("Received data refused: ") + c.said), std::string::npos) << said;
    EXPECT_TRUE(Slice(0, img::kImageSize) == before) << "the refused dump changed the image";
  }

  // A reply cut short fails its request.
  sim.AddFault({Match::Function(0x72, 0x12), Fault::Action::kTruncate, static_cast<uint32_t>(15 * kKit)});
  const uint64_t refused = Model().RefusedCount();
  EXPECT_EQ(Link().RequestDrumKits(1, -1), linkstatus::kError);
  Deliver();
  EXPECT_EQ(Model().RefusedCount(), refused + 1);
  EXPECT_TRUE(Slice(0, img::kImageSize) == before) << "the refused reply changed the image";
}

}  // namespace
}  // namespace synthtest
