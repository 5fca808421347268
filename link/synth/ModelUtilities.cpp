// The utility commands: copy, swap and initialize parts of the current sound, drum kits,
// arpeggio patterns and their steps, scales and controller assignments in the image, then send
// what changed and tell the sections. What a utility reads or keeps of a record the editor does
// not hold whole is received from the instrument first. Every index is checked on both sides.
// Main thread.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/LinkPause.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/RemoteSynthImpl.h"
#include "link/synth/RetryQuestion.h"
#include "model/NamingHelpers.h"
#include "model/ProcessGlobals.h"
#include "model/RecordHelpers.h"

namespace Q52730 {
namespace img = image;
namespace rec = records;

namespace {

bool Failed(LinkStatus s) { return linkstatus::IsFailure(s); }
bool In(int32_t v, int32_t first, int32_t last) { return v >= first && v <= last; }

constexpr int32_t kTempoOffset = 1236, kArpCommonOffset = 1240, kArpAOffset = 1244, kArpBOffset = 1256;
constexpr int32_t kArpSize = 12, kArpCommonSize = 4;
constexpr int32_t kDrumTrackOffset = 652, kDrumTrackSize = 12;
constexpr int32_t kDrumSettingsOffset = 1256, kDrumSettingsSize = 16;
constexpr int32_t kNoTimbreSettingsByte = 1270;  // bit 5: the step sequencer's timbre settings are absent
constexpr int32_t kProgramBusByte = 1295;
constexpr int32_t kGlobalStepSeqChannelByte = 4951;
constexpr int32_t kSourceProgram = 0, kSourceCombination = 1, kSourceSong = 2;
constexpr int32_t kFirstUserKit = 42, kLastUserKit = 57, kLastPresetKitSource = 66;
constexpr int32_t kFirstUserPattern = 5, kLastPatternNumber = 1284, kFirstInitPattern = 1029;

int32_t Tempo(const uint8_t* record) { return record[kTempoOffset] | record[kTempoOffset + 1] << 8; }

// An empty arpeggio step (its bytes 6 and 7 are left alone).
void EmptyStep(uint8_t* step, uint16_t mask) {
  step[0] = 0x00;
  step[1] = 0x32;
  step[2] = 0x40;
  step[3] = 0x00;
  step[4] = static_cast<uint8_t>(mask & 0xFF);
  step[5] = static_cast<uint8_t>(mask >> 8);
}

// Copies count records of size bytes from first to to, in the order that reads every record
// before it is overwritten; destination records past last are skipped.
void CopyRecords(uint8_t* base, int32_t size, int32_t first, int32_t count, int32_t to, int32_t last) {
  const auto one = [&](int32_t i) {
    if (to + i > last) return;
    std::memmove(base + static_cast<size_t>(to + i) * size, base + static_cast<size_t>(first + i) * size,
                 static_cast<size_t>(size));
  };
  if (to < first)
    for (int32_t i = 0; i < count; ++i) one(i);
  else
    for (int32_t i = count - 1; i >= 0; --i) one(i);
}

// Scales of the scale copy.
constexpr int8_t kFixedScales[6][12] = {
    {0, 0, 0, 0, -52, 0, 0, 0, 0, 0, 0, -52},      // Arabic
    {0, 14, 4, -6, 8, -2, 12, 2, 16, 6, -4, 10},    // Pythagoras
    {0, -10, -8, -6, -10, -2, -12, -4, -8, -12, -4, -8},  // Werkmeister
    {0, -9, -7, -6, -13, -2, -9, -3, -8, -10, -4, -12},   // Kirnberger
    {0, 0, 63, 0, 0, -14, 0, 39, 0, 75, 0, 0},      // Slendro
    {0, 0, -33, 0, 12, 37, 0, -17, 0, 35, 0, 0},    // Pelog
};
constexpr int32_t kPureMajorT[12] = {40, -35, 50, 80, 5, 35, -40, 45, -30, 0, 85, 10};
constexpr int32_t kPureMajorK[12] = {0, -30, 45, -40, 35, 5, 80, 50, -35, 40, 10, 85};
constexpr int32_t kPureMinorT[12] = {40, 125, 50, 80, 5, 35, 120, 45, 75, 0, 85, 10};
constexpr int32_t kPureMinorK[12] = {0, 75, 45, 120, 35, 5, 80, 50, 125, 40, 10, 85};

std::array<int8_t, 128> StretchScale() {
  // {value, count} runs.
  static constexpr int8_t kRuns[][2] = {
      {-12, 4}, {-11, 4}, {-10, 4}, {-9, 4}, {-8, 4}, {-7, 4}, {-6, 4}, {-5, 4}, {-4, 4}, {-3, 4}, {-2, 5},
      {-1, 8},  {0, 9},   {-1, 1},  {1, 1},  {0, 1},  {1, 2},  {0, 1},  {1, 1},  {0, 2},  {1, 6},  {2, 4},
      {3, 3},   {4, 3},   {5, 3},   {6, 4},  {7, 4},  {8, 4},  {9, 4},  {10, 4}, {11, 4}, {12, 4}, {13, 4},
      {14, 4},  {15, 2}};
  std::array<int8_t, 128> out{};
  size_t n = 0;
  for (const auto& run : kRuns)
    for (int i = 0; i < run[1] && n < out.size(); ++i) out[n++] = run[0];
  return out;
}

constexpr uint8_t kGmMfx1[16] = {0xc8, 0x00, 0x00, 0x32, 0x09, 0xe0, 0x01, 0x00,
                                 0xf0, 0xf9, 0xb0, 0xc0, 0xcc, 0x4c, 0x0a, 0x00};
constexpr uint8_t kGmMfx2[9] = {0x48, 0x00, 0x00, 0x59, 0x02, 0xa0, 0x90, 0x19, 0x06};

std::string Numbered(const char* format, int32_t n) {
  char text[48];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// A record as the musician names it: "program D-010", "drum kit 44", "the current multi".
std::string DescribeRecord(ImageRecord record) {
  const ImageSlice slice = SliceOf(record);
  const int32_t n = IndexInSlice(record);
  if (slice >= kSliceProgramBank && slice < kSliceCombinationBank)
    return "program " + GetProgramBankName(slice - kSliceProgramBank) + Numbered("-%03d", n);
  if (slice >= kSliceCombinationBank && slice < kSliceMultiBank)
    return "combination " + GetCombiBankName(slice - kSliceCombinationBank) + Numbered("-%03d", n);
  switch (slice) {
    case kSliceMultiBank: return Numbered("song %03d", n);
    case kSliceDrumKits: return Numbered("drum kit %d", n);
    case kSliceArpPatterns: return Numbered("arpeggio pattern %d", n + kFirstUserPattern);
    case kSliceFavorites: return Numbered("favorite %d", n);
    case kSliceGlobal: return "the global data";
    case kSliceCurrentProgram: return "the current program";
    case kSliceCurrentCombination: return "the current combination";
    case kSliceCurrentMulti: return "the current multi";
    default: return Numbered("record %d", record.Number());
  }
}

ImageSlice CurrentSlice(int32_t linkMode) {
  return linkMode == 0 ? kSliceCurrentCombination : linkMode == 4 ? kSliceCurrentMulti : kSliceCurrentProgram;
}

}  // namespace

// ---- what a utility reads and keeps ----

std::optional<ImageRecord> CRemoteSynthImpl::ImageRecordAt(const uint8_t* p) {
  const uint8_t* image = image_.get();
  if (!p || p < image || p >= image + img::kImageSize) return std::nullopt;
  std::optional<ImageRecord> found;
  ForEachRecordIn(static_cast<int32_t>(p - image), 1, [&](ImageRecord record) { found = record; });
  return found;
}

// A utility's bytes come from the instrument's own records, never from the initial image: what it
// reads or keeps of a record the editor does not hold whole is received first, as a Write
// completes a current sound held in part. Offline the image is all there is.
bool CRemoteSynthImpl::HoldForUtility(std::initializer_list<std::optional<ImageRecord>> records) {
  if (!IsConnected()) return true;
  for (const std::optional<ImageRecord>& record : records) {
    if (!record || IsHeld(OriginOf(*record))) continue;
    const LinkStatus s = ReceiveRecord(*record);
    if (!Failed(s)) continue;
    utilityRefusal_ = s;
    commandNote_ = "Nothing was changed: the editor never had " + DescribeRecord(*record) +
                   " and could not receive it from the instrument.";
    if (s != linkstatus::kNotHeld) commandNote_ += " " + DescribeLinkFailure(s);
    return false;
  }
  return true;
}

// ---- sources, destinations and endings ----

const uint8_t* CRemoteSynthImpl::UtilitySource(int32_t kind, int32_t bank, int32_t index) {
  if (!In(index, 0, img::kSoundsPerBank - 1)) return nullptr;
  uint8_t* image = image_.get();
  if (kind == kSourceProgram) {
    if (!img::IsProgramBank(bank)) return nullptr;
    const uint8_t* record = image + img::CurrentSoundRecordOffset(0);
    if (GetProgramBankId(record[0]) == bank && record[1] == index) return image + img::kCurrentProgramOffset;
    return GetProgramData(bank, index);
  }
  if (kind == kSourceCombination) {
    if (!img::IsCombinationBank(bank)) return nullptr;
    const uint8_t* record = image + img::CurrentSoundRecordOffset(1);
    if (record[0] == bank && record[1] == index) return image + img::kCurrentCombinationOffset;
    return image + img::CombinationOffset(bank, index);
  }
  if (kind == kSourceSong) {
    if (index == SongNumber()) return image + img::kCurrentMultiOffset;
    return image + img::MultiRecordOffset(index);
  }
  return nullptr;
}

uint8_t* CRemoteSynthImpl::CurrentSoundData(int32_t mode) {
  switch (mode) {
    case 2: return image_.get() + img::kCurrentProgramOffset;
    case 0: return image_.get() + img::kCurrentCombinationOffset;
    case 4: return image_.get() + img::kCurrentMultiOffset;
    default: return nullptr;
  }
}

LinkStatus CRemoteSynthImpl::TransmitCurrentSound(int32_t mode) {
  // A current sound the editor does not hold whole is not the musician's to send.
  if (!IsHeld(OriginOf(RecordOf(CurrentSlice(mode), 0)))) return linkstatus::kNotHeld;
  switch (mode) {
    case 2: return gate_.Record(RecordOf(kSliceCurrentProgram, 0), false);
    case 0: return gate_.Record(RecordOf(kSliceCurrentCombination, 0), false);
    case 4: return gate_.Record(RecordOf(kSliceCurrentMulti, 0), false);
    default: return linkstatus::kError;
  }
}

void CRemoteSynthImpl::CurrentSoundReplaced(int32_t mode, bool effects) {
  if (mode == 2) {
    const uint8_t record[3] = {2, 2, 0};
    if (effects) sections_.progPlay->UpdateEffectSections();
    sections_.progPlay->OnDataReplaced(record);
    sections_.progEdit->OnDataReplaced(record);
  } else if (mode == 0) {
    const uint8_t record[3] = {0, 0, 0};
    if (effects) sections_.combiPlay->UpdateEffectSections();
    sections_.combiPlay->OnDataReplaced(record);
  } else if (mode == 4) {
    const uint8_t record[3] = {4, 4, 0};
    if (effects) sections_.multi->UpdateEffectSections();
    sections_.multi->OnDataReplaced(record);
  }
}

bool CRemoteSynthImpl::EndSoundUtility(int32_t mode) {
  if (Failed(TransmitCurrentSound(mode))) return false;
  CurrentSoundReplaced(mode, false);
  linkpause::Sleep(100);
  return true;
}

bool CRemoteSynthImpl::EndEffectUtility(int32_t mode) {
  const bool sent = !Failed(TransmitCurrentSound(mode));
  // Not connected: the editor shows the change all the same.
  if (sent || !IsConnected()) CurrentSoundReplaced(mode, true);
  if (sent) linkpause::Sleep(100);
  return sent;
}

LinkStatus CRemoteSynthImpl::TransmitKit(int32_t kit) {
  if (!In(kit, 0, kLastUserKit)) return linkstatus::kError;
  return gate_.Record(RecordOf(kSliceDrumKits, kit), false);
}

LinkStatus CRemoteSynthImpl::TransmitPattern(int32_t number) {
  const int32_t at = img::ArpPatternOffset(number - kFirstUserPattern);
  if (at < 0) return linkstatus::kError;
  return gate_.Record(RecordOf(kSliceArpPatterns, number - kFirstUserPattern), false);
}

int32_t CRemoteSynthImpl::SelectedPattern() {
  auto* section = dynamic_cast<IGlobalArraySection*>(sections_.arpPattern->Section());
  return section ? section->GetCurrentIndex() : -1;
}

int32_t CRemoteSynthImpl::SelectedPatternStep() {
  auto* section = dynamic_cast<IGlobalArraySection*>(sections_.arpPattern->Section());
  return section ? section->GetCurrentStep() : -1;
}

bool CRemoteSynthImpl::SongIsEmpty(int32_t index) {
  const int32_t at = img::MultiRecordOffset(index);
  return at < 0 || image_[at + img::kMultiEmptyFlagByte] != 0;
}

void CRemoteSynthImpl::SetMultiValue(int32_t id, int32_t value) {
  if (ISection* multi = sections_.multi->Section()) multi->SetValueEx(id, value, 255, 0);
}

// ---- the commands ----

bool CRemoteSynthImpl::ExecuteUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                      LinkStatus* status) {
  utilityRefusal_ = linkstatus::kDone;
  const bool done = RunUtility(command, a1, a2, a3, a4, status);
  // A receive that refused the utility is its status.
  if (!done && Failed(utilityRefusal_) && status) *status = utilityRefusal_;
  return done;
}

bool CRemoteSynthImpl::RunUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                                  LinkStatus* status) {
  switch (command) {
    case kCmdCopyOscillator:
    case kCmdSwapOscillators:
    case kCmdCopyEG:
    case kCmdCopyLFO:
    case kCmdSwapLFOsOfOSC1:
    case kCmdSwapLFOsOfOSC2: return ProgramUtility(command, a1, a2, a3, a4);
    case kCmdCopyArpeggiator: return CopyArpeggiator(a1, a2, a3, a4);
    case kCmdCopyDrumTrack: return CopyDrumTrack(a1, a2, a3, a4);
    case kCmdCopyInsertEffect:
    case kCmdCopyMasterEffect: return CopyEffects(command == kCmdCopyMasterEffect, a1, a2, a3, a4);
    case kCmdSwapInsertEffects: return SwapInsertEffects(a1, a2);
    case kCmdSwapMasterEffects: return SwapMasterEffects();
    case kCmdCopyFromCombination: return CopyFromCombination(a1, a2, a3);
    case kCmdCopyStepSequencer: return CopyStepSequencer(a1, a2, a3, a4, status);
    case kCmdCopyFromProgram: return CopyFromProgram(a1, a2, a3, a4);
    case kCmdDeleteSong: return DeleteCurrentSong();
    case kCmdCopyFromSong: return CopyFromSong(a1);
    case kCmdGMInitialize: return GmInitialize();
    case kCmdCopyScale: return CopyScale(a1, a2, a3);
    case kCmdResetControllerAssign: {
      ISection* global = sections_.global->Section();
      if (!global || !HoldForUtility({RecordOf(kSliceGlobal, 0)})) return false;
      const int32_t values[4] = {14, 22, 23, 24};
      const int32_t ids[4] = {static_cast<int32_t>(0x8000051D), static_cast<int32_t>(0x8000051F),
                              static_cast<int32_t>(0x80000520), static_cast<int32_t>(0x80000521)};
      for (int i = 0; i < 4; ++i) global->SetValueEx(ids[i], a1 == 0 ? -1 : values[i], 255, 0);
      sections_.global->OnDataReplaced(nullptr);
      return true;
    }
    case kCmdCopyDrumKit:
    case kCmdInitializeDrumKits:
    case kCmdCopyKeySetup:
    case kCmdSwapKeySetup: return DrumKitUtility(command, a1, a2, a3);
    case kCmdCopyArpPattern:
    case kCmdInitializeArpPatterns:
    case kCmdInitializeSteps:
    case kCmdCopySteps:
    case kCmdDeleteStep:
    case kCmdInsertStep:
    case kCmdRotateSteps: return PatternUtility(command, a1, a2, a3);
    default: return false;
  }
}

