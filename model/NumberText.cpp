#include "model/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdio>

namespace numtext {

namespace {

// The "C" locale, made once and kept for the process's life.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double ParseDouble(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

float ParseFloat(const char* text, char** end) { return strtof_l(text, end, CLocale()); }

long long ParseLongLong(const char* text, char** end, int base) {
  return strtoll_l(text, end, base, CLocale());
}

unsigned long long ParseULongLong(const char* text, char** end, int base) {
  return strtoull_l(text, end, base, CLocale());
}

int FormatDouble(char* buffer, size_t size, const char* format, double value) {
  // The C library has no snprintf that takes a locale: the calling thread uses the "C" locale
  // for this one call and gets its own back.
  const locale_t previous = uselocale(CLocale());
  const int n = std::snprintf(buffer, size, format, value);
  uselocale(previous);
  return n;
}

}  // namespace numtext
