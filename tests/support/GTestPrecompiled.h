// Precompiled once for every test binary of a clang tree (cmake/Testing.cmake): GoogleTest's
// header is the largest part of what each test source parses.
#pragma once
#include <gtest/gtest.h>
