#include <gtest/gtest.h>

#include "model/RTCSection.h"
#include "model/SetupTable.h"
#include "model/TableLint.h"

namespace {

TEST(SectionTables, PassTheLint) {
  EXPECT_EQ(LintParamTable(SetupParamTable(), {kSetupBlockSize, 0, {}}), std::vector<std::string>{});
  EXPECT_EQ(LintParamTable(RTCParamTable(), {8, 0, {}}), std::vector<std::string>{});
  EXPECT_EQ(SetupParamTable().count, 38u);
  EXPECT_EQ(RTCParamTable().count, 8u);
}

}  // namespace
