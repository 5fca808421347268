/*
 * Splits a rule text into its variants and runs the check that fits the row's kind on each rule.
 * Problems are collected rather than ending the check, so one call reports all it finds; an empty
 * list means none were found.
 */
#include "model/RuleCheck.h"

#include <set>
#include <string>

#include "model/ParamRow.h"
#include "model/RuleText.h"
#include "model/StringConverterEnum.h"

namespace {

void CheckEnum(std::string_view rule, RuleProblems& problems) {
  std::set<int32_t> seen;
  // Starting at -1 gives an uncoded first line code 0. "A\n5\tB\nC" counts 0, 5, 6.
  int32_t code = -1;
  for (std::string_view line : SplitText(rule, kRuleLineSeparator)) {
    const size_t tab = line.find(kRuleFieldSeparator);
    if (tab != std::string_view::npos) {
      const std::string_view number = line.substr(0, tab);
      size_t used = 0;
      code = ParseRuleInt(number, &used);
      if (used != number.size())
        problems.push_back("code \"" + std::string(number) + "\" does not read");
    } else if (code != INT32_MAX) {
      // Not reached at INT32_MAX, where adding one would overflow; the code then stays and is
      // reported as a repeat.
      ++code;
    }
    if (!seen.insert(code).second) problems.push_back("code " + std::to_string(code) + " repeats");
  }
}

void CheckOne(int32_t kind, int32_t rowMin, int32_t rowMax, std::string_view rule,
              RuleProblems& problems) {
  if (IsEnumKind(kind)) CheckEnum(rule, problems);
  // Only the problems matter here; the parsed result is dropped.
  if (IsNumberKind(kind)) ParseContRule(rule, rowMin, rowMax, &problems);
}

}  // namespace

RuleProblems CheckRule(int32_t kind, int32_t rowMin, int32_t rowMax, std::string_view rule) {
  RuleProblems problems;
  if (rule.find(kRuleVariantSeparator) == std::string_view::npos) {
    CheckOne(kind, rowMin, rowMax, rule, problems);
    return problems;
  }
  const std::vector<std::string_view> pieces = SplitText(rule, kRuleVariantSeparator);
  // "1\f" splits into one piece, as SplitText adds no empty last one.
  if (pieces.size() % 2) problems.push_back("variant number without a rule");
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    size_t used = 0;
    ParseRuleUnsigned(pieces[i], &used);
    if (used == 0 || used != pieces[i].size())
      problems.push_back("variant number \"" + std::string(pieces[i]) + "\" does not read");
    CheckOne(kind, rowMin, rowMax, pieces[i + 1], problems);
  }
  return problems;
}
