#pragma once
// A fixture for shell_include_floors_fixture_test: one upward include, one allowed one.
#include "editor/Downward.h"
#include "link/RemoteMIDI.h"
#include "platform/base/XEvent.h"