bool CRemoteSynthImpl::ProgramUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (GetLinkMode() != 2) return false;
  uint8_t* program = image_.get() + img::kCurrentProgramOffset;
  const ImageRecord current = RecordOf(kSliceCurrentProgram, 0);
  const auto osc = [&](uint8_t* p, int32_t which) { return p + (which == 0 ? rec::kOsc1Offset : rec::kOsc2Offset); };
  switch (command) {
    case kCmdCopyOscillator: {
      if (!In(a3, 0, 1) || !In(a4, 0, 1)) return false;
      const uint8_t* source = UtilitySource(kSourceProgram, a1, a2);
      if (!source || !HoldForUtility({current, ImageRecordAt(source)})) return false;
      const bool sourceDrums = a3 == 0 && img::IsDrumProgram(source);
      const bool destinationDrums = a4 == 0 && img::IsDrumProgram(program);
      uint8_t* osc1 = osc(program, 0);
      const uint8_t keep1 = osc1[1], keep2 = osc1[2], keep3 = osc1[3], keep120 = osc1[120];
      std::memmove(osc(program, a4), osc(const_cast<uint8_t*>(source), a3), rec::kOscBlockSize);
      if (sourceDrums != destinationDrums) {
        osc1[1] = keep1;
        osc1[2] = keep2;
        osc1[3] = keep3;
        osc1[120] = keep120;
      }
      return EndSoundUtility(2);
    }
    case kCmdSwapOscillators: {
      if (!HoldForUtility({current}) || img::ProgramOscMode(program) != 1) return false;
      std::swap_ranges(osc(program, 0), osc(program, 0) + rec::kOscBlockSize, osc(program, 1));
      return EndSoundUtility(2);
    }
    case kCmdSwapLFOsOfOSC1:
    case kCmdSwapLFOsOfOSC2: {
      if (!HoldForUtility({current})) return false;
      uint8_t* block = osc(program, command == kCmdSwapLFOsOfOSC1 ? 0 : 1);
      std::swap_ranges(block + rec::kOscLfo1, block + rec::kOscLfo1 + rec::kOscLfoSize, block + rec::kOscLfo2);
      return EndSoundUtility(2);
    }
    case kCmdCopyEG:
    case kCmdCopyLFO: {
      if (!In(a3, 0, 4) || !In(a4, 0, 4) || !img::IsProgramBank(a1) || !In(a2, 0, img::kSoundsPerBank - 1)) return false;
      // The stored program, also when it is the current one.
      const uint8_t* stored = GetProgramData(a1, a2);
      if (!stored || !HoldForUtility({current, ImageRecordAt(stored)})) return false;
      std::vector<uint8_t> source(stored, stored + img::kProgramSize);
      uint8_t* s = source.data();
      if (command == kCmdCopyEG) {
        // 0 pitch EG; 1, 2 filter and amp EG of oscillator 1; 3, 4 those of oscillator 2.
        const auto kind = [](int32_t eg) { return eg == 0 ? 0 : (eg % 2 == 1 ? 1 : 2); };
        const auto block = [&](uint8_t* p, int32_t eg) { return osc(p, eg <= 2 ? 0 : 1); };
        const auto at = [&](uint8_t* p, int32_t eg) {
          return eg == 0 ? p + rec::kPitchEgOffset : block(p, eg) + (kind(eg) == 1 ? rec::kOscFilterEg : rec::kOscAmpEg);
        };
        const int32_t from = kind(a3), to = kind(a4);
        const uint8_t* src = at(s, a3);
        if (from == to) {
          std::memcpy(at(program, a4), src, from == 0 ? rec::kPitchEgSize : rec::kOscEgSize);
        } else if (to == 0) {
          (from == 1 ? rec::ConvertFilterEgToPitchEg : rec::ConvertAmpEgToPitchEg)(program + rec::kOscModeBlockOffset, src);
        } else if (to == 1) {
          (from == 0 ? rec::ConvertPitchEgToFilterEg : rec::ConvertAmpEgToFilterEg)(block(program, a4), src);
        } else {
          (from == 0 ? rec::ConvertPitchEgToAmpEg : rec::ConvertFilterEgToAmpEg)(block(program, a4), src);
        }
      } else {
        // 0, 1 LFO1 and LFO2 of oscillator 1; 2, 3 those of oscillator 2; 4 the common LFO.
        const auto at = [&](uint8_t* p, int32_t lfo) {
          return lfo == 4 ? p + rec::kCommonLfoOffset : osc(p, lfo / 2) + (lfo % 2 == 0 ? rec::kOscLfo1 : rec::kOscLfo2);
        };
        const uint8_t* src = at(s, a3);
        if ((a3 == 4) == (a4 == 4)) {
          std::memcpy(at(program, a4), src, a4 == 4 ? rec::kCommonLfoSize : rec::kOscLfoSize);
        } else if (a4 == 4) {
          rec::ConvertLfoToCommonLfo(program + rec::kOscModeBlockOffset, src);
        } else {
          (a4 % 2 == 0 ? rec::ConvertCommonLfoToLfo1 : rec::ConvertCommonLfoToLfo2)(osc(program, a4 / 2), src);
        }
      }
      return EndSoundUtility(2);
    }
    default: return false;
  }
}

