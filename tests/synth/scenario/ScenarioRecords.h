#pragma once
// The records of the memory image that a musician owns one by one: every stored program,
// combination, song, user drum kit, user arpeggio pattern and favorite, the global data, and the
// three edit buffers. Each has a name for the reports ("program D-005") and its range in the image.
// Pure data and functions: any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

enum class RecordKind : uint8_t {
  kProgram,
  kCombination,
  kSong,
  kDrumKit,
  kArpPattern,
  kFavorite,
  kGlobal,
  kCurrentProgram,
  kCurrentCombination,
  kCurrentMulti,
};

struct Record {
  RecordKind kind;
  int32_t bank;    // program and combination banks; 0 otherwise
  int32_t number;  // within the bank or block
  int32_t offset;  // in the image
  int32_t size;
};

// Every record, in image order of kinds; RecordIndex finds one.
const std::vector<Record>& AllRecords();
// The index of a record in AllRecords(); -1 when there is none such.
int32_t RecordIndex(RecordKind kind, int32_t bank, int32_t number);
// "program D-005", "combination UA-017", "song 3", "drum kit 12", "arpeggio pattern 100",
// "favorite 7", "global", "current program".
std::string RecordName(const Record& record);
// The edit buffers: the instrument selects into them on its own (program changes), so only the
// project's copy of them is judged, never the instrument's.
bool IsEditBuffer(RecordKind kind);

// Bank names: programs A to UD (0-9), combinations A, B, C, UA to UD (0-6); -1 for an unknown name.
const char* ProgramBankName(int32_t bank);
const char* CombinationBankName(int32_t bank);
int32_t ProgramBankOf(const std::string& name);
int32_t CombinationBankOf(const std::string& name);

// The records that lie wholly inside [offset, offset + size).
std::vector<int32_t> RecordsWithin(int32_t offset, int32_t size);

}  // namespace scenario
