#include <gtest/gtest.h>

#include "model/TableLint.h"
#include "model/effects/EffectTables.h"

namespace {

TEST(EffectTables, PassTheLint) {
  uint64_t rows = 0;
  for (int32_t type = 0; type < kEffectTypeCount; ++type) {
    const ParamTableDesc& desc = EffectTable(type);
    EXPECT_EQ(LintParamTable(desc, {kEffectDataSize, 0, {}}), std::vector<std::string>{}) << type;
    rows += desc.count;
  }
  EXPECT_EQ(rows, 4579u);
}

}  // namespace
