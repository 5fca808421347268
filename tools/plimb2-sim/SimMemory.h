#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plimb2sim {

// The simulated instrument's memory, kept by what its dumps carry (not as the editor's image),
// and its translation to and from a memory image in the editor's layout (model/ImageLayout.h).
// Not locked: the instrument that owns it holds its own lock.
struct SimMemory {
  static constexpr size_t kGlobal = 4988, kFavorite = 16, kFavorites = 128, kDrumKit = 8728, kDrumKits = 58;
  static constexpr size_t kArpPattern = 552, kArpPatterns = 1280, kProgram = 2140, kProgramBanks = 10;
  static constexpr size_t kCombination = 1980, kCombinationBanks = 7, kSounds = 128, kMulti = 1980, kMultis = 128;
  static constexpr size_t kSystemRTC = 9, kSongBlock = 5840, kKind9Block = 24;

  struct Multi {
    std::vector<uint8_t> data = std::vector<uint8_t>(kMulti);
    uint8_t emptyFlag = 1;             // 0: the song exists
    uint8_t trackByte = 0;             // the song's current track in the low four bits
    std::array<uint8_t, 2> extra{};    // the image record's last two bytes, kept as they came
    std::vector<uint8_t> song;         // kind 08; empty: no such song
    std::vector<uint8_t> kind9;        // kind 09
    bool Exists() const { return emptyFlag == 0; }
  };

  std::vector<uint8_t> global = std::vector<uint8_t>(kGlobal);
  std::vector<uint8_t> favorites = std::vector<uint8_t>(kFavorites * kFavorite);
  std::vector<uint8_t> drumKits = std::vector<uint8_t>(kDrumKits * kDrumKit);
  std::vector<uint8_t> arpPatterns = std::vector<uint8_t>(kArpPatterns * kArpPattern);
  std::vector<uint8_t> programs = std::vector<uint8_t>(kProgramBanks * kSounds * kProgram);
  std::vector<uint8_t> combinations = std::vector<uint8_t>(kCombinationBanks * kSounds * kCombination);
  std::array<Multi, kMultis> multis{};
  std::vector<uint8_t> currentProgram = std::vector<uint8_t>(kProgram);
  std::vector<uint8_t> currentCombination = std::vector<uint8_t>(kCombination);
  std::vector<uint8_t> currentMulti = std::vector<uint8_t>(kMulti);
  std::array<uint8_t, 32> currentSoundRecords{};  // kept for the image, not used
  std::vector<uint8_t> systemRTC = std::vector<uint8_t>(kSystemRTC);
  uint8_t mode = 2;

  // Every record filled with a pattern of its own (names "Sim Prog A-000" and the like), each
  // field then brought to a value the instrument can hold (SimFill.h); multi 0 existing with a
  // song, the others empty; the global data is DefaultGlobal. The instrument starts with this
  // memory.
  void FillPattern();
  // The system real-time-control block of the filled memory alone: an image holds none.
  void FillSystemRTC();
  // Valid global data: the instrument's initial global block (every value inside its row's
  // range, MIDI channel 1) with combination sub-category names "Sim Combi Sub 00" to "95".
  static void DefaultGlobal(std::vector<uint8_t>& global);

  std::span<uint8_t> Program(size_t bank, size_t number);
  std::span<uint8_t> ProgramBank(size_t bank);
  std::span<uint8_t> Combination(size_t bank, size_t number);
  std::span<uint8_t> CombinationBank(size_t bank);
  std::span<uint8_t> DrumKit(size_t kit);
  std::span<uint8_t> ArpPattern(size_t pattern);
  std::span<uint8_t> Favorite(size_t index);

  // A song block made from the multi's data: track and tempo (data bytes 1,236-1,237) in song
  // bytes 1 and 4-5.
  static std::vector<uint8_t> DefaultSong(const Multi& multi);

  // The memory image layout: 5,993,185 bytes.
  static constexpr size_t kImageSize = 5993185;
  std::vector<uint8_t> ToImage() const;
  // False (memory unchanged) unless image holds exactly kImageSize bytes.
  bool FromImage(std::span<const uint8_t> image);
};

// Reads a memory image file: a regular file (not a link, FIFO or folder) of exactly the image's
// size. False with a message otherwise.
bool ReadImageFile(const std::string& path, std::vector<uint8_t>& image, std::string& error);
// Writes the image beside path and renames it over path once it is on disk, so that a failed
// write leaves an existing file as it was. False with a message.
bool WriteImageFileAtomically(const std::string& path, std::span<const uint8_t> image, std::string& error);

}  // namespace plimb2sim
