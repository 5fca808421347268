#pragma once
// Reading and writing the memory image as a native data file, a plug-in chunk or a PCG file.
#include <cstdint>
#include <istream>
#include <ostream>

// Which parts of the image a load changed.
class CModifiedFlags {
 public:
  static constexpr int kProgramBanks = 22;
  static constexpr int kCombiBanks = 7;

  bool IsAnyModified() const;
  void Clear();

  uint32_t programBanks = 0;  // bit per program bank
  uint8_t combiBanks = 0;     // bit per combination bank
  bool multiBank = false;
  uint8_t flagByte = 0;
  int32_t flags = 0;
};

// The load and save record.
struct CDataFileRecord {
  // File type ids the plug-in hands through for its chunk.
  static constexpr int32_t kBankChunk = 2;
  static constexpr int32_t kProgramPresetChunk = 8;
  static constexpr int32_t kCombiPresetChunk = 9;
  static constexpr int32_t kSequencerPresetChunk = 10;
  static constexpr int32_t kFavoritesPresetChunk = 24;

  int32_t fileType = 0;  // 1 to 24
  int32_t bankOrIndex = 0;
  uint8_t* image = nullptr;
  uint8_t transferSelection[12] = {};
  uint8_t rtcValues[128] = {};
};

// Reads a native data file, a chunk or a PCG file into record.image; false when the stream
// holds no readable file.
bool LoadDataFile(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified);
// Writes the part of the image that the record's file type and bank select; false on an unknown
// file type or a write error.
bool SaveDataFile(std::ostream& out, int modelVariant, const CDataFileRecord& record);
