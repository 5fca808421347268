#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/ParamRow.h"

// The parameter table of the global section (638 rows) over the 4,988-byte global block, and the
// block's defaults. The global settings carry ids 0x8000xxxx, the user scales 0x8100xxxx, the
// category page selector 0x88000000 and the category names 0x9000xxxx; 0x62xx stand for the
// current sound's arpeggiator rows.
namespace global_id {

constexpr int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

inline constexpr int32_t kMasterTune = Id(0x80000100);
inline constexpr int32_t kVelocityCurve = Id(0x80000102);
inline constexpr int32_t kPedalPolarityFirst = Id(0x80000104);  // to 0x80000109, read-only
inline constexpr int32_t kPedalPolarityLast = Id(0x80000109);
inline constexpr int32_t kOctaveOnValue = Id(0x8000010E);
inline constexpr int32_t kBatteryAutoSave = Id(0x8000010F);
inline constexpr int32_t kBrightness = Id(0x80000110);
inline constexpr int32_t kBankMap = Id(0x80000200);
inline constexpr int32_t kMemoryProtectLock = Id(0x80000201);
inline constexpr int32_t kReadOnly204 = Id(0x80000204);
inline constexpr int32_t kMidiChannel = Id(0x80000400);
inline constexpr int32_t kLocalControl = Id(0x80000402);
inline constexpr int32_t kClockSource = Id(0x80000403);
inline constexpr int32_t kReceiveExtRealtime = Id(0x80000404);
inline constexpr int32_t kTrackMidiOut = Id(0x80000405);
inline constexpr int32_t kParamMidiOut = Id(0x80000406);
inline constexpr int32_t kArpMidiOut = Id(0x8000040B);
inline constexpr int32_t kFilterFirst = Id(0x8000040D);  // to 0x80000412, read-only
inline constexpr int32_t kFilterLast = Id(0x80000412);
inline constexpr int32_t kAudioInSelect = Id(0x8000052F);
inline constexpr int32_t kInput1Send1 = Id(0x80000533);
inline constexpr int32_t kInput1Send2 = Id(0x80000534);
inline constexpr int32_t kInput1Bus = Id(0x80000535);
inline constexpr int32_t kInput2Send1 = Id(0x80000539);
inline constexpr int32_t kInput2Send2 = Id(0x8000053A);
inline constexpr int32_t kInput2Bus = Id(0x8000053B);

inline constexpr int32_t kUserScale = Id(0x81000000);     // + 12 x scale + note
inline constexpr int32_t kAllNotesScale = Id(0x81000100);  // + note
inline constexpr int32_t kAllNotesHiddenFirst = Id(0x81000180);  // to 0x81000183
inline constexpr int32_t kCategoryPage = Id(0x88000000);
inline constexpr int32_t kProgramCategoryName = Id(0x90000000);     // + category (0-11)
inline constexpr int32_t kProgramSubCategoryName = Id(0x90000020);  // + 8 x category + sub
inline constexpr int32_t kCombiCategoryName = Id(0x90000100);
inline constexpr int32_t kCombiSubCategoryName = Id(0x90000120);

// The current sound's arpeggiator.
inline constexpr int32_t kArpPattern = 0x6200;
inline constexpr int32_t kArpResolution = 0x6201;
inline constexpr int32_t kArpOctave = 0x6202;
inline constexpr int32_t kArpTempo = 0x6210;

}  // namespace global_id

// The table and the init record (the synthesizer's initial global data).
const ParamTableDesc& GlobalParamTable();
const uint8_t* GlobalDefaultBlock();
// Bytes of the global section's own block that its local rows address (a category name slot).
inline constexpr uint32_t kGlobalLocalSize = 24;
// Rows whose fields share bits: the four hidden all-notes rows lie on the first program
// sub-category name.
std::vector<std::pair<int32_t, int32_t>> GlobalTableOverlaps();
