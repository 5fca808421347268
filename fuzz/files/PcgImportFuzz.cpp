// The PCG import over arbitrary chunks. Input: a mode byte, then the bytes inside "PCG1" (bit 0
// of the mode: the earlier model's product id; bit 1: the bytes are the whole file instead). A
// refused file leaves the image and the record unchanged; an imported one writes only the parts
// a PCG file carries, and imports again, and through its export, without a change.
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

  // The same file again, and the image's own export: no change.
  CModifiedFlags second;
  Check(Load(file, images.work, record, second, info));
  Check(!second.IsAnyModified());
  std::vector<uint8_t> exported;
  CDataFileRecord save;
  save.fileType = Q52730::datafile::kPcg;
  save.image = images.work.data();
  Check(SaveDataFile(exported, 0, save, nullptr));
  CModifiedFlags third;
  Check(Load(exported, images.work, record, third, info));
  Check(!third.IsAnyModified());

  images.work = images.reference;
  return 0;
}
