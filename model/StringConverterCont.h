#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/Expression.h"
#include "model/StringConverter.h"
#include "model/ValueFormat.h"

// One line of a continuous rule: raw values rawLow to rawHigh shown through the display range
// with a format and its expressions, or, when rawLow equals rawHigh, shown as a fixed label.
struct CContRecord {
  int32_t rawLow = 0;
  int32_t rawHigh = 0;
  float displayLow = 0;
  float displayHigh = 0;
  std::string formatText;  // the first item of the format list
  CValueFormat format;
  std::vector<CExpression> expressions;

  bool IsLabel() const { return rawLow == rawHigh; }
  // Raw values outside +-(2^23 - 1) are formatted and read without scaling, in double precision.
  bool IsWide() const { return rawLow < -kWideLimit || rawHigh > kWideLimit; }
  // Records other than labels show text only with a display range and an expression.
  bool ShowsNumber() const { return displayLow != displayHigh && !expressions.empty(); }
  // A record that shows one number between literal texts: what typed text may carry around it.
  bool HasAffixes() const { return !prefix.empty() || !suffix.empty(); }

  std::string prefix;  // of a one-number format: the text before and after the number
  std::string suffix;

  static constexpr int32_t kWideLimit = 8388607;
};

// Problems found while reading a rule; the rule is read anyway (malformed numbers fall back to
// the row's range).
using RuleProblems = std::vector<std::string>;

// The records of a continuous rule for a row of range rowMin to rowMax.
std::vector<CContRecord> ParseContRule(std::string_view rule, int32_t rowMin, int32_t rowMax,
                                       RuleProblems* problems = nullptr);

// The converter of number rows.
class CStringConverterCont : public IStringConverter {
 public:
  CStringConverterCont(int32_t rowMin, int32_t rowMax, std::string_view rule);
  std::string ValueToText(int32_t value) const override;
  // Text that reads wholly as a number is first offered to the records that read numbers and to
  // labels equal to it; only then are labels matched by prefix, so "1" never picks a label "10".
  // Text in the form a record shows ("R100", "CC#012", "U005(INT)", "3oct": the number with the
  // record's literal prefix or suffix, compared ignoring case) is read by that record, as the
  // nearest value it shows; the record carrying the most of its literal text wins, then one whose
  // range holds the number. Then labels by prefix, then strtol.
  int32_t TextToValue(const char* text) const override;
  CValueRange GetRange() const override { return range_; }

  const std::vector<CContRecord>& Records() const { return records_; }

 private:
  bool ReadNumber(const CContRecord& record, double number, int32_t& value) const;
  // The raw value of a typed number through a record's display range, not yet range-checked.
  bool ScaleNumber(const CContRecord& record, double number, int32_t& value) const;
  bool ReadWithAffixes(std::string_view text, int32_t& value) const;

  std::vector<CContRecord> records_;
  CValueRange range_;
};