bool CRemoteSynthImpl::CopyArpeggiator(int32_t kind, int32_t bank, int32_t index, int32_t a4) {
  const int32_t destinationArp = a4 & 0xFF, sourceArp = (a4 >> 8) & 0xFF;
  if (!In(kind, 0, 2) || destinationArp > 4) return false;
  const int32_t mode = GetLinkMode();
  uint8_t* d = CurrentSoundData(mode);
  const uint8_t* s = UtilitySource(kind, bank, index);
  if (!d || !s || !HoldForUtility({RecordOf(CurrentSlice(mode), 0), ImageRecordAt(s)})) return false;
  if (kind == kSourceSong && SongIsEmpty(index) && s != image_.get() + img::kCurrentMultiOffset) return false;
  std::vector<uint8_t> source(s, s + (kind == kSourceProgram ? img::kProgramSize : img::kCombinationSize));
  if (kind == kSourceProgram) {
    if (Tempo(source.data()) == 0) return false;
  } else if (Tempo(source.data()) == 0 || sourceArp >= 2) {
    if (mode == 2) return false;
    std::memcpy(d + kTempoOffset, source.data() + kTempoOffset, 32);
    return EndSoundUtility(mode);
  }
  const uint8_t* arp = source.data() + (kind != kSourceProgram && sourceArp == 1 ? kArpBOffset : kArpAOffset);
  if (mode == 2) {
    std::memcpy(d + kTempoOffset, source.data() + kTempoOffset, 2);
    std::memcpy(d + kArpCommonOffset, source.data() + kArpCommonOffset, kArpCommonSize);
    std::memcpy(d + kArpAOffset, arp, kArpSize);
  } else {
    std::memcpy(d + (destinationArp == 0 ? kArpAOffset : kArpBOffset), arp, kArpSize);
  }
  return EndSoundUtility(mode);
}

