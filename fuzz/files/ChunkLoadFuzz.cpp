// The host's chunk through the chunk loader, as setChunk hands it over. Input: a byte for the
// favorite slot, then the chunk. A refused chunk never reaches the model and changes nothing; an
// accepted one writes only the ranges it reports, all inside the image.
//
// The load works on one scratch copy of the image kept for the whole run and put back range by
// range after each input, so an input costs no copy of the whole image (LoadChunk itself makes
// one per load: a favorite byte of 255 goes through it instead, slot 125).
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileLoad.h"
#include "files/DataFileService.h"
#include "tests/files/ImageBufferModel.h"

namespace {

namespace img = Q52730::image;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct State {
  filetest::CImageBufferModel model{4};
  const std::vector<uint8_t> reference = model.image;
  std::vector<uint8_t> scratch = model.image;
  std::vector<uint8_t> realtime{model.realtime, model.realtime + 128};
};

void CheckRegions(const std::vector<CImageRegion>& regions) {
  for (const CImageRegion& r : regions) Check(r.offset >= 0 && r.size > 0 && r.offset <= img::kImageSize - r.size);
}

void Restore(std::vector<uint8_t>& image, const std::vector<uint8_t>& reference, const std::vector<CImageRegion>& regions) {
  for (const CImageRegion& r : regions)
    std::memcpy(image.data() + r.offset, reference.data() + r.offset, static_cast<size_t>(r.size));
}

// LoadChunk itself: its own copy of the image, handed to the model.
void ThroughLoadChunk(State& s, const uint8_t* data, size_t size) {
  const int before = s.model.applied;
  std::string message;
  const bool ok = Q52730::datafile::LoadChunk(s.model, data, size, 125, false, &message);
  if (!ok) {
    Check(s.model.applied == before && !message.empty());
    return;
  }
  if (s.model.applied == before) return;  // too short to hold anything
  Check(s.model.lastType >= 1 && s.model.lastType <= 16);
  CheckRegions(s.model.lastRegions);
  Restore(s.model.image, s.reference, s.model.lastRegions);
  std::memcpy(s.model.realtime, s.realtime.data(), s.realtime.size());
  Check(s.model.image == s.reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Q52730;
  if (size < 1) return 0;
  static State s;
  if (data[0] == 255) {
    ThroughLoadChunk(s, data + 1, size - 1);
    return 0;
  }
  if (size - 1 < 5) return 0;  // LoadChunk takes fewer bytes as nothing to load
  const int32_t favorite = static_cast<int32_t>(data[0] % 130);

  // The record and the loaded data as LoadChunk gives them to the model.
  CDataFileRecord record;
  record.bankOrIndex = favorite;
  s.model.GetTransferSelection(record.transferSelection);
  s.model.GetRealtimeValues(record.rtcValues);
  CModifiedFlags modified;
  CDataFileLoadInfo info;
  bool written = false;
  CSpanInBuffer buffer(data + 1, size - 1);
  std::istream in(&buffer);
  const bool ok = datafile::LoadDataFileInto(in, 0, record, modified, info, [&] {
    written = true;
    return s.scratch.data();
  });
  if (!ok) {
    Check(!written && !info.message.empty() && info.regions.empty());
    return 0;
  }
  Check(written);
  Check(record.fileType >= 1 && record.fileType <= 16);
  CheckRegions(info.regions);
  CLoadedData loaded;
  loaded.fileType = record.fileType;
  loaded.bank = favorite;
  loaded.origin = LoadOrigin::kChunk;
  loaded.scratch = s.scratch.data();
  loaded.regions = &info.regions;
  loaded.modified = modified;
  loaded.selection = record.transferSelection;
  loaded.realtimeValues = record.rtcValues;
  Check(s.model.ApplyLoadedData(loaded));

  // Outside its ranges the load wrote nothing.
  Restore(s.scratch, s.reference, info.regions);
  Restore(s.model.image, s.reference, info.regions);
  std::memcpy(s.model.realtime, s.realtime.data(), s.realtime.size());
  Check(std::memcmp(s.scratch.data(), s.reference.data(), s.reference.size()) == 0);
  return 0;
}
