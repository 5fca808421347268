#pragma once
// One step of a scenario: what a host, a musician or the instrument does, as plain data. A step
// list prints as text ("new instance beside X, sync all; write current program to D-005; save")
// and that text parses back to the same steps, so a list a search found is kept as a named case.
// Pure data and functions: any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioRecords.h"

namespace scenario {

enum class StepKind : uint8_t {
  kNewInstance,     // close the instance, open one beside an instrument, connect with a selection
  kRestore,         // close the instance, open one beside an instrument with a saved project
  kGiveChunk,       // the host's setChunk of a saved project (as saved or altered)
  kGiveTwoChunks,   // two setChunks of saved projects, the second before the loop runs again
  kSave,            // the host's getChunk of the bank
  kSavePreset,      // the host's getChunk of the preset
  kGivePreset,      // the host's setChunk of a saved preset
  kSelect,          // the musician sets the data selection (the setup's switches)
  kReceive,         // a receive command of one record, a bank or a block
  kReceiveAll,      // "Receive All"
  kWrite,           // the current program or combination written into a slot
  kEdit,            // an edit on a page
  kSaveFile,        // a data file saved
  kLoadFile,        // a data file saved earlier loaded
  kPanelChange,     // a record changed on the instrument's panel, silently
  kPanelDump,       // a program bank dump sent from the instrument's panel
  kFault,           // the instrument refuses, or does not answer, the next such message
  kCancelAt,        // Cancel pressed in the progress window once the next such message waits
  kAnswer,          // how the musician answers the questions from now on
  kSaveAtQuestion,  // the host saves while the next question is up
  kSequencerStart,  // the instrument's sequencer starts (sequencer mode)
  kSequencerStop,
  kUtility,         // a utility command: a copy, a swap, an initialization
  kTransmit,        // a transmit command of one record, a bank, a block or all data
  kMode,            // the musician changes the mode
  kHostProgram,     // the host's effSetProgram (of a number, or the one effGetProgram gave)
  kHostBankSelect,  // the host's bank select and program change through its MIDI
  kPanelSelect,     // a sound selected on the instrument's panel
};

enum class Instrument : uint8_t { kX, kY };

// The setup's data selection: everything, or the switches one by one.
struct Selection {
  bool all = true;
  bool programs = false;          // the program banks switch (and the current program)
  uint16_t programBanks = 0;      // bits 0-9: A to UD, under programs
  bool combinations = false;
  uint8_t combinationBanks = 0;   // bits 0-6: A to UD, under combinations
  bool songs = false, drumKits = false, arpPatterns = false, favorites = false;
  friend bool operator==(const Selection&, const Selection&) = default;
};

// What a receive, a write, a panel change or a file names: one record (number >= 0), a bank or a
// whole block (number -1; for programs and combinations bank -1 is every bank), or all data.
struct Target {
  RecordKind kind = RecordKind::kProgram;
  int32_t bank = 0;
  int32_t number = -1;
  bool allData = false;
  friend bool operator==(const Target&, const Target&) = default;
};

enum class EditKind : uint8_t {
  kProgramLevel,
  kProgramName,
  kCombinationName,
  kMasterTune,
  kDrumKitName,      // of kit target.number
  kPatternName,      // of arpeggio pattern target.number
  kFavoriteChannel,  // of favorite target.number
  kSongName,         // of the current song's multi
};

// The utility commands a step runs, each of one kind of record.
enum class Utility : uint8_t {
  // The current program (program mode); source: a program.
  kCopyOscillator,
  kSwapOscillators,
  kSwapLfos,  // of oscillator value (1 or 2)
  kCopyLfo,
  kCopyArpeggiator,
  kCopyInsertEffects,
  kSwapInsertEffects,  // value and second (1 to 5)
  kInitializeProgram,  // the current program and its slot
  // The current combination (combination mode).
  kCopyProgramIntoTimbre,  // source: a program; value: the timbre (1 to 16)
  // The current song's multi (sequencer mode).
  kCopyCombinationIntoSong,  // source: a combination
  kCopyProgramIntoTrack,     // source: a program; value: the track (1 to 16)
  // Drum kit target.number.
  kCopyDrumKit,  // source: a kit
  kInitializeDrumKit,
  kSwapKeys,  // value and second
  kCopyKeys,  // keys value to second onto source.number
  // Arpeggio pattern target.number.
  kCopyPattern,  // source: a pattern
  kInitializePattern,
  kInsertStep,  // at step value
  kDeleteStep,  // step value
  kRotateSteps,
  // The global data: scale value onto user scale second.
  kCopyScale,
};

enum class ChunkVariant : uint8_t {
  kAsSaved,
  kOldVersion,     // the native file alone, as a version before the origin record wrote it
  kNewerRecord,    // the record behind the native file of a version this one does not know
  kCutShort,       // damaged: cut inside the native file
  kOriginByteChanged,   // damaged: a byte of its origin record changed (value: which)
  kOriginsAllInitial,   // damaged: an origin record that names every record initial
  kOriginsAllHeld,      // damaged: an origin record that names every record held
};

// The messages a fault or a Cancel waits for.
enum class Message : uint8_t {
  kProgramBankDump,
  kCombinationBankDump,
  kProgramDump,
  kDrumKitsDump,
  kGlobalDump,
  kCurrentProgramDump,
  kProgramBankRequest,
  kCombinationBankRequest,
  kProgramRequest,
  kDrumKitsRequest,
  kWrite,
  kDrumKitDump,
  kArpPatternDump,
  kFavoriteDump,
  kGlobalRequest,
  kCurrentProgramRequest,
  kStoreRequest,
  kAny,  // any message
};
struct MessageInfo {
  Message message;
  const char* name;
  uint8_t function;
  int sub;  // byte 7; -1: any
};
const std::vector<MessageInfo>& Messages();
const MessageInfo& InfoOf(Message message);

enum class FaultAction : uint8_t {
  kRefuse,        // a status reply 02 (write protected)
  kDrop,          // no reply: a silent instrument
  kLate,          // the reply after the time-out: once the editor sends its next message, or the step ends
  kDamage,        // a status byte in the middle of the reply
  kCutShort,      // a dump reply of 100 data bytes
  kRefuseSecond,  // the second such message refused, the first taken
};

struct Step {
  StepKind kind = StepKind::kSave;
  Instrument beside = Instrument::kX;  // kNewInstance, kRestore
  Selection selection;                 // kNewInstance, kSelect
  int32_t item = 1;                    // kRestore, kGiveChunk: save; kGivePreset: preset; kLoadFile: file (from 1)
  int32_t second = 1;                  // kGiveTwoChunks: the second save; kUtility; kHostBankSelect: MSB
  bool chunkFirst = true;              // kRestore: setChunk before the connect, else after it
  ChunkVariant variant = ChunkVariant::kAsSaved;  // kGiveChunk
  Target target;                       // kReceive, kWrite, kSaveFile, kPanelChange, kPanelDump, kTransmit,
                                       // kPanelSelect, kEdit and kUtility (a kit, pattern or favorite)
  EditKind edit = EditKind::kProgramLevel;  // kEdit
  int32_t value = 0;                   // kEdit; kUtility; kMode; kHostProgram (-1: again); kHostBankSelect;
                                       // kGiveChunk: the origin record's byte changed
  Message message = Message::kProgramBankDump;  // kFault, kCancelAt
  FaultAction action = FaultAction::kRefuse;    // kFault
  bool retry = false;                  // kAnswer: Retry (OK), else Cancel
  Utility utility = Utility::kCopyOscillator;  // kUtility
  Target source;                       // kUtility: what a copy reads
  bool store = false;                  // kTransmit: and written into the instrument's memory
  friend bool operator==(const Step&, const Step&) = default;
};

// The records a selection names: the global data always, and for each switch its banks or block
// with the edit buffer that goes with it. One flag per record of AllRecords().
std::vector<bool> RecordsOf(const Selection& selection);
// The records a target names (all data: every record), as indexes into AllRecords().
std::vector<int32_t> RecordsOf(const Target& target);
// The data file type and bank a target is saved as.
struct FileKind {
  int32_t type;
  int32_t bank;
};
FileKind FileKindOf(const Target& target);

std::string Describe(const Step& step);
std::string Describe(const Selection& selection);
std::string Describe(const Target& target);
std::string Describe(const std::vector<Step>& steps);  // joined with "; "
// The steps Describe printed; empty with error set when a step does not read.
std::optional<Step> ParseStep(const std::string& text, std::string* error = nullptr);
std::optional<std::vector<Step>> ParseSteps(const std::string& text, std::string* error = nullptr);

}  // namespace scenario
