#pragma once

// PLIMB2_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer: gcc says so with
// __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PLIMB2_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLIMB2_ADDRESS_SANITIZER 1
#endif
#endif
