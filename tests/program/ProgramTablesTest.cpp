#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "model/ParamTable.h"
#include "model/RecordHelpers.h"
#include "model/SharedLists.h"
#include "model/program/OscTable.h"
#include "model/program/ProgPlayTable.h"

namespace {

// The init program as runs of "offset: bytes" (hexadecimal bytes), every other byte 0.
constexpr const char* kInitProgRuns = R"(
89: 10 02 00 40 00 7F 7F; 165: 10 03 00 40 00 7F 7F; 241: 10 04 00 40 00 7F 7F;
317: 10 05 00 40 00 7F 7F; 393: 10 06 00 40 00 7F 7F; 469: 10; 537: 10; 543: 7F; 609: 10;
612: 7F; 618: 01 01 7F; 636: 7F 40 00 28; 652: 01; 657: 7F 00 7F 00 09 10; 669: 20;
674: 0C 11 50 80 00 7F 00 7F 01; 708: 30 10;
712: B0 B2 B4 B6 BA BD BF B5 BB CC CB EB 00 32 64 00 01;
1236: E0 2E; 1246: 0C 11 50 80 00 7F 00 7F 01; 1258: 01 02 03 04 05 01; 1268: 7F;
1274: 01 02 03 04 05 01; 1284: 7F; 1289: 48 02 05; 1294: 7F; 1297: 05 0B;
1302: 01 01 00 7F 00 7F 7F 7F; 1312: 9D 1E 00 1E 00 1E 27; 1324: 26; 1328: 0E; 1332: 0E;
1344: 06 04; 1348: 13; 1357: 0F;
1364: 29 3C 54 CE CE 32 32 00 29 3C 54 CE CE 32 32 00 01; 1384: 7F; 1392: 7F; 1400: 7F;
1408: 7F; 1412: 01; 1416: 01; 1420: 01; 1425: 01 7F; 1429: 44; 1440: 06 01; 1444: 0D;
1452: 13; 1457: 44; 1468: 06 01; 1472: 0D; 1480: 13; 1488: 0E; 1504: 0A; 1509: 28 02 FE 02;
1516: 03 14; 1524: 0E; 1528: 0E; 1532: 12; 1541: 63 63 63; 1560: 0E; 1564: 0E; 1568: 12;
1577: 63 63 63; 1597: 06 06 06; 1602: 63 46 00 46 00 46 00 0E; 1618: 0E;
1632: 29 3C 54 CE CE 32 32 00 7F; 1652: 14; 1656: 14; 1662: 63 28 63 28 63 11 00 06 06 06 0E;
1681: 0E; 1696: 29 3C 54; 1704: 0D; 1709: 40 7F 7F; 1717: 02; 1741: 02;
1760: 01; 1764: 7F; 1772: 7F; 1780: 7F; 1788: 7F; 1792: 01; 1796: 01; 1800: 01; 1805: 01 7F;
1809: 44; 1820: 06 01; 1824: 0D; 1832: 13; 1837: 44; 1848: 06 01; 1852: 0D; 1860: 13;
1868: 0E; 1884: 0A; 1889: 28 02 FE 02; 1896: 03 14; 1904: 0E; 1908: 0E; 1912: 12;
1921: 63 63 63; 1940: 0E; 1944: 0E; 1948: 12; 1957: 63 63 63; 1977: 06 06 06;
1982: 63 46 00 46 00 46 00 0E; 1998: 0E; 2012: 29 3C 54 CE CE 32 32 00 7F; 2032: 14;
2036: 14; 2042: 63 28 63 28 63 11 00 06 06 06 0E; 2061: 0E; 2076: 29 3C 54; 2084: 0D;
2089: 40 7F 7F; 2097: 02; 2121: 02
)";