bool CRemoteSynthImpl::CopyDrumTrack(int32_t kind, int32_t bank, int32_t index, int32_t a4) {
  if (!In(kind, 0, 2)) return false;
  const int32_t mode = GetLinkMode();
  uint8_t* d = CurrentSoundData(mode);
  const uint8_t* s = UtilitySource(kind, bank, index);
  if (!d || !s) return false;
  if (s == d) return true;
  if (!HoldForUtility({RecordOf(CurrentSlice(mode), 0), ImageRecordAt(s)})) return false;
  const bool settings = mode == 2 && a4 != 0;
  if (settings && kind != kSourceProgram) return false;
  std::memcpy(d + kDrumTrackOffset, s + kDrumTrackOffset, kDrumTrackSize);
  if (settings) {
    std::memcpy(d + kDrumSettingsOffset, s + kDrumSettingsOffset, kDrumSettingsSize);
    const uint8_t ref[2] = {d[1267], d[1266]};
    int32_t subCategory = 0;
    const int32_t category = GetStoredSoundCategory(this, 2, ref, &subCategory);
    if (category >= 0 && category != 10) {
      uint8_t found[2];
      FindFirstDrumCategoryProgram(found, this);
      if (found[0] != 0xFF) {
        d[1267] = found[0];
        d[1266] = found[1];
      }
    }
  }
  return EndSoundUtility(mode);
}

