/*
 * Turns a rule text into an ordered list of records, and uses it to show raw values as text and to
 * read typed text back. ParseContRule runs once, in the constructor. ValueToText takes the first
 * record that holds the value, scales it into the display range and formats the results of the
 * expressions. TextToValue goes the other way in stages: whole numbers, numbers inside a record's
 * literal text, label prefixes, and last a plain integer.
 */
#include "model/StringConverterCont.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <algorithm>

#include "model/LabelMatch.h"
#include "model/NumberText.h"
#include "model/RuleText.h"
#include "model/StringConverterStr.h"
#include "model/ValueText.h"

namespace {

// Reads "a~b" as sscanf with "%i~%i" (or "%f~%f") would: the count of numbers read (0, 1 or 2).
// complete tells whether the whole field was used.
template <typename T, typename Parse>
int ReadPair(std::string_view field, T& low, T& high, bool& complete, Parse parse) {
  // The field is a view into the rule with no terminator of its own, so it is copied before the
  // C-style parsers run on it.
  const std::string copy(field);
  const char* s = copy.c_str();
  char* end = nullptr;
  T first = parse(s, &end);
  complete = false;
  if (end == s) return 0;
  // low and high are written only once their number has parsed, so the caller's defaults survive a
  // malformed field. "5~" gives 1 with complete false, "0~82" gives 2 with complete true.
  low = first;
  if (*end != '~') {
    complete = *end == '\0';
    return 1;
  }
  const char* second = end + 1;
  T value = parse(second, &end);
  if (end == second) return 1;
  high = value;
  complete = *end == '\0';
  return 2;
}

int32_t ParseInt(const char* s, char** end) {
  errno = 0;
  const long long value = numtext::ParseLongLong(s, end, 0);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float ParseFloat(const char* s, char** end) { return numtext::ParseFloat(s, end); }

bool OnlyBlanks(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Rounds half away from zero; false for values that are no int32.
template <typename T>
bool RoundToInt(T number, int32_t& value) {
  // 2.5 becomes 3 and -2.5 becomes -3, as the half is added away from zero before trunc drops the
  // fraction.
  const T rounded = number < 0 ? number - T(0.5) : number + T(0.5);
  // Written as a negated test so that NaN, which fails both comparisons, is refused as well;
  // converting such a value to int32 would be undefined.
  if (!(rounded > T(-2147483649.0) && rounded < T(2147483648.0))) return false;
  const double truncated = std::trunc(static_cast<double>(rounded));
  if (truncated < -2147483648.0 || truncated > 2147483647.0) return false;
  value = static_cast<int32_t>(truncated);
  return true;
}

// "%03.0f,v" becomes the format "%03.0f" and the expression "v". The raw range must be set before
// this runs, since IsLabel decides whether the first item is a format at all; a label leaves
// format at its default and both affixes empty.
void ReadFormatList(std::string_view field, CContRecord& record, RuleProblems* problems) {
  const std::vector<std::string_view> items = SplitText(field, ',');
  if (items.empty()) return;
  record.formatText = std::string(items[0]);
  for (size_t i = 1; i < items.size(); ++i) {
    record.expressions.emplace_back(items[i]);
    if (problems && !record.expressions.back().Valid())
      problems->push_back("expression \"" + std::string(items[i]) + "\" does not parse");
  }
  if (record.IsLabel()) return;
  record.format = CValueFormat(record.formatText);
  // Affixes are kept only around a single number, because ReadWithAffixes strips one prefix and
  // one suffix and expects one number between them.
  if (record.format.Safe() && record.format.Conversions() == 1) {
    record.prefix = record.format.Prefix();
    record.suffix = record.format.Suffix();
  }
  if (!problems) return;
  if (!record.format.Safe()) {
    problems->push_back(record.format.Problem());
  } else if (record.ShowsNumber() &&
             static_cast<size_t>(record.format.Conversions()) != record.expressions.size()) {
    problems->push_back("format \"" + record.formatText + "\" takes " +
                        std::to_string(record.format.Conversions()) + " values but " +
                        std::to_string(record.expressions.size()) + " expressions follow");
  }
}

}  // namespace

std::vector<CContRecord> ParseContRule(std::string_view rule, int32_t rowMin, int32_t rowMax,
                                       RuleProblems* problems) {
  std::vector<CContRecord> records;
  for (std::string_view line : SplitText(rule, kRuleLineSeparator)) {
    CContRecord record;
    // The row's own range stands in for whatever the line leaves out.
    record.rawLow = rowMin;
    record.rawHigh = rowMax;
    record.displayLow = static_cast<float>(rowMin);
    record.displayHigh = static_cast<float>(rowMax);
    const std::vector<std::string_view> fields = SplitText(line, kRuleFieldSeparator);
    bool complete = true;
    auto note = [&](const char* what, std::string_view field) {
      if (problems && !complete)
        problems->push_back(std::string(what) + " \"" + std::string(field) + "\" does not read");
    };
    if (fields.size() >= 2) {
      const int n = ReadPair(fields[0], record.rawLow, record.rawHigh, complete, ParseInt);
      // A lone number is a range of one value, which makes the record a label: a line with 83, a
      // tab and MAX shows MAX at 83.
      if (n == 1) record.rawHigh = record.rawLow;
      note("raw range", fields[0]);
      if (problems && record.rawLow > record.rawHigh)
        problems->push_back("raw range \"" + std::string(fields[0]) + "\" is reversed");
    }
    if (fields.size() >= 3) {
      const int n =
          ReadPair(fields[1], record.displayLow, record.displayHigh, complete, ParseFloat);
      if (n == 1) record.displayHigh = record.displayLow;
      note("display range", fields[1]);
      ReadFormatList(fields[2], record, problems);
    } else if (fields.size() == 2) {
      record.displayLow = static_cast<float>(record.rawLow);
      record.displayHigh = static_cast<float>(record.rawHigh);
      ReadFormatList(fields[1], record, problems);
    } else if (fields.size() == 1) {
      ReadFormatList(fields[0], record, problems);
    }
    if (problems && record.IsLabel() && CValueFormat(record.formatText).Conversions() > 0)
      problems->push_back("label \"" + record.formatText + "\" holds a conversion");
    records.push_back(std::move(record));
  }
  return records;
}

CStringConverterCont::CStringConverterCont(int32_t rowMin, int32_t rowMax, std::string_view rule)
    : records_(ParseContRule(rule, rowMin, rowMax)), range_{rowMin, rowMax} {
  for (const CContRecord& record : records_) {
    range_.minimum = std::min(range_.minimum, record.rawLow);
    range_.maximum = std::max(range_.maximum, record.rawHigh);
  }
}

std::string CStringConverterCont::ValueToText(int32_t value) const {
  // The first record holding the value decides, so a label placed before an overlapping range
  // takes its value out of that range.
  for (const CContRecord& record : records_) {
    if (value < record.rawLow || value > record.rawHigh) continue;
    if (record.IsLabel()) {
      const CLabel label = SplitLabel(record.formatText);
      return MakeValueText(label.longForm, label.shortForm);
    }
    if (!record.ShowsNumber()) return MakeValueText("", "");
    double values[16];
    const size_t count = std::min(record.expressions.size(), std::size(values));
    if (record.IsWide()) {
      for (size_t i = 0; i < count; ++i)
        record.expressions[i].Evaluate(static_cast<double>(value), values[i]);
    } else {
      // The divisor cannot be zero, as records with equal raw limits are labels and have returned
      // above. With raw 0~100 and display -50~50, the value 75 gives 100 * 75 / 100 - 50 = 25.
      const float x = (record.displayHigh - record.displayLow) *
                          (static_cast<float>(value) - static_cast<float>(record.rawLow)) /
                          (static_cast<float>(record.rawHigh) - static_cast<float>(record.rawLow)) +
                      record.displayLow;
      for (size_t i = 0; i < count; ++i) {
        float result = 0;
        record.expressions[i].Evaluate(x, result);
        values[i] = result;
      }
    }
    return MakeValueText(record.format.Format(values, count));
  }
  return MakeValueText(std::to_string(value));
}

// Inverse of the scaling in ValueToText: with raw 0~100 and display -50~50, 25 gives 100 * 75 /
// 100 + 0 = 75. The expressions are not undone, so number counts as a point in the display range.
// ShowsNumber is tested first because equal display limits would divide by zero.
bool CStringConverterCont::ScaleNumber(const CContRecord& record, double number,
                                       int32_t& value) const {
  if (!record.ShowsNumber()) return false;
  if (record.IsWide()) return RoundToInt(number, value);
  const float scaled =
      (static_cast<float>(record.rawHigh) - static_cast<float>(record.rawLow)) *
          (static_cast<float>(number) - record.displayLow) /
          (record.displayHigh - record.displayLow) +
      static_cast<float>(record.rawLow);
  return RoundToInt(scaled, value);
}

// Refuses an out-of-range result instead of clamping it, so TextToValue can go on to a later
// record that holds the number; value is written only on success.
bool CStringConverterCont::ReadNumber(const CContRecord& record, double number,
                                      int32_t& value) const {
  int32_t result = 0;
  if (!ScaleNumber(record, number, result)) return false;
  if (result < record.rawLow || result > record.rawHigh) return false;
  value = result;
  return true;
}

bool CStringConverterCont::ReadWithAffixes(std::string_view text, int32_t& value) const {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int best = -1;
  for (const CContRecord& record : records_) {
    if (record.IsLabel() || !record.HasAffixes()) continue;
    std::string_view number = text;
    size_t carried = 0;  // characters of literal text the typed text carries
    int count = 0;
    if (!record.prefix.empty() && number.size() >= record.prefix.size() &&
        EqualIgnoringCase(number.substr(0, record.prefix.size()), record.prefix)) {
      number.remove_prefix(record.prefix.size());
      carried += record.prefix.size();
      ++count;
    }
    if (!record.suffix.empty() && number.size() >= record.suffix.size() &&
        EqualIgnoringCase(number.substr(number.size() - record.suffix.size()), record.suffix)) {
      number.remove_suffix(record.suffix.size());
      carried += record.suffix.size();
      ++count;
    }
    if (count == 0) continue;
    const std::string copy(number);
    char* end = nullptr;
    const double read = numtext::ParseDouble(copy.c_str(), &end);
    int32_t raw = 0;
    // Anything but blanks left after the number rules the record out: "U005(INT)" does not fit a
    // record that has only the prefix "U".
    if (end == copy.c_str() || !OnlyBlanks(end) || !ScaleNumber(record, read, raw)) continue;
    const bool inRange = raw >= record.rawLow && raw <= record.rawHigh;
    // The count of matched affixes outweighs everything, as the other parts add up to at most
    // 4095. "R100" against the prefix "R" with 100 in range scores 4096 + 2 + 1 = 4099. On a tie
    // the earlier record stays.
    const int score = count * 4096 + static_cast<int>(std::min<size_t>(carried, 2047)) * 2 +
                      (inRange ? 1 : 0);
    if (score <= best) continue;
    best = score;
    value = std::clamp(raw, record.rawLow, record.rawHigh);
  }
  return best >= 0;
}

int32_t CStringConverterCont::TextToValue(const char* text) const {
  if (!text) text = "";
  const std::string_view typed(text);
  char* end = nullptr;
  const double number = numtext::ParseDouble(text, &end);
  const bool isNumber = end != text;
  if (isNumber && OnlyBlanks(end)) {
    for (const CContRecord& record : records_) {
      int32_t value = 0;
      if (record.IsLabel()) {
        if (EqualIgnoringCase(SplitLabel(record.formatText).longForm, typed)) return record.rawLow;
      } else if (ReadNumber(record, number, value)) {
        return value;
      }
    }
  }
  if (int32_t value = 0; !(isNumber && OnlyBlanks(end)) && ReadWithAffixes(typed, value))
    return value;
  // In this last pass a number followed by other text, such as "12 x", counts by its leading
  // number.
  for (const CContRecord& record : records_) {
    int32_t value = 0;
    if (record.IsLabel()) {
      if (PrefixEqualIgnoringCase(SplitLabel(record.formatText).longForm, typed))
        return record.rawLow;
    } else if (isNumber && ReadNumber(record, number, value)) {
      return value;
    }
  }
  // Held to int32 only, so the result can lie outside GetRange.
  return ReadIntText(text);
}
