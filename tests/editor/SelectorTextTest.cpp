// The converter's "name:value" as a selector shows it.
#include <gtest/gtest.h>

#include "editor/SelectorText.h"

TEST(SelectorText, AColonGetsOneBlankOnEachSide) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Mod Wheel:CC#01", "Mod Wheel : CC#01"},
      {"Mod Wheel: #01", "Mod Wheel : #01"},  // the blank after the colon is not doubled
      {"PortamentoSW:#65", "PortamentoSW : #65"},
      {"Velocity", "Velocity"},
      {"Trail:", "Trail : "},
      {"a:b:c", "a : b:c"},  // only the first colon
  };
  for (const Case& c : cases) EXPECT_EQ(SpacedColon(c.text), c.shown) << c.text;
}
