// The sequences the scenario search found, each replayed by name: a step list as the search
// printed it, and what it broke.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/synth/scenario/ScenarioRunner.h"

namespace scenario {
namespace {

struct Found {
  const char* name;
  const char* steps;
};

const Found kFound[] = {
    {"Placeholder", "new instance beside X, sync all; save"},
};

// What the model does not keep yet: each of these must still break the rule; once one keeps it,
// its name goes from this list.
const std::set<std::string> kNotMendedYet = {};

class ScenarioFound : public testing::TestWithParam<Found> {};

TEST_P(ScenarioFound, KeepsTheRule) {
  std::string error;
  const auto steps = ParseSteps(GetParam().steps, &error);
  ASSERT_TRUE(steps.has_value()) << error;
  Runner runner;
  const bool kept = runner.RunAll(*steps);
  if (kNotMendedYet.count(GetParam().name)) {
    EXPECT_FALSE(kept) << GetParam().name << " keeps the rule now: take it off kNotMendedYet";
  } else {
    EXPECT_TRUE(kept) << runner.Report();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioFound, testing::ValuesIn(kFound),
                         [](const testing::TestParamInfo<Found>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
