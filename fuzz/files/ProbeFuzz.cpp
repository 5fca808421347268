// The data-file probe over arbitrary bytes, as the open panel's check runs it on a file and as a
// load runs it on a stream. Input: a byte whose low three bits are a count of bytes before the
// file, then those bytes and the file. The file, a copied stream and an in-place stream probe
// alike; a failed probe leaves the stream where it stood with a clear state, a successful one
// stands behind the header, and a file the probe refuses does not load either.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/ChunkBuffer.h"
#include "files/DataFileApi.h"
#include "files/DataFileTypes.h"
#include "fuzz/TempFolder.h"
#include "model/ImageLayout.h"

namespace {

namespace fs = std::filesystem;
namespace df = Q52730::datafile;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Probe {
  bool ok = false;
  int32_t type = -1;
  uint8_t product = 0xEE;
  std::streamoff behind = 0;  // the stream's position after the probe, from the file's start
};

Probe OnStream(std::istream& in, std::streamoff start) {
  Probe p;
  p.ok = ProbeDataStream(in, &p.type, &p.product);
  Check(in.good());
  p.behind = in.tellg() - start;
  return p;
}

bool KnownType(int32_t type, uint8_t product) {
  if (type == df::kPcgEarlierModel) return product == 150;
  if (type == df::kPcg) return product == df::kProductId;
  return type >= 1 && type <= 24 && product == df::kProductId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static fuzzsupport::TempFolder folder("plimb2-probe-fuzz");
  const size_t skip = data[0] & 7;
  if (size < 1 + skip) return 0;
  const uint8_t* file = data + 1 + skip;
  const size_t length = size - 1 - skip;
  const fs::path path = folder.Path() / "probed";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(length));
  }
  Probe onFile;
  onFile.ok = ProbeDataFile(path.string(), &onFile.type, &onFile.product);

  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::istringstream copied(bytes, std::ios::binary);
  copied.seekg(static_cast<std::streamoff>(skip));
  const Probe onCopy = OnStream(copied, static_cast<std::streamoff>(skip));
  Q52730::CSpanInBuffer span(data + 1, size - 1);
  std::istream inPlace(&span);
  inPlace.seekg(static_cast<std::streamoff>(skip));
  const Probe onSpan = OnStream(inPlace, static_cast<std::streamoff>(skip));

  for (const Probe* p : {&onCopy, &onSpan}) {
    Check(p->ok == onFile.ok && p->type == onFile.type && p->product == onFile.product);
  }
  Check(onCopy.behind == onSpan.behind);
  if (!onFile.ok) {
    Check(onFile.type == 0 && onFile.product == 0 && onCopy.behind == 0);
  } else {
    Check(KnownType(onFile.type, onFile.product));
    Check(onCopy.behind > 0 && onCopy.behind <= static_cast<std::streamoff>(length));
  }

  // What the probe refuses, the loader refuses too; what loads, probes as its type.
  static std::vector<uint8_t> image(Q52730::image::kImageSize);
  CDataFileRecord record;
  record.image = image.data();
  std::memset(record.transferSelection, 0xFF, sizeof record.transferSelection);
  CModifiedFlags flags;
  CDataFileLoadInfo info;
  std::istringstream whole(std::string(reinterpret_cast<const char*>(file), length), std::ios::binary);
  if (LoadDataFile(whole, 0, record, flags, info)) {
    Check(onFile.ok);
  }
  return 0;
}
