#include "model/parts/SoundRecords.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "model/parts/PartTables.h"

namespace parts {

namespace {

using Record = std::array<uint8_t, kSoundRecordSize>;

// A run of consecutive bytes from an offset.
struct CRun {
  int32_t offset;
  std::initializer_list<uint8_t> bytes;
};

// What the two records share; the insert effects, the step pattern, the arpeggiators and the
// parts are filled in by rule.
const CRun kSharedRuns[] = {
    // Master effects.
    {469, {0x10}},
    {537, {0x10}},
    {543, {0x7F}},
    {609, {0x10}},
    {612, {0x7F}},
    // Audio inputs, drum track, step sequencer settings and lanes.
    {618, {0x01, 0x01, 0x7F}},
    {636, {0x7F, 0x40, 0x00, 0x28}},
    {657, {0x7F, 0x00, 0x7F, 0x00, 0x09, 0x10}},
    {669, {0x20}},
    {674, {0x0C, 0x11, 0x50, 0x80, 0x00, 0x7F, 0x00, 0x7F, 0x01}},
    {708, {0x30, 0x10}},
    {712, {0xB0, 0xB2, 0xB4, 0xB6, 0xBA, 0xBD, 0xBF, 0xB5, 0xBB, 0xCC, 0xCB, 0xEB}},
    // Tempo 120.00, step sequencer and drum track on, SW1 and SW2.
    {1236, {0xE0, 0x2E}},
    {1270, {0x03}},
    {1274, {0x01, 0x01}},
};
// Each arpeggiator from its pattern number's byte.
constexpr int32_t kArpeggiators[] = {1244, 1256};
const CRun kArpeggiatorRun = {2, {0x0C, 0x11, 0x50, 0x80, 0x00, 0x7F, 0x00, 0x7F, 0x01}};
// Each part, from its first byte; its status and channel byte (INT on channel n + 1) follows.
const CRun kPartRuns[] = {
    {5, {0x7F, 0xE7}},
    {12, {0x02, 0x01, 0x40}},
    {17, {0x01, 0x02, 0x03, 0x04, 0x05, 0x01}},
    {25, {0xFF, 0xFF, 0x5F}},
    {29, {0xFF, 0x7F}},
    {33, {0x7F, 0x01}},
};
constexpr int32_t kPartStatusByte = 2;
constexpr uint8_t kStatusInt = 0x20;

void Put(Record& record, int32_t at, const CRun& run) {
  std::memcpy(record.data() + at + run.offset, run.bytes.begin(), run.bytes.size());
}

Record SharedRecord(const char* name) {
  Record record{};
  std::memset(record.data(), ' ', 24);
  std::memcpy(record.data(), name, std::strlen(name));
  // Insert effect k: global MIDI channel, chained to the next slot, pan centre.
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t at = 89 + 76 * k;
    record[static_cast<size_t>(at)] = 0x10;
    record[static_cast<size_t>(at + 1)] = static_cast<uint8_t>(k + 2);
    record[static_cast<size_t>(at + 3)] = 0x40;
  }
  for (const CRun& run : kSharedRuns) Put(record, 0, run);
  // Every step at velocity 100; a kick on every fourth of the first sixteen steps.
  for (int32_t s = 0; s < 64; ++s) {
    record[static_cast<size_t>(725 + 8 * s)] = 0x32;
    record[static_cast<size_t>(726 + 8 * s)] = 0x64;
  }
  for (int32_t s = 0; s < 16; s += 4) record[static_cast<size_t>(728 + 8 * s)] = 0x01;
  for (int32_t at : kArpeggiators) Put(record, at, kArpeggiatorRun);
  for (int32_t n = 0; n < kPartCount; ++n) {
    const int32_t at = PartOffset(n);
    record[static_cast<size_t>(at + kPartStatusByte)] = static_cast<uint8_t>(kStatusInt + n);
    for (const CRun& run : kPartRuns) Put(record, at, run);
  }
  return record;
}

}  // namespace

const uint8_t* InitCombiRecord() {
  static const Record record = [] {
    Record r = SharedRecord("InitCombi");
    r[Q52730::image::kCombinationCategoryByte] = 0x0B;
    return r;
  }();
  return record.data();
}

const uint8_t* NewSongRecord() {
  static const Record record = SharedRecord("NEW SONG");
  return record.data();
}

}  // namespace parts