bool CRemoteSynthImpl::CopyEffects(bool masters, int32_t kind, int32_t bank, int32_t index, int32_t a4) {
  const int32_t to = a4 & 0xFF, from = (a4 >> 8) & 0xFF;
  if (!In(kind, 0, 2) || !In(to, 0, masters ? 1 : 4) || !In(from, 0, masters ? 7 : 5)) return false;
  const int32_t mode = GetLinkMode();
  uint8_t* d = CurrentSoundData(mode);
  const uint8_t* s = UtilitySource(kind, bank, index);
  if (!d || !s || !HoldForUtility({RecordOf(CurrentSlice(mode), 0), ImageRecordAt(s)})) return false;
  std::vector<uint8_t> source(s, s + img::kCombinationSize);  // the effect area is in every record's first 556 bytes
  if (from == 0) {
    for (int32_t k = masters ? 5 : 0; k <= (masters ? 6 : 4); ++k)
      rec::CopyEffectToSlot(d, k, rec::GetEffectSlot(source.data(), k));
  } else if (!rec::CopyEffectToSlot(d, masters ? 5 + to : to, rec::GetEffectSlot(source.data(), from - 1))) {
    return false;
  }
  return EndEffectUtility(mode);
}

bool CRemoteSynthImpl::SwapInsertEffects(int32_t a, int32_t b) {
  if (!In(a, 0, 4) || !In(b, 0, 4) || a == b) return false;
  const int32_t mode = GetLinkMode();
  uint8_t* d = CurrentSoundData(mode);
  if (!d || !HoldForUtility({RecordOf(CurrentSlice(mode), 0)})) return false;
  const auto type = [&](int32_t slot) { return rec::GetEffectSlot(d, slot)[rec::kEffectTypeByte]; };
  // A two-slot effect before either slot spans it.
  if ((a > 0 && rec::ClassifyEffectType(type(a - 1)) == 2) || (b > 0 && rec::ClassifyEffectType(type(b - 1)) == 2))
    return false;
  if (!rec::IsEffectAllowedInSlot(rec::GetEffectSlot(d, a), b) || !rec::IsEffectAllowedInSlot(rec::GetEffectSlot(d, b), a))
    return false;
  uint8_t* x = rec::GetEffectSlot(d, a);
  std::swap_ranges(x, x + rec::kInsertEffectSize, rec::GetEffectSlot(d, b));
  return EndEffectUtility(mode);
}

bool CRemoteSynthImpl::SwapMasterEffects() {
  const int32_t mode = GetLinkMode();
  uint8_t* d = CurrentSoundData(mode);
  if (!d || !HoldForUtility({RecordOf(CurrentSlice(mode), 0)})) return false;
  uint8_t* m1 = rec::GetEffectSlot(d, 5);
  uint8_t* m2 = rec::GetEffectSlot(d, 6);
  if (m1[rec::kEffectTypeByte] > 120 || m2[rec::kEffectTypeByte] > 87) return false;
  std::swap_ranges(m1, m1 + rec::kEffectTypeByte + 1, m2);
  return EndSoundUtility(mode);
}

bool CRemoteSynthImpl::SendCurrentMultiWithRecord() {
  const int32_t song = SongNumber();
  // The current multi goes out only when the editor holds it whole.
  if (!IsHeld(OriginOf(RecordOf(kSliceCurrentMulti, 0)))) return false;
  PinImage pin(*this);
  // A song record the editor never had is not sent: the song select takes the instrument's.
  if (IsHeld(OriginOf(RecordOf(kSliceMultiBank, song))) && Failed(gate_.MultiOfSong(song)))
    return false;
  if (Failed(link_->SendSongSelect(song))) return false;
  linkpause::Sleep(100);
  return !Failed(gate_.Record(RecordOf(kSliceCurrentMulti, 0), false));
}

bool CRemoteSynthImpl::CopyFromCombination(int32_t bank, int32_t index, int32_t parts) {
  if (!img::IsCombinationBank(bank) || !In(index, 0, img::kSoundsPerBank - 1)) return false;
  const uint8_t* s = UtilitySource(kSourceCombination, bank, index);
  // The source, the stored combination that gives the tempo, and the multi whose name is kept.
  if (!s || !HoldForUtility({RecordOf(kSliceCurrentMulti, 0), ImageRecordAt(s),
                             RecordOf(static_cast<ImageSlice>(kSliceCombinationBank + bank), index)}))
    return false;
  uint8_t* multi = image_.get() + img::kCurrentMultiOffset;
  std::vector<uint8_t> scratch(s, s + img::kCombinationSize);
  std::memcpy(scratch.data(), multi, kSoundNameLength);
  if (!(parts & 1)) std::memcpy(scratch.data() + 24, multi + 24, 404 - 24);
  if (!(parts & 2)) std::memcpy(scratch.data() + 404, multi + 404, 556 - 404);
  for (int32_t t = 0; t < rec::kTimbreCount; ++t) {
    uint8_t* timbre = scratch.data() + rec::kTimbreOffset + rec::kTimbreSize * t;
    if ((timbre[2] & 0x1F) == 16) timbre[2] = static_cast<uint8_t>((timbre[2] & 0xE0) | (song_[1] & 0x1F));
    if (timbre[27] & 0x80) timbre[2] &= 0x1F;
  }
  const int32_t tempo = Tempo(image_.get() + img::CombinationOffset(bank, index));
  std::memcpy(multi, scratch.data(), img::kMultiSize);
  multi[kTempoOffset] = static_cast<uint8_t>(tempo & 0xFF);
  multi[kTempoOffset + 1] = static_cast<uint8_t>(tempo >> 8);
  if (!SendCurrentMultiWithRecord()) return false;
  SetMultiValue(0x2301, tempo);
  CurrentSoundReplaced(4, false);
  SetMultiValue(0x2300, 0);
  linkpause::Sleep(100);
  return true;
}

