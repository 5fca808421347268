// Rule texts and typed texts through the rule parser, the converters, the expression evaluator,
// the checked formats and a mapped accessor. Input: kind byte, variant byte, two range bytes,
// then the rule text, a NUL, and the typed text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/AccessorBitField.h"
#include "model/Expression.h"
#include "model/ParamRow.h"
#include "model/RuleCheck.h"
#include "model/RuleText.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"
#include "model/ValueFormat.h"
#include "model/ValueText.h"

namespace {

void Check(bool ok) {
  // Trapping ends the run in any build, where an assert would vanish under NDEBUG.
  if (!ok) __builtin_trap();
}

// A dual text: exactly two NULs, the last one at the end.
void CheckDual(const std::string& text) {
  Check(!text.empty() && text.back() == '\0');
  size_t nuls = 0;
  for (char c : text) nuls += c == '\0';
  Check(nuls == 2);
}

// The converter may widen the row's range but never narrow it. Results of TextToValue are ignored
// here: the calls only have to return.
void Numbers(int32_t rowMin, int32_t rowMax, std::string_view rule, const char* typed) {
  const CStringConverterCont conv(rowMin, rowMax, rule);
  const CValueRange range = conv.GetRange();
  Check(range.minimum <= rowMin && range.maximum >= rowMax);
  // At most 65 values are tried: a range of 0 to 127 stops at 64. The 64-bit sum and counter
  // cannot overflow when the range lies close to INT32_MAX.
  const int64_t last = std::min<int64_t>(range.maximum, int64_t{range.minimum} + 64);
  for (int64_t v = range.minimum; v <= last; ++v) {
    const std::string text = conv.ValueToText(static_cast<int32_t>(v));
    CheckDual(text);
    conv.TextToValue(std::string(ValueTextLong(text)).c_str());
  }
  // Values outside the range must still give a well-formed dual text.
  for (int32_t v : {INT32_MIN, INT32_MAX, range.maximum, -1, 0}) CheckDual(conv.ValueToText(v));
  conv.TextToValue(typed);
  conv.TextToValue(nullptr);
}

void Enumeration(std::string_view rule, const char* typed) {
  const CStringConverterEnum conv(rule);
  const CValueRange range = conv.GetRange();
  Check(range.minimum == 0 && range.maximum == static_cast<int32_t>(conv.Count()) - 1);
  // Starts one below the range and ends one above it, so both out-of-range sides are formatted
  // too; the cap of 300 bounds long lists.
  for (int32_t i = -1; i <= range.maximum + 1 && i < 300; ++i) {
    const std::string text = conv.ValueToText(i);
    CheckDual(text);
    if (i < 0 || i > range.maximum) continue;
    // Typing an item's long form finds an item with that very text.
    const std::string typedLong(ValueTextLong(text));
    const int32_t found = conv.TextToValue(typedLong.c_str());
    Check(found >= 0 && found <= range.maximum);
    // Texts are compared, not indexes, because two items may share one long form and the search
    // may find the other.
    Check(ValueTextLong(conv.ValueToText(found)) == typedLong);
  }
  // Zero is allowed on its own because a rule without items has a maximum of -1.
  const int32_t t = conv.TextToValue(typed);
  Check(t == 0 || (t > 0 && t <= range.maximum));

  const std::vector<int32_t> codes = ParseEnumCodes(rule);
  Check(codes.size() == conv.Count());
  const CAccessorMapped<CAccessorUBF16L> mapped(3, 12, codes);
  uint8_t block[4] = {0xA5, 0x5A, 0xC3, 0x3C};
  // With three codes this tries -1 to 3, and each must land on a position from 0 to 2. The write
  // is at offset 1, so bytes 0 and 3 act as guards, and reading back must give the position
  // SetValue returned, not the one asked for.
  for (int32_t i = -1; i <= static_cast<int32_t>(codes.size()) && i < 40; ++i) {
    const int32_t position = mapped.SetValue(block, 1, i);
    Check(position >= 0 && (codes.empty() ? position == 0 : position < static_cast<int32_t>(codes.size())));
    Check(block[0] == 0xA5 && block[3] == 0x3C);
    Check(mapped.GetValue(block, 1) == position);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int32_t kind = data[0] % 12;
  const uint32_t variant = data[1] % 4;
  // The signed byte gives -12800 to 12700, and adding an unsigned byte keeps rowMax at or above
  // rowMin: FFh and 10 make -100 to -90.
  const int32_t rowMin = static_cast<int8_t>(data[2]) * 100;
  const int32_t rowMax = rowMin + data[3];
  const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t nul = rest.find('\0');
  const std::string_view whole = rest.substr(0, nul);
  // Without a NUL the typed text is empty; npos + 1 would wrap to 0 and repeat the whole rule.
  const std::string typed(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

  const std::string_view rule = SelectRuleForVariant(whole, variant);
  CheckRule(kind, rowMin, rowMax, whole);
  // Kind 11 goes through both converters.
  if (IsNumberKind(kind) || kind == 11) Numbers(rowMin, rowMax, rule, typed.c_str());
  if (IsEnumKind(kind) || kind == 11) Enumeration(rule, typed.c_str());

  const CExpression expression(typed);
  double d = 0;
  float f = 0;
  Check(expression.Evaluate(1.5, d) == expression.Valid());
  Check(expression.Evaluate(-2.0f, f) == expression.Valid());
  const CValueFormat format(typed);
  // 1e300 needs 301 digits in plain decimal notation, which presses on the length limit.
  const double values[2] = {d, 1e300};
  Check(format.Format(values, 2).size() <= CValueFormat::kMaxLength);
  return 0;
}
