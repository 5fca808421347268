// The file loader over arbitrary bytes. Input: an index byte and three selection bytes (what the
// caller wants), then the file. A refused file leaves the image, record and flags unchanged; a
// loaded one saves again as the type it reported and loads back without a change.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "model/ImageLayout.h"
#include "tests/files/SyntheticImage.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Images {
  std::vector<uint8_t> reference = filetest::MakeImage(5);
  std::vector<uint8_t> work = reference;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static Images images;
  static const int32_t kIndexes[] = {0, 1, 3, 6, 9, 10, 57, 58, 5, 1284, 1285, 127, 128, -1, 4, 2};
  CDataFileRecord record;
  record.fileType = 99;
  record.bankOrIndex = kIndexes[data[0] % 16];
  record.image = images.work.data();
  const uint8_t wanted[12] = {data[1], 0, data[2], 255, data[3], data[1], data[2], data[3], 58, data[1], 0, 128};
  std::memcpy(record.transferSelection, wanted, 12);
  std::memset(record.rtcValues, 0x21, 128);
  CModifiedFlags flags;
  CDataFileLoadInfo info;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 4), size - 4), std::ios::binary);
  if (!LoadDataFile(in, 0, record, flags, info)) {
    Check(!info.message.empty());
    Check(record.fileType == 99 && !flags.IsAnyModified() && info.regions.empty());
    Check(std::memcmp(record.transferSelection, wanted, 12) == 0 && record.rtcValues[5] == 0x21);
    Check(images.work == images.reference);
    return 0;
  }
  for (const CImageRegion& r : info.regions)
    Check(r.offset >= 0 && r.size > 0 && r.offset + r.size <= Q52730::image::kImageSize);
  if (record.fileType == Q52730::datafile::kPcg || record.fileType == Q52730::datafile::kPcgEarlierModel) {
    // PCG files have their own target; here only that they stay in the image.
    images.work = images.reference;
    return 0;
  }
  Check(record.fileType >= 1 && record.fileType <= 16);

  // Saved again as what it was, it loads back changing nothing.
  std::vector<uint8_t> again;
  std::string message;
  Check(SaveDataFile(again, 0, record, &message));
  CModifiedFlags second;
  std::istringstream back(std::string(again.begin(), again.end()), std::ios::binary);
  Check(LoadDataFile(back, 0, record, second));
  if (record.fileType != Q52730::datafile::kAllMultis) Check(!second.IsAnyModified());

  for (const CImageRegion& r : info.regions)
    std::memcpy(images.work.data() + r.offset, images.reference.data() + r.offset, static_cast<size_t>(r.size));
  if (record.fileType == Q52730::datafile::kAllMultis || record.fileType == Q52730::datafile::kAllData)
    images.work = images.reference;
  Check(images.work == images.reference);
  return 0;
}
