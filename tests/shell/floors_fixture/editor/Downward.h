#pragma once
// A fixture for shell_include_floors_fixture_test: includes run down from here.
#include "model/Upward.h"
#include "toolkit/GsvLock.h"
