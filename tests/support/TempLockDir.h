#pragma once
// Moves the plug-in's instance lock into a fresh private folder for this test process (test
// builds honour PLIMB2_TEST_LOCK_DIR), so that parallel tests and the user's own editor never
// meet, and removes the folder at exit.
#include <string>

namespace fakehost {

// Creates the folder on first call, points the variable at it and returns it.
const std::string& UseTempLockDir();

}  // namespace fakehost
