// The block codec against reference points measured in the same run: decoding against Debian's
// lhasa on the same coded blocks, encoding a program bank against zlib at level 6.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

#include "files/LzhBlock.h"
#include "tests/files/SyntheticImage.h"

#ifdef PLIMB2_HAVE_LHASA
extern "C" {
#include <lha_decoder.h>
}
#endif

namespace {

using namespace Q52730;
namespace img = Q52730::image;

// The image is made on the first call and shared by reference afterwards, so the benchmarks here
// work on the same bytes and timings stay comparable.
const std::vector<uint8_t>& Image() {
  static const std::vector<uint8_t> image = filetest::MakeImage(7);
  return image;
}

std::vector<uint8_t> ProgramBank() {
  const auto& image = Image();
  return {image.begin() + img::kProgramBanksOffset, image.begin() + img::kProgramBanksOffset + img::kProgramBankSize};
}

// One encoder serves all iterations, so its construction stays outside the timing; the benchmark
// after this one includes it. Rates count the bytes going in, and bytes_out tells how small they
// became.
void BM_EncodeProgramBank(benchmark::State& state) {
  const auto bank = ProgramBank();
  CLzhEncoder encoder;
  std::vector<uint8_t> out;
  // Room for the input plus a header, so the output need not reallocate while coding as long as it
  // stays within that size.
  out.reserve(bank.size() + kLzhHeaderSize);
  for (auto _ : state) {
    out.clear();
    encoder.Compress(bank.data(), bank.size(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(out.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_EncodeProgramBank)->Unit(benchmark::kMillisecond);

// The same bytes through a fresh encoder per call, as CompressBlock does.
void BM_EncodeProgramBankFreshEncoder(benchmark::State& state) {
  const auto bank = ProgramBank();
  for (auto _ : state) benchmark::DoNotOptimize(CompressBlock(bank.data(), bank.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_EncodeProgramBankFreshEncoder)->Unit(benchmark::kMillisecond);

void BM_ZlibLevel6ProgramBank(benchmark::State& state) {
  const auto bank = ProgramBank();
  // compressBound is zlib's upper limit for this input length, so the output always fits.
  std::vector<uint8_t> out(compressBound(bank.size()));
  uLongf n = 0;
  for (auto _ : state) {
    // n goes in as the room available and comes back as the length written. Without this reset,
    // the second call would be offered only the length of the first result.
    n = out.size();
    compress2(out.data(), &n, bank.data(), bank.size(), 6);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(n);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_ZlibLevel6ProgramBank)->Unit(benchmark::kMillisecond);

// Every compressed slice of a full image, coded once; the decoders run over all of them.
struct Blocks {
  // Entry i here and entry i of sizes describe the same slice: its coded form with the header, and
  // its length before coding. total is the sum of sizes.
  std::vector<std::vector<uint8_t>> coded;
  std::vector<size_t> sizes;
  size_t total = 0;
};

// The slices are coded on the first call. Both decoders call this before their timed loop, so
// encoding never counts as decoding time.
const Blocks& ImageBlocks() {
  static const Blocks blocks = [] {
    Blocks b;
    for (const auto& s : filetest::CompressedSlices()) {
      b.coded.push_back(CompressBlock(Image().data() + s.offset, static_cast<size_t>(s.size)));
      b.sizes.push_back(static_cast<size_t>(s.size));
      b.total += static_cast<size_t>(s.size);
    }
    return b;
  }();
  return blocks;
}

// One output buffer is reused for every block, so it must be as long as the largest slice. The
// returned length is compared with the slice's own, which catches a block that decodes short.
void BM_DecodeImageBlocks(benchmark::State& state) {
  const Blocks& b = ImageBlocks();
  std::vector<uint8_t> out(img::kArpPatternCount * img::kArpPatternSize);
  for (auto _ : state) {
    for (size_t i = 0; i < b.coded.size(); ++i) {
      if (DecompressBlock(b.coded[i].data(), b.coded[i].size(), out.data(), out.size()) != b.sizes[i])
        state.SkipWithError("decode failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.total));
}
BENCHMARK(BM_DecodeImageBlocks)->Unit(benchmark::kMillisecond);

#ifdef PLIMB2_HAVE_LHASA
// A read position over memory owned elsewhere; at never passes size, so size - at is what remains.
struct Source {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// Hands the decoder at most what is left, and 0 once the end is reached. With size 1000, at 900
// and len 256 it copies 100 bytes, and the next call returns 0.
size_t ReadSource(void* buf, size_t len, void* user) {
  auto* s = static_cast<Source*>(user);
  const size_t n = std::min(len, s->size - s->at);
  std::memcpy(buf, s->data + s->at, n);
  s->at += n;
  return n;
}

void BM_LhasaDecodeImageBlocks(benchmark::State& state) {
  const Blocks& b = ImageBlocks();
  std::vector<uint8_t> out(img::kArpPatternCount * img::kArpPatternSize);
  // An array and not a literal, because the library's parameter is a non-const char pointer.
  char name[] = "-lh5-";
  LHADecoderType* type = lha_decoder_for_name(name);
  for (auto _ : state) {
    for (size_t i = 0; i < b.coded.size(); ++i) {
      // lhasa expects the bare coded stream, so the block's own header is skipped. The decoder
      // keeps the address of src, which therefore has to live until lha_decoder_free.
      Source src{b.coded[i].data() + kLzhHeaderSize, b.coded[i].size() - kLzhHeaderSize, 0};
      LHADecoder* d = lha_decoder_new(type, ReadSource, &src, b.sizes[i]);
      size_t got = 0;
      // A read may deliver less than asked for, so the pieces are added up. A read of 0 ends the
      // loop early, and the short total is reported after the decoder is freed.
      while (got < b.sizes[i]) {
        const size_t n = lha_decoder_read(d, out.data() + got, b.sizes[i] - got);
        if (n == 0) break;
        got += n;
      }
      lha_decoder_free(d);
      if (got != b.sizes[i]) state.SkipWithError("lhasa decode failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.total));
}
BENCHMARK(BM_LhasaDecodeImageBlocks)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
