// Writes seed inputs for the data-file fuzz targets: small saved files of each kind, chunks and
// coded blocks. Usage: files_seed_writer <fuzz/files/corpus folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/DataFileApi.h"
#include "files/LzhBlock.h"
#include "tests/files/PcgTestWriter.h"
#include "tests/files/SyntheticImage.h"

namespace {

namespace fs = std::filesystem;

// Lays prefix and bytes end to end, since a target sees a single buffer and reads its control
// bytes off the front. The folder is created when needed and a seed of the same name is replaced,
// so the writer can run again over an existing corpus.
void Write(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& prefix,
           const std::vector<uint8_t>& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// selection may hold at most the 12 bytes of transferSelection, because the copy takes its length
// from the vector. A type the saver refuses is reported on stderr and does not stop the run.
std::vector<uint8_t> Saved(std::vector<uint8_t>& image, int32_t type, int32_t index, std::vector<uint8_t> selection) {
  CDataFileRecord r;
  r.fileType = type;
  r.bankOrIndex = index;
  r.image = image.data();
  std::copy(selection.begin(), selection.end(), r.transferSelection);
  std::vector<uint8_t> out;
  if (!SaveDataFile(out, 0, r, nullptr)) std::fprintf(stderr, "type %d not saved\n", type);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  // The load and PCG targets build their reference image with the same argument, 5.
  std::vector<uint8_t> image = filetest::MakeImage(5);
  const std::vector<uint8_t> none(12, 0);
  const std::vector<uint8_t> favoritesOnly = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128};
  const std::vector<uint8_t> fewPrograms = {0, 0, 0, 255, 0, 0x01, 0, 2, 0, 0, 1, 0};
  struct Seed {
    const char* name;
    int32_t type, index;
    std::vector<uint8_t> selection;
    uint8_t indexByte;  // position of the index in the load target's table
  };
  // indexByte must be the place of index in the load target's kIndexes: 127 stands at position 11,
  // 57 at 6, 5 at 8 and 3 at 2. Reordering that table means changing these numbers too.
  const Seed seeds[] = {
      {"program", 8, 0, none, 0},         {"combination", 9, 0, none, 0},    {"multi", 10, 0, none, 0},
      {"favorites", 13, 0, none, 0},      {"favorite", 16, 127, none, 11},   {"pattern", 15, 5, none, 8},
      {"drum-kit", 14, 57, none, 6},      {"parts-favorites", 2, 0, favoritesOnly, 0},
      {"parts-programs", 2, 0, fewPrograms, 0},
      {"wrapped-favorite", 24, 3, none, 2}, {"wrapped-program", 18, 0, none, 0},
  };
  for (const Seed& s : seeds) {
    const auto file = Saved(image, s.type, s.index, s.selection);
    Write(root / "files_load_fuzz", s.name, {s.indexByte, 0x81, 2, 0}, file);
    // The chunk target takes this byte modulo 130 as the slot, so 127 stays 127. The remainder can
    // never be 255, the value that sends that target through LoadChunk instead.
    Write(root / "files_chunk_fuzz", s.name, {static_cast<uint8_t>(s.index % 130)}, file);
  }
  // PCG contents (what the PCG target wraps in its headers) with a record or two of each kind.
  using namespace pcgtest;
  const Bytes favorites = Outer("FVR1", 0, {Bank("FBK1", 0, 2, 16, 7, Records(2, 16, 1))});
  const Bytes sounds = Join({Outer("PRG1", 0, {Bank("PBK1", 37, 1, 2140, 0x20001, Records(1, 2140, 2))}),
                             Outer("CMB1", 37, {Bank("CBK1", 37, 1, 1980, 2, Records(1, 1980, 3))}),
                             Outer("DKT1", 37, {Bank("DBK1", 37, 1, 8728, 0x20000, Records(1, 8728, 4))}),
                             Outer("ARP1", 37, {Bank("ABK1", 37, 2, 552, 0, Records(2, 552, 5))})});
  const struct {
    const char* name;
    uint8_t mode;
    Bytes inside;
  } pcgSeeds[] = {
      {"pcg-global-favorites", 0,
       Join({Chunk("DIV1", 0, Bytes(60, 0)), favorites, Chunk("GLB1", 37, Records(1, 4988, 6))})},
      {"pcg-sounds", 4, sounds},
      {"pcg-earlier", 1, Join({sounds, Chunk("GLB1", 37, Records(1, 6012, 7))})},
      {"pcg-whole-file", 2, Pcg(favorites)},
  };
  for (const auto& seed : pcgSeeds) {
    Write(root / "files_pcg_fuzz", seed.name, {seed.mode}, seed.inside);
    // Modes 0 and 4 pass. Mode 1 is left out because it stands for product id 150, and mode 2
    // because its bytes are already a whole file, which Pcg would wrap a second time.
    if ((seed.mode & 3) == 0)
      Write(root / "files_load_fuzz", seed.name, {0, 0x81, 2, 0}, Pcg(seed.inside));
  }

  const int32_t sizes[] = {100, 552, 2140, 4000};
  for (int32_t n : sizes) {
    auto block = Q52730::CompressBlock(image.data() + Q52730::image::kProgramBanksOffset, static_cast<size_t>(n));
    Write(root / "files_lzh_decode_fuzz", "block-" + std::to_string(n), {0}, block);
    // The same coded data behind the target's own header.
    std::vector<uint8_t> coded(block.begin() + 16, block.end());
    // An odd mode byte makes the target write the header itself, so the block's first 16 bytes
    // were dropped. The size travels as n - 1 in two bytes: 4000 gives 0x0F and 0x9F, and the
    // target adds the 1 back. Mode 1 adds no multiple of 65536, so n may be at most 65536.
    Write(root / "files_lzh_decode_fuzz", "coded-" + std::to_string(n),
          {1, static_cast<uint8_t>((n - 1) >> 8), static_cast<uint8_t>(n - 1)}, coded);
  }
  return 0;
}
