#pragma once
#include <string>
#include <string_view>

// A value text holds two forms in one string: the long form, a NUL, the short form, a NUL.
// Used as a C string it reads as the long form.

// The dual text of longForm and shortForm; an empty short form repeats the long form.
std::string MakeValueText(std::string_view longForm, std::string_view shortForm = {});
// Overload for C texts; null means empty.
std::string MakeValueText(const char* longForm, const char* shortForm);

// The long form of a value text (up to its first NUL).
std::string_view ValueTextLong(std::string_view text);
// The short form (between the first and the second NUL); the long form when there is none.
std::string_view ValueTextShort(std::string_view text);
