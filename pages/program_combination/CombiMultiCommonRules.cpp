#include "pages/program_combination/CombiMultiCommonRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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

}  // namespace combicommon
