/*
 * Turns a utility step into the command that runs it and a prediction of what it leaves behind.
 * CallOf gives the mode, the selection and the arguments; ResultsOf gives the records the command
 * may write, each with its allowed shapes; ReadRecordsOf gives the records it reads besides those.
 * All three switch on the same utility and read the same step fields, so a change to how one of
 * them reads a field has to be carried to the others. Nothing is kept between calls: record
 * contents come in through the caller's function, and each possible starting content yields shapes
 * of its own.
 */
#include "tests/synth/scenario/ScenarioUtilities.h"

#include <algorithm>

#include "link/RemoteSynth.h"
#include "link/synth/ImageTemplates.h"
#include "model/ImageLayout.h"
#include "model/RecordHelpers.h"

namespace scenario {

namespace img = Q52730::image;
namespace rec = Q52730::records;
namespace tpl = Q52730::templates;
using Range = Shape::Range;
using Copied = Shape::Copied;

namespace {

constexpr int32_t kProgramMode = 2, kCombinationMode = 0, kSequencerMode = 4;
// Added to a step's pattern number wherever a command takes one: pattern 3 goes out as 8. Record
// lookups use the plain number.
constexpr int32_t kFirstUserPattern = 5;           // the commands' number of arpeggio pattern 0
// Offsets from the start of a record. The tempo offset serves programs and multis alike, and the
// tempo takes two bytes.
constexpr int32_t kTempoByte = 1236, kArpCommonByte = 1240, kArpAByte = 1244, kArpSize = 12;
constexpr int32_t kEffectsEnd = 556;               // the effect area of every sound
constexpr int32_t kInsertEffectsEnd = rec::kMaster1Offset;
// Free ranges over a sound start here, so a changed name is never accepted as part of a utility's
// result.
constexpr int32_t kNameBytes = 24;
constexpr int32_t kFirstUserProgramBank = 6;       // UA: the banks an initialization writes

int32_t Index(RecordKind kind, int32_t bank, int32_t number) { return RecordIndex(kind, bank, number); }
size_t Current(RecordKind kind) { return static_cast<size_t>(Index(kind, 0, 0)); }
int32_t KeyAt(int32_t key) { return img::kDrumKitKeysOffset + key * img::kDrumKitKeySize; }
int32_t StepAt(int32_t step) { return rec::kArpStepsOffset + step * rec::kArpStepSize; }

// Copies the template's bytes, so bytes must point to at least size of them.
Content Template(const uint8_t* bytes, int32_t size) { return std::make_shared<const Bytes>(bytes, bytes + size); }

// The first list is taken by value and extended, so the caller's list stays as it was. Equal
// contents are not merged.
std::vector<Content> Joined(std::vector<Content> a, const std::vector<Content>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every base of the target with the same copies and free ranges; a copy from the base itself
// reads it (from null).
std::vector<Shape> Each(const std::vector<Content>& bases, const std::vector<Copied>& copied,
                        const std::vector<Range>& free) {
  std::vector<Shape> out;
  for (const Content& base : bases) {
    Shape s(base);
    s.free = free;
    for (Copied c : copied) {
      // A null source becomes this base's unchanged content, so both halves of a swap read the
      // original bytes and the second never sees what the first wrote. The entry is a copy, so the
      // null is still there for the next base.
      if (!c.from) c.from = base;
      s.copied.push_back(c);
    }
    out.push_back(std::move(s));
  }
  return out;
}

// The bases with one range copied from each source in turn.
std::vector<Shape> CopiedFrom(const std::vector<Content>& bases, const std::vector<Content>& sources, int32_t to,
                              int32_t at, int32_t size, const std::vector<Range>& free = {}) {
  // Pairs each source with each base: two bases and three sources give six shapes. If either list
  // is empty, no shape comes out.
  std::vector<Shape> out;
  for (const Content& source : sources) {
    std::vector<Shape> some = Each(bases, {{to, source, at, size}}, free);
    out.insert(out.end(), some.begin(), some.end());
  }
  return out;
}

// Shapes with no copies and no free ranges: the record has to equal one of the contents in full.
std::vector<Shape> Exactly(const std::vector<Content>& contents) { return {contents.begin(), contents.end()}; }

}  // namespace

// The braces fill mode, kit, pattern, step, command and then a1 to a4. A -1 among the first four
// asks for no change or selection, and arguments left out stay 0.
UtilityCall CallOf(const Step& s) {
  UtilityCall c;
  // Bank above the low byte, number within it: bank 2, number 5 gives 0x205. Just the two copies
  // from a program into a timbre or track take this form; the other copies of a sound pass bank
  // and number apart.
  const int32_t slot = s.source.bank << 8 | s.source.number;
  switch (s.utility) {
    case Utility::kCopyOscillator:
      c = {kProgramMode, -1, -1, -1, Q52730::kCmdCopyOscillator, s.source.bank, s.source.number, 0, 0};
      break;
    case Utility::kSwapOscillators: c = {kProgramMode, -1, -1, -1, Q52730::kCmdSwapOscillators}; break;
    // Any value but 2 means oscillator 1; ResultsOf falls back the same way, so command and
    // expected result agree.
    case Utility::kSwapLfos:
      c = {kProgramMode, -1, -1, -1, s.value == 2 ? Q52730::kCmdSwapLFOsOfOSC2 : Q52730::kCmdSwapLFOsOfOSC1};
      break;
    case Utility::kCopyLfo: c = {kProgramMode, -1, -1, -1, Q52730::kCmdCopyLFO, s.source.bank, s.source.number, 0, 0}; break;
    case Utility::kCopyArpeggiator:
      // The source bank and number sit in a2 and a3 here, behind a leading 0, while the oscillator
      // and LFO copies carry them in a1 and a2.
      c = {kProgramMode, -1, -1, -1, Q52730::kCmdCopyArpeggiator, 0, s.source.bank, s.source.number, 0};
      break;
    case Utility::kCopyInsertEffects:
      c = {kProgramMode, -1, -1, -1, Q52730::kCmdCopyInsertEffect, 0, s.source.bank, s.source.number, 0};
      break;
    case Utility::kSwapInsertEffects:
      // The step counts effects from 1, the command from 0: swapping 1 and 3 sends 0 and 2.
      c = {kProgramMode, -1, -1, -1, Q52730::kCmdSwapInsertEffects, s.value - 1, s.second - 1};
      break;
    case Utility::kInitializeProgram: c = {kProgramMode, -1, -1, -1, Q52730::kCmdInitializePrograms, 0}; break;
    case Utility::kCopyProgramIntoTimbre:
      // The timbre, counted from 0, goes into both the low and the next byte: timbre 3 sends 2 | 2
      // << 8, which is 0x202.
      c = {kCombinationMode, -1, -1, -1, Q52730::kCmdCopyFromProgram, slot, 1, (s.value - 1) | (s.value - 1) << 8, 0};
      break;
    case Utility::kCopyCombinationIntoSong:
      c = {kSequencerMode, -1, -1, -1, Q52730::kCmdCopyFromCombination, s.source.bank, s.source.number, 3};
      break;
    case Utility::kCopyProgramIntoTrack:
      c = {kSequencerMode, -1, -1, -1, Q52730::kCmdCopyFromProgram, slot, 1, (s.value - 1) | (s.value - 1) << 8, 0};
      break;
    case Utility::kCopyDrumKit: c = {-1, s.target.number, -1, -1, Q52730::kCmdCopyDrumKit, s.source.number}; break;
    // An initialization names its kit as an argument and selects none first, unlike the copy and
    // the key commands, which work on the selected kit.
    case Utility::kInitializeDrumKit: c = {-1, -1, -1, -1, Q52730::kCmdInitializeDrumKits, s.target.number}; break;
    case Utility::kSwapKeys: c = {-1, s.target.number, -1, -1, Q52730::kCmdSwapKeySetup, s.value, s.second}; break;
    case Utility::kCopyKeys:
      c = {-1, s.target.number, -1, -1, Q52730::kCmdCopyKeySetup, s.value, s.second, s.source.number};
      break;
    case Utility::kCopyPattern:
      c = {-1, -1, s.target.number + kFirstUserPattern, -1, Q52730::kCmdCopyArpPattern, s.source.number + kFirstUserPattern};
      break;
    case Utility::kInitializePattern:
      c = {-1, -1, -1, -1, Q52730::kCmdInitializeArpPatterns, s.target.number + kFirstUserPattern};
      break;
    case Utility::kInsertStep:
      // The pattern is given twice, as the selection and as the argument, both in the commands'
      // numbering; the step goes out as it stands.
      c = {-1, -1, s.target.number + kFirstUserPattern, s.value, Q52730::kCmdInsertStep, s.target.number + kFirstUserPattern};
      break;
    case Utility::kDeleteStep:
      c = {-1, -1, s.target.number + kFirstUserPattern, s.value, Q52730::kCmdDeleteStep, s.target.number + kFirstUserPattern};
      break;
    case Utility::kRotateSteps: c = {-1, -1, s.target.number + kFirstUserPattern, -1, Q52730::kCmdRotateSteps, 0}; break;
    case Utility::kCopyScale: c = {-1, -1, -1, -1, Q52730::kCmdCopyScale, s.value, 0, s.second}; break;
  }
  return c;
}

std::vector<UtilityResult> ResultsOf(const Step& s, const ContentsOf& contents, int32_t playingBank,
                                     int32_t playingNumber, int32_t song) {
  const size_t program = Current(RecordKind::kCurrentProgram), combination = Current(RecordKind::kCurrentCombination),
               multi = Current(RecordKind::kCurrentMulti);
  const auto of = [&](size_t record) { return contents(record); };
  // A utility that chooses the song's current track and tempo: the editor keeps them in the
  // song's record.
  const auto withTrackChosen = [&](std::vector<UtilityResult> results) {
    // Without a song the record is -1 and the results pass through unchanged. With one, the song's
    // record is added, and only its tempo and current track byte may differ from what it held.
    const int32_t record = song < 0 ? -1 : Index(RecordKind::kSong, 0, song);
    if (record >= 0)
      results.push_back({static_cast<size_t>(record), Each(of(static_cast<size_t>(record)), {},
                                                           {{kTempoByte, 2}, {img::kMultiCurrentTrackByte, 1}})});
    return results;
  };
  // Only programs and combinations have banks. For other kinds the bank is forced to 0, so a bank
  // set in the step's source has no effect.
  const auto sourceRecord = [&] {
    return static_cast<size_t>(Index(s.source.kind, s.source.kind == RecordKind::kProgram ||
                                                            s.source.kind == RecordKind::kCombination
                                                        ? s.source.bank
                                                        : 0,
                                     s.source.number));
  };
  const auto target = [&] { return static_cast<size_t>(Index(s.target.kind, 0, s.target.number)); };
  // A program or combination the commands read from the edit buffer when it is the current one.
  const auto orCurrent = [&](size_t buffer) { return Joined(of(sourceRecord()), of(buffer)); };
  const int32_t osc1 = rec::kOsc1Offset, osc2 = rec::kOsc2Offset, block = rec::kOscBlockSize;
  switch (s.utility) {
    case Utility::kCopyOscillator:
      // A drum oscillator copied onto another kind keeps four bytes of its own.
      return {{program, CopiedFrom(of(program), orCurrent(program), osc1, osc1, block, {{osc1 + 1, 3}, {osc1 + 120, 1}})}};
    case Utility::kSwapOscillators:
      return {{program, Each(of(program), {{osc1, nullptr, osc2, block}, {osc2, nullptr, osc1, block}}, {})}};
    case Utility::kSwapLfos: {
      const int32_t at = s.value == 2 ? osc2 : osc1;
      const int32_t one = at + rec::kOscLfo1, two = at + rec::kOscLfo2, size = rec::kOscLfoSize;
      return {{program, Each(of(program), {{one, nullptr, two, size}, {two, nullptr, one, size}}, {})}};
    }
    case Utility::kCopyLfo: {
      const int32_t at = osc1 + rec::kOscLfo1;
      // Only the stored source counts here, not the edit buffer. LFO 1 of oscillator 1 lands at
      // the offset it came from.
      return {{program, CopiedFrom(of(program), of(sourceRecord()), at, at, rec::kOscLfoSize)}};
    }
    case Utility::kCopyArpeggiator: {
      std::vector<Shape> out;
      // Tempo, common bytes and arpeggiator A must all come from the same source, so the sources
      // are looped over here with three copies each. Calling CopiedFrom once per range would give
      // shapes with only one part copied.
      for (const Content& source : orCurrent(program)) {
        const std::vector<Shape> some = Each(
            of(program), {{kTempoByte, source, kTempoByte, 2}, {kArpCommonByte, source, kArpCommonByte, 4},
                          {kArpAByte, source, kArpAByte, kArpSize}},
            {});
        out.insert(out.end(), some.begin(), some.end());
      }
      return {{program, out}};
    }
    case Utility::kCopyInsertEffects:
      // The effects are not compared with the source: bytes 24 to 555 may hold anything, and the
      // name and all bytes from 556 on must stay.
      return {{program, Each(of(program), {}, {{kNameBytes, kEffectsEnd - kNameBytes}})}};
    case Utility::kSwapInsertEffects:
      return {{program, Each(of(program), {}, {{kNameBytes, kInsertEffectsEnd - kNameBytes}})}};
    case Utility::kInitializeProgram: {
      const Content init = Template(tpl::ProgramTemplate(), img::kProgramSize);
      std::vector<UtilityResult> out = {{program, {init}}};
      // The stored slot is expected to change only for banks from 6 up. A playing bank of -1 or 0
      // to 5 leaves the edit buffer as the one record written.
      if (playingBank >= kFirstUserProgramBank)
        out.push_back({static_cast<size_t>(Index(RecordKind::kProgram, playingBank, playingNumber)), {init}});
      return out;
    }
    case Utility::kCopyProgramIntoTimbre:
      return {{combination, Each(of(combination), {}, {{kNameBytes, img::kCombinationSize - kNameBytes}})}};
    case Utility::kCopyCombinationIntoSong: {
      // The combination's settings under the song's name; each timbre's channel byte and the
      // tempo follow the song.
      std::vector<Range> free = {{kTempoByte, 2}};
      for (int32_t t = 0; t < rec::kTimbreCount; ++t) free.push_back({rec::kTimbreOffset + rec::kTimbreSize * t + 2, 1});
      return withTrackChosen({{multi, CopiedFrom(of(multi), orCurrent(combination), kNameBytes, kNameBytes,
                                                 img::kMultiSize - kNameBytes, free)}});
    }
    case Utility::kCopyProgramIntoTrack:
      return withTrackChosen({{multi, Each(of(multi), {}, {{kNameBytes, img::kMultiSize - kNameBytes}})}});
    case Utility::kCopyDrumKit: return {{target(), Exactly(of(sourceRecord()))}};
    case Utility::kInitializeDrumKit: return {{target(), {Template(tpl::DrumKitTemplate(), img::kDrumKitSize)}}};
    case Utility::kSwapKeys: {
      const int32_t size = img::kDrumKitKeySize;
      // Wraps keys into 0 to 127. The remainder keeps its sign in C++, hence the added 128: -3
      // becomes 125, and 130 becomes 2. CallOf still sends the unwrapped values.
      const int32_t x = ((s.value % 128) + 128) % 128, y = ((s.second % 128) + 128) % 128;
      return {{target(), Each(of(target()), {{KeyAt(x), nullptr, KeyAt(y), size}, {KeyAt(y), nullptr, KeyAt(x), size}}, {})}};
    }
    case Utility::kCopyKeys: {
      const int32_t first = s.value, last = s.second, to = s.source.number;
      // A reversed range or a copy onto its own place is expected to write nothing, so no record
      // is listed.
      if (last < first || to == first) return {};
      // Keys 10 to 14 make five, cut down when the destination would run past the kit's last key.
      // Source and destination may overlap, because the copy reads the unchanged base.
      const int32_t count = std::min(last - first + 1, img::kDrumKitKeyCount - to);
      return {{target(), Each(of(target()), {{KeyAt(to), nullptr, KeyAt(first), count * img::kDrumKitKeySize}}, {})}};
    }
    case Utility::kCopyPattern: return {{target(), Exactly(of(sourceRecord()))}};
    case Utility::kInitializePattern: return {{target(), {Template(tpl::ArpPatternTemplate(), img::kArpPatternSize)}}};
    case Utility::kInsertStep: {
      // Steps from the chosen one on move up by one and the old last step drops out. Six bytes of
      // the opened step are free. At the last step the move has size 0, so just those bytes may
      // change.
      const int32_t at = s.value, last = rec::kArpStepCount - 1;
      return {{target(), Each(of(target()), {{StepAt(at + 1), nullptr, StepAt(at), (last - at) * rec::kArpStepSize}},
                              {{StepAt(at), 6}})}};
    }
    case Utility::kDeleteStep: {
      // The reverse of an insertion: the steps behind the deleted one move down by one, and six
      // bytes of the last step, which nothing fills, are free.
      const int32_t at = s.value, last = rec::kArpStepCount - 1;
      return {{target(), Each(of(target()), {{StepAt(at), nullptr, StepAt(at + 1), (last - at) * rec::kArpStepSize}},
                              {{StepAt(last), 6}})}};
    }
    case Utility::kRotateSteps:
      // Any content of the steps is accepted, not only a true rotation; the rest of the pattern
      // must stay.
      return {{target(), Each(of(target()), {}, {{rec::kArpStepsOffset, rec::kArpStepCount * rec::kArpStepSize}})}};
    case Utility::kCopyScale: {
      const size_t global = Current(RecordKind::kGlobal);
      // Twelve bytes per user scale from byte 14, counted from 0: scale 2 covers bytes 38 to 49.
      // The values copied in are not checked against the source scale.
      return {{global, Each(of(global), {}, {{14 + 12 * s.second, 12}})}};
    }
  }
  return {};
}

std::vector<size_t> ReadRecordsOf(const Step& s, int32_t song) {
  std::vector<size_t> out;
  // Drops a negative index, which as a size_t would turn into a huge record number.
  const auto add = [&](int32_t record) {
    if (record >= 0) out.push_back(static_cast<size_t>(record));
  };
  const bool stored = s.source.kind == RecordKind::kProgram || s.source.kind == RecordKind::kCombination;
  switch (s.utility) {
    case Utility::kCopyCombinationIntoSong:
    case Utility::kCopyProgramIntoTrack:
      // The song goes in ahead of the source, which the fall through then adds; without a song,
      // only the source is listed.
      if (song >= 0) add(Index(RecordKind::kSong, 0, song));
      [[fallthrough]];
    case Utility::kCopyOscillator:
    case Utility::kCopyLfo:
    case Utility::kCopyArpeggiator:
    case Utility::kCopyInsertEffects:
    case Utility::kCopyProgramIntoTimbre:
    case Utility::kCopyDrumKit:
    case Utility::kCopyPattern: add(Index(s.source.kind, stored ? s.source.bank : 0, s.source.number)); break;
    // These read nothing beyond the records they write. The key copy belongs here because its
    // source number is the destination key, not a record.
    default: break;
  }
  return out;
}

}  // namespace scenario
