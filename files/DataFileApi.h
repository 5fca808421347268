#pragma once
// Reading and writing the memory image as a native data file or a plug-in chunk.
//
// Threads: every function here runs on its caller's thread and keeps no state between calls
// (the block encoder's working memory belongs to the call), so saves and loads may run on
// several threads at once. The caller keeps the image it hands over from being written by
// another thread during the call.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Which parts of the image a load changed.
class CModifiedFlags {
 public:
  static constexpr int kProgramBanks = 22;
  static constexpr int kCombiBanks = 7;
  // Bits of flagByte.
  static constexpr uint8_t kDrumKits = 0x01;
  static constexpr uint8_t kGlobal = 0x02;
  static constexpr uint8_t kArpPatterns = 0x04;
  static constexpr uint8_t kFavorites = 0x08;
  // Current sounds, current-sound records, the image's last byte, the trailer.
  static constexpr uint8_t kOther = 0x10;

  bool IsAnyModified() const;
  void Clear();

  uint32_t programBanks = 0;  // bit per program bank (0-9 used)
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

  int32_t fileType = 0;     // 1 to 24 (see files/DataFileTypes.h); a load sets the type it found
  int32_t bankOrIndex = 0;  // bank (0 = A), drum kit 0-57, arpeggio pattern 5-1284 or favorite 0-127
  uint8_t* image = nullptr;  // image::kImageSize bytes
  // Which parts a selected-parts file contains (save) or the caller wants (load); a load of such a
  // file leaves the file's selection here.
  uint8_t transferSelection[12] = {};
  // The real-time control values that travel at the end of types 1 and 2.
  uint8_t rtcValues[128] = {};
  // 0-255: a save writes this as the image's last byte (the mode byte) instead of the image's own.
  int32_t modeByte = -1;
};

// One range of the image that a load wrote.
struct CImageRegion {
  int32_t offset = 0;
  int32_t size = 0;
};

// What a load tells beyond its result.
struct CDataFileLoadInfo {
  std::string message;                // the failure text; empty after a success
  std::string detail;                 // what was wrong behind it (the PCG import's own text), or empty
  std::vector<CImageRegion> regions;  // the image ranges written, in file order
  uint32_t version = 0;               // the native header's version
};

// Reads a native data file, a native file wrapped in the chunk header or a PCG file (tried in
// this order) from the stream's position into record.image. Everything is checked before the
// first byte of the image is written: on false the image, the record and the flags are
// unchanged. On success sets the record's file type (the native one, 1 to 16; 22 for a PCG file
// of the earlier model, 23 for one of this model), its selection for a selected-parts file and
// its real-time control values when the file carries them, and the bits of what differs from
// before.
bool LoadDataFile(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified);
bool LoadDataFile(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified,
                  CDataFileLoadInfo& info);

// Writes the part of the image that the record's file type and bank select: types 1 to 16 as a
// native file, 17 to 20 and 24 wrapped in the chunk header, 23 as a PCG file. False (nothing written) on an
// unknown type, an index or selection out of range, or a record byte naming no slot; false on a
// write error. Type 5 first stores the current multi into the slot its record names.
bool SaveDataFile(std::ostream& out, int modelVariant, const CDataFileRecord& record);
bool SaveDataFile(std::ostream& out, int modelVariant, const CDataFileRecord& record, std::string* message);
// The same into a byte buffer: appends the file to out and returns true, or leaves out as it was.
bool SaveDataFile(std::vector<uint8_t>& out, int modelVariant, const CDataFileRecord& record, std::string* message);

// Recognises a native, wrapped or PCG file without loading it. On success type is the native type
// and product 201, or for a PCG file type 22 and product 150 (the earlier model) or type 23 and
// product 201, and the stream stands behind the header it recognised; on failure both are 0 and
// the stream is back at its position with a clear state. Either output may be null.
bool ProbeDataStream(std::istream& in, int32_t* type, uint8_t* product);
// Opens path for reading (a regular file only: a FIFO or device is refused without blocking) and
// probes it. why (may be null) receives the reason of a false answer, naming the file.
bool ProbeDataFile(const std::string& path, int32_t* type, uint8_t* product);
bool ProbeDataFile(const std::string& path, int32_t* type, uint8_t* product, std::string* why);
