#pragma once
// The question asked after a transmission or receive failed: what the instrument answered, then
// whether to try again. Pure functions, any thread.
#include <string>

#include "link/LinkStatus.h"

namespace Q52730 {

// The question itself, the same after every failure.
extern const char kRetryText[];

// What a failure was, in words ("The instrument answered: write protected."); empty for a status
// that is no failure.
std::string DescribeLinkFailure(LinkStatus status);

// The question after status: the failure in words, a blank line, then kRetryText.
std::string RetryQuestion(LinkStatus status);

}  // namespace Q52730
