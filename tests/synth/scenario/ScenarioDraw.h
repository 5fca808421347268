#pragma once
// How the search draws a step, for the tests of the step text: any kind, in a scenario that has
// an instance and three saved projects, presets and files.
#include <rapidcheck.h>

#include "tests/synth/scenario/ScenarioStep.h"

namespace scenario {

rc::Gen<Step> AnyStep();

}  // namespace scenario
