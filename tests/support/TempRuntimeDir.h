#pragma once
// Points XDG_RUNTIME_DIR at a fresh private folder for this test process, so that instance locks
// of parallel tests never meet, and removes it at exit.
#include <cstdlib>
#include <string>

namespace fakehost {

// Creates the folder on first call and returns it.
const std::string& UseTempRuntimeDir();

}  // namespace fakehost
