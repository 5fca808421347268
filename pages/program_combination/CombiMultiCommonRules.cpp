#include "pages/program_combination/CombiMultiCommonRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/StringConverter.h"

namespace combicommon {

int ZoneIndex(const std::array<int32_t, kZoneItems>& ids, int32_t id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

int32_t OrderedZoneValue(int index, int32_t value, const std::array<int32_t, kZoneItems>& values) {
  if (index < 0 || index >= kZoneItems) return value;
  const bool top = index % 2 == 0;
  const int32_t other = values[static_cast<size_t>(top ? index + 1 : index - 1)];
  return top ? std::max(value, other) : std::min(value, other);
}

std::optional<int32_t> StrictNumber(const char* text, int32_t minimum, int32_t maximum) {
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || minimum > maximum) return std::nullopt;
  // Out of range (also past long's range, errno ERANGE): the nearest end.
  return static_cast<int32_t>(std::clamp<long>(n, minimum, maximum));
}

namespace {

bool SameText(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<int32_t> ValueOfText(const char* text, int32_t minimum, int32_t maximum,
                                   const std::function<std::string(int32_t)>& valueToText) {
  if (!text || !*text || !valueToText) return std::nullopt;
  for (int64_t v = minimum; v <= maximum; ++v) {
    // A dual text: the long form, NUL, the short form.
    const std::string dual = valueToText(static_cast<int32_t>(v));
    const size_t nul = dual.find('\0');
    const std::string longForm = dual.substr(0, nul);
    const std::string shortForm = nul == std::string::npos ? std::string() : dual.substr(nul + 1, dual.find('\0', nul + 1) - nul - 1);
    if (SameText(longForm, text) || (!shortForm.empty() && SameText(shortForm, text))) return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

std::optional<int32_t> TypedValue(const char* text, int32_t minimum, int32_t maximum, const IStringConverter* converter) {
  if (std::optional<int32_t> n = StrictNumber(text, minimum, maximum)) return n;
  if (!converter || minimum > maximum) return std::nullopt;
  // Names are looked up over every value the converter knows (a range that shrinks with the
  // other end of a zone still takes a name beyond it), then held to the range.
  constexpr int32_t kLongestSearch = 4096;
  const CValueRange known = converter->GetRange();
  int32_t from = std::min(known.minimum, minimum), to = std::max(known.maximum, maximum);
  if (int64_t{to} - from > kLongestSearch) from = minimum, to = maximum;
  std::optional<int32_t> v = ValueOfText(text, from, to, [converter](int32_t x) { return converter->ValueToText(x); });
  if (v) v = std::clamp(*v, minimum, maximum);
  return v;
}

}  // namespace combicommon