std::vector<uint8_t> ExpectedInitProg() {
  std::vector<uint8_t> record(program::kRecordSize, 0);
  std::memcpy(record.data(), "InitProg", 8);
  for (int i = 8; i < 24; ++i) record[static_cast<size_t>(i)] = ' ';
  std::string text(kInitProgRuns);
  for (char& c : text)
    if (c == ';' || c == '\n') c = ' ';
  std::istringstream in(text);
  std::string word;
  size_t at = 0;
  while (in >> word) {
    if (word.back() == ':') {
      at = std::stoul(word.substr(0, word.size() - 1));
      continue;
    }
    record.at(at++) = static_cast<uint8_t>(std::stoul(word, nullptr, 16));
  }
  for (size_t s = 0; s < 64; ++s) {
    record[725 + 8 * s] = 0x32;
    record[726 + 8 * s] = 0x64;
  }
  for (size_t offset : {728, 760, 792, 824}) record[offset] = 0x01;
  return record;
}

TEST(InitProg, HoldsEveryByteOfTheInitProgram) {
  const std::vector<uint8_t> expected = ExpectedInitProg();
  const uint8_t* record = program::InitProgRecord();
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(record[i], expected[i]) << "byte " << i;
}

// The rows whose initial value is their default (flags 0x10 and above) start at the init
// program's value, as do all the others, which read it from the record.
TEST_F(ProgramFixture, EveryRowStartsAtTheInitProgramsValue) {
  for (Q52730::ISection* section : {static_cast<Q52730::ISection*>(&play),
                                    static_cast<Q52730::ISection*>(&osc())}) {
    for (int32_t i = 0; i < section->GetParamCount(); ++i) {
      CParamRow row;
      ASSERT_TRUE(section->GetParamInfoByIndex(i, row));
      if (row.id == kNoParamId || row.kind < kParamNumber || (row.flags & kLocalRowFlags)) continue;
      EXPECT_EQ(row.initialValue, section->GetStoredValue(row.id))
          << "row " << i << " id 0x" << std::hex << row.id;
    }
  }
}

struct ByteCase {
  bool oscillator;  // false: program play section
  int32_t id;
  int32_t value;
  std::vector<std::pair<int32_t, uint8_t>> bytes;  // record offset, byte after the write
};

