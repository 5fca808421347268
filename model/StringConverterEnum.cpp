/*
 * Reads enumeration rules, one label per line, into codes and labels, and converts between an
 * item's index and its text. The converter drops the codes; ParseEnumCodes gives them in the same
 * line order, so entry k of that list belongs to index k here.
 */
#include "model/StringConverterEnum.h"

#include "model/LabelMatch.h"
#include "model/RuleText.h"
#include "model/ValueText.h"

std::vector<CEnumRuleItem> ParseEnumRule(std::string_view rule) {
  std::vector<CEnumRuleItem> items;
  // Starts one below zero so that a first line without a code gets 0. A line with code 5 followed
  // by a bare label gives 5 and 6, and INT32_MAX repeats rather than overflowing.
  int32_t code = -1;
  for (std::string_view line : SplitText(rule, kRuleLineSeparator)) {
    const size_t tab = line.find(kRuleFieldSeparator);
    std::string_view label = line;
    if (tab != std::string_view::npos) {
      code = ParseRuleInt(line.substr(0, tab));
      label = line.substr(tab + 1);
    } else {
      code = code == INT32_MAX ? code : code + 1;
    }
    const CLabel forms = SplitLabel(label);
    items.push_back({code, std::string(forms.longForm), std::string(forms.shortForm)});
  }
  return items;
}

std::vector<int32_t> ParseEnumCodes(std::string_view rule) {
  std::vector<int32_t> codes;
  for (const CEnumRuleItem& item : ParseEnumRule(rule)) codes.push_back(item.code);
  return codes;
}

CStringConverterEnum::CStringConverterEnum(std::string_view rule) {
  for (CEnumRuleItem& item : ParseEnumRule(rule)) {
    longTexts_.push_back(std::move(item.longForm));
    shortTexts_.push_back(std::move(item.shortForm));
  }
}

std::string CStringConverterEnum::ValueToText(int32_t value) const {
  if (value < 0 || static_cast<size_t>(value) >= longTexts_.size()) return MakeValueText("", "");
  return MakeValueText(longTexts_[value], shortTexts_[value]);
}

// Typed text is compared with the long forms only.
int32_t CStringConverterEnum::TextToValue(const char* text) const {
  return BestLabelMatch(longTexts_.size(), text ? text : "",
                        [this](size_t i) { return std::string_view(longTexts_[i]); });
}

CValueRange CStringConverterEnum::GetRange() const {
  return {0, static_cast<int32_t>(longTexts_.size()) - 1};
}
