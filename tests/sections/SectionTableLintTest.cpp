/*
 * Ties the parameter tables of eight sections to the catalogue that names them. For a name it
 * checks that the lookup returns the same descriptor and init record the section code uses, that
 * the row count is the expected one, and that the lint finds nothing to report.
 */
#include <gtest/gtest.h>

#include "model/ParamTableCatalog.h"
#include "model/ArpPatternTable.h"
#include "model/AutomationSection.h"
#include "model/DrumKitTable.h"
#include "model/FavoriteSection.h"
#include "model/GlobalTable.h"
#include "model/RTCSection.h"
#include "model/SetupTable.h"
#include "model/SystemRTCSection.h"

namespace {

// The section tables are registered with their init records and pass the lint through the
// catalogue.
TEST(SectionTables, AreInTheCatalogueAndPassItsLint) {
  const struct {
    const char* name;
    const ParamTableDesc* desc;
    const uint8_t* init;
    uint64_t rows;
  } cases[] = {{"setup", &SetupParamTable(), SetupDefaultBlock(), 38},
               {"rtc", &RTCParamTable(), RTCInitTemplate(), 8},
               {"global", &GlobalParamTable(), GlobalDefaultBlock(), 638},
               {"system.rtc", &SystemRTCParamTable(), SystemRTCInitTemplate(), 14},
               {"drumkit", &DrumKitParamTable(), DrumKitInitTemplate(), 8961},
               {"arppattern", &ArpPatternParamTable(), ArpPatternInitTemplate(), 1108},
               {"automation", &AutomationParamTable(), nullptr, 8},
               {"favorite", &FavoriteParamTable(), FavoriteInitTemplate(), 15}};
  for (const auto& c : cases) {
    CNamedTable table;
    // An assertion, because the checks below read through table.entry, which needs a successful
    // lookup.
    ASSERT_TRUE(FindCatalogTable(c.name, table)) << c.name;
    EXPECT_EQ(table.table.desc, c.desc) << c.name;
    // Pointer equality, not equal content. The automation table is expected to have no init record
    // at all.
    EXPECT_EQ(table.table.initRecord, c.init) << c.name;
    EXPECT_EQ(table.entry->rows, c.rows) << c.name;
    EXPECT_EQ(LintCatalogEntry(*table.entry), std::vector<std::string>{}) << c.name;
  }
  CNamedTable none;
  EXPECT_FALSE(FindCatalogTable("effect.135", none));
}

}  // namespace
