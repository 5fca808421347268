#pragma once
// The sections of tests/sections/GlobalSectionSet.h as a test fixture.
#include <gtest/gtest.h>

#include "GlobalSectionSet.h"

namespace globalsections {

class GlobalSections : public ::testing::Test, public GlobalSectionSet {};

}  // namespace globalsections
