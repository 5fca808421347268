// The host's bank chunk ("trx " of all data) of a full image, saved and loaded as getChunk and
// setChunk do, and the all-data file for comparison.
#include <benchmark/benchmark.h>

#include "files/DataFileService.h"
#include "tests/files/ImageBufferModel.h"

namespace {

using namespace Q52730::datafile;

void BM_BankChunkSave(benchmark::State& state) {
  filetest::CImageBufferModel model(7);
  std::vector<uint8_t> chunk;
  for (auto _ : state) {
    if (!SaveChunk(model, false, 2, 0, chunk)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(chunk.data());
  }
  state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Q52730::image::kImageSize);
}
BENCHMARK(BM_BankChunkSave)->Unit(benchmark::kMillisecond);

void BM_BankChunkLoad(benchmark::State& state) {
  filetest::CImageBufferModel source(7);
  std::vector<uint8_t> chunk;
  SaveChunk(source, false, 2, 0, chunk);
  filetest::CImageBufferModel model(8);
  for (auto _ : state) {
    if (!LoadChunk(model, chunk.data(), chunk.size(), 0, false)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Q52730::image::kImageSize);
}
BENCHMARK(BM_BankChunkLoad)->Unit(benchmark::kMillisecond);

void BM_AllDataSave(benchmark::State& state) {
  filetest::CImageBufferModel model(7);
  std::vector<uint8_t> file;
  for (auto _ : state) {
    file.clear();
    if (!SaveModel(model, file, 1, 0)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Q52730::image::kImageSize);
}
BENCHMARK(BM_AllDataSave)->Unit(benchmark::kMillisecond);

void BM_AllDataLoad(benchmark::State& state) {
  filetest::CImageBufferModel source(7);
  std::vector<uint8_t> file;
  SaveModel(source, file, 1, 0);
  filetest::CImageBufferModel model(8);
  for (auto _ : state) {
    if (!LoadModel(model, file.data(), file.size(), 0, Q52730::LoadOrigin::kFile, false))
      state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Q52730::image::kImageSize);
}
BENCHMARK(BM_AllDataLoad)->Unit(benchmark::kMillisecond);

}  // namespace
