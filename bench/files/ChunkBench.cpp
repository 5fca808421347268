// The host's bank chunk ("trx " of all data) of a full image, saved and loaded as getChunk and
// setChunk do, and the all-data file for comparison.
#include <benchmark/benchmark.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "files/ChunkBuffer.h"
#include "files/DataFileService.h"
#include "tests/files/ImageBufferModel.h"

namespace {

using namespace Q52730::datafile;

// The model is built before the timed loop, so an iteration pays for SaveChunk alone. The rate is
// counted in bytes of the uncompressed image, as in the load below and the all-data pair, so the
// figures compare directly even though the chunk and the file have sizes of their own.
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

// The chunk is coded once, ahead of the loop, so only LoadChunk is timed. Source and target are
// separate models built from different numbers, and the target is kept, so each iteration loads
// over the result of the one before.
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

// The plug-in's chunk calls, the earlier way against the chunk buffers: a string stream over a
// zero-filled buffer the size of a whole image, then a copy into the host's buffer; on load a copy
// of the host's bytes and a string stream over another copy.
constexpr size_t kImagePresize = 5993556;

// SaveModel writes over the zeros from the front, because a stream opened without std::ios::ate
// starts at position 0 even when it is given a string. What follows the written part is still
// filler and must not reach the chunk.
void SaveThroughStringStream(filetest::CImageBufferModel& model, int32_t type, std::vector<uint8_t>& chunk) {
  std::ostringstream stream(std::string(kImagePresize, '\0'), std::ios::out | std::ios::binary);
  SaveModel(model, stream, type, 0);
  // The write position is the only measure of what was saved: str() still has the full presize. A
  // save of 1,000 bytes leaves a string of 5,993,556, of which the first 1,000 are copied.
  const std::streamoff length = stream.tellp();
  // str() returns a copy of the whole buffer, filler included, and the reference keeps that
  // temporary alive until the assign below. This copy is part of the cost being compared.
  const std::string& written = stream.str();
  chunk.assign(written.begin(), written.begin() + length);
}

// The ostream holds a pointer to the buffer, and the buffer is built on the caller's vector.
// Declared in this order, the stream is destroyed before the buffer it points to.
void SaveThroughChunkBuffer(filetest::CImageBufferModel& model, int32_t type, std::vector<uint8_t>& chunk) {
  Q52730::CChunkOutBuffer buffer(chunk);
  std::ostream stream(&buffer);
  SaveModel(model, stream, type, 0);
}

// The flag picks the helper and leaves the rest of the loop the same, so a difference between the
// two instantiations comes from the helpers. The benchmark's argument is passed on as the type for
// SaveModel.
template <bool kEarlierWay>
void BM_ChunkCallSave(benchmark::State& state) {
  filetest::CImageBufferModel model(7);
  const int32_t type = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> chunk;
  for (auto _ : state) {
    if (kEarlierWay)
      SaveThroughStringStream(model, type, chunk);
    else
      SaveThroughChunkBuffer(model, type, chunk);
    // Both helpers return nothing, so an empty chunk is the sign of failure here.
    if (chunk.empty()) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(chunk.data());
  }
  state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
}
// Type 2: the bank chunk of a full image; type 8: the preset chunk in program mode.
BENCHMARK_TEMPLATE(BM_ChunkCallSave, true)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChunkCallSave, false)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// Both instantiations read bytes written once by SaveThroughChunkBuffer, so they decode identical
// input and differ only in how the stream is set up over it.
template <bool kEarlierWay>
void BM_ChunkCallLoad(benchmark::State& state) {
  filetest::CImageBufferModel source(7);
  const int32_t type = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> host;
  SaveThroughChunkBuffer(source, type, host);
  filetest::CImageBufferModel model(8);
  std::vector<uint8_t> held;
  for (auto _ : state) {
    bool ok = false;
    if (kEarlierWay) {
      // The vector outlives the iteration, so after the first pass this assign copies into storage
      // it already has.
      held.assign(host.begin(), host.end());
      std::istringstream stream(std::string(held.begin(), held.end()), std::ios::in | std::ios::binary);
      ok = LoadModel(model, stream, 0, Q52730::LoadOrigin::kChunk, false);
    } else {
      // Only a pointer and a length are handed over, so host must stay alive and unchanged while
      // the stream reads.
      Q52730::CSpanInBuffer buffer(host.data(), host.size());
      std::istream stream(&buffer);
      ok = LoadModel(model, stream, 0, Q52730::LoadOrigin::kChunk, false);
    }
    if (!ok) state.SkipWithError("load failed");
  }
  state.counters["chunk_bytes"] = static_cast<double>(host.size());
}
BENCHMARK_TEMPLATE(BM_ChunkCallLoad, true)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChunkCallLoad, false)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_AllDataSave(benchmark::State& state) {
  filetest::CImageBufferModel model(7);
  std::vector<uint8_t> file;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so an iteration starts with the storage left by the
    // previous one.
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
