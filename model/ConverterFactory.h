#pragma once
#include <cstdint>
#include <string_view>

#include "model/StringConverter.h"

// The shared converter of a row (rule already chosen for the variant), or null for kinds without
// one: string rows get the string converter, number rows a continuous converter, enumerations an
// enumeration converter. Converters are built once per (variant, kind, range, rule) and kept by a
// process-wide cache. Safe to call from any thread.
IStringConverter* CreateConverter(uint32_t variant, uint32_t kind, int32_t rowMin, int32_t rowMax,
                                  std::string_view rule);

// How many converters the cache holds.
size_t ConverterCacheSize();
