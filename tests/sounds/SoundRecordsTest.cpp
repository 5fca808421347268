/*
 * Checks two built-in sound records against copies rebuilt from text. Expected lays down the name
 * and the listed runs, then adds by rule what repeats: 64 steps and 16 parts. PutRuns parses the
 * runs of a whole record and of a single part alike; only the base differs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/parts/SoundRecords.h"

namespace {

// The bytes both init records hold besides their names, as runs of "offset: bytes" (hexadecimal
// bytes), every other byte 0; the step pattern and the parts follow by rule.
constexpr const char* kInitCombiRuns = R"(
89: 10 02; 92: 40; 165: 10 03; 168: 40; 241: 10 04; 244: 40; 317: 10 05; 320: 40; 393: 10 06;
396: 40; 469: 10; 537: 10; 543: 7F; 609: 10; 612: 7F; 618: 01 01 7F; 636: 7F 40; 639: 28;
657: 7F; 659: 7F; 661: 09 10; 669: 20; 674: 0C 11 50 80; 679: 7F; 681: 7F 01; 708: 30 10;
712: B0 B2 B4 B6 BA BD BF B5 BB CC CB EB;
1236: E0 2E; 1246: 0C 11 50 80; 1251: 7F; 1253: 7F 01; 1258: 0C 11 50 80; 1263: 7F;
1265: 7F 01; 1268: 0B; 1270: 03; 1274: 01 01
)";
// Gives the same bytes as the runs above except 1268, which is 0Bh there and 0 here. The run at
// 712 reaches 728, into the first step, with the values Expected writes there too.
constexpr const char* kNewSongRuns = R"(
89: 10 02 00 40; 165: 10 03 00 40; 241: 10 04 00 40; 317: 10 05 00 40; 393: 10 06 00 40;
469: 10; 537: 10; 543: 7F; 609: 10; 612: 7F; 618: 01 01 7F; 636: 7F 40 00 28;
657: 7F 00 7F 00 09 10; 669: 20; 674: 0C 11 50 80 00 7F 00 7F 01; 708: 30 10;
712: B0 B2 B4 B6 BA BD BF B5 BB CC CB EB 00 32 64 00 01; 1236: E0 2E;
1246: 0C 11 50 80 00 7F 00 7F 01; 1258: 0C 11 50 80 00 7F 00 7F 01; 1270: 03; 1274: 01 01
)";
// Each part from its first byte (byte 2 holds 20h + the part's number).
constexpr const char* kPartRuns = "5: 7F E7; 12: 02 01 40; 17: 01 02 03 04 05 01; 25: FF FF 5F; "
                                  "29: FF 7F; 33: 7F 01";

void PutRuns(std::vector<uint8_t>& record, size_t base, const char* runs) {
  std::string text(runs);
  for (char& c : text)
    if (c == ';' || c == '\n') c = ' ';
  std::istringstream in(text);
  std::string word;
  size_t at = 0;
  while (in >> word) {
    // A word ending in a colon is a decimal offset from base, the others are hexadecimal bytes in
    // a row: "89: 10 02" with base 0 puts 10h at 89 and 02h at 90.
    if (word.back() == ':') {
      at = base + std::stoul(word.substr(0, word.size() - 1));
      continue;
    }
    // at() throws past the record's end, so a wrong offset fails the test.
    record.at(at++) = static_cast<uint8_t>(std::stoul(word, nullptr, 16));
  }
}

std::vector<uint8_t> Expected(const char* name, const char* runs) {
  std::vector<uint8_t> record(parts::kSoundRecordSize, 0);
  std::memset(record.data(), ' ', 24);
  // Copied without its terminating null, so the rest of the 24 bytes stays spaces.
  std::memcpy(record.data(), name, std::strlen(name));
  PutRuns(record, 0, runs);
  for (size_t s = 0; s < 64; ++s) {
    record[725 + 8 * s] = 0x32;
    record[726 + 8 * s] = 0x64;
  }
  // The offsets lie 32 bytes apart: every fourth of the first 16 steps.
  for (size_t offset : {728, 760, 792, 824}) record[offset] = 0x01;
  for (size_t n = 0; n < 16; ++n) {
    const size_t base = 1276 + 44 * n;
    record[base + 2] = static_cast<uint8_t>(0x20 + n);
    PutRuns(record, base, kPartRuns);
  }
  return record;
}

TEST(SoundRecords, HoldEveryByteOfInitCombiAndNewSong) {
  const struct {
    const char* name;
    const uint8_t* record;
    std::vector<uint8_t> expected;
  } cases[] = {{"InitCombi", parts::InitCombiRecord(), Expected("InitCombi", kInitCombiRuns)},
               {"NEW SONG", parts::NewSongRecord(), Expected("NEW SONG", kNewSongRuns)}};
  for (const auto& c : cases)
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(c.record[i], c.expected[i]) << c.name << " byte " << i;
}

}  // namespace
