// Decoding the skin's PNGs as the editor does (CGsvBmp::LoadPNGFromFile, one thread): the images
// the first frame draws, in their order, and every image of the skin. Each iteration decodes the
// whole set into fresh bitmaps and frees them; the CPU time is the decoder's own (libpng, zlib and
// the conversion to the bitmap's pixels). The first iteration of a process also pays for every
// fresh page of the decoded pixels, as the editor's first open does; run
//   bench_toolkit_skin_decode --benchmark_filter=/fresh
// for that alone (one iteration in a process of its own). PLIMB2_BENCH_SKIN_DIR names another
// folder of PNGs (for example a skin written another way) to decode instead of the bundle's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/FirstFrameImages.h"
#include "toolkit/GsvBmp.h"

namespace {

std::string SkinFolder() {
  const char* other = std::getenv("PLIMB2_BENCH_SKIN_DIR");
  return other && *other ? other : PLIMB2_BUNDLE_DIR "/Contents/Resources";
}

std::vector<std::string> AllImages(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// Decodes names from folder, state.range(0): 0 the first frame's images, 1 every image.
void DecodeSet(benchmark::State& state) {
  const std::string folder = SkinFolder();
  const std::vector<std::string> names = state.range(0) == 0 ? FirstFrameImages() : AllImages(folder);
  double fileBytes = 0, pixelBytes = 0, cpu = 0, faults = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<CGsvBmp>> images;
    images.reserve(names.size());
    fileBytes = pixelBytes = 0;
    const double cpuBefore = CpuMs(), faultsBefore = MinorFaults();
    for (const std::string& name : names) {
      auto bmp = std::make_unique<CGsvBmp>();
      const std::string path = folder + "/" + name + ".png";
      if (!bmp->LoadPNGFromFile(path.c_str(), nullptr, 0)) return state.SkipWithError(("cannot decode " + path).c_str());
      struct stat st {};
      if (stat(path.c_str(), &st) == 0) fileBytes += static_cast<double>(st.st_size);
      pixelBytes += static_cast<double>(bmp->GetRowBytes()) * bmp->GetHeight();
      images.push_back(std::move(bmp));
    }
    cpu += CpuMs() - cpuBefore;
    faults += MinorFaults() - faultsBefore;
    state.PauseTiming();
    images.clear();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["images"] = static_cast<double>(names.size());
  state.counters["file KB"] = fileBytes / 1024;
  state.counters["decoded MB"] = pixelBytes / (1024 * 1024);
  state.counters["decode CPU ms"] = cpu / n;
  state.counters["page faults"] = faults / n;
}

void BM_DecodeSkin(benchmark::State& state) { DecodeSet(state); }
BENCHMARK(BM_DecodeSkin)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first decode of a process: fresh pages for every pixel.
void BM_DecodeSkinFresh(benchmark::State& state) { DecodeSet(state); }
BENCHMARK(BM_DecodeSkinFresh)->Name("BM_DecodeSkin/fresh")->ArgName("all")->Arg(0)->Iterations(1)->Unit(
    benchmark::kMillisecond);

}  // namespace
