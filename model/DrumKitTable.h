#pragma once
#include <cstdint>

#include "model/ParamRow.h"

// The drum kit table (8,961 rows) over one 8,728-byte kit: the kit's name, then one block of 70
// rows per key k (ids k x 0x100 + p, bytes 24 + 68 k + the key record's offset): the kit and key
// selectors (kept by the section), switches, levels, pan, buses, the drum group, and four sample
// layers with their velocity zones.
namespace drumkit_id {
inline constexpr int32_t kKitSelector = 0x00;
inline constexpr int32_t kKeySelector = 0x01;
inline constexpr int32_t kDrumGroup = 0x02;
inline constexpr int32_t kBus = 0x0B;
inline constexpr int32_t kLayerCount = 4;
inline constexpr int32_t kLayerStride = 15;  // parameters per layer
// Layer L: its switch, then the bank, sample number, start offset and sample switch.
constexpr int32_t LayerSwitch(int32_t layer) { return 0x0D + kLayerStride * layer; }
constexpr int32_t LayerBank(int32_t layer) { return LayerSwitch(layer) + 1; }
constexpr int32_t LayerSample(int32_t layer) { return LayerSwitch(layer) + 2; }
constexpr int32_t LayerStart(int32_t layer) { return LayerSwitch(layer) + 3; }
constexpr int32_t LayerSampleSwitch(int32_t layer) { return LayerSwitch(layer) + 4; }
// The layer's rows after its switch: 14, or 11 for the last layer (no velocity zone).
constexpr int32_t LayerRowsAfterSwitch(int32_t layer) { return layer < kLayerCount - 1 ? 14 : 11; }
}  // namespace drumkit_id

inline constexpr int32_t kDrumKitKeyRows = 70;

const ParamTableDesc& DrumKitParamTable();
// The default drum kit (8,728 bytes).
const uint8_t* DrumKitInitTemplate();
// The section's own bytes: the kit selector's value at 0, the key selector's at 1.
inline constexpr uint32_t kDrumKitLocalSize = 27;
