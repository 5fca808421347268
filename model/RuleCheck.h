#pragma once
#include <cstdint>
#include <string_view>

#include "model/StringConverterCont.h"

// Problems of a row's rule text (every variant alternative) for its kind and static range:
// variant pairs that do not read, enumeration codes that do not read or repeat, continuous
// ranges that do not read or run backwards, unsafe formats, formats whose conversions do not
// match their expressions, expressions that do not parse, labels that hold a conversion.
RuleProblems CheckRule(int32_t kind, int32_t rowMin, int32_t rowMax, std::string_view rule);
