/*
 * Turns scenario steps into one-line English texts and back, so that a sequence printed by the
 * search can be handed in again and run. ParseSteps cuts a list at its semicolons and gives each
 * piece to ParseStep, whose ReadStep tries the fixed phrases first and the utility patterns last;
 * the Describe functions write the same phrases. The small readers share one habit: they take what
 * they understand off the front of a string_view, and their callers check that nothing is left.
 * Both directions draw on the same constant tables for edits, modes, faults, utilities and
 * messages, while the remaining phrases stand once in ReadStep and once in Describe and must be
 * changed together. The rest maps selections and targets to the records and the file kinds they
 * stand for.
 */
#include "tests/synth/scenario/ScenarioStep.h"

#include <charconv>
#include <cstring>
#include <cstdio>
#include <string_view>

namespace scenario {

namespace {

using std::string_view;

const char* InstrumentName(Instrument i) { return i == Instrument::kX ? "X" : "Y"; }

// The names here serve both ways: Describe writes them and ReadStep matches them, so changing one
// changes what step lists can be read. Kinds that edit one numbered record have no name here,
// because their text carries the record, as in "edit drum kit 44 name 3".
const char* EditName(EditKind e) {
  switch (e) {
    case EditKind::kProgramLevel: return "program level";
    case EditKind::kProgramName: return "program name";
    case EditKind::kCombinationName: return "combination name";
    case EditKind::kMasterTune: return "master tune";
    case EditKind::kSongName: return "song name";
    case EditKind::kDrumKitName:
    case EditKind::kPatternName:
    case EditKind::kFavoriteChannel: break;  // named with their record
  }
  return "?";
}

// The edits whose text is a fixed name and a value, as in "edit program level 64". ReadStep takes
// the first entry whose name starts the text, so no name here may be the beginning of a later one.
constexpr EditKind kPlainEdits[] = {EditKind::kProgramLevel, EditKind::kProgramName, EditKind::kCombinationName,
                                    EditKind::kMasterTune, EditKind::kSongName};

struct ModeName {
  int32_t mode;
  const char* name;
};
// A mode step keeps the number in its value, while its text carries the name: "change to sequencer
// mode" reads as 4 and is written from 4.
constexpr ModeName kModes[] = {{0, "combination"}, {2, "program"}, {4, "sequencer"}, {6, "global"}, {8, "favorites"}};

// A number missing from kModes gives "?", which ReadStep will not read back.
const char* ModeText(int32_t mode) {
  for (const ModeName& m : kModes)
    if (m.mode == mode) return m.name;
  return "?";
}

// A fault's text is the prefix, then a message's name from Messages(), then the suffix: kLate with
// the global dump gives "answer the next global dump late".
struct FaultText {
  FaultAction action;
  const char* prefix;
  const char* suffix;
};
constexpr FaultText kFaultTexts[] = {
    {FaultAction::kRefuse, "refuse the next ", ""},
    {FaultAction::kDrop, "drop the reply to the next ", ""},
    {FaultAction::kLate, "answer the next ", " late"},
    {FaultAction::kDamage, "damage the reply to the next ", ""},
    {FaultAction::kCutShort, "cut short the reply to the next ", ""},
    {FaultAction::kRefuseSecond, "refuse the second ", ""},
};

// A utility step's text: {S} the source record, {T} the target record, {n} the source's number,
// {t} the target's, {v} value, {s} second.
struct UtilityText {
  // Rows may share a text, as kCopyDrumKit and kCopyPattern do. ReadUtility then tells them apart
  // by the kind of record named, so such rows must differ in the kind they accept.
  Utility utility;
  const char* text;
};
// Each token is exactly three characters, a letter in braces; ReadUtility and DescribeUtility both
// skip it by that length. Two tokens need literal text between them, since the reader finds a
// token's end by looking for the literal after it.
constexpr UtilityText kUtilityTexts[] = {
    {Utility::kCopyOscillator, "copy oscillator from {S}"},
    {Utility::kSwapOscillators, "swap oscillators"},
    {Utility::kSwapLfos, "swap the LFOs of oscillator {v}"},
    {Utility::kCopyLfo, "copy LFO from {S}"},
    {Utility::kCopyArpeggiator, "copy arpeggiator from {S}"},
    {Utility::kCopyInsertEffects, "copy insert effects from {S}"},
    {Utility::kSwapInsertEffects, "swap insert effects {v} and {s}"},
    {Utility::kInitializeProgram, "initialize the current program"},
    {Utility::kCopyProgramIntoTimbre, "copy {S} into timbre {v}"},
    {Utility::kCopyCombinationIntoSong, "copy {S} into the song"},
    {Utility::kCopyProgramIntoTrack, "copy {S} into track {v}"},
    {Utility::kCopyDrumKit, "copy {S} to {t}"},
    {Utility::kInitializeDrumKit, "initialize {T}"},
    {Utility::kSwapKeys, "swap keys {v} and {s} of {T}"},
    {Utility::kCopyKeys, "copy keys {v}-{s} to {n} of {T}"},
    {Utility::kCopyPattern, "copy {S} to {t}"},
    {Utility::kInitializePattern, "initialize {T}"},
    {Utility::kInsertStep, "insert a step at {v} into {T}"},
    {Utility::kDeleteStep, "delete step {v} of {T}"},
    {Utility::kRotateSteps, "rotate the steps of {T}"},
    {Utility::kCopyScale, "copy scale {v} to user scale {s}"},
};

// Written straight after the save's number, hence the leading spaces. The text of
// kOriginByteChanged ends in a space because the byte's number follows it: save 2 at byte 7 gives
// "host gives save 2 with its origin record changed at byte 7".
const char* VariantText(ChunkVariant v) {
  switch (v) {
    case ChunkVariant::kAsSaved: return "";
    case ChunkVariant::kOldVersion: return " as an old version wrote it";
    case ChunkVariant::kNewerRecord: return " with a newer origin record";
    case ChunkVariant::kCutShort: return " cut short";
    case ChunkVariant::kOriginByteChanged: return " with its origin record changed at byte ";
    case ChunkVariant::kOriginsAllInitial: return " with an origin record of every record initial";
    case ChunkVariant::kOriginsAllHeld: return " with an origin record of every record held";
  }
  return "";
}

// Bit b stands for bank b. With bits 5 (binary 101) the result holds the names of banks 0 and 2
// with a comma between them, in brackets. Bits at count and above are not written.
std::string BankList(uint32_t bits, int32_t count, const char* (*name)(int32_t)) {
  std::string out;
  for (int32_t b = 0; b < count; ++b)
    if (bits & (1u << b)) out += (out.empty() ? "" : ",") + std::string(name(b));
  return "[" + out + "]";
}

// ---- reading ----

string_view Trim(string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Takes the prefix off s when s starts with it. On a mismatch s stays as it was, which is what
// lets callers try one phrase after another on the same text.
bool Eat(string_view& s, string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Reads a decimal number off the front and leaves the rest in s. A minus sign is accepted, but a
// plus sign or a leading space is not, and a number too large for int32_t fails. Ranges are up to
// the caller. On failure s is unchanged.
bool Number(string_view& s, int32_t& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  if (ec != std::errc() || ptr == s.data()) return false;
  s.remove_prefix(static_cast<size_t>(ptr - s.data()));
  return true;
}

// "D-005" after a program or combination.
bool Slot(string_view& s, bool programs, int32_t& bank, int32_t& number) {
  // The first dash parts the bank's name from the number, and leading zeros do not matter: "D-005"
  // is number 5 of bank D. Numbers run from 0 to 127. Text after the number stays in s for the
  // caller to check.
  const size_t dash = s.find('-');
  if (dash == string_view::npos) return false;
  const std::string name(s.substr(0, dash));
  bank = programs ? ProgramBankOf(name) : CombinationBankOf(name);
  s.remove_prefix(dash + 1);
  return bank >= 0 && Number(s, number) && number >= 0 && number < 128;
}

// The name runs to a space, a comma or a closing bracket, or to the end of the text, so the same
// reader serves "program bank D" and a list such as "[A,B]". The character that ended it stays in
// s.
bool BankName(string_view& s, bool programs, int32_t& bank) {
  const size_t end = s.find_first_of(" ,]");
  const std::string name(s.substr(0, end));
  bank = programs ? ProgramBankOf(name) : CombinationBankOf(name);
  s.remove_prefix(name.size());
  return bank >= 0;
}

// Reads a whole target; text left over makes it fail. The result can be one record, a group of
// them or all data. A negative bank stands for every bank, and a negative number for every number.
// After a failure t may be partly filled and must not be used.
bool ReadTarget(string_view s, Target& t) {
  s = Trim(s);
  t = Target{};
  // For records known by number alone: takes 0 up to count - 1, so "drum kit 57" is read and "drum
  // kit 58" is refused.
  const auto counted = [&](RecordKind kind, int32_t count) {
    t.kind = kind;
    return Number(s, t.number) && t.number >= 0 && t.number < count && s.empty();
  };
  // These returns use the comma operator: the assignments come first, and the last operand is the
  // result.
  if (s == "all data") return t.allData = true;
  if (s == "global") return t.kind = RecordKind::kGlobal, true;
  if (s == "current program") return t.kind = RecordKind::kCurrentProgram, true;
  if (s == "current combination") return t.kind = RecordKind::kCurrentCombination, true;
  if (s == "current multi") return t.kind = RecordKind::kCurrentMulti, true;
  if (s == "every program bank") return t.bank = -1, true;
  if (s == "every combination bank") return t.kind = RecordKind::kCombination, t.bank = -1, true;
  if (s == "drum kits") return t.kind = RecordKind::kDrumKit, true;
  if (s == "arpeggio patterns") return t.kind = RecordKind::kArpPattern, true;
  if (s == "favorites") return t.kind = RecordKind::kFavorite, true;
  if (s == "songs") return t.kind = RecordKind::kSong, true;
  // The bank phrases have to be tried before "program " and "combination ". Those shorter prefixes
  // also match "program bank D" and would look for a slot in "bank D", which has no dash, and
  // fail.
  if (Eat(s, "program bank ")) return t.kind = RecordKind::kProgram, BankName(s, true, t.bank) && s.empty();
  if (Eat(s, "combination bank "))
    return t.kind = RecordKind::kCombination, BankName(s, false, t.bank) && s.empty();
  if (Eat(s, "program ")) return t.kind = RecordKind::kProgram, Slot(s, true, t.bank, t.number) && s.empty();
  if (Eat(s, "combination "))
    return t.kind = RecordKind::kCombination, Slot(s, false, t.bank, t.number) && s.empty();
  if (Eat(s, "drum kit ")) return counted(RecordKind::kDrumKit, 58);
  if (Eat(s, "arpeggio pattern ")) return counted(RecordKind::kArpPattern, 1280);
  if (Eat(s, "favorite ")) return counted(RecordKind::kFavorite, 128);
  if (Eat(s, "song ")) return counted(RecordKind::kSong, 128);
  return false;
}

// Reads a bracketed list into bits, the reverse of BankList. An empty list "[]" is accepted and
// gives 0, and a bank named twice sets the same bit twice.
bool ReadBanks(string_view& s, bool programs, uint32_t& bits) {
  bits = 0;
  if (!Eat(s, "[")) return false;
  while (!Eat(s, "]")) {
    int32_t bank = -1;
    if (!BankName(s, programs, bank)) return false;
    bits |= 1u << bank;
    Eat(s, ",");
  }
  return true;
}

// Reads what Describe writes for a Selection, such as "only programs[A,B] songs". The groups may
// come in any order. "all" relies on a fresh Selection{} having all set.
bool ReadSelection(string_view s, Selection& out) {
  s = Trim(s);
  out = Selection{};
  if (s == "all") return true;
  if (!Eat(s, "only ")) return false;
  out.all = false;
  // No flag stands for the global record: RecordsOf puts it into every selection, so "only global"
  // is a selection with no group set.
  if (s == "global") return true;
  while (!(s = Trim(s)).empty()) {
    uint32_t bits = 0;
    if (Eat(s, "programs")) {
      if (!ReadBanks(s, true, bits)) return false;
      out.programs = true;
      out.programBanks = static_cast<uint16_t>(bits);
    } else if (Eat(s, "combinations")) {
      if (!ReadBanks(s, false, bits)) return false;
      out.combinations = true;
      out.combinationBanks = static_cast<uint8_t>(bits);
    } else if (Eat(s, "songs")) {
      out.songs = true;
    } else if (Eat(s, "drum-kits")) {
      out.drumKits = true;
    } else if (Eat(s, "arpeggio-patterns")) {
      out.arpPatterns = true;
    } else if (Eat(s, "favorites")) {
      out.favorites = true;
    } else {
      return false;
    }
  }
  return true;
}

// Compares the whole remaining text, so a message's name must match exactly and be unique in
// Messages().
bool ReadMessage(string_view s, Message& out) {
  s = Trim(s);
  for (const MessageInfo& m : Messages())
    if (s == m.name) return out = m.message, true;
  return false;
}

bool ReadInstrument(string_view& s, Instrument& out) {
  if (Eat(s, "X")) return out = Instrument::kX, true;
  if (Eat(s, "Y")) return out = Instrument::kY, true;
  return false;
}

// The record kinds of a utility's source and target (kGlobal: none named).
RecordKind SourceKind(Utility u) {
  // ReadUtility checks a source against this kind. For {n} and {t}, where the text has a bare
  // number, it takes the record's kind from here too.
  switch (u) {
    case Utility::kCopyCombinationIntoSong: return RecordKind::kCombination;
    case Utility::kCopyDrumKit:
    case Utility::kCopyKeys: return RecordKind::kDrumKit;
    case Utility::kCopyPattern: return RecordKind::kArpPattern;
    case Utility::kCopyOscillator:
    case Utility::kCopyLfo:
    case Utility::kCopyArpeggiator:
    case Utility::kCopyInsertEffects:
    case Utility::kCopyProgramIntoTimbre:
    case Utility::kCopyProgramIntoTrack: return RecordKind::kProgram;
    default: return RecordKind::kGlobal;
  }
}

// Tries the rows of kUtilityTexts in order, walking each pattern and the text side by side. The
// step is set only when a row fits completely; otherwise it is left alone and the result is false.
bool ReadUtility(string_view whole, Step& step) {
  for (const UtilityText& u : kUtilityTexts) {
    // A fresh step for each row, because a row that fails halfway may already have filled some
    // fields.
    Step out;
    out.kind = StepKind::kUtility;
    out.utility = u.utility;
    string_view s = whole;
    string_view pattern = u.text;
    bool ok = true;
    while (ok && !pattern.empty()) {
      const size_t open = pattern.find('{');
      // Literal text comes next: it must stand in s as it is. With no token left, find gives npos
      // and the literal is the rest of the pattern.
      if (open != 0) {
        const string_view literal = pattern.substr(0, open);
        ok = Eat(s, literal);
        pattern.remove_prefix(literal.size());
        continue;
      }
      const char token = pattern[1];
      pattern.remove_prefix(3);
      // The token's text runs to the next literal, or to the end.
      const string_view next = pattern.substr(0, pattern.find('{'));
      // For "copy drum kit 3 to 5" against "copy {S} to {t}", the literal after {S} is " to ", so
      // the piece is "drum kit 3". Nothing follows {t}, so its piece is the whole rest, "5".
      const size_t end = next.empty() ? s.size() : s.find(next);
      if (end == string_view::npos) {
        ok = false;
        break;
      }
      string_view piece = s.substr(0, end);
      s.remove_prefix(end);
      int32_t number = 0;
      switch (token) {
        case 'S':
          // The kind decides between rows with the same text: "copy arpeggio pattern 3 to 5" fails
          // the drum kit row here and goes on to the pattern row. A number below 0 would be a
          // group, which cannot be a source.
          ok = ReadTarget(piece, out.source) && out.source.kind == SourceKind(u.utility) && out.source.number >= 0;
          break;
        case 'T':
          // Rests on the order of the Utility enumerators: those up to kCopyKeys that have a {T}
          // act on a drum kit, and the later ones on an arpeggio pattern. A new utility with a {T}
          // has to be placed on the right side of kCopyKeys.
          ok = ReadTarget(piece, out.target) && out.target.number >= 0 &&
               out.target.kind == (u.utility <= Utility::kCopyKeys ? RecordKind::kDrumKit : RecordKind::kArpPattern);
          break;
        case 'n':
        case 't':
        case 'v':
        case 's':
          ok = Number(piece, number) && piece.empty();
          // {n} and {t} are bare numbers in the text but are kept as targets, so that
          // DescribeUtility can write them back from source.number and target.number.
          if (token == 'n') out.source = Target{SourceKind(u.utility), 0, number, false};
          if (token == 't') out.target = Target{SourceKind(u.utility), 0, number, false};
          if (token == 'v') out.value = number;
          if (token == 's') out.second = number;
          break;
        default: ok = false;
      }
    }
    // The pattern is used up here; the text must be too, or "swap oscillators now" would pass as
    // "swap oscillators".
    if (ok && s.empty()) {
      step = out;
      return true;
    }
  }
  return false;
}

// Reads one step and fails on leftover text. Once a phrase's opening words match, its branch gives
// the final answer, so where one opening begins another the longer must be tried first. The step
// is reset at the start and may be partly filled after a failure.
bool ReadStep(string_view s, Step& step) {
  s = Trim(s);
  step = Step{};
  // Sets the kind and returns true, so it can lead a chain of && with the readers of the remaining
  // fields.
  const auto kind = [&](StepKind k) { step.kind = k; return true; };
  if (s == "save") return kind(StepKind::kSave);
  if (s == "save preset") return kind(StepKind::kSavePreset);
  if (s == "save while the next question is up") return kind(StepKind::kSaveAtQuestion);
  if (s == "receive all") return kind(StepKind::kReceiveAll);
  if (s == "start the sequencer") return kind(StepKind::kSequencerStart);
  if (s == "stop the sequencer") return kind(StepKind::kSequencerStop);
  if (s == "answer Retry" || s == "answer Cancel") {
    step.retry = s == "answer Retry";
    return kind(StepKind::kAnswer);
  }
  if (Eat(s, "new instance beside ")) {
    kind(StepKind::kNewInstance);
    return ReadInstrument(s, step.beside) && Eat(s, ", sync ") && ReadSelection(s, step.selection);
  }
  if (Eat(s, "restore save ")) {
    kind(StepKind::kRestore);
    if (!Number(s, step.item) || !Eat(s, " beside ") || !ReadInstrument(s, step.beside)) return false;
    step.chunkFirst = s == ", chunk before connect";
    return step.chunkFirst || s == ", chunk after connect";
  }
  if (Eat(s, "host gives save ")) {
    kind(StepKind::kGiveChunk);
    if (!Number(s, step.item)) return false;
    // These variants are compared with all the text after the number. kOriginByteChanged is not
    // among them because its text goes on with a number, which is read below into value.
    for (ChunkVariant v : {ChunkVariant::kAsSaved, ChunkVariant::kOldVersion, ChunkVariant::kNewerRecord,
                           ChunkVariant::kCutShort, ChunkVariant::kOriginsAllInitial, ChunkVariant::kOriginsAllHeld})
      if (s == VariantText(v)) return step.variant = v, true;
    step.variant = ChunkVariant::kOriginByteChanged;
    return Eat(s, VariantText(step.variant)) && Number(s, step.value) && step.value >= 0 && s.empty();
  }
  if (Eat(s, "host gives saves ")) {
    kind(StepKind::kGiveTwoChunks);
    return Number(s, step.item) && Eat(s, " and ") && Number(s, step.second) && s == " at once";
  }
  if (Eat(s, "host gives preset ")) return kind(StepKind::kGivePreset) && Number(s, step.item) && s.empty();
  if (Eat(s, "select ")) return kind(StepKind::kSelect) && ReadSelection(s, step.selection);
  // "receive all data" is refused: receiving everything is a step kind of its own, written
  // "receive all".
  if (Eat(s, "receive ")) return kind(StepKind::kReceive) && ReadTarget(s, step.target) && !step.target.allData;
  if (Eat(s, "write current program to ")) {
    kind(StepKind::kWrite);
    step.target.kind = RecordKind::kProgram;
    return Slot(s, true, step.target.bank, step.target.number) && s.empty();
  }
  if (Eat(s, "write current combination to ")) {
    kind(StepKind::kWrite);
    step.target.kind = RecordKind::kCombination;
    return Slot(s, false, step.target.bank, step.target.number) && s.empty();
  }
  if (Eat(s, "edit ")) {
    kind(StepKind::kEdit);
    for (EditKind e : kPlainEdits)
      if (Eat(s, EditName(e))) return step.edit = e, Eat(s, " ") && Number(s, step.value) && s.empty();
    // "drum kit 44 name 3", "arpeggio pattern 995 name 3", "favorite 3 channel 5"
    for (const char* field : {" name ", " channel "}) {
      const size_t at = s.find(field);
      if (at == string_view::npos) continue;
      string_view value = s.substr(at + std::strlen(field));
      // The edit needs one numbered record, so a group such as "drum kits" is refused.
      if (!ReadTarget(s.substr(0, at), step.target) || step.target.number < 0 || !Number(value, step.value) ||
          !value.empty())
        return false;
      // The field and the record must belong together: name goes with a drum kit or an arpeggio
      // pattern, channel with a favorite. "edit favorite 3 name 5" is not a step.
      const bool name = std::strcmp(field, " name ") == 0;
      if (name && step.target.kind == RecordKind::kDrumKit) return step.edit = EditKind::kDrumKitName, true;
      if (name && step.target.kind == RecordKind::kArpPattern) return step.edit = EditKind::kPatternName, true;
      if (!name && step.target.kind == RecordKind::kFavorite) return step.edit = EditKind::kFavoriteChannel, true;
      return false;
    }
    return false;
  }
  if (Eat(s, "save file ")) return kind(StepKind::kSaveFile) && ReadTarget(s, step.target);
  if (Eat(s, "load file ")) return kind(StepKind::kLoadFile) && Number(s, step.item) && s.empty();
  if (Eat(s, "panel changes ")) return kind(StepKind::kPanelChange) && ReadTarget(s, step.target);
  if (Eat(s, "panel sends program bank ")) {
    kind(StepKind::kPanelDump);
    return BankName(s, true, step.target.bank) && s.empty();
  }
  if (Eat(s, "cancel at the next ")) return kind(StepKind::kCancelAt) && ReadMessage(s, step.message);
  for (const FaultText& f : kFaultTexts) {
    // Works on a copy, so a row whose prefix or suffix does not fit leaves s whole for the next
    // row and for the phrases after the loop.
    string_view rest = s;
    if (!Eat(rest, f.prefix)) continue;
    const std::string_view suffix = f.suffix;
    // The length is tested first because substr throws when its start lies past the end, and the
    // subtraction would wrap around if the rest were shorter than the suffix.
    if (rest.size() < suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) continue;
    rest.remove_suffix(suffix.size());
    step.action = f.action;
    return kind(StepKind::kFault) && ReadMessage(rest, step.message);
  }
  if (s == "transmit all") {
    step.target.allData = true;
    return kind(StepKind::kTransmit);
  }
  // Must come before "transmit ", which would take "and write ..." for a target and fail.
  if (Eat(s, "transmit and write ")) {
    step.store = true;
    return kind(StepKind::kTransmit) && ReadTarget(s, step.target) && !step.target.allData;
  }
  if (Eat(s, "transmit ")) return kind(StepKind::kTransmit) && ReadTarget(s, step.target) && !step.target.allData;
  if (Eat(s, "change to ")) {
    kind(StepKind::kMode);
    for (const ModeName& m : kModes)
      if (s == std::string(m.name) + " mode") return step.value = m.mode, true;
    return false;
  }
  if (s == "host selects the current program again") {
    // -1 marks the current program; Describe writes this phrase for a negative value.
    step.value = -1;
    return kind(StepKind::kHostProgram);
  }
  if (Eat(s, "host selects program ")) return kind(StepKind::kHostProgram) && Number(s, step.value) && s.empty();
  if (Eat(s, "host sends bank select ")) {
    // Three plain numbers in fields that mean other things elsewhere: "host sends bank select 1 2
    // and program change 3" puts 1 in second, 2 in target.bank and 3 in value.
    kind(StepKind::kHostBankSelect);
    return Number(s, step.second) && Eat(s, " ") && Number(s, step.target.bank) && Eat(s, " and program change ") &&
           Number(s, step.value) && s.empty();
  }
  if (Eat(s, "panel selects ")) {
    kind(StepKind::kPanelSelect);
    // The panel selects one stored sound, so banks are refused by their negative number, and the
    // current program or combination by its kind.
    return ReadTarget(s, step.target) && step.target.number >= 0 &&
           (step.target.kind == RecordKind::kProgram || step.target.kind == RecordKind::kCombination);
  }
  // Still the whole text: a failed Eat takes nothing off, and the faults worked on a copy.
  return ReadUtility(s, step);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. The names are part of the step texts: ReadMessage looks messages up by them, and the
// fault and cancel steps are written with them.
const std::vector<MessageInfo>& Messages() {
  static const std::vector<MessageInfo> table = {
      {Message::kProgramBankDump, "program bank dump", 0x73, 0x0F},
      {Message::kCombinationBankDump, "combination bank dump", 0x73, 0x11},
      {Message::kProgramDump, "program dump", 0x73, 0x00},
      {Message::kDrumKitsDump, "drum kits dump", 0x73, 0x12},
      {Message::kGlobalDump, "global dump", 0x73, 0x03},
      {Message::kCurrentProgramDump, "current program dump", 0x75, 0x00},
      {Message::kProgramBankRequest, "program bank request", 0x72, 0x0F},
      {Message::kCombinationBankRequest, "combination bank request", 0x72, 0x11},
      {Message::kProgramRequest, "program request", 0x72, 0x00},
      {Message::kDrumKitsRequest, "drum kits request", 0x72, 0x12},
      {Message::kWrite, "write request", 0x77, -1},
      {Message::kDrumKitDump, "drum kit dump", 0x73, 0x04},
      {Message::kArpPatternDump, "arpeggio pattern dump", 0x73, 0x16},
      {Message::kFavoriteDump, "favorite dump", 0x73, 0x19},
      {Message::kGlobalRequest, "global request", 0x72, 0x03},
      {Message::kCurrentProgramRequest, "current program request", 0x74, 0x00},
      {Message::kStoreRequest, "store request", 0x76, -1},
      {Message::kAny, "message", 0x00, -1},
  };
  return table;
}

// A message without a row gets the first one, so a new Message needs its own row or it will be
// described as "program bank dump".
const MessageInfo& InfoOf(Message message) {
  for (const MessageInfo& m : Messages())
    if (m.message == message) return m;
  return Messages().front();
}

// One flag for each entry of AllRecords(), at the same index. The overload for a Target returns
// the indices themselves.
std::vector<bool> RecordsOf(const Selection& s) {
  const auto& all = AllRecords();
  std::vector<bool> out(all.size(), s.all);
  if (s.all) return out;
  for (size_t i = 0; i < all.size(); ++i) {
    const Record& r = all[i];
    switch (r.kind) {
      case RecordKind::kGlobal: out[i] = true; break;
      case RecordKind::kProgram: out[i] = s.programs && (s.programBanks & (1u << r.bank)); break;
      // The records being played go with their group whatever banks are chosen: "only programs[A]"
      // includes the current program, and "only songs" the current multi.
      case RecordKind::kCurrentProgram: out[i] = s.programs; break;
      case RecordKind::kCombination: out[i] = s.combinations && (s.combinationBanks & (1u << r.bank)); break;
      case RecordKind::kCurrentCombination: out[i] = s.combinations; break;
      case RecordKind::kSong:
      case RecordKind::kCurrentMulti: out[i] = s.songs; break;
      case RecordKind::kDrumKit: out[i] = s.drumKits; break;
      case RecordKind::kArpPattern: out[i] = s.arpPatterns; break;
      case RecordKind::kFavorite: out[i] = s.favorites; break;
    }
  }
  return out;
}

// Indices into AllRecords(), in rising order. A target that names no existing record gives an
// empty list.
std::vector<int32_t> RecordsOf(const Target& t) {
  const auto& all = AllRecords();
  std::vector<int32_t> out;
  for (size_t i = 0; i < all.size(); ++i) {
    const Record& r = all[i];
    // The bank counts only for programs and combinations; for other kinds t.bank is ignored. A
    // program target with bank 2 and number -1 gives each program of bank 2, and with bank -1
    // those of every bank.
    const bool banked = r.kind == RecordKind::kProgram || r.kind == RecordKind::kCombination;
    if (t.allData || (r.kind == t.kind && (!banked || t.bank < 0 || r.bank == t.bank) &&
                      (t.number < 0 || r.number == t.number)))
      out.push_back(static_cast<int32_t>(i));
  }
  return out;
}

// The file that holds the target, which can be more than the target itself. A single program or
// combination gives the file of its whole bank, a single song the file of the songs, and the
// global record the file of all data.
FileKind FileKindOf(const Target& t) {
  if (t.allData) return {1, 0};
  const bool one = t.number >= 0;
  switch (t.kind) {
    case RecordKind::kProgram: return t.bank < 0 ? FileKind{3, 0} : FileKind{6, t.bank};
    case RecordKind::kCombination: return t.bank < 0 ? FileKind{4, 0} : FileKind{7, t.bank};
    case RecordKind::kSong: return {5, 0};
    case RecordKind::kCurrentProgram: return {8, 0};
    case RecordKind::kCurrentCombination: return {9, 0};
    case RecordKind::kCurrentMulti: return {10, 0};
    case RecordKind::kDrumKit: return one ? FileKind{14, t.number} : FileKind{11, 0};
    // A single pattern's file counts 5 further than its record number: pattern 995 gives {15,
    // 1000}.
    case RecordKind::kArpPattern: return one ? FileKind{15, t.number + 5} : FileKind{12, 0};
    case RecordKind::kFavorite: return one ? FileKind{16, t.number} : FileKind{13, 0};
    case RecordKind::kGlobal: return {1, 0};
  }
  return {1, 0};
}

// The text ReadSelection reads back. A group with no bank chosen still appears, as "programs[]",
// because its flag alone selects the current program. The counts 10 and 7 limit which bits are
// written as banks.
std::string Describe(const Selection& s) {
  if (s.all) return "all";
  std::string out = "only";
  if (s.programs) out += " programs" + BankList(s.programBanks, 10, ProgramBankName);
  if (s.combinations) out += " combinations" + BankList(s.combinationBanks, 7, CombinationBankName);
  if (s.songs) out += " songs";
  if (s.drumKits) out += " drum-kits";
  if (s.arpPatterns) out += " arpeggio-patterns";
  if (s.favorites) out += " favorites";
  return out == "only" ? "only global" : out;
}

// The counterpart of ReadTarget. Single records are named by RecordName, so its wording has to
// stay one that ReadTarget accepts. For programs and combinations a negative bank is tested first,
// and the number then plays no part.
std::string Describe(const Target& t) {
  if (t.allData) return "all data";
  const bool one = t.number >= 0;
  switch (t.kind) {
    case RecordKind::kProgram:
      if (t.bank < 0) return "every program bank";
      return one ? RecordName({t.kind, t.bank, t.number, 0, 0}) : std::string("program bank ") + ProgramBankName(t.bank);
    case RecordKind::kCombination:
      if (t.bank < 0) return "every combination bank";
      return one ? RecordName({t.kind, t.bank, t.number, 0, 0})
                 : std::string("combination bank ") + CombinationBankName(t.bank);
    case RecordKind::kDrumKit: return one ? RecordName({t.kind, 0, t.number, 0, 0}) : "drum kits";
    case RecordKind::kArpPattern: return one ? RecordName({t.kind, 0, t.number, 0, 0}) : "arpeggio patterns";
    case RecordKind::kFavorite: return one ? RecordName({t.kind, 0, t.number, 0, 0}) : "favorites";
    case RecordKind::kSong: return one ? RecordName({t.kind, 0, t.number, 0, 0}) : "songs";
    default: return RecordName({t.kind, 0, 0, 0, 0});
  }
}

namespace {

// Fills the utility's pattern from the step. For kCopyKeys with value 3, second 5 and source
// number 7 it writes "copy keys 3-5 to 7 of " and then the target.
std::string DescribeUtility(const Step& s) {
  for (const UtilityText& u : kUtilityTexts) {
    if (u.utility != s.utility) continue;
    std::string out;
    for (const char* c = u.text; *c; ++c) {
      if (*c != '{') {
        out += *c;
        continue;
      }
      switch (c[1]) {
        case 'S': out += Describe(s.source); break;
        case 'T': out += Describe(s.target); break;
        case 'n': out += std::to_string(s.source.number); break;
        case 't': out += std::to_string(s.target.number); break;
        case 'v': out += std::to_string(s.value); break;
        case 's': out += std::to_string(s.second); break;
        default: break;
      }
      // Together with the loop's own ++c this passes the token's three characters.
      c += 2;
    }
    return out;
  }
  return "?";
}

}  // namespace

// The text ReadStep turns back into the same kind of step. A new StepKind needs a phrase in both
// places, or its printed sequences cannot be replayed.
std::string Describe(const Step& s) {
  switch (s.kind) {
    case StepKind::kNewInstance:
      return std::string("new instance beside ") + InstrumentName(s.beside) + ", sync " + Describe(s.selection);
    case StepKind::kRestore:
      return "restore save " + std::to_string(s.item) + " beside " + InstrumentName(s.beside) +
             (s.chunkFirst ? ", chunk before connect" : ", chunk after connect");
    case StepKind::kGiveChunk:
      return "host gives save " + std::to_string(s.item) + VariantText(s.variant) +
             (s.variant == ChunkVariant::kOriginByteChanged ? std::to_string(s.value) : "");
    case StepKind::kGiveTwoChunks:
      return "host gives saves " + std::to_string(s.item) + " and " + std::to_string(s.second) + " at once";
    case StepKind::kSave: return "save";
    case StepKind::kSavePreset: return "save preset";
    case StepKind::kGivePreset: return "host gives preset " + std::to_string(s.item);
    case StepKind::kSelect: return "select " + Describe(s.selection);
    case StepKind::kReceive: return "receive " + Describe(s.target);
    case StepKind::kReceiveAll: return "receive all";
    case StepKind::kWrite: {
      // The slot is written without the word "program" or "combination" before it, since ReadStep
      // expects just "D-005" after " to ". %03d pads the number to three digits.
      const bool programs = s.target.kind == RecordKind::kProgram;
      char slot[16];
      std::snprintf(slot, sizeof slot, "%s-%03d", programs ? ProgramBankName(s.target.bank) : CombinationBankName(s.target.bank),
                    s.target.number);
      return std::string("write current ") + (programs ? "program" : "combination") + " to " + slot;
    }
    case StepKind::kEdit:
      switch (s.edit) {
        case EditKind::kDrumKitName:
        case EditKind::kPatternName: return "edit " + Describe(s.target) + " name " + std::to_string(s.value);
        case EditKind::kFavoriteChannel: return "edit " + Describe(s.target) + " channel " + std::to_string(s.value);
        default: return std::string("edit ") + EditName(s.edit) + " " + std::to_string(s.value);
      }
    case StepKind::kSaveFile: return "save file " + Describe(s.target);
    case StepKind::kLoadFile: return "load file " + std::to_string(s.item);
    case StepKind::kPanelChange: return "panel changes " + Describe(s.target);
    case StepKind::kPanelDump: return std::string("panel sends program bank ") + ProgramBankName(s.target.bank);
    case StepKind::kFault:
      for (const FaultText& f : kFaultTexts)
        if (f.action == s.action) return f.prefix + std::string(InfoOf(s.message).name) + f.suffix;
      return "?";
    case StepKind::kCancelAt: return std::string("cancel at the next ") + InfoOf(s.message).name;
    case StepKind::kAnswer: return s.retry ? "answer Retry" : "answer Cancel";
    case StepKind::kSaveAtQuestion: return "save while the next question is up";
    case StepKind::kSequencerStart: return "start the sequencer";
    case StepKind::kSequencerStop: return "stop the sequencer";
    case StepKind::kUtility: return DescribeUtility(s);
    case StepKind::kTransmit:
      if (s.target.allData) return "transmit all";
      return std::string(s.store ? "transmit and write " : "transmit ") + Describe(s.target);
    case StepKind::kMode: return std::string("change to ") + ModeText(s.value) + " mode";
    case StepKind::kHostProgram:
      return s.value < 0 ? "host selects the current program again" : "host selects program " + std::to_string(s.value);
    case StepKind::kHostBankSelect:
      return "host sends bank select " + std::to_string(s.second) + " " + std::to_string(s.target.bank) +
             " and program change " + std::to_string(s.value);
    case StepKind::kPanelSelect: return "panel selects " + Describe(s.target);
  }
  return "?";
}

// Steps are joined by "; ", so n steps give n - 1 semicolons. ParseSteps splits at them and the
// Explore test counts them to compare lengths, so a step's own text must not contain one.
std::string Describe(const std::vector<Step>& steps) {
  std::string out;
  for (const Step& s : steps) out += (out.empty() ? "" : "; ") + Describe(s);
  return out;
}

// The error is written only on failure and may be null if the caller does not want it.
std::optional<Step> ParseStep(const std::string& text, std::string* error) {
  Step step;
  if (ReadStep(text, step)) return step;
  if (error) *error = "not a step: \"" + text + "\"";
  return std::nullopt;
}

// For "save; save preset" the first semicolon is at 4, so the pieces are "save" and, trimmed,
// "save preset". Blank pieces are skipped, which allows a semicolon at the end and makes an empty
// text an empty list, not a failure. The first piece that is not a step ends the reading, and the
// error quotes that piece.
std::optional<std::vector<Step>> ParseSteps(const std::string& text, std::string* error) {
  std::vector<Step> out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(';', at), text.size());
    const std::string piece(Trim(string_view(text).substr(at, end - at)));
    if (!piece.empty()) {
      std::optional<Step> step = ParseStep(piece, error);
      if (!step) return std::nullopt;
      out.push_back(*step);
    }
    at = end + 1;
  }
  return out;
}

}  // namespace scenario