// One or two parameters of every block, each written alone into the init program.
const ByteCase kByteCases[] = {
    // Effect routing and master effects.
    {false, 0x0A02, 5, {{240, 0x05}}},      // IFX3 type
    {false, 0x0A06, 1, {{165, 0x50}}},      // IFX2 on, beside bit 4
    {false, 0x0A0D, 20, {{320, 0x14}}},     // IFX4 pan
    {false, 0x0A13, 1, {{397, 0x07}}},      // IFX5 bus "Off": its code 7
    {false, 0x0A19, 33, {{95, 0x21}}},      // IFX1 send 2
    {false, 0x0A1F, 2, {{169, 0x20}}},      // IFX2 control bus, bits 4-5
    {false, 0x0A24, 6, {{172, 0x06}}},
    {false, 0x0A2A, 1, {{241, 0x90}}},      // IFX3 chain, bit 7
    {false, 0x0A2D, 5, {{166, 0x05}}},      // IFX2 chain destination IFX5
    {false, 0x1001, 120, {{536, 0x78}}},    // MFX2 type
    {false, 0x1007, 1, {{542, 0x01}}},      // chain order
    // Audio inputs, drum track, step sequencer.
    {false, 0x1406, 10, {{637, 0x0A}}},     // audio input 2 pan
    {false, 0x1303, 6, {{624, 0x0C}}},      // audio input 1 bus "Off": code 12
    {false, 0x201, 300, {{652, 0x2C}, {653, 0x01}}},
    {false, 0x209, -5, {{660, 0xFB}}},
    {false, 0x508, 60, {{715, 0xBC}}},      // lane 3 note, beside its filter bit
    {false, 0x52A, 0x0FFF, {{768, 0xFF}, {769, 0x0F}}},  // step 5 lanes
    {false, 0x5D7, 128, {{1230, 0x80}}},    // step 63 velocity "(N/A)"
    // Tempo, arpeggiator, bank/program slots, program common.
    {false, 0x600, 14050, {{1236, 0xE2}, {1237, 0x36}}},
    {false, 0x705, -100, {{1250, 0x9C}}},
    {false, 0x708, 1, {{1247, 0x15}}},
    {false, 0x900, 6 * 128 + 5, {{1282, 0x05}, {1283, 0x06}}},  // UA005
    {false, 0x904, 7, {{1279, 0x0D}}},      // slot 2 bus "Off": code 13
    {false, 0x803, -1200, {{1256, 0x50}, {1257, 0xFB}}},
    {false, 0x80A, 6, {{1260, 0x0C}}},      // slot 1 routing to IFX3 "Off"
    {false, 0x100, 17, {{1298, 0x11}}},     // category beside the sub-category
    {false, 0x10B, 1, {{1303, 0x41}}},      // SW2 momentary
    {false, 0x114, 5, {{616, 0x05}}},
    {false, 0x1802, 1, {{1288, 0x80}}},     // voice assign through its program play id
    // Oscillator common, pitch EG, common LFO, common key track.
    {true, 0x05, 0, {{1289, 0x40}}},
    {true, 0x0F, 26, {{1299, 0x1A}}},
    {true, 0x100, 50, {{1312, 0x32}}},
    {true, 0x114, 10, {{1320, 0x0A}}},
    {true, 0x200, 17, {{1356, 0x11}}},
    {true, 0x203, 37, {{1359, 0x25}}},
    {true, 0x20E, 9, {{1344, 0x09}}},
    {true, 0x2206, -100, {{1378, 0x9C}}},
    // Oscillator 1.
    {true, 0x30F, 0, {{1400, 0x00}}},       // slot 2 level
    {true, 0x317, 1, {{1409, 0x80}}},
    {true, 0x321, 97, {{1424, 0x61}}},
    {true, 0x503, 99, {{1457, 0x63}}},      // LFO 2 frequency
    {true, 0x602, -1200, {{1486, 0x50}, {1487, 0xFB}}},
    {true, 0x600, 0, {{1484, 0xFE}}},       // octave -2 [32']
    {true, 0x700, 1, {{1516, 0x01}}},
    {true, 0x903, 0, {{1578, 0x00}}},       // filter B
    {true, 0xA1D, -99, {{1629, 0x9D}}},    // filter EG reset threshold
    {true, 0xC00, 0, {{1640, 0x00}}},
    {true, 0xD20, 0, {{1671, 0x00}}},      // amp EG release curve
    {true, 0xE00, 0, {{1696, 0x00}}},
    {true, 0xF00, 0, {{1709, 0x00}}},       // pan "RND"
    {true, 0xF05, 1, {{1709, 0xC0}}},
    {true, 0x1000, 6, {{1712, 0x06}}},
    {true, 0x1111, 1, {{1752, 0x04}}},      // mixer 2 "AMS", bit 2
    // Oscillator 2.
    {true, 0x1302, 123, {{1762, 0x7B}}},
    {true, 0x1323, 64, {{1805, 0x40}}},
    {true, 0x1A1E, 10, {{1976, 0x0A}}},    // filter EG attack curve
    {true, 0x2114, 50, {{2136, 0x32}}},    // mixer 2 "At&Abv Thresh." source
};

TEST_F(ProgramFixture, ParametersLandOnTheirBytes) {
  const std::vector<uint8_t> init(Record(), Record() + program::kRecordSize);
  for (const ByteCase& c : kByteCases) {
    std::memcpy(Record(), init.data(), init.size());
    Q52730::ISection& section = c.oscillator ? static_cast<Q52730::ISection&>(osc()) : play;
    section.SetValueEx(c.id, c.value, kSetForce, 0);
    std::map<int32_t, uint8_t> changed;
    for (int32_t i = 0; i < program::kRecordSize; ++i)
      if (Record()[i] != init[static_cast<size_t>(i)]) changed[i] = Record()[i];
    std::map<int32_t, uint8_t> expected;
    for (const auto& [offset, byte] : c.bytes)
      if (init[static_cast<size_t>(offset)] != byte) expected[offset] = byte;
    EXPECT_EQ(changed, expected) << "id 0x" << std::hex << c.id;
    EXPECT_EQ(section.GetValue(c.id), c.value) << "id 0x" << std::hex << c.id;
  }
}

