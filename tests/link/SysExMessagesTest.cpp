/*
 * Checks the SysEx messages from both sides: what the builders make is compared with bytes written
 * out by hand, and messages are put through sysex::Decode to see that their fields come back or
 * that they are refused with the right reason. H writes the expected bytes without using the
 * builders, and Decoded picks the wanted type out of the decoder's result. Decoded dumps and
 * requests point into the bytes they came from, so the tests keep those bytes in a variable while
 * they read the packed data or parameters. The sizes of packed dumps, the matching of templates
 * and the short channel messages are checked as well. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "link/ChannelMessages.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "link/UniversalMessages.h"

using sysex::Bytes;

namespace {

// Adds no F7 itself: the rest brings it, so that a bare dump header, which ends in 25h, can be
// written too. The cast is needed because 30h + ch is an int, which braces would not narrow to a
// byte.
Bytes H(uint8_t ch, uint8_t fn, std::initializer_list<uint8_t> rest) {
  Bytes m{0xF0, 0x42, static_cast<uint8_t>(0x30 + ch), 0x00, 0x01, 0x49, fn};
  for (uint8_t b : rest) m.push_back(b);
  return m;
}

// A wrong type is recorded as a failure and a default T is returned, so the test goes on where
// std::get would throw. When T points into the message, as a dump or a request does, m must
// outlive the result; a temporary is enough only for types that hold plain values.
template <class T>
T Decoded(const Bytes& m, uint8_t ch) {
  sysex::Message d = sysex::Decode(m, ch);
  EXPECT_TRUE(std::holds_alternative<T>(d)) << sysex::ParseErrorText(sysex::ErrorOf(d));
  return std::holds_alternative<T>(d) ? std::get<T>(d) : T{};
}

TEST(SysExMessages, RequestsHaveTheirBytes) {
  struct Case {
    Bytes built;
    Bytes expected;
  };
  // Numbers travel in seven-bit pieces. A parameter number is split by halves: 8000h has the
  // halves 80h and 00h and goes out as 01 00 00 00. A 32-bit value takes five pieces, highest
  // first, so FFFFFFFFh is 0F 7F 7F 7F 7F. Arpeggio pattern 1279 is 9 * 128 + 127, sent as 09 7F.
  // Where its step goes depends on the kind: with kind 6, step 5 is sent as 00 05, with kind 7 as
  // 05 00, and with kind 200 it is left out and both bytes are zero.
  const Case cases[] = {
      {sysex::BuildModeRequest(3), H(3, 0x12, {0xF7})},
      {sysex::BuildModeChange(0, 2), H(0, 0x4E, {0x02, 0xF7})},
      {sysex::BuildStateQuery(1), H(1, 0x55, {0x00, 0x00, 0xF7})},
      {sysex::BuildStateSet(1, 1), H(1, 0x55, {0x02, 0x01, 0xF7})},
      {sysex::BuildDumpRequest(15, 0x0F, 4, 0, 0), H(15, 0x72, {0x0F, 0x04, 0x00, 0x00, 0xF7})},
      {sysex::BuildDumpHeader(0, 0x00, 1, 0, 5), H(0, 0x73, {0x00, 0x01, 0x00, 0x05, 0x25})},
      {sysex::BuildCurrentBufferRequest(0, 2), H(0, 0x74, {0x02, 0xF7})},
      {sysex::BuildCurrentBufferHeader(0, 1), H(0, 0x75, {0x01, 0x25})},
      {sysex::BuildStoreRequest(0, 0x01, 6), H(0, 0x76, {0x01, 0x06, 0xF7})},
      {sysex::BuildWriteRequest(0, 0x00, 9, 127), H(0, 0x77, {0x00, 0x09, 0x00, 0x7F, 0xF7})},
      {sysex::BuildFunction79(0, 0x11), H(0, 0x79, {0x11, 0xF7})},
      {sysex::BuildParameterChange(0, 2, 0x8000, 0xFFFFFFFF),
       H(0, 0x41, {0x02, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7})},
      {sysex::BuildGlobalArrayParameter(0, 0x0123, 5),
       H(0, 0x4F, {0x00, 0x00, 0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x00, 0x05, 0xF7})},
      {sysex::BuildDrumKitParameter(0, 6, 50, 3, 1), H(0, 0x53, {0x06, 0x40, 0x08, 0x00, 0x03, 0, 0, 0, 0, 1, 0xF7})},
      {sysex::BuildArpPatternParameter(0, 0x0A, 1279, 5, 6, 2),
       H(0, 0x54, {0x0A, 0x09, 0x7F, 0x00, 0x05, 0x00, 0x06, 0, 0, 0, 0, 2, 0xF7})},
      {sysex::BuildArpPatternParameter(0, 0x0A, 1, 5, 7, 2),
       H(0, 0x54, {0x0A, 0x00, 0x01, 0x05, 0x00, 0x00, 0x07, 0, 0, 0, 0, 2, 0xF7})},
      {sysex::BuildArpPatternParameter(0, 0x0A, 1, 5, 200, 2),
       H(0, 0x54, {0x0A, 0x00, 0x01, 0x00, 0x00, 0x01, 0x48, 0, 0, 0, 0, 2, 0xF7})},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].built, cases[i].expected);
  }
  // The lengths hold for zero arguments too, as leading zero pieces are not dropped: a parameter
  // change is 7 bytes of header and function, 1 of section, 4 of parameter, 5 of value and the F7,
  // 18 in all.
  EXPECT_EQ(sysex::BuildModeRequest(0).size(), 8u);
  EXPECT_EQ(sysex::BuildParameterChange(0, 0, 0, 0).size(), 18u);
  EXPECT_EQ(sysex::BuildArpPatternParameter(0, 0, 0, 0, 0, 0).size(), 20u);
  EXPECT_EQ(sysex::BuildWriteRequest(0, 0, 0, 0).size(), 12u);
}

TEST(SysExMessages, RefusesArgumentsOutOfRange) {
  // An empty message is how a builder refuses, so a caller has to look for it before sending. Kits
  // run from 0 to 57 and patterns from 0 to 1279; the values here lie just outside.
  EXPECT_TRUE(sysex::BuildDrumKitParameter(0, 6, 58, 0, 0).empty());
  EXPECT_TRUE(sysex::BuildDrumKitParameter(0, 6, -1, 0, 0).empty());
  EXPECT_TRUE(sysex::BuildArpPatternParameter(0, 0, 1280, 0, 0, 0).empty());
  EXPECT_TRUE(sysex::BuildArpPatternParameter(0, 0, -1, 0, 0, 0).empty());
  // A channel never spills out of the header's low nibble.
  EXPECT_EQ(sysex::Header(0x7F, sysex::Fn::kDump)[2], 0x3F);
}

TEST(SysExMessages, ParameterMessagesRoundTrip) {
  // Chosen around the seven-bit borders: 7Fh is the last value that fits in one piece and 80h the
  // first that needs two. 80000000h has only its top bit set, which must survive in the fifth
  // piece as 08.
  const uint32_t values[] = {0, 1, 0x7F, 0x80, 0x12345678, 0xFFFFFFFF, 0x80000000};
  // 0080h sets the top bit of the low half alone and 8000h that of the high half alone, so a
  // mix-up of the two halves would show.
  const uint16_t params[] = {0, 0x7F, 0x80, 0x0100, 0x6215, 0x7FFF, 0x8000, 0xFFFF};
  for (uint32_t v : values) {
    for (uint16_t p : params) {
      auto pc = Decoded<sysex::ParameterChange>(sysex::BuildParameterChange(5, 0x08, p, v), 5);
      EXPECT_EQ(pc.fn, sysex::Fn::kParameterChange);
      EXPECT_EQ(pc.section, 0x08);
      EXPECT_EQ(pc.parameter, p);
      EXPECT_EQ(pc.value, v);
      auto ga = Decoded<sysex::ParameterChange>(sysex::BuildGlobalArrayParameter(5, p, v), 5);
      EXPECT_EQ(ga.fn, sysex::Fn::kGlobalArrayParameter);
      EXPECT_EQ(ga.parameter, p);
      EXPECT_EQ(ga.value, v);
    }
  }
  // Runs over all the kits, and so across the step from 41 to 42, where the bank code changes.
  for (int kit = 0; kit <= 57; ++kit) {
    auto d = Decoded<sysex::DrumKitParameter>(sysex::BuildDrumKitParameter(0, 6, kit, 0x21, 0x1234), 0);
    EXPECT_EQ(d.kit, kit);
    EXPECT_EQ(d.parameter, 0x21);
    EXPECT_EQ(d.value, 0x1234u);
  }
  struct Arp {
    int pattern, step, kind, expectStep;
  };
  // The step comes back for kinds 6, 7 and 22 but reads as 0 for kinds 3 and 23, which do not
  // carry it. Pattern 640 is 5 * 128, so its low piece is zero.
  for (Arp a : {Arp{0, 9, 6, 9}, Arp{1279, 63, 7, 63}, Arp{640, 12, 22, 12}, Arp{5, 12, 23, 0}, Arp{5, 12, 3, 0}}) {
    auto d = Decoded<sysex::ArpPatternParameter>(sysex::BuildArpPatternParameter(0, 3, a.pattern, a.step, a.kind, 77), 0);
    EXPECT_EQ(d.selector, 3);
    EXPECT_EQ(d.pattern, a.pattern);
    EXPECT_EQ(d.step, a.expectStep);
    EXPECT_EQ(d.kind, a.kind);
    EXPECT_EQ(d.value, 77u);
  }
}

TEST(SysExMessages, DrumKitCodes) {
  // Kits up to 41 go out under bank code 00 with their own number, those from 42 on under 40h with
  // the number less 42: 50 becomes 40 08 and 57 becomes 40 0F.
  EXPECT_EQ(*sysex::EncodeDrumKit(50), (std::array<uint8_t, 2>{0x40, 0x08}));
  EXPECT_EQ(*sysex::EncodeDrumKit(41), (std::array<uint8_t, 2>{0x00, 41}));
  EXPECT_EQ(*sysex::EncodeDrumKit(57), (std::array<uint8_t, 2>{0x40, 0x0F}));
  EXPECT_EQ(sysex::DecodeDrumKit(0x40, 0x08), 50);
  // Decoding is wider than encoding: kit 50 is also taken under bank code 00 with its plain
  // number, a form that EncodeDrumKit does not make. Both forms end at kit 57, so 42 + 16 = 58 is
  // refused just as a plain 58 is.
  EXPECT_EQ(sysex::DecodeDrumKit(0x00, 50), 50);
  EXPECT_EQ(sysex::DecodeDrumKit(0x40, 16), std::nullopt);
  EXPECT_EQ(sysex::DecodeDrumKit(0x00, 58), std::nullopt);
  EXPECT_EQ(sysex::DecodeDrumKitBank(0x40), 1);
  EXPECT_EQ(sysex::DecodeDrumKitBank(0x00), 0);
  EXPECT_EQ(sysex::DecodeCombinationBank(3), 3);
  // A code with bit 6 set reads as (code & 7Fh) - 57, which is never one of the banks 0-6.
  EXPECT_EQ(sysex::DecodeCombinationBank(0x40), std::nullopt);
  // By that reading 40h gives 64 - 57 = 7, one past the last bank, and 7Fh gives 127 - 57 = 70.
  EXPECT_EQ(sysex::DecodeCombinationBank(0x7F), std::nullopt);
  EXPECT_EQ(sysex::DecodeCombinationBank(7), std::nullopt);
  // A received drum-kit message with a kit out of range is refused.
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(H(0, 0x53, {6, 0x40, 0x10, 0, 1, 0, 0, 0, 0, 0, 0xF7}), 0)),
            sysex::ParseError::kOutOfRange);
}

TEST(SysExMessages, StatusRepliesMapToLinkStatus) {
  struct Case {
    uint8_t byte;
    LinkStatus status;
  };
  // Zero is success; 01 to 05 and 40h are added to C0000000h. Other codes fall together into
  // C00000FFh, tried here with the neighbours 06 and 41h and with the highest data byte, 7Fh. The
  // raw byte stays readable in status whatever it maps to.
  for (Case c : {Case{0x00, 0}, Case{0x01, 0xC0000001}, Case{0x02, 0xC0000002}, Case{0x03, 0xC0000003},
                 Case{0x04, 0xC0000004}, Case{0x05, 0xC0000005}, Case{0x40, 0xC0000040}, Case{0x41, 0xC00000FF},
                 Case{0x06, 0xC00000FF}, Case{0x7F, 0xC00000FF}}) {
    auto r = Decoded<sysex::StatusReply>(sysex::BuildStatusReply(2, c.byte), 2);
    EXPECT_EQ(r.status, c.byte);
    EXPECT_EQ(r.result, c.status) << int(c.byte);
  }
}

TEST(SysExMessages, InstrumentMessagesRoundTrip) {
  auto md = Decoded<sysex::ModeData>(sysex::BuildModeData(4, 2, {1, 2, 3}, 0x1C), 4);
  EXPECT_EQ(md.mode, 2);
  EXPECT_EQ(md.details, (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(md.flags, 0x1C);
  EXPECT_EQ(Decoded<sysex::ModeChange>(sysex::BuildModeChange(4, 6), 4).mode, 6);
  auto st = Decoded<sysex::StateMessage>(sysex::BuildStateReply(4, 1), 4);
  EXPECT_EQ(st.sub, sysex::kStateReply);
  EXPECT_EQ(st.value, 1);
  auto n = Decoded<sysex::Notification>(sysex::BuildNotification(4, 0, 3), 4);
  EXPECT_EQ(n.code, 0);
  EXPECT_EQ(n.value, 3);
  const Bytes countMsg = sysex::BuildExBankCount(4, 2);  // the result views into it
  auto count = Decoded<sysex::Dump>(countMsg, 4);
  EXPECT_EQ(count.kind, 0x13);
  // Asserted, not just expected, because the next lines read the first packed byte.
  ASSERT_EQ(count.packed.size(), 1u);
  EXPECT_EQ(count.packed[0], 2);
  // A count of 2 announces a list of 240 bytes; packing adds one byte for each started group of
  // seven, 240 / 7 rounded up to 35. With a count of 0 no list follows.
  EXPECT_EQ(sysex::AnnouncedExBankListPacked(count.packed[0]), 240u + 35u);
  EXPECT_EQ(sysex::AnnouncedExBankListPacked(0), 0u);

  const Bytes reqMsg = sysex::BuildDumpRequest(4, 0x16, 0, 9, 127);
  auto req = Decoded<sysex::Request>(reqMsg, 4);
  EXPECT_EQ(req.fn, sysex::Fn::kDumpRequest);
  EXPECT_EQ(Bytes(req.params.begin(), req.params.end()), (Bytes{0x16, 0, 9, 127}));
}

TEST(SysExMessages, DumpsCarryPackedDataOfTheirKind) {
  for (const auto& k : sysex::DumpKinds()) {
    // Without a data size there is no total to work out, so such kinds are passed over.
    if (k.dataSizes[0] == 0) continue;
    SCOPED_TRACE(int(k.kind));
    EXPECT_EQ(sysex::DumpTotal(k.dataSizes[0]), k.total);
  }
  // A dump is 12 bytes up to and including the 25h, the packed data and the F7. For 139648 bytes
  // the packing adds 19950, so the total is 139648 + 19950 + 13 = 159611.
  EXPECT_EQ(sysex::DumpTotal(139648), 159611u);
  EXPECT_EQ(sysex::DumpTotal(506224), 578555u);
  // The header of a current-buffer dump is three bytes shorter, as it has the buffer number where
  // a dump has four bytes: 2446 packed bytes make 2456 here, against 2459 for a program dump with
  // the same amount of data.
  EXPECT_EQ(sysex::CurrentBufferTotal(sysex::CurrentBufferDataSize(0)), 2456u);
  EXPECT_EQ(sysex::CurrentBufferTotal(sysex::CurrentBufferDataSize(1)), 2273u);
  EXPECT_EQ(sysex::CurrentBufferTotal(sysex::CurrentBufferDataSize(2)), 2273u);

  Bytes program(2140);
  // The product wraps at 256 and 37 is odd, so all byte values occur, including those above 7Fh
  // whose top bit the packing has to carry separately.
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(i * 37);
  Bytes dump = sysex::BuildDump(0, 0x00, 3, 0, 17, program);
  ASSERT_EQ(dump.size(), 2459u);
  auto d = Decoded<sysex::Dump>(dump, 0);
  EXPECT_EQ(d.kind, 0);
  EXPECT_EQ(d.p1, 3);
  EXPECT_EQ(d.p3, 17);
  EXPECT_EQ(d.p4, 0x25);
  Bytes back;
  ASSERT_TRUE(sysex::Unpack(d.packed.data(), d.packed.size(), back));
  EXPECT_EQ(back, program);

  Bytes current = sysex::BuildCurrentBufferDump(0, 1, Bytes(1980, 0xAA));
  ASSERT_EQ(current.size(), 2273u);
  auto c = Decoded<sysex::CurrentBufferDump>(current, 0);
  EXPECT_EQ(c.buffer, 1);
  // 2263 packed bytes are 282 full groups of eight and one of seven, which give 282 * 7 + 6 =
  // 1980.
  EXPECT_EQ(sysex::UnpackedLength(c.packed.size()), 1980u);
}

TEST(SysExMessages, EditorRequestsDecodeBackToTheirParameters) {
  struct Case {
    Bytes m;
    sysex::Fn fn;
    Bytes params;
  };
  // The parameters are what stands between the function byte and the F7. A write request has four
  // of them although its builder takes three values after the channel: a zero goes out before the
  // last.
  const Case cases[] = {
      {sysex::BuildModeRequest(7), sysex::Fn::kModeRequest, {}},
      {sysex::BuildDumpRequest(7, 0x02, 0, 1, 5), sysex::Fn::kDumpRequest, {0x02, 0, 1, 5}},
      {sysex::BuildCurrentBufferRequest(7, 1), sysex::Fn::kCurrentBufferRequest, {1}},
      {sysex::BuildStoreRequest(7, 0x17, 0), sysex::Fn::kStoreRequest, {0x17, 0}},
      {sysex::BuildWriteRequest(7, 1, 6, 99), sysex::Fn::kWriteRequest, {1, 6, 0, 99}},
      {sysex::BuildFunction79(7, 0x40), sysex::Fn::kFunction79, {0x40}},
  };
  for (const auto& c : cases) {
    // The message lives in the table, so the parameters can still be read after the call.
    auto r = Decoded<sysex::Request>(c.m, 7);
    EXPECT_EQ(r.fn, c.fn);
    EXPECT_EQ(Bytes(r.params.begin(), r.params.end()), c.params);
  }
  auto query = Decoded<sysex::StateMessage>(sysex::BuildStateQuery(7), 7);
  EXPECT_EQ(query.sub, sysex::kStateQuery);
  auto set = Decoded<sysex::StateMessage>(sysex::BuildStateSet(7, 1), 7);
  EXPECT_EQ(set.sub, sysex::kStateSet);
  EXPECT_EQ(set.value, 1);
}

TEST(SysExMessages, ForeignMessagesAreRefusedWithAReason) {
  struct Case {
    Bytes m;
    sysex::ParseError error;
  };
  // Covers empty input, a foreign channel, maker or model, missing fields, bytes above 7Fh both in
  // a field and in packed data, and a function the decoder does not know. A dump of kind 13h
  // without its count byte is too short even though its header is complete. In the last case the
  // pattern reads as 127 * 128 + 127 = 16383, far above 1279.
  const Case cases[] = {
      {{}, sysex::ParseError::kTooShort},
      {{0xF0, 0x42, 0x30, 0x00, 0xF7}, sysex::ParseError::kTooShort},
      {H(1, 0x24, {0x00, 0xF7}), sysex::ParseError::kNotOurs},  // other channel
      {{0xF0, 0x43, 0x30, 0x00, 0x01, 0x49, 0x24, 0x00, 0xF7}, sysex::ParseError::kNotOurs},
      {{0xF0, 0x42, 0x30, 0x00, 0x01, 0x48, 0x24, 0x00, 0xF7}, sysex::ParseError::kNotOurs},
      {H(0, 0x24, {0xF7}), sysex::ParseError::kTooShort},
      {H(0, 0x41, {0x00, 0x00, 0x00, 0xF7}), sysex::ParseError::kTooShort},
      {H(0, 0x42, {0x02, 0x00, 0x00, 0x00, 0xF7}), sysex::ParseError::kTooShort},
      {H(0, 0x78, {0x00, 0x01, 0x00, 0xF7}), sysex::ParseError::kTooShort},
      {H(0, 0x24, {0x80, 0xF7}), sysex::ParseError::kNotSevenBit},
      {H(0, 0x73, {0x00, 0x00, 0x00, 0x00, 0x25, 0x01, 0x99, 0xF7}), sysex::ParseError::kNotSevenBit},
      {H(0, 0x13, {0xF7}), sysex::ParseError::kUnknownFunction},
      {H(0, 0x73, {0x13, 0x00, 0x00, 0x00, 0x25, 0xF7}), sysex::ParseError::kTooShort},
      {H(0, 0x54, {0x00, 0x7F, 0x7F, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xF7}), sysex::ParseError::kOutOfRange},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sysex::ErrorOf(sysex::Decode(cases[i].m, 0)), cases[i].error);
    EXPECT_NE(sysex::ParseErrorText(cases[i].error), nullptr);
  }
}

TEST(SysExMessages, IdentityReply) {
  const uint8_t version[4] = {0x01, 0x02, 0x03, 0x04};
  Bytes reply = sysex::BuildIdentityReply(5, 0x10, 0x00, version);
  ASSERT_EQ(reply.size(), 15u);
  auto id = Decoded<sysex::IdentityReply>(reply, 0);  // any channel: the reply sets it
  EXPECT_EQ(id.device, 5);
  EXPECT_EQ(id.channel, 5);
  // The number is made of the first three version bytes; the fourth is found only in the identity
  // bytes below.
  EXPECT_EQ(id.version, 0x010203u);
  EXPECT_EQ(id.identity, (std::array<uint8_t, 9>{0x42, 0x49, 0x01, 0x10, 0x00, 1, 2, 3, 4}));

  // A device byte of 16 or more (7Fh: all devices) never becomes a channel.
  for (uint8_t dev : {uint8_t{16}, uint8_t{0x7F}}) {
    auto other = Decoded<sysex::IdentityReply>(sysex::BuildIdentityReply(dev, 0, 0, version), 0);
    EXPECT_EQ(other.device, dev);
    EXPECT_EQ(other.channel, std::nullopt);
  }
  Bytes family2 = reply;
  // The identity bytes start at index 5 with 42h, so index 6 holds 49h and index 7 the 01 that is
  // changed here.
  family2[7] = 0x02;  // family 49 02
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(family2, 0)), sysex::ParseError::kNotOurs);
  Bytes other = reply;
  other[5] = 0x41;
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(other, 0)), sysex::ParseError::kNotOurs);
  // Cuts off the last version byte and the F7.
  Bytes shortReply(reply.begin(), reply.begin() + 13);
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(shortReply, 0)), sysex::ParseError::kTooShort);
}

TEST(SysExMessages, UniversalMessages) {
  EXPECT_EQ(sysex::BuildIdentityRequest(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  EXPECT_EQ(sysex::BuildGmSystemOn(), (Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(sysex::BuildMasterVolume(3, 100), (Bytes{0xF0, 0x7F, 0x03, 0x04, 0x01, 100, 100, 0xF7}));
  EXPECT_EQ(Decoded<sysex::MasterVolume>({0xF0, 0x7F, 0x02, 0x04, 0x01, 0x01, 0x00, 0xF7}, 2).value, 128);
  // The builder puts the same seven-bit volume into both bytes, so 7Fh reaches the top of the
  // 14-bit range: 127 * 128 + 127 = 3FFFh.
  EXPECT_EQ(Decoded<sysex::MasterVolume>(sysex::BuildMasterVolume(2, 0x7F), 2).value, 0x3FFF);
  // The message names channel 1 and the decoder is asked for channel 2, so it is refused although
  // its form is right.
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(Bytes{0xF0, 0x7F, 0x01, 0x04, 0x01, 0x01, 0x00, 0xF7}, 2)),
            sysex::ParseError::kNotOurs);
  EXPECT_EQ(sysex::ErrorOf(sysex::Decode(Bytes{0xF0, 0x7F, 0x02, 0x04, 0x01, 0x01, 0xF7}, 2)),
            sysex::ParseError::kTooShort);
}

TEST(SysExMessages, Templates) {
  Bytes reply = sysex::BuildStatusReply(0, 3);
  // A template is compared with the beginning of a message: the bare header matches a status reply
  // with any code, and with 00 added only the one that reports success.
  Bytes errorTemplate = sysex::Header(0, sysex::Fn::kStatusReply);
  Bytes doneTemplate = errorTemplate;
  doneTemplate.push_back(0x00);
  EXPECT_TRUE(sysex::MatchesTemplate(reply, errorTemplate));
  EXPECT_FALSE(sysex::MatchesTemplate(reply, doneTemplate));
  Bytes any = sysex::Header(0, sysex::Fn::kCurrentBufferDump);
  // FFh stands for any byte. It cannot be mistaken for a wanted value, since data bytes within a
  // SysEx message stay below 80h.
  any.push_back(0xFF);
  EXPECT_TRUE(sysex::MatchesTemplate(sysex::BuildCurrentBufferDump(0, 2, Bytes(3)), any));
  // A message that ends before the template does is no match.
  EXPECT_FALSE(sysex::MatchesTemplate(Bytes{0xF0, 0x42}, any));
}

TEST(ChannelMessages, Bytes) {
  using midimsg::ShortMessage;
  EXPECT_EQ(midimsg::AllSoundOff(2), (ShortMessage{{0xB2, 0x78, 0x00}, 3}));
  EXPECT_EQ(midimsg::AllNotesOff(15), (ShortMessage{{0xBF, 0x7B, 0x00}, 3}));
  EXPECT_EQ(midimsg::LocalControl(0, true), (ShortMessage{{0xB0, 0x7A, 0x7F}, 3}));
  EXPECT_EQ(midimsg::LocalControl(0, false), (ShortMessage{{0xB0, 0x7A, 0x00}, 3}));
  // The bank goes out first, in controllers 0 and 32 (20h), because a receiver applies it when the
  // program change arrives. 121 is 79h.
  auto pc = midimsg::BankSelectProgramChange(0, 121, 2, 5);
  EXPECT_EQ(pc[0], (ShortMessage{{0xB0, 0x00, 0x79}, 3}));
  EXPECT_EQ(pc[1], (ShortMessage{{0xB0, 0x20, 0x02}, 3}));
  // A program change has two bytes; the third is unused and stays zero, so that whole messages can
  // be compared.
  EXPECT_EQ(pc[2], (ShortMessage{{0xC0, 0x05, 0x00}, 2}));
  // Only the low seven bits are kept, so 85h becomes 05 and cannot pass for a status byte.
  EXPECT_EQ(midimsg::SongSelect(0x85), (ShortMessage{{0xF3, 0x05, 0x00}, 2}));
  // A channel above 15 cannot turn a controller into a system message.
  EXPECT_EQ(midimsg::AllSoundOff(0x7F).bytes[0], 0xBF);
}

}  // namespace
