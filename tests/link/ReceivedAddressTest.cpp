// A received dump whose address names nothing of its kind is refused before any of it reaches the
// model: the musician is told, a request waiting for it fails, and a dump of the same kind
// addressed as its kind allows still lands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/DumpAddress.h"
#include "link/SysExMessages.h"
#include "tests/link/LinkTestSupport.h"

namespace {

using linktest::Bytes;
using plimb2sim::Fault;
using plimb2sim::Match;

Bytes Header(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) { return sysex::BuildDumpHeader(0, kind, p1, p2, p3); }

// Bytes 7 to 10 of a dump: its kind and address.
std::string Address(const Bytes& m) {
  std::string out;
  char b[4];
  for (size_t i = 7; i < 11 && i < m.size(); ++i) {
    std::snprintf(b, sizeof b, "%s%02X", out.empty() ? "" : " ", m[i]);
    out += b;
  }
  return out;
}

TEST(DumpAddress, EachKindTakesOnlyTheAddressesItsTableGives) {
  struct Case {
    Bytes header;
    bool refused;
  };
  const std::vector<Case> cases = {
      {Header(0x19, 0, 0, 0x7F), false},     // favorite 127
      {Header(0x19, 0, 0x7F, 0x7F), true},   // the second address byte read as part of the favorite
      {Header(0x19, 0x7F, 0, 5), true},
      {Header(0x00, 3, 0, 5), false},        // program bank 3, program 5
      {Header(0x00, 3, 1, 5), true},
      {[] {
         Bytes h = Header(0x00, 3, 0, 5);
         h[8] = 0x83;  // no data byte
         return h;
       }(),
       true},
      {Header(0x01, 0x41, 0, 127), false},   // a combination bank code: the model judges it
      {Header(0x01, 0x41, 2, 127), true},
      {Header(0x02, 0, 1, 0x7F), false},     // multi bit 7, bits 0-6
      {Header(0x02, 0, 2, 0), true},
      {Header(0x02, 1, 0, 0), true},
      {Header(0x03, 0, 0, 0), false},
      {Header(0x03, 0, 1, 0), true},
      {Header(0x04, 0x40, 0, 15), false},
      {Header(0x04, 0x40, 1, 15), true},
      {Header(0x08, 0, 0, 70), false},
      {Header(0x09, 0, 3, 70), true},
      {Header(0x0F, 9, 0, 0), false},
      {Header(0x0F, 9, 0, 1), true},
      {Header(0x11, 6, 0, 0), false},
      {Header(0x11, 6, 5, 0), true},
      {Header(0x12, 0x40, 0, 0), false},
      {Header(0x12, 0x00, 0, 0x2A), true},
      {Header(0x14, 0x40, 0, 0), false},
      {Header(0x14, 0x20, 0, 0), true},
      {Header(0x15, 0x00, 1, 0x7F), false},
      {Header(0x15, 0x00, 2, 0), true},
      {Header(0x16, 0, 9, 0x7F), false},     // pattern 1279's bits 7-13
      {Header(0x16, 0, 10, 0), true},
      {Header(0x17, 0, 0, 0), false},
      {Header(0x17, 0x10, 0, 0), true},
      {Header(0x1A, 7, 0, 0), false},
      {Header(0x1A, 7, 0, 16), true},
      {Header(0x1B, 0, 0, 0), false},
      {Header(0x1B, 0, 0, 0x7F), true},
      {Header(0x1C, 0, 0, 0), false},
      {Header(0x1C, 1, 0, 0), true},
      {Header(0x33, 0x7F, 0x7F, 0x7F), false},  // no kind the link decodes
  };
  for (const Case& c : cases) {
    const std::string fault = dumpaddress::Fault(c.header);
    EXPECT_EQ(!fault.empty(), c.refused) << Address(c.header) << ": " << fault;
  }
  EXPECT_EQ(dumpaddress::Fault(Header(0x19, 0, 0x7F, 0x7F)),
            "dump 73 19 00 7F 7F (one favorite): address byte 2 is 7F, not 00");
}

class ReceivedAddressTest : public linktest::LinkFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect());
    model.Clear();
  }
  void Deliver() {
    ASSERT_TRUE(sim.WaitIdle(5000));
    ASSERT_TRUE(backend.Flush());
  }
  static Bytes Dump(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3) {
    const sysex::DumpKindInfo* info = sysex::FindDumpKind(kind);
    return sysex::BuildDump(0, kind, p1, p2, p3, Bytes(info->dataSizes[0], 0x11));
  }
};

// The panel's dumps: each refused one is told once and reaches no decoder; the same kind with its
// own address lands.
TEST_F(ReceivedAddressTest, ADumpAddressedOutsideItsKindReachesNoDecoderAndIsTold) {
  struct Case {
    Bytes dump;
    const char* decoder;
    bool refused;
  };
  const std::vector<Case> cases = {
      {Dump(0x19, 0, 0x7F, 0x7F), "OnFavorites", true},
      {Dump(0x19, 0, 0, 0x7F), "OnFavorites", false},
      {Dump(0x00, 3, 0x7F, 5), "OnPrograms", true},
      {Dump(0x03, 0, 0, 1), "OnGlobal", true},
      {Dump(0x04, 0, 2, 5), "OnDrumKits", true},
      {Dump(0x16, 0, 0x7F, 0x7F), "OnArpPatterns", true},
      {Dump(0x16, 0, 1, 0x7F), "OnArpPatterns", false},
      // A long one in many pieces: refused at its header, the rest neither unpacked nor offered.
      {Dump(0x0F, 3, 0, 0x40), "OnPrograms", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Address(c.dump));
    model.Clear();
    sim.SendMessage(c.dump, 512);
    Deliver();
    EXPECT_EQ(model.Named(c.decoder).size(), c.refused ? 0u : 1u);
    const std::vector<std::string> told = model.Told();
    ASSERT_EQ(told.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(told[0].rfind("Received data refused: dump 73 " + Address(c.dump), 0), 0u) << told[0];
    }
  }
  EXPECT_FALSE(link->Request().IsActive());
}

// A request whose answer comes addressed outside its kind fails at once with an error instead of
// taking it, or of waiting out its time-out.
TEST_F(ReceivedAddressTest, ARequestAnsweredWithADumpAddressedOutsideItsKindFails) {
  sim.AddFault({Match::Function(0x72, 0x03), Fault::Action::kSilent});
  plimb2::RunLoop::TargetId target = loop.NewTarget();
  const plimb2::RunLoop::TimerId timer = loop.AddTimer(target, [&] { sim.SendMessage(Dump(0x03, 0, 0x40, 0)); });
  loop.StartTimer(timer, 1, 0);
  EXPECT_EQ(link->RequestGlobal(), linkstatus::kError);
  loop.Purge(target);
  EXPECT_TRUE(model.Named("OnGlobal").empty());
  EXPECT_EQ(model.Told().size(), 1u);
}

}  // namespace