bool CRemoteSynthImpl::CopyStepSequencer(int32_t kind, int32_t bank, int32_t index, int32_t a4, LinkStatus* status) {
  if (!status) return false;
  *status = 0;
  if (!In(kind, 0, 2)) return false;
  const uint8_t* s = UtilitySource(kind, bank, index);
  if (!s) return false;
  const int32_t mode = GetLinkMode();
  if (!HoldForUtility({ImageRecordAt(s), CurrentSoundData(mode) ? std::optional(RecordOf(CurrentSlice(mode), 0))
                                                                : std::nullopt}))
    return false;
  if (kind == kSourceSong && SongIsEmpty(index) && s != image_.get() + img::kCurrentMultiOffset) return false;
  uint8_t drums[2];
  FindFirstDrumProgram(drums, this);
  const auto isDrums = [&](uint8_t listBank, uint8_t number) {
    const uint8_t* p = GetProgramData(GetProgramBankId(listBank), number);
    return p && img::IsDrumProgram(p);
  };
  std::vector<uint8_t> copy(s, s + img::kCombinationSize);
  const bool fromProgram = kind == kSourceProgram;
  const bool hasSettings = fromProgram || !(copy[kNoTimbreSettingsByte] & 0x20);
  uint8_t settings[rec::kStepSeqSettingsSize] = {};
  uint8_t timbre[rec::kTimbreSize] = {};
  if (fromProgram) {
    std::memcpy(settings, s + rec::kStepSeqSettingsOffset, sizeof settings);
    if (!isDrums(settings[11], settings[10])) {
      settings[11] = drums[0];
      settings[10] = drums[1];
    }
  } else if (hasSettings) {
    std::memcpy(timbre, s + rec::kStepSeqTimbreOffset, sizeof timbre);
    if (!isDrums(timbre[1], timbre[0])) {
      timbre[1] = drums[0];
      timbre[0] = drums[1];
    }
  }
  uint8_t* d = CurrentSoundData(mode);
  if (mode == 2) {
    std::memcpy(d + rec::kStepSeqOffset, copy.data() + rec::kStepSeqOffset, rec::kStepSeqSize);
    if (fromProgram && a4 != 0)
      std::memcpy(d + rec::kStepSeqSettingsOffset, settings, sizeof settings);
    else if (!fromProgram && hasSettings)
      rec::ConvertTimbreToStepSeqSettings(d + rec::kStepSeqSettingsOffset, timbre);
    else if (a4 != 0 || kind != 0)
      *status = 2;
    return EndSoundUtility(2);
  }
  if (mode == 0 || mode == 4) {
    if (hasSettings) d[kNoTimbreSettingsByte] &= static_cast<uint8_t>(~0x20);
    std::memcpy(d + rec::kStepSeqOffset, copy.data() + rec::kStepSeqOffset, rec::kStepSeqSize);
    if (fromProgram) {
      uint8_t* t = d + rec::kStepSeqTimbreOffset;
      t[2] = static_cast<uint8_t>((image_[img::kGlobalOffset + kGlobalStepSeqChannelByte] & 0x0F) | 0x20);
      t[27] &= static_cast<uint8_t>(~0x20);
      t[25] &= static_cast<uint8_t>(~0x01);
      rec::ConvertStepSeqSettingsToTimbre(t, settings);
    } else if (hasSettings) {
      std::memcpy(d + rec::kStepSeqTimbreOffset, timbre, sizeof timbre);
    } else {
      *status = 2;
    }
    return EndSoundUtility(mode);
  }
  *status = 1;
  return false;
}

bool CRemoteSynthImpl::CopyFromProgram(int32_t a1, int32_t parts, int32_t a3, int32_t a4) {
  const ProgramBankId bank((a1 >> 8) & 0xFF);
  const int32_t index = a1 & 0xFF;
  const int32_t mode = GetMode() <= 1 ? 0 : GetMode() == 4 ? 4 : -1;
  if (mode < 0 || !bank.IsBank() || !In(index, 0, img::kSoundsPerBank - 1) || a1 < 0) return false;
  const uint8_t* s = UtilitySource(kSourceProgram, bank.value, index);
  if (!s || !HoldForUtility({RecordOf(CurrentSlice(mode), 0), ImageRecordAt(s)})) return false;
  std::vector<uint8_t> p(s, s + img::kProgramSize);
  uint8_t* d = CurrentSoundData(mode);
  uint8_t* t = d + rec::kTimbreOffset + rec::kTimbreSize * (a3 & 0x0F);
  uint8_t* dt = d + rec::kTimbreOffset + rec::kTimbreSize * ((a3 >> 8) & 0x0F);
  rec::SetTimbreProgram(t, ToBankIndex(bank), index);
  if (parts & 1) {
    for (int32_t k = 0; k < 5; ++k) rec::CopyEffectToSlot(d, k, rec::GetEffectSlot(p.data(), k));
    t[22] = static_cast<uint8_t>((t[22] & 0xE0) | ((p[kProgramBusByte] + 1) & 0x1F));
  }
  if (parts & 2)
    for (int32_t k = 5; k <= 6; ++k) rec::CopyEffectToSlot(d, k, rec::GetEffectSlot(p.data(), k));
  const bool drumTrack = (parts & 4) != 0, arp = ((a4 >> 8) & 0xFF) != 0;
  if (drumTrack) {
    std::memcpy(d + kDrumTrackOffset, p.data() + kDrumTrackOffset, kDrumTrackSize);
    d[661] = dt[2] & 0x1F;
    if (mode == 4) d[662] = 16;
    rec::SetTimbreProgram(dt, ProgramBankIndex(p[1267]), p[1266]);
    dt[22] = p[1263];
    std::memcpy(dt + 17, p.data() + 1258, 4);
    dt[21] = p[1262];
  }
  if (arp) {
    const bool b = (a4 & 0xFF) != 0;
    std::memcpy(d + kArpCommonOffset, p.data() + kArpCommonOffset, kArpCommonSize);
    std::memcpy(d + (b ? kArpBOffset : kArpAOffset), p.data() + kArpAOffset, kArpSize);
    t[28] = static_cast<uint8_t>((t[28] & 0x9F) | ((b ? 2 : 1) << 5));
  }
  if (parts & 8) {
    std::memcpy(d + rec::kStepSeqOffset, p.data() + rec::kStepSeqOffset, rec::kStepSeqSize);
    rec::ConvertStepSeqSettingsToTimbre(d + rec::kStepSeqTimbreOffset, p.data() + rec::kStepSeqSettingsOffset);
    d[kNoTimbreSettingsByte] &= static_cast<uint8_t>(~0x20);
  }
  const int32_t tempo = Tempo(p.data());
  if (drumTrack || arp) std::memcpy(d + kTempoOffset, p.data() + kTempoOffset, 2);
  if (mode == 0) return EndSoundUtility(0);
  if (!SendCurrentMultiWithRecord()) return false;
  if ((drumTrack || arp) && tempo != 0) SetMultiValue(0x2301, tempo);
  CurrentSoundReplaced(4, false);
  SetMultiValue(0x2300, a3 & 0xFF);
  linkpause::Sleep(100);
  return true;
}

