#pragma once
// The rules of the combination and multi common pages apart from the pages: the scan zones'
// ordering and the typed numbers of their fields.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IStringConverter;

namespace combicommon {

// The scan-zone items of the page (GetParamId): bar k has its top at item 31 + 2 k and its
// bottom at 32 + 2 k; bars 0 and 1 are the keys of A and B, 2 and 3 their velocities.
inline constexpr int kFirstZoneItem = 31;
inline constexpr int kZoneItems = 8;
inline constexpr int kBars = 4;

// The item of a zone parameter among the eight (0 A top key ... 7 B bottom velocity), -1 for
// another id.
int ZoneIndex(const std::array<int32_t, kZoneItems>& ids, int32_t id);
// The value written when zone item index takes value: a top never below its bottom, a bottom
// never above its top.
int32_t OrderedZoneValue(int index, int32_t value, const std::array<int32_t, kZoneItems>& values);

// A typed decimal number, the whole text, held to [minimum, maximum]; none when the text is no
// number (it is then a converter's text, a note name for example).
std::optional<int32_t> StrictNumber(const char* text, int32_t minimum, int32_t maximum);
// The value whose text (long or short form, case aside) is text; none when no value of
// [minimum, maximum] has it.
std::optional<int32_t> ValueOfText(const char* text, int32_t minimum, int32_t maximum,
                                   const std::function<std::string(int32_t)>& valueToText);

// A typed value of a parameter of [minimum, maximum]: a whole number, or the name of a value
// the converter knows (a note name), held to the range; none for any other text.
std::optional<int32_t> TypedValue(const char* text, int32_t minimum, int32_t maximum, const IStringConverter* converter);

}  // namespace combicommon
