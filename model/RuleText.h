#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The layers of a display rule text: variants (form feed), lines (newline), fields (TAB) and
// labels ('|').

constexpr char kRuleVariantSeparator = '\f';
constexpr char kRuleLineSeparator = '\n';
constexpr char kRuleFieldSeparator = '\t';
constexpr char kRuleLabelSeparator = '|';

// The pieces of text between separators. An empty text gives no piece; a separator at the very
// end adds no empty last piece; a separator at the start and two in a row give empty pieces.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// The rule of text for one model variant: the whole text when it has no form feed, else the text
// after the first variant number (read as by strtoul with base 0) that equals variant; empty when
// none matches or the matching number has no text after it. A view into text.
std::string_view SelectRuleForVariant(std::string_view text, uint32_t variant);

// Every rule a text can give, one per model variant it names: the whole text when it has no form
// feed, else the text of each (variant number, rule) pair. Views into text.
std::vector<std::string_view> RuleAlternatives(std::string_view text);

// Long and short form of a label; the short form is empty when the label has none.
struct CLabel {
  std::string_view longForm;
  std::string_view shortForm;
};
CLabel SplitLabel(std::string_view label);

// Numbers as the rule language reads them: strtol / strtoul / strtod of a piece (which is not
// NUL-terminated). used is the count of characters consumed (0: no number). Integers are held to
// the int32 range.
int32_t ParseRuleInt(std::string_view text, size_t* used = nullptr);
uint32_t ParseRuleUnsigned(std::string_view text, size_t* used = nullptr);
