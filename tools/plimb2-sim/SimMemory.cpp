/*
 * Holds the simulated instrument's memory as one byte array per kind of record and turns it into a
 * flat memory image and back. ToImage and FromImage copy the same regions to and from the same
 * offsets, so a change to one needs its match in the other. Song blocks are not part of the image:
 * only the track number goes out, and FromImage builds new blocks for the multis that exist. Two
 * file functions carry an image to and from disk and touch no SimMemory object.
 */
#include "tools/plimb2-sim/SimMemory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/GlobalTable.h"
#include "model/ImageLayout.h"

namespace plimb2sim {
namespace img = Q52730::image;

namespace {

// Put and Get check no bounds, so the build stops here if the image size in the header and the one
// in the layout drift apart.
static_assert(SimMemory::kImageSize == static_cast<size_t>(img::kImageSize));

template <class T>
void Put(std::vector<uint8_t>& image, size_t offset, const T& bytes) {
  std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}
// The present size of the target sets how much is read, so each vector must still have its full
// length when FromImage runs.
template <class T>
void Get(std::span<const uint8_t> image, size_t offset, T& bytes) {
  std::memcpy(bytes.data(), image.data() + offset, bytes.size());
}

std::string Errno(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

// The assign also gives the vector its proper length, whatever it held before.
void SimMemory::DefaultGlobal(std::vector<uint8_t>& global) {
  global.assign(GlobalDefaultBlock(), GlobalDefaultBlock() + kGlobal);
  // Combination sub-category names of its own, so that a copy of it is told from the editor's
  // initial image; no other row lies on them.
  for (size_t k = 0; k < static_cast<size_t>(img::kSubCategoryNameCount); ++k) {
    // The added zero keeps the numbers at two digits: k = 7 gives "Sim Combi Sub 07". The resize
    // then pads with spaces to the fixed field, which has no terminator.
    std::string name = "Sim Combi Sub " + std::string(k < 10 ? "0" : "") + std::to_string(k);
    name.resize(img::kSubCategoryNameSize, ' ');
    std::memcpy(global.data() + img::kGlobalCombinationSubCategoryNames + k * img::kSubCategoryNameSize, name.data(),
                img::kSubCategoryNameSize);
  }
}

// A view into the array, not a copy: writing through it changes the memory. Bank 1, number 3
// starts at (128 + 3) * 2140 = 280,340. Neither index is checked, and number 128 would land on the
// first program of the next bank, so callers must keep to the ranges.
std::span<uint8_t> SimMemory::Program(size_t bank, size_t number) {
  return std::span<uint8_t>(programs).subspan((bank * kSounds + number) * kProgram, kProgram);
}
std::span<uint8_t> SimMemory::ProgramBank(size_t bank) {
  return std::span<uint8_t>(programs).subspan(bank * kSounds * kProgram, kSounds * kProgram);
}
std::span<uint8_t> SimMemory::Combination(size_t bank, size_t number) {
  return std::span<uint8_t>(combinations).subspan((bank * kSounds + number) * kCombination, kCombination);
}
// All 128 records of the bank as one run of 253,440 bytes, in the order Combination numbers them.
std::span<uint8_t> SimMemory::CombinationBank(size_t bank) {
  return std::span<uint8_t>(combinations).subspan(bank * kSounds * kCombination, kSounds * kCombination);
}
std::span<uint8_t> SimMemory::DrumKit(size_t kit) {
  return std::span<uint8_t>(drumKits).subspan(kit * kDrumKit, kDrumKit);
}
std::span<uint8_t> SimMemory::ArpPattern(size_t pattern) {
  return std::span<uint8_t>(arpPatterns).subspan(pattern * kArpPattern, kArpPattern);
}
std::span<uint8_t> SimMemory::Favorite(size_t index) {
  return std::span<uint8_t>(favorites).subspan(index * kFavorite, kFavorite);
}

// Only the low four bits of the track byte go into the song; all bytes not set here stay zero.
std::vector<uint8_t> SimMemory::DefaultSong(const Multi& multi) {
  std::vector<uint8_t> song(kSongBlock, 0);
  song[1] = multi.trackByte & 0x0F;
  song[4] = multi.data[1236];
  song[5] = multi.data[1237];
  return song;
}

// Starts from zeros, so any byte that no region covers is zero. The system real-time-control block
// and the kind 09 blocks are not written.
std::vector<uint8_t> SimMemory::ToImage() const {
  std::vector<uint8_t> image(kImageSize, 0);
  Put(image, img::kGlobalOffset, global);
  Put(image, img::kFavoritesOffset, favorites);
  Put(image, img::kDrumKitsOffset, drumKits);
  Put(image, img::kArpPatternsOffset, arpPatterns);
  Put(image, img::kProgramBanksOffset, programs);
  Put(image, img::kCombinationBanksOffset, combinations);
  for (size_t m = 0; m < kMultis; ++m) {
    const Multi& multi = multis[m];
    const size_t at = static_cast<size_t>(img::MultiRecordOffset(static_cast<int32_t>(m)));
    Put(image, at, multi.data);
    uint8_t track = multi.trackByte;
    // For a multi with a song, song byte 1 decides the track and the upper four bits stay as
    // stored: track byte 0x35 with song byte 0x07 gives 0x37. Without a song the stored byte goes
    // out as it is.
    if (multi.song.size() >= 2) track = static_cast<uint8_t>((track & 0xF0) | (multi.song[1] & 0x0F));
    image[at + img::kMultiEmptyFlagByte] = multi.emptyFlag;
    image[at + img::kMultiCurrentTrackByte] = track;
    image[at + img::kMultiCurrentTrackByte + 1] = multi.extra[0];
    image[at + img::kMultiCurrentTrackByte + 2] = multi.extra[1];
  }
  Put(image, img::kCurrentProgramOffset, currentProgram);
  Put(image, img::kCurrentCombinationOffset, currentCombination);
  Put(image, img::kCurrentMultiOffset, currentMulti);
  Put(image, img::kCurrentSoundRecordsOffset, currentSoundRecords);
  image[img::kModeByteOffset] = mode;
  return image;
}

bool SimMemory::FromImage(std::span<const uint8_t> image) {
  // Tested before the first copy, so a refused image leaves the memory whole. systemRTC also keeps
  // its value after a successful load.
  if (image.size() != kImageSize) return false;
  Get(image, img::kGlobalOffset, global);
  Get(image, img::kFavoritesOffset, favorites);
  Get(image, img::kDrumKitsOffset, drumKits);
  Get(image, img::kArpPatternsOffset, arpPatterns);
  Get(image, img::kProgramBanksOffset, programs);
  Get(image, img::kCombinationBanksOffset, combinations);
  for (size_t m = 0; m < kMultis; ++m) {
    Multi& multi = multis[m];
    const size_t at = static_cast<size_t>(img::MultiRecordOffset(static_cast<int32_t>(m)));
    Get(image, at, multi.data);
    multi.emptyFlag = image[at + img::kMultiEmptyFlagByte];
    multi.trackByte = image[at + img::kMultiCurrentTrackByte];
    multi.extra = {image[at + img::kMultiCurrentTrackByte + 1], image[at + img::kMultiCurrentTrackByte + 2]};
    // Exists and DefaultSong read the flag, the track byte and the data, so those must be loaded
    // first. An empty multi loses any song it had.
    multi.song = multi.Exists() ? DefaultSong(multi) : std::vector<uint8_t>{};
    multi.kind9 = multi.Exists() ? std::vector<uint8_t>(kKind9Block, 0) : std::vector<uint8_t>{};
  }
  Get(image, img::kCurrentProgramOffset, currentProgram);
  Get(image, img::kCurrentCombinationOffset, currentCombination);
  Get(image, img::kCurrentMultiOffset, currentMulti);
  Get(image, img::kCurrentSoundRecordsOffset, currentSoundRecords);
  mode = image[img::kModeByteOffset];
  return true;
}

bool ReadImageFile(const std::string& path, std::vector<uint8_t>& image, std::string& error) {
  // Without following a link and without blocking on a FIFO; only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Errno("cannot open the image", path);
    return false;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the file tested is the file read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "the image \"" + path + "\" is not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) != SimMemory::kImageSize) {
    close(fd);
    error = "the image \"" + path + "\" holds " + std::to_string(st.st_size) + " bytes, not " +
            std::to_string(SimMemory::kImageSize);
    return false;
  }
  std::vector<uint8_t> bytes(SimMemory::kImageSize);
  size_t got = 0;
  // A read may bring fewer bytes than asked for, so it repeats until the buffer is full. A result
  // of 0 means that the file became shorter after its size was taken.
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      error = n < 0 ? Errno("cannot read the image", path) : "the image \"" + path + "\" ended early";
      return false;
    }
    got += static_cast<size_t>(n);
  }
  close(fd);
  // The caller's image changes only here, so a failure leaves it as it was.
  image.swap(bytes);
  return true;
}

bool WriteImageFileAtomically(const std::string& path, std::span<const uint8_t> image, std::string& error) {
  struct stat st {};
  // lstat does not follow a link, so a link at path is refused and not replaced by the rename. A
  // path that does not exist yet passes.
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "\"" + path + "\" exists and is not a regular file";
    return false;
  }
  const size_t slash = path.rfind('/');
  // "a/b.img" gives "a", "b.img" gives "." and "/b.img" gives "/". The folder is needed for the
  // last sync.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  // The new file lies in the same folder because rename cannot cross file systems. mkostemp puts
  // the real name into temp, which the later steps use.
  std::string temp = path + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Errno("cannot create a file beside", path);
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < image.size()) {
    const ssize_t n = write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = Errno("cannot write", temp);
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // The data must be on disk before the rename; otherwise a crash could leave path naming an
  // incomplete file.
  if (ok && fsync(fd) != 0) {
    error = Errno("cannot flush", temp);
    ok = false;
  }
  // Closes the file after a failed write too, but then keeps the first error message.
  if (close(fd) != 0 && ok) {
    error = Errno("cannot close", temp);
    ok = false;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    error = Errno("cannot replace", path);
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last through a crash. A failure here is not
  // reported, as path already names the new file.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace plimb2sim
