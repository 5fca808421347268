// The search for breaks of the "no lost sounds" rule over drawn scenarios of hosts, musicians and
// the instrument (ScenarioSearch.h). DrawnScenariosKeepTheRule runs a few fixed seeds, each a fixed
// count of sequences, so that every run draws the same ones. Explore runs what the environment
// asks (scripts/scenarios sets it):
//   PLIMB2_SCENARIO_SEED     the first seed (1)
//   PLIMB2_SCENARIO_COUNT    sequences a seed (10)
//   PLIMB2_SCENARIO_MINUTES  further seeds, one after the other, for as long (0: that seed alone);
//                            looked at between seeds, so the seed in progress finishes (its
//                            sequences, and its shrinking when it breaks)
//   PLIMB2_SCENARIO_STEPS    the longest sequence (40)
//   PLIMB2_SCENARIO_SHRINK   minutes a seed's shrinking may take (20)
//   PLIMB2_SCENARIO_VERBOSE  1: every sequence's steps as they ran
//   PLIMB2_SCENARIO_WITHOUT  steps not to draw: pieces of their text, separated by commas
//   PLIMB2_SCENARIO_PAST     breaks to look past: pieces of their report, separated by commas; a
//                            sequence that meets one ends there as if it kept the rule
//   PLIMB2_SCENARIO_REPLAY   instead: this step list, run once and reported
// Each failing seed is printed with its shortest sequence, shortest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioRunner.h"
#include "tests/synth/scenario/ScenarioSearch.h"

namespace scenario {
namespace {

// Some three minutes of scenarios under the sanitizers on two busy cores (docs/testing.md); a break
// is shrunk for at most kShrinkMinutes (scripts/scenarios shrinks for longer).
constexpr uint64_t kSeeds[] = {1, 2, 3};
constexpr int kSequencesEach = 6;
constexpr int kShrinkMinutes = 3;

// The model breaks the rule today in the ways of ScenarioFoundTest.cpp's kNotMendedYet; the fixed
// seeds leave those out, to judge everything else. A piece goes once the cases it names are
// mended (the seeds must then keep the rule without it). Steps not drawn:
const std::vector<std::string> kNotDrawnToday = {
};
// Breaks that end their sequence as if it kept the rule (any step may meet them):
const std::vector<std::string> kLookedPastToday = {
};

std::string Summary(uint64_t seed, const SearchResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "seed %llu: %d sequences, %d steps, %.0f s: %s",
                static_cast<unsigned long long>(seed), r.sequences, r.steps, r.seconds,
                r.passed ? "no break" : "BREAK");
  if (r.lookedPast == 0) return text;
  return std::string(text) + " (" + std::to_string(r.lookedPast) + " ended at a break looked past)";
}

std::string Failure(uint64_t seed, const SearchResult& r) {
  return Summary(seed, r) + "\nshortest sequence: " + r.stepsText + "\n" + r.report;
}

TEST(ScenarioSearch, DrawnScenariosKeepTheRule) {
  for (const uint64_t seed : kSeeds) {
    SearchOptions options;
    options.seed = seed;
    options.count = kSequencesEach;
    options.shrinkMinutes = kShrinkMinutes;
    options.without = kNotDrawnToday;
    options.past = kLookedPastToday;
    const SearchResult r = Search(options);
    std::printf("%s\n", Summary(seed, r).c_str());
    std::fflush(stdout);
    EXPECT_TRUE(r.passed) << Failure(seed, r);
  }
}

// "a, b" as {"a", "b"}.
std::vector<std::string> Split(const char* list) {
  std::vector<std::string> out;
  std::string item;
  for (const char* c = list ? list : ""; ; ++c) {
    if (*c == ',' || *c == 0) {
      const size_t first = item.find_first_not_of(' '), last = item.find_last_not_of(' ');
      if (first != std::string::npos) out.push_back(item.substr(first, last - first + 1));
      item.clear();
      if (*c == 0) break;
    } else {
      item += *c;
    }
  }
  return out;
}

int EnvNumber(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

TEST(ScenarioSearch, Explore) {
  if (const char* replay = std::getenv("PLIMB2_SCENARIO_REPLAY")) {
    std::string error;
    const auto steps = ParseSteps(replay, &error);
    ASSERT_TRUE(steps.has_value()) << error;
    Runner runner;
    const bool kept = runner.RunAll(*steps);
    std::printf("%s", runner.Report().c_str());
    EXPECT_TRUE(kept);
    return;
  }
  if (!std::getenv("PLIMB2_SCENARIO_SEED") && !std::getenv("PLIMB2_SCENARIO_MINUTES"))
    GTEST_SKIP() << "set PLIMB2_SCENARIO_SEED or PLIMB2_SCENARIO_MINUTES (scripts/scenarios does)";
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::minutes(EnvNumber("PLIMB2_SCENARIO_MINUTES", 0));
  struct Found {
    uint64_t seed;
    SearchResult result;
  };
  std::vector<Found> found;
  int sequences = 0, steps = 0;
  uint64_t seed = static_cast<uint64_t>(EnvNumber("PLIMB2_SCENARIO_SEED", 1));
  do {
    SearchOptions options;
    options.seed = seed;
    options.count = EnvNumber("PLIMB2_SCENARIO_COUNT", 10);
    options.maxSteps = EnvNumber("PLIMB2_SCENARIO_STEPS", 40);
    options.shrinkMinutes = EnvNumber("PLIMB2_SCENARIO_SHRINK", 20);
    options.verbose = EnvNumber("PLIMB2_SCENARIO_VERBOSE", 0) != 0;
    options.without = Split(std::getenv("PLIMB2_SCENARIO_WITHOUT"));
    options.past = Split(std::getenv("PLIMB2_SCENARIO_PAST"));
    const SearchResult r = Search(options);
    sequences += r.sequences;
    steps += r.steps;
    std::printf("%s\n", r.passed ? Summary(seed, r).c_str() : Failure(seed, r).c_str());
    std::fflush(stdout);
    if (!r.passed) found.push_back({seed, r});
    ++seed;
  } while (Clock::now() < end);
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::count(a.result.stepsText.begin(), a.result.stepsText.end(), ';') <
           std::count(b.result.stepsText.begin(), b.result.stepsText.end(), ';');
  });
  std::printf("\n%d sequences, %d steps; %zu seeds broke the rule%s\n", sequences, steps, found.size(),
              found.empty() ? "" : ", shortest first:");
  for (const Found& f : found) std::printf("\n%s\n", Failure(f.seed, f.result).c_str());
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace scenario
