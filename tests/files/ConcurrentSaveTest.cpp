// Saves and loads on several threads at once (a host saving its chunk while the user saves a
// file): each call keeps its own encoder state, so every output is the single-threaded one.
#include <gtest/gtest.h>

#include <thread>

#include "files/DataFileService.h"
#include "tests/files/ImageBufferModel.h"

namespace {

using namespace filetest;
using namespace Q52730::datafile;

// The reference comes from SaveModel before any thread starts. Each thread then saves the same
// model twice through SaveChunk and must get the same bytes, so state shared between calls would
// show up as a mismatch.
TEST(ConcurrentSaves, SelectedPartsSavedOnFourThreadsAreIdentical) {
  CImageBufferModel model(1);
  std::vector<uint8_t> reference;
  ASSERT_TRUE(SaveModel(model, reference, 2, 0));

  constexpr int kThreads = 4;
  // Both vectors get their full size here, so each thread writes only its own element and nothing
  // reallocates while threads run. That is why no lock is needed.
  std::vector<std::vector<uint8_t>> outputs(kThreads);
  std::vector<int> ok(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2; ++round) {
        std::vector<uint8_t> out;
        if (SaveChunk(model, false, 2, 0, out) && out == reference) ++ok[t];
        outputs[t] = std::move(out);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(ok[t], 2) << "thread " << t;
    EXPECT_TRUE(outputs[t] == reference);
  }
}

// The targets are built with 2 and 3 and the source with 1, so equal favorites at the end must
// have come from the chunk.
TEST(ConcurrentSaves, LoadsIntoSeparateModelsWhileSaving) {
  CImageBufferModel source(1);
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(SaveChunk(source, false, 2, 0, chunk));
  CImageBufferModel a(2), b(3);
  bool loadedA = false, loadedB = false, saved = false;
  std::thread ta([&] { loadedA = LoadChunk(a, chunk.data(), chunk.size(), 0, false); });
  std::thread tb([&] { loadedB = LoadChunk(b, chunk.data(), chunk.size(), 0, false); });
  std::thread ts([&] {
    std::vector<uint8_t> out;
    saved = SaveChunk(source, true, 2, 0, out);
  });
  // The three results are plain bools; joining first makes the threads' writes visible to the
  // checks below.
  ta.join();
  tb.join();
  ts.join();
  EXPECT_TRUE(loadedA && loadedB && saved);
  EXPECT_TRUE(std::equal(a.image.begin() + img::kFavoritesOffset, a.image.end(), source.image.begin() + img::kFavoritesOffset));
  EXPECT_TRUE(std::equal(b.image.begin() + img::kFavoritesOffset, b.image.end(), source.image.begin() + img::kFavoritesOffset));
}

}  // namespace
