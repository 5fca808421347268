// Writes the seeds of realistic size that the repository does not keep: the whole-memory files,
// the host's bank chunk of every part and the largest coded slices, made from the simulated
// instrument's pattern memory by the file writers. Usage: files_large_seed_writer <folder>; the
// seeds go to <folder>/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/DataFileApi.h"
#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "files/LzhBlock.h"
#include "model/ImageLayout.h"
#include "tests/files/ImageBufferModel.h"
#include "tools/plimb2-sim/SimMemory.h"

namespace {

namespace fs = std::filesystem;
namespace img = Q52730::image;
namespace df = Q52730::datafile;
using Bytes = std::vector<uint8_t>;

void Write(const fs::path& folder, const std::string& name, const Bytes& prefix, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::printf("%s/%s: %zu bytes\n", folder.filename().c_str(), name.c_str(), prefix.size() + bytes.size());
}

Bytes Saved(Bytes& image, int32_t type) {
  CDataFileRecord r;
  r.fileType = type;
  r.image = image.data();
  std::copy(filetest::kAllSelected, filetest::kAllSelected + 12, r.transferSelection);
  Bytes out;
  if (!SaveDataFile(out, 0, r, nullptr)) std::fprintf(stderr, "type %d not saved\n", type);
  return out;
}

// The memory after editing: one byte in eight changed (by a fixed sequence), so that a slice no
// longer codes into long matches alone and spans several Huffman blocks.
Bytes Edited(Bytes image) {
  uint32_t state = 0x2545F491u;
  for (size_t i = 0; i + 1 < image.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    if ((state >> 13) % 8 == 0) image[i] = static_cast<uint8_t>(state >> 24);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  plimb2sim::SimMemory memory;
  memory.FillPattern();
  Bytes image = memory.ToImage();
  Bytes edited = Edited(image);

  // The slices a file codes as one block, the largest the decoder takes among them.
  const struct {
    const char* name;
    int32_t offset, size;
  } slices[] = {
      {"program-bank", img::kProgramBanksOffset, img::kProgramBankSize},
      {"drum-kits", img::kDrumKitsOffset, img::kUserDrumKitCount * img::kDrumKitSize},
      {"arpeggio-patterns", img::kArpPatternsOffset, img::kArpPatternCount * img::kArpPatternSize},
  };
  for (const auto& s : slices) {
    for (const Bytes* from : {&image, &edited}) {
      const std::string name = std::string(s.name) + (from == &edited ? "-edited" : "");
      const Bytes block = Q52730::CompressBlock(from->data() + s.offset, static_cast<size_t>(s.size));
      Write(root / "files_lzh_decode_fuzz", "block-" + name, {0}, block);
      const uint32_t last = static_cast<uint32_t>(s.size) - 1;
      const Bytes coded(block.begin() + Q52730::kLzhHeaderSize, block.end());
      Write(root / "files_lzh_decode_fuzz", "coded-" + name,
            {static_cast<uint8_t>(1 | (last >> 16) << 1), static_cast<uint8_t>(last >> 8), static_cast<uint8_t>(last)},
            coded);
    }
  }

  // The host's bank chunk with every part selected, and a preset chunk, as the plug-in saves them.
  filetest::CImageBufferModel model(0);
  model.image = image;
  Bytes chunk;
  if (df::SaveChunk(model, false, 2, 0, chunk)) Write(root / "files_chunk_fuzz", "bank-all-parts", {0}, chunk);
  if (df::SaveChunk(model, true, 0, 0, chunk)) Write(root / "files_chunk_fuzz", "preset-combination", {0}, chunk);
  model.image = edited;
  if (df::SaveChunk(model, false, 2, 0, chunk)) Write(root / "files_chunk_fuzz", "bank-all-parts-edited", {0}, chunk);

  // Whole-memory files as the editor saves them.
  Write(root / "files_load_fuzz", "all-data", {0, 0x81, 2, 0}, Saved(image, df::kAllData));
  Write(root / "files_load_fuzz", "selected-parts", {0, 0x81, 2, 0}, Saved(edited, df::kSelectedParts));
  Write(root / "files_load_fuzz", "all-programs", {0, 0x81, 2, 0}, Saved(image, df::kAllPrograms));
  const Bytes pcg = Saved(image, df::kPcg);
  Write(root / "files_load_fuzz", "pcg", {0, 0x81, 2, 0}, pcg);
  Write(root / "files_pcg_fuzz", "pcg-export", {2}, pcg);
  return 0;
}
