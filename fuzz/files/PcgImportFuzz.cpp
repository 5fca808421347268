// The PCG import over arbitrary chunks. Input: a mode byte, then the bytes inside "PCG1" (bit 0
// of the mode: the earlier model's product id; bit 1: the bytes are the whole file instead; bit 2:
// also export the image and import the export). A refused file leaves the image and the record
// unchanged; an imported one writes only the parts a PCG file carries, imports again to the same
// image, and its export imports without a change.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "model/ImageLayout.h"
#include "tests/files/PcgTestWriter.h"
#include "tests/files/SyntheticImage.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Images {
  std::vector<uint8_t> reference = filetest::MakeImage(5);
  std::vector<uint8_t> work = reference;
};

bool Load(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, CDataFileRecord& record,
          CModifiedFlags& flags, CDataFileLoadInfo& info) {
  record.fileType = 99;
  record.bankOrIndex = 0;
  record.image = image.data();
  std::memset(record.transferSelection, 0x5C, 12);
  std::memset(record.rtcValues, 0x21, 128);
  Q52730::CSpanInBuffer buffer(file.data(), file.size());
  std::istream in(&buffer);
  return LoadDataFile(in, 0, record, flags, info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Images images;
  const uint8_t mode = data[0];
  const pcgtest::Bytes inside(data + 1, data + size);
  const uint8_t product = (mode & 1) ? 150 : 201;
  const pcgtest::Bytes file = (mode & 2) ? inside : pcgtest::Pcg(inside, product);

  CDataFileRecord record;
  CModifiedFlags flags;
  CDataFileLoadInfo info;
  if (!Load(file, images.work, record, flags, info)) {
    Check(!info.message.empty());
    if (info.message == "load PCG failed") Check(info.detail.rfind("[Import PCG] ", 0) == 0);
    Check(record.fileType == 99 && !flags.IsAnyModified() && info.regions.empty());
    Check(record.transferSelection[0] == 0x5C && record.rtcValues[127] == 0x21);
    Check(images.work == images.reference);
    return 0;
  }
  if (record.fileType != Q52730::datafile::kPcg && record.fileType != Q52730::datafile::kPcgEarlierModel) {
    images.work = images.reference;  // a native file: the file loader's target covers those
    return 0;
  }
  if (!(mode & 2)) Check(record.fileType == (product == 150 ? 22 : 23));
  Check(record.transferSelection[0] == 0x5C && record.rtcValues[127] == 0x21);
  for (const CImageRegion& r : info.regions)
    Check(r.offset >= 0 && r.size > 0 && r.offset + r.size <= Q52730::image::kMultiBankOffset);

  // The same file again leaves the image as it is (a file that places two chunks on the same
  // records may still flag them: each chunk is compared with what the one before it left).
  const std::vector<CImageRegion> regions = info.regions;
  std::vector<uint8_t> placed;
  for (const CImageRegion& r : regions)
    placed.insert(placed.end(), images.work.begin() + r.offset, images.work.begin() + r.offset + r.size);
  CModifiedFlags second;
  Check(Load(file, images.work, record, second, info));
  size_t at = 0;
  for (const CImageRegion& r : regions) {
    Check(std::memcmp(images.work.data() + r.offset, placed.data() + at, static_cast<size_t>(r.size)) == 0);
    at += static_cast<size_t>(r.size);
  }
  // The image's own export imports without a change.
  if (mode & 4) {
    std::vector<uint8_t> exported;
    CDataFileRecord save;
    save.fileType = Q52730::datafile::kPcg;
    save.image = images.work.data();
    Check(SaveDataFile(exported, 0, save, nullptr));
    CModifiedFlags third;
    Check(Load(exported, images.work, record, third, info));
    Check(!third.IsAnyModified());
  }

  for (const CImageRegion& r : regions)
    std::memcpy(images.work.data() + r.offset, images.reference.data() + r.offset, static_cast<size_t>(r.size));
  Check(images.work == images.reference);
  return 0;
}
