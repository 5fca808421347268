// PCG export and import of a full image through the model's entry points, and the import of an
// earlier model's file of the same size (every program, combination and drum kit converted).
#include <benchmark/benchmark.h>

#include "files/DataFileService.h"
#include "files/DataFileTypes.h"
#include "tests/files/ImageBufferModel.h"
#include "tests/files/PcgTestWriter.h"

namespace {

using namespace Q52730::datafile;

// The type kPcg is what turns the common SaveModel call into an export. The size of the last file
// is reported as a counter in place of a rate.
void BM_PcgExport(benchmark::State& state) {
  filetest::CImageBufferModel model(7);
  std::vector<uint8_t> file;
  for (auto _ : state) {
    file.clear();
    if (!SaveModel(model, file, kPcg, 0)) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PcgExport)->Unit(benchmark::kMillisecond);

// The file is exported once before the loop, from a model other than the one that receives it, so
// only the import is timed.
void BM_PcgImport(benchmark::State& state) {
  filetest::CImageBufferModel source(7);
  std::vector<uint8_t> file;
  SaveModel(source, file, kPcg, 0);
  filetest::CImageBufferModel model(8);
  for (auto _ : state)
    if (!LoadModel(model, file.data(), file.size(), 0, Q52730::LoadOrigin::kFile, false))
      state.SkipWithError("import failed");
}
BENCHMARK(BM_PcgImport)->Unit(benchmark::kMillisecond);

// The input is assembled in memory before the loop. By the counts and record sizes passed, it
// carries 4 x 128 x 2140 bytes of programs, 3 x 128 x 1980 of combinations, 58 x 8728 of drum kits
// and 6012 of global data: 2,368,236 bytes before any chunk headers.
void BM_PcgImportEarlierModel(benchmark::State& state) {
  using namespace pcgtest;
  Bytes programs, combinations;
  // The last argument of Records differs for every bank in the file: 0 to 3 here, 10 to 12 for the
  // combinations, 20 for the drum kits and 21 for the global data.
  for (uint32_t b = 0; b < 4; ++b) programs = Join({programs, Bank("PBK1", 37, 128, 2140, b, Records(128, 2140, b))});
  for (uint32_t b = 0; b < 3; ++b)
    combinations = Join({combinations, Bank("CBK1", 37, 128, 1980, b, Records(128, 1980, 10 + b))});
  const Bytes file = Pcg(Join({Chunk("PRG1", 0, programs, 4), Chunk("CMB1", 37, combinations, 4),
                               Outer("DKT1", 37, {Bank("DBK1", 37, 58, 8728, 0, Records(58, 8728, 20))}),
                               Chunk("GLB1", 37, Records(1, 6012, 21))}),
                         150);
  filetest::CImageBufferModel model(8);
  for (auto _ : state)
    if (!LoadModel(model, file.data(), file.size(), 0, Q52730::LoadOrigin::kFile, false))
      state.SkipWithError("import failed");
}
BENCHMARK(BM_PcgImportEarlierModel)->Unit(benchmark::kMillisecond);

}  // namespace
