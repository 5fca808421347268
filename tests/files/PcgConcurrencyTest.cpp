// PCG exports and imports on several threads at once (a host's chunk save on its thread while the
// user exports a library): each export builds its own index, so every file is the one a single
// thread writes for its image.
#include <gtest/gtest.h>

#include <thread>

#include "tests/files/FileTestSupport.h"
#include "tests/files/PcgTestWriter.h"

namespace {

using namespace filetest;
using namespace pcgtest;

TEST(ConcurrentPcg, ExportsOfFourImagesOnFourThreadsAreEachTheirOwn) {
  constexpr int kThreads = 4;
  std::vector<std::vector<uint8_t>> images;
  std::vector<Bytes> references;
  for (int t = 0; t < kThreads; ++t) {
    images.push_back(MakeImage(10 + t));
    references.push_back(Export(images.back()));
    ASSERT_EQ(references.back().size(), 5736224u);
  }
  // The images differ, so their indexes' checksum bytes differ too.
  ASSERT_NE(references[0][100 + 16 + 22 + 64], references[1][100 + 16 + 22 + 64]);

  std::vector<int> matches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        if (Export(images[t]) == references[t]) ++matches[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(matches[t], 3) << "thread " << t;
}

TEST(ConcurrentPcg, ImportsIntoSeparateImagesWhileExporting) {
  std::vector<uint8_t> source = MakeImage(1);
  const Bytes file = Export(source);
  std::vector<uint8_t> a = MakeImage(2), b = MakeImage(3);
  bool okA = false, okB = false, exported = false;
  std::thread ta([&] { okA = Import(file, a).ok; });
  std::thread tb([&] { okB = Import(file, b).ok; });
  std::thread te([&] { exported = Export(source) == file; });
  ta.join();
  tb.join();
  te.join();
  EXPECT_TRUE(okA && okB && exported);
  EXPECT_TRUE(Export(a) == file);
  EXPECT_TRUE(Export(b) == file);
}

}  // namespace