// The filter and amp EG pages name their rows by these ids: levels and times first, then the
// modulation sources with their intensities, the reset, and the curves last.
constexpr int32_t kFilterEg = 0xA00, kAmpEg = 0xD00;
constexpr int32_t kOsc1Block = program::kOscBlockOffset + program::kOsc1Offset;
constexpr int32_t kFilterEgAt = kOsc1Block + 216, kAmpEgAt = kOsc1Block + 280;

TEST_F(ProgramFixture, EnvelopeRowsReadTheFieldsTheirPagesName) {
  struct Case {
    int32_t id;
    int32_t initValue;
  } cases[] = {
      {kFilterEg + 0x00, 0},  {kFilterEg + 0x02, 99}, {kFilterEg + 0x03, 70}, {kFilterEg + 0x07, 70},
      {kFilterEg + 0x08, 0},  {kFilterEg + 0x09, 14}, {kFilterEg + 0x12, 14}, {kFilterEg + 0x1E, 0},
      {kFilterEg + 0x1F, 6},  {kFilterEg + 0x21, 6},  {kAmpEg + 0x02, 99},    {kAmpEg + 0x03, 40},
      {kAmpEg + 0x06, 99},    {kAmpEg + 0x07, 17},    {kAmpEg + 0x08, 14},    {kAmpEg + 0x11, 14},
      {kAmpEg + 0x1D, 0},     {kAmpEg + 0x1E, 6},     {kAmpEg + 0x20, 6},
  };
  for (const Case& c : cases)
    for (int32_t osc2 : {0, 0x1000})
      EXPECT_EQ(osc().GetValue(c.id + osc2), c.initValue) << "id 0x" << std::hex << c.id + osc2;

  // Every modulation source of both envelopes offers the AMS source list.
  for (int32_t id : {0xA09, 0xA0D, 0xA12, 0xA17, 0xA1C, 0xD08, 0xD0C, 0xD11, 0xD16, 0xD1B}) {
    CParamRow row;
    ASSERT_TRUE(osc().GetParamInfo(id, row)) << std::hex << id;
    EXPECT_STREQ(row.rule, lists::AmsSourceRule()) << "id 0x" << std::hex << id;
    EXPECT_EQ(row.maximum, lists::kAmsSourceCount - 1) << "id 0x" << std::hex << id;
  }
}

// The envelope converters carry each field to the same field of the other envelope, so a value
// written through an amp EG id reads back through the filter EG id of the same field (and the
// other way round): ids 0x00-0x07 match, the filter EG's release level 0x08 pushes the rest on.
TEST_F(ProgramFixture, EnvelopeConvertersKeepEachFieldUnderItsId) {
  const auto filterIdOf = [](int32_t ampField) {
    return kFilterEg + ampField + (ampField >= 8 ? 1 : 0);
  };
  const auto valueFor = [&](int32_t id) {
    CParamRow row;
    EXPECT_TRUE(osc().GetParamInfo(id, row));
    return row.minimum + 1 + (id & 0xFF) % (row.maximum - row.minimum);
  };
  for (int32_t field = 0; field <= 0x20; ++field)
    osc().SetValueEx(kAmpEg + field, valueFor(kAmpEg + field), kSetForce, 0);
  Q52730::records::ConvertAmpEgToFilterEg(Record() + kOsc1Block, Record() + kAmpEgAt);
  for (int32_t field = 0; field <= 0x20; ++field)
    EXPECT_EQ(osc().GetValue(filterIdOf(field)), valueFor(kAmpEg + field))
        << "amp EG field 0x" << std::hex << field;

  for (int32_t field = 0; field <= 0x20; ++field)
    osc().SetValueEx(filterIdOf(field), valueFor(kAmpEg + field), kSetForce, 0);  // in both ranges
  Q52730::records::ConvertFilterEgToAmpEg(Record() + kOsc1Block, Record() + kFilterEgAt);
  for (int32_t field = 0; field <= 0x20; ++field) {
    if (field == 0x15) continue;  // the one amp EG byte the converter keeps
    EXPECT_EQ(osc().GetValue(kAmpEg + field), valueFor(kAmpEg + field))
        << "amp EG field 0x" << std::hex << field;
  }
}

