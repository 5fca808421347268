#include "platform/base/AddressSanitizer.h"

// The bundle's progress windows and message boxes draw text through fontconfig, which keeps its
// configuration for the process's life. The leak checker takes its suppressions from the
// executable only, so the bundle's own list does not reach it in this test host.
#if defined(PLIMB2_ADDRESS_SANITIZER)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
