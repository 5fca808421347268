#pragma once
#include <cstddef>

// Numbers read from and written into rule texts and value texts the same way in every locale.
// The plug-in lives in its host's process, and hosts set LC_NUMERIC (and the global C++ locale)
// from the user's settings, so that the C library's own conversions would read and write
// "120,00". These behave as the C library's functions do in the "C" locale, whatever the
// process or thread locale. Any thread may call them.
namespace numtext {

// As strtod, strtof, strtoll and strtoull: white space first, a sign, base prefixes for the
// integers (base 0), the decimal, exponent and hexadecimal forms, inf and nan for the floating
// ones. end points after the last character read (at text when nothing was read).
double ParseDouble(const char* text, char** end);
float ParseFloat(const char* text, char** end);
long long ParseLongLong(const char* text, char** end, int base);
unsigned long long ParseULongLong(const char* text, char** end, int base);

// As snprintf of one conversion that takes a double (format already checked by its caller).
int FormatDouble(char* buffer, size_t size, const char* format, double value);

}  // namespace numtext