bool CRemoteSynthImpl::DeleteCurrentSong() {
  int32_t songs = 0;
  for (int32_t m = 0; m < img::kMultiRecordCount; ++m) songs += !SongIsEmpty(m);
  if (songs == 0) return false;
  const int32_t song = SongNumber();
  uint8_t* record = image_.get() + img::MultiRecordOffset(song);
  const std::string name(reinterpret_cast<const char*>(record), kSoundNameLength);
  if (Failed(gate_.EraseSong(song))) {
    std::memcpy(record, name.data(), kSoundNameLength);
    return false;
  }
  linkpause::Sleep(350);
  if (songs > 1) {
    std::memset(record, ' ', kSoundNameLength);
    ClearSongs(song);
  }
  Post(kNotifyDataReceived, 0x400FF);
  return true;
}

bool CRemoteSynthImpl::CopyFromSong(int32_t source) {
  const int32_t song = SongNumber();
  if (!In(source, 0, img::kMultiRecordCount - 1) || source == song) return false;
  if (!HoldForUtility({RecordOf(kSliceMultiBank, source)}) || SongIsEmpty(source)) return false;
  uint8_t* image = image_.get();
  uint8_t* record = image + img::MultiRecordOffset(song);
  std::memcpy(record, image + img::MultiRecordOffset(source), img::kMultiRecordSize);
  std::memcpy(image + img::kCurrentMultiOffset, record, img::kMultiSize);
  // Whole copies of a record held whole: the musician's, whatever the editor held of them before.
  origins_.Apply(RecordOf(kSliceMultiBank, song), {OriginEventKind::kMadeWhole}, image);
  origins_.Apply(RecordOf(kSliceCurrentMulti, 0), {OriginEventKind::kMadeWhole}, image);
  if (!SendCurrentMultiWithRecord()) return false;
  SetMultiValue(0x2301, Tempo(record));
  SetMultiValue(0x2300, record[img::kMultiCurrentTrackByte] & 0x0F);
  CurrentSoundReplaced(4, false);
  linkpause::Sleep(100);
  return true;
}

bool CRemoteSynthImpl::GmInitialize() {
  // The instrument's multi, asked for below, takes its song's tempo.
  if (!HoldForUtility({RecordOf(kSliceMultiBank, SongNumber())})) return false;
  if (Failed(link_->SendGMSystemOn())) return false;
  const std::pair<int32_t, int32_t> values[] = {{0x1E00, 64}, {0x1E01, 105}, {0x1E02, 1}, {0x1E03, 1},
                                                {0x1E04, 127}, {0x1E05, 50}, {0x1E07, 0}, {0x1E08, 127}};
  for (const auto& [id, value] : values) SetMultiValue(id, value);
  linkpause::Sleep(600);
  if (Failed(link_->RequestCurrentMulti())) return false;
  ApplyReceived();
  if (!HoldForUtility({RecordOf(kSliceCurrentMulti, 0)})) return false;
  linkpause::Sleep(1000);
  uint8_t* multi = image_.get() + img::kCurrentMultiOffset;
  std::memset(multi + rec::kMaster1Offset, 0, 64);
  std::memcpy(multi + rec::kMaster1Offset, kGmMfx1, sizeof kGmMfx1);
  std::memset(multi + rec::kMaster2Offset, 0, 64);
  std::memcpy(multi + rec::kMaster2Offset, kGmMfx2, sizeof kGmMfx2);
  const int32_t song = SongNumber();
  uint8_t* record = image_.get() + img::MultiRecordOffset(song);
  CopyMulti(record, multi);
  sections_.multi->SetCurrentTrack(record[img::kMultiCurrentTrackByte] & 0x0F);
  PinImage pin(*this);
  // Both go out; a refused song record is a failure even when the current multi arrives.
  const bool stored = !Failed(gate_.MultiOfSong(song));
  const bool current = !Failed(gate_.Record(RecordOf(kSliceCurrentMulti, 0), false));
  return stored && current;
}

bool CRemoteSynthImpl::CopyScale(int32_t source, int32_t key, int32_t destination) {
  if (!In(source, 0, 25) || !In(key, 0, 11) || !In(destination, 0, 16)) return false;
  if (!HoldForUtility({RecordOf(kSliceGlobal, 0)})) return false;
  uint8_t* global = image_.get() + img::kGlobalOffset;
  uint8_t* to = global + (destination == 16 ? 206 : 14 + 12 * destination);
  int8_t row[12] = {};
  if (source == 9) {
    if (destination == 16) {
      const std::array<int8_t, 128> stretch = StretchScale();
      std::memcpy(to, stretch.data(), stretch.size());
    }
  } else {
    if (source == 1 || source == 2) {
      const int32_t* t = source == 1 ? kPureMajorT : kPureMinorT;
      const int32_t* k = source == 1 ? kPureMajorK : kPureMinorK;
      for (int i = 0; i < 12; ++i) row[i] = static_cast<int8_t>(((t[i] - k[key]) * 128) / 330);
    } else if (In(source, 3, 8)) {
      std::memcpy(row, kFixedScales[source - 3], 12);
    } else if (source >= 10) {
      std::memcpy(row, global + 14 + 12 * (source - 10), 12);
    }
    std::memcpy(to, row, 12);
    if (destination == 16)
      for (int n = 12; n < 128; ++n) to[n] = to[n - 12];
  }
  sections_.global->OnDataReplaced(nullptr);
  return true;
}

