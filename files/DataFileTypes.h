#pragma once
// File type ids, the table of the sixteen native types, the data selection of a selected-parts
// file and the failure the data files raise inside. Constants and pure functions: any thread.
#include <cstdint>
#include <exception>
#include <string>

namespace Q52730 {

// What the data files raise internally; LoadDataFile and SaveDataFile turn it into false.
class fileioerror : public std::exception {
 public:
  explicit fileioerror(std::string message, std::string detail = {})
      : message_(std::move(message)), detail_(std::move(detail)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  // What was wrong, behind the message (for a PCG file the import's own text), or empty.
  const std::string& detail() const noexcept { return detail_; }

 private:
  std::string message_;
  std::string detail_;
};

namespace datafile {

enum FileType : int32_t {
  kAllData = 1,
  kSelectedParts = 2,
  kAllPrograms = 3,
  kAllCombinations = 4,
  kAllMultis = 5,
  kProgramBank = 6,
  kCombinationBank = 7,
  kProgram = 8,
  kCombination = 9,
  kMulti = 10,
  kAllDrumKits = 11,
  kAllArpPatterns = 12,
  kAllFavorites = 13,
  kDrumKit = 14,
  kArpPattern = 15,
  kFavorite = 16,
  kWrappedSelectedParts = 17,
  kWrappedProgram = 18,
  kWrappedCombination = 19,
  kWrappedMulti = 20,
  kPcgEarlierModel = 22,
  kPcg = 23,
  kWrappedFavorite = 24,
};

// The failure texts.
inline constexpr char kCannotLoadBank[] = "Cannot load this Bank";
inline constexpr char kLoadNativeFailed[] = "load native failed";
inline constexpr char kLoadVstFailed[] = "load VST failed";
inline constexpr char kLoadPcgFailed[] = "load PCG failed";
inline constexpr char kUnknownFormat[] = "unknown format";
inline constexpr char kSaveNativeFailed[] = "save native failed";
inline constexpr char kSaveVstFailed[] = "save VST failed";
inline constexpr char kInvalidArgument[] = "invalid argument";

// What lies behind a load failure, in the words the musician reads.
inline constexpr char kCutShort[] = "the file is cut short";
inline constexpr char kBadSelection[] = "its selection of parts is invalid";
inline constexpr char kDamagedBlock[] = "a compressed block in it is damaged";
inline constexpr char kNoSuchTarget[] = "the place it would load into does not exist";
inline constexpr char kNoNativeFile[] = "the chunk holds no data file";
// A native header's version above kFileVersion.
std::string VersionRefusal(uint32_t version);

inline constexpr uint8_t kProductId = 201;  // what a probe reports for native and wrapped files
inline constexpr char kMagic[4] = {'P', 'M', 'B', '2'};
inline constexpr int32_t kNativeHeaderSize = 32;
inline constexpr int32_t kSelectionSize = 12;
inline constexpr int32_t kTrailerSize = 128;
// The version the writer writes, and the newest the reader knows: version 0 files are the same
// but for the trailer of types 1 and 2, which they do not carry.
inline constexpr uint32_t kFileVersion = 1;

struct NativeType {
  int32_t type;
  char tag[5];
  const char* extension;  // "" for the selected-parts file, which only the plug-in chunk contains
  int32_t sizeField;      // what the writer stores (0 for "trx ", whose size varies)
  int32_t minimumSize;    // the least size field the reader accepts
};

// Types 1 to 16; null for any other id or tag.
const NativeType* FindNativeType(int32_t type);
const NativeType* FindNativeTag(const uint8_t tag[4]);

// The native type inside a wrapped type (17 "trx ", 18 "trp ", 19 "trc ", 20 "trm ", 24 "trf ");
// 0 for a type that is not wrapped.
int32_t WrappedNativeType(int32_t type);

// The 12 selection bytes of a selected-parts file.
namespace selection {
inline constexpr int kCombinationBanks = 0;  // bit i bank i, bit 7 all seven
inline constexpr int kAllMark = 1;
inline constexpr int kCombinationCount = 2;
inline constexpr int kMultiSelector = 3;
inline constexpr int kMultiCount = 4;
inline constexpr int kProgramBanksLow = 5;   // bit i bank i (0-6), bit 7 all ten
inline constexpr int kProgramBanksHigh = 6;  // bits 0-2 banks 7-9
inline constexpr int kProgramCount = 7;
inline constexpr int kDrumKits = 8;
inline constexpr int kArpPatterns = 9;
inline constexpr int kGlobal = 10;
inline constexpr int kFavorites = 11;

inline bool CombinationBank(const uint8_t* s, int bank) {
  return (s[kCombinationBanks] & 0x80) || (s[kCombinationBanks] & (1u << bank));
}
inline bool ProgramBank(const uint8_t* s, int bank) {
  if (s[kProgramBanksLow] & 0x80) return true;
  return bank < 7 ? (s[kProgramBanksLow] & (1u << bank)) != 0 : (s[kProgramBanksHigh] & (1u << (bank - 7))) != 0;
}
// Every part, as a host chunk is loaded: the project comes back whole, whatever the instance's
// selection names.
inline constexpr uint8_t kEverything[12] = {0xFF, 0x80, 0x80, 0xFF, 0x80, 0xFF, 0x87, 0x80, 58, 0xFF, 0, 0x80};
// Counts within the banks they name.
inline bool Valid(const uint8_t* s) {
  return s[kCombinationCount] <= 128 && s[kMultiCount] <= 128 && s[kProgramCount] <= 128 && s[kFavorites] <= 128 &&
         s[kDrumKits] <= 58;
}
}  // namespace selection

}  // namespace datafile
}  // namespace Q52730
