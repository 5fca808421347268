#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/StringConverter.h"

// One line of an enumeration rule: the stored code and the label's two forms.
struct CEnumRuleItem {
  int32_t code = 0;
  std::string longForm;
  std::string shortForm;  // empty: the long form
};

// The items of an enumeration rule, one per line: "code TAB label" (code read as by strtol with
// base 0, an empty code being 0), or a label alone, whose code is the previous code plus one (0
// for the first line).
std::vector<CEnumRuleItem> ParseEnumRule(std::string_view rule);
// The codes alone, in line order (the list of a mapped accessor).
std::vector<int32_t> ParseEnumCodes(std::string_view rule);

// The converter of enumeration rows: the value is the item's index.
class CStringConverterEnum : public IStringConverter {
 public:
  explicit CStringConverterEnum(std::string_view rule);
  std::string ValueToText(int32_t value) const override;
  int32_t TextToValue(const char* text) const override;
  CValueRange GetRange() const override;

  size_t Count() const { return longTexts_.size(); }

 private:
  std::vector<std::string> longTexts_;
  std::vector<std::string> shortTexts_;
};