TEST_F(ProgramFixture, RowsKeptByThePlaySectionLeaveTheRecordAlone) {
  const std::vector<uint8_t> init(Record(), Record() + program::kRecordSize);
  play.SetValueEx(0x1502, -7, kSetForce, 0);
  play.SetValueEx(0x1509, 99, kSetForce, 0);
  play.SetValueEx(0x112, 1, kSetForce, 0);
  play.SetValueEx(0x113, 1, kSetForce, 0);
  EXPECT_EQ(std::vector<uint8_t>(Record(), Record() + program::kRecordSize), init);
  EXPECT_EQ(play.LocalBytes()[5], 0xF9);
  EXPECT_EQ(play.LocalBytes()[12], 99);
  EXPECT_EQ(play.LocalBytes()[1], 0x01);
  EXPECT_EQ(play.LocalBytes()[2], 0x02);
  EXPECT_EQ(play.GetValue(0x1502), -7);
  EXPECT_EQ(play.GetStoredValue(0x113), 1);
}

// Oscillator 2's rows are oscillator 1's 0x1000 ids and 380 bytes on: the same fields, and a
// value written through either lands on the same bytes of its oscillator.
TEST_F(ProgramFixture, Oscillator2MirrorsOscillator1) {
  const CParamTable& table = *GetParamTable(&ProgOscTable(), 0);
  int osc1Rows = 0, osc2Rows = 0;
  for (const CParamRow& row : table.Rows()) {
    if (row.id >= 0x300 && row.id <= 0x11FF) ++osc1Rows;
    if (row.id >= 0x1300 && row.id <= 0x21FF) ++osc2Rows;
  }
  EXPECT_EQ(osc1Rows, 300);
  EXPECT_EQ(osc2Rows, 300);
  EXPECT_EQ(table.RowCount(), 680u);
  EXPECT_EQ(*table.FindIndex(0x1302), *table.FindIndex(0x302) + 1);

  At(image::kProgramOscModeByte) = 1;  // double: both oscillators play
  const std::vector<uint8_t> init(Record(), Record() + program::kRecordSize);
  constexpr int32_t kOsc1 = program::kOscBlockOffset + program::kOsc1Offset;
  constexpr int32_t kBytes = program::kOsc2ByteShift;
  for (const CParamRow& row : table.Rows()) {
    if (row.id < 0x300 || row.id > 0x11FF) continue;
    const CParamRow* twin = table.Row(*table.FindIndex(row.id + 0x1000));
    ASSERT_NE(twin, nullptr) << std::hex << row.id;
    EXPECT_EQ(twin->offset, row.offset + kBytes) << std::hex << row.id;
    EXPECT_EQ(twin->kind, row.kind) << std::hex << row.id;
    EXPECT_EQ(twin->firstBit, row.firstBit) << std::hex << row.id;
    EXPECT_EQ(twin->lastBit, row.lastBit) << std::hex << row.id;
    EXPECT_EQ(twin->minimum, row.minimum) << std::hex << row.id;
    EXPECT_EQ(twin->maximum, row.maximum) << std::hex << row.id;
    EXPECT_STREQ(twin->rule, row.rule) << std::hex << row.id;
    if (row.id != 0x302) {
      EXPECT_EQ(twin->type, row.type) << std::hex << row.id;
    }

    const int32_t value = Row(osc(), row.id).maximum;
    std::memcpy(Record(), init.data(), init.size());
    osc().SetValueEx(row.id, value, kSetForce, 0);
    const std::vector<uint8_t> first(Record() + kOsc1, Record() + kOsc1 + kBytes);
    std::memcpy(Record(), init.data(), init.size());
    osc().SetValueEx(row.id + 0x1000, value, kSetForce, 0);
    const std::vector<uint8_t> second(Record() + kOsc1 + kBytes, Record() + kOsc1 + 2 * kBytes);
    EXPECT_EQ(first, second) << "id 0x" << std::hex << row.id;
  }
}

}  // namespace
