/*
 * Builds the parameter table and the default contents of one drum kit. One key's rows are a common
 * part plus shifted copies of the layer and zone rows; the kit's name row and 128 shifted copies
 * of that block make the table. Ids and byte offsets shift together, and the default kit writes
 * the same record offsets that the rows address. Both results are built at the first request and
 * then shared by later callers.
 */
#include "model/DrumKitTable.h"

#include <array>
#include <cstring>
#include <vector>

#include "model/ImageLayout.h"
#include "model/RowHelpers.h"
#include "model/TableBuilder.h"

namespace {

using namespace drumkit_id;
using rows::Bit;
using rows::Bits;
using rows::Byte;
namespace image = Q52730::image;

// Signed with at least two digits: 5 reads +05 and -7 reads -07.
constexpr const char* kSignedRule = "%+03.0f,v";
constexpr const char* kOffNumberRule = "0\tOff\n1~127\t%03.0f,v";

// Layer 0's twelve rows (key record bytes 0 to 11); layer L is shifted by 15 ids and 12 bytes.
constexpr CParamRow kLayer[] = {
    rows::Switch(LayerSwitch(0), Bit(0, 0)),
    rows::Enum(LayerBank(0), Byte(1), "Mono\nStereo\nRaM\nRaS", {.type = kAccExBankDrum}),
    rows::Number(LayerSample(0), Bits(2, 0, 15), {0, 3999}, "%04.0f:Sample %04.0f,v,v",
                 {.type = kAccExSampleDrum}),
    rows::Enum(LayerStart(0), Bits(5, 0, 3), "Off\n1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th"),
    rows::Switch(LayerSampleSwitch(0), Bit(5, 7)),
    rows::Number(0x12, Byte(4), {-99, 99}, kSignedRule),
    rows::Number(0x13, Byte(6), {-64, 63}, kSignedRule),
    rows::Number(0x14, Byte(7), {-99, 99}, kSignedRule),
    rows::Number(0x15, Byte(10), {-64, 63}, kSignedRule),
    rows::Number(0x16, Byte(11), {-64, 63}, kSignedRule),
    rows::Number(0x17, Byte(8), {-64, 63}, kSignedRule),
    rows::Number(0x18, Byte(9), {-64, 63}, kSignedRule),
};
// Layer 0's velocity zone (bytes 48 to 50); zone L is shifted by 15 ids and 4 bytes.
constexpr CParamRow kZone[] = {
    rows::Number(0x19, Byte(48), {1, 127}, lists::kThreeDigitsRule, {.defaultValue = 1}),
    rows::Enum(0x1A, Bits(50, 0, 1), "Linear\nPower\nLayer"),
    rows::Number(0x1B, Byte(49), {0, 127}, kOffNumberRule),
};

// The rows of key 0 at its record (bytes 24 to 91 of the kit).
std::vector<CParamRow> KeyBlock() {
  CTableBuilder b;
  // The two selectors use bytes 0 and 1 of the section's own bytes, as their flag tells, so they
  // do not clash with layer 0's switch and bank at the same offsets of the key record.
  b.Add({
      rows::Number(kKitSelector, Byte(0), {0, image::kUserDrumKitCount - 1}, "%03.0f,v",
                   {.flags = kFlagDrumKitLocal}),
      rows::Note(kKeySelector, Byte(1), {.flags = kFlagDrumKitLocal}),
      rows::Switch(0x03, Bit(65, 0)),
      rows::Switch(0x04, Bit(65, 1)),
      rows::Enum(0x05, Bit(65, 2), "DIS\nENA"),
      rows::Enum(0x06, Bit(65, 3), "DIS\nENA"),
      rows::Number(0x07, Byte(64), {0, 127}, kOffNumberRule),
      rows::Number(0x08, Byte(62), {0, 127}, lists::kThreeDigitsRule),
      rows::Number(0x09, Byte(63), {0, 127}, lists::kThreeDigitsRule),
      rows::PanRnd(0x0A, Byte(60)),
      rows::Bus(rows::BusKind::kIfx, kBus, Bits(61, 0, 4)),
      rows::Enum(0x0C, Bits(61, 5, 7), "Off\nFC1\nFC2"),
      rows::Enum(kDrumGroup, Byte(66), "Kick\nSnare\nH.H\nRide/Crash\nTom\nPerc\nSFX"),
  });
  for (int32_t layer = 0; layer < kLayerCount; ++layer) {
    // Layer 2 gets ids from 0x0D + 30 = 0x2B and bytes from 24.
    b.AddBlock(kLayer, {.ids = kLayerStride * layer, .bytes = 12 * layer});
    // A zone for the last layer would land on bytes 60 to 62, which the pan, bus and 0x08 rows
    // already use, and would add ids past the 70 rows of a key.
    if (layer < kLayerCount - 1) b.AddBlock(kZone, {.ids = kLayerStride * layer, .bytes = 4 * layer});
  }
  return b.Rows();
}

const CStaticTable& Table() {
  // Key 36's bus row gets id 36 x 0x100 + 0x0B = 0x240B and byte 24 + 36 x 68 + 61 = 2533.
  static const CStaticTable table{
      CTableBuilder()
          .Add(rows::RecordName())
          .Repeat(KeyBlock(), {.count = image::kDrumKitKeyCount, .idStep = 0x100,
                               .byteStep = image::kDrumKitKeySize,
                               .firstByte = image::kDrumKitKeysOffset})};
  return table;
}

std::array<uint8_t, image::kDrumKitSize> MakeInitTemplate() {
  std::array<uint8_t, image::kDrumKitSize> kit{};
  // The name is padded with spaces to 24 bytes and has no terminator.
  std::memset(kit.data(), ' ', 24);
  std::memcpy(kit.data(), "Init Drum Kit", 13);
  for (int32_t key = 0; key < image::kDrumKitKeyCount; ++key) {
    uint8_t* record = kit.data() + image::DrumKitKeyOffset(key);
    record[0] = 1;    // layer 1 on, built-in mono drum sample 0
    record[60] = 64;  // pan centre
    // The zone value at byte 48 starts at 1, so the zero fill would be out of its range.
    for (int32_t zone = 0; zone < kLayerCount - 1; ++zone) record[48 + 4 * zone] = 1;
  }
  return kit;
}

}  // namespace

const ParamTableDesc& DrumKitParamTable() { return Table().Desc(); }

const uint8_t* DrumKitInitTemplate() {
  static const auto kit = MakeInitTemplate();
  return kit.data();
}