bool CRemoteSynthImpl::DrumKitUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3) {
  int32_t kit = 0, key = 0;
  sections_.drumKit->GetSelection(kit, key);
  uint8_t* image = image_.get();
  const auto keys = [&](int32_t k) { return image + img::UserDrumKitOffset(k) + img::kDrumKitKeysOffset; };
  const auto mod128 = [](int32_t v) { return ((v % 128) + 128) % 128; };
  switch (command) {
    case kCmdCopyDrumKit: {
      if (!In(kit, 0, kLastUserKit) || !In(a1, 0, kLastPresetKitSource)) return false;
      const uint8_t* source = a1 <= kLastUserKit
                                  ? image + img::UserDrumKitOffset(a1)
                                  : PresetDrumKitTable() + static_cast<size_t>(a1 - kLastUserKit - 1) * img::kDrumKitSize;
      if (!HoldForUtility({ImageRecordAt(source)})) return false;
      std::memmove(image + img::UserDrumKitOffset(kit), source, img::kDrumKitSize);
      origins_.Apply(RecordOf(kSliceDrumKits, kit), {OriginEventKind::kMadeWhole}, image);
      if (Failed(TransmitKit(kit))) return false;
      sections_.drumKit->PostSectionChanged();
      return true;
    }
    case kCmdInitializeDrumKits: {
      if (a1 >= 0 && !In(a1, kFirstUserKit, kLastUserKit)) return false;
      const int32_t first = a1 < 0 ? kFirstUserKit : a1, last = a1 < 0 ? kLastUserKit : a1;
      bool any = false;
      for (int32_t k = first; k <= last; ++k) {
        std::memcpy(image + img::UserDrumKitOffset(k), templates::DrumKitTemplate(), img::kDrumKitSize);
        // The musician's whole kit, though its bytes may be the initial image's.
        origins_.Apply(RecordOf(kSliceDrumKits, k), {OriginEventKind::kMadeWhole}, image);
        any = !Failed(gate_.Initialized(RecordOf(kSliceDrumKits, k), false)) || any;
      }
      if (!any) return false;
      linkpause::Sleep(100);
      gate_.Store(kSliceDrumKits);
      sections_.drumKit->PostSectionChanged();
      return true;
    }
    case kCmdCopyKeySetup: {
      if (!In(kit, 0, kLastUserKit)) return false;
      const int32_t first = mod128(a1), last = mod128(a2), to = mod128(a3);
      if (last < first || to == first) return true;
      if (!HoldForUtility({RecordOf(kSliceDrumKits, kit)})) return false;
      CopyRecords(keys(kit), img::kDrumKitKeySize, first, last - first + 1, to, img::kDrumKitKeyCount - 1);
      break;
    }
    case kCmdSwapKeySetup: {
      if (!In(kit, 0, kLastUserKit)) return false;
      const int32_t x = mod128(a1), y = mod128(a2);
      if (x == y) return true;
      if (!HoldForUtility({RecordOf(kSliceDrumKits, kit)})) return false;
      uint8_t* a = keys(kit) + img::kDrumKitKeySize * x;
      std::swap_ranges(a, a + img::kDrumKitKeySize, keys(kit) + img::kDrumKitKeySize * y);
      break;
    }
    default: return false;
  }
  if (Failed(TransmitKit(kit))) return false;
  sections_.drumKit->PostSectionChanged();
  return true;
}

bool CRemoteSynthImpl::PatternUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3) {
  uint8_t* image = image_.get();
  const auto data = [&](int32_t number) {
    const int32_t at = img::ArpPatternOffset(number - kFirstUserPattern);
    return at < 0 ? nullptr : image + at;
  };
  int32_t number = SelectedPattern();
  switch (command) {
    case kCmdCopyArpPattern: {
      uint8_t* to = data(number);
      const uint8_t* from = data(a1);
      if (!to || !from || a1 == number || !HoldForUtility({ImageRecordAt(from)})) return false;
      std::memcpy(to, from, img::kArpPatternSize);
      if (const std::optional<ImageRecord> record = ImageRecordAt(to))
        origins_.Apply(*record, {OriginEventKind::kMadeWhole}, image_.get());
      if (Failed(TransmitPattern(number))) return false;
      sections_.arpPattern->SyncFromGlobal();
      return true;
    }
    case kCmdInitializeArpPatterns: {
      if (a1 >= 0 && !In(a1, kFirstInitPattern, kLastPatternNumber)) return false;
      const int32_t first = a1 < 0 ? kFirstInitPattern : a1, last = a1 < 0 ? kLastPatternNumber : a1;
      bool any = false;
      for (int32_t n = first; n <= last; ++n) {
        std::memcpy(data(n), templates::ArpPatternTemplate(), img::kArpPatternSize);
        // The musician's whole pattern, though its bytes may be the initial image's.
        origins_.Apply(RecordOf(kSliceArpPatterns, n - kFirstUserPattern), {OriginEventKind::kMadeWhole}, image);
        any = !Failed(gate_.Initialized(RecordOf(kSliceArpPatterns, n - kFirstUserPattern), false)) || any;
      }
      if (!any) return false;
      linkpause::Sleep(100);
      gate_.Store(kSliceArpPatterns);
      sections_.arpPattern->SyncFromGlobal();
      return true;
    }
    case kCmdDeleteStep:
    case kCmdInsertStep: number = a1; break;
    default: break;
  }
  uint8_t* pattern = data(number);
  if (!pattern) return false;
  const auto step = [&](int32_t s) { return rec::GetArpPatternStep(pattern, s); };
  const int32_t last = rec::kArpStepCount - 1;
  // The steps change the pattern in place: it is the instrument's first.
  const auto hold = [&] { return HoldForUtility({ImageRecordAt(pattern)}); };
  switch (command) {
    case kCmdInitializeSteps:
      if (!hold()) return false;
      for (int32_t s = 0; s <= last; ++s) EmptyStep(step(s), a1 == 0 ? 0 : 0x0FFF);
      break;
    case kCmdCopySteps:
      // Steps past the last one are refused.
      if (!In(a1, 0, last) || !In(a2, 0, last) || !In(a3, 0, last) || a2 < a1 || a3 == a1 || !hold()) return false;
      CopyRecords(step(0), rec::kArpStepSize, a1, a2 - a1 + 1, a3, last);
      break;
    case kCmdDeleteStep: {
      const int32_t s = SelectedPatternStep();
      if (!In(s, 0, last) || !hold()) return false;
      if (s < last) std::memmove(step(s), step(s + 1), static_cast<size_t>((last - s) * rec::kArpStepSize));
      EmptyStep(step(last), 0);
      break;
    }
    case kCmdInsertStep: {
      const int32_t s = SelectedPatternStep();
      if (!In(s, 0, last) || !hold()) return false;
      if (s < last) std::memmove(step(s + 1), step(s), static_cast<size_t>((last - s) * rec::kArpStepSize));
      EmptyStep(step(s), 0);
      break;
    }
    case kCmdRotateSteps: {
      if (!hold()) return false;
      ISection* section = sections_.arpPattern->Section();
      const int32_t length = std::clamp(section ? section->GetValue(3) : 1, 1, rec::kArpStepCount);
      uint8_t* begin = step(0);
      uint8_t* end = begin + length * rec::kArpStepSize;
      if (a1 == 0)
        std::rotate(begin, end - rec::kArpStepSize, end);
      else
        std::rotate(begin, begin + rec::kArpStepSize, end);
      break;
    }
    default: return false;
  }
  if (Failed(TransmitPattern(number))) return false;
  sections_.arpPattern->SyncFromGlobal();
  return true;
}

}  // namespace Q52730
