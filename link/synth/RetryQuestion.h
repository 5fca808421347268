#pragma once
// The question asked after a transmission or receive failed: what the instrument answered, then
// whether to try again; and how an operation that stopped is said afterwards. Pure functions, any
// thread.
#include <string>

#include "link/LinkStatus.h"

namespace Q52730 {

// The question itself, the same after every failure.
extern const char kRetryText[];

// A time-out in words, as the question and the editor's error boxes say it.
inline constexpr char kTimeOutWords[] = "The instrument did not answer in time (time-out).";

// What a failure was, in words ("The instrument answered: write protected."); empty for a status
// that is no failure.
std::string DescribeLinkFailure(LinkStatus status);

// The question after status: the failure in words, a blank line, then kRetryText.
std::string RetryQuestion(LinkStatus status);

// How the musician ended an operation that failed: not at all (a box that could not be shown),
// with Cancel in its progress window, or with Cancel at its Retry question.
enum class StopBy { kNone, kWindowCancel, kQuestionCancel };

// The answer of a Retry question as a stop: Cancel (2) stops; OK and a box that could not be
// shown do not.
constexpr bool IsCancelAnswer(int answer) { return answer == 2; }

// The stop a failed operation's status says: a Cancel in its progress window ends the running
// request and every later one of the operation as cancelled.
constexpr StopBy StopOf(LinkStatus status, bool cancelFlag) {
  return status == linkstatus::kCancelled || cancelFlag ? StopBy::kWindowCancel : StopBy::kNone;
}

// Why an operation that failed with status stopped, in sentences: the failure in words, or the
// Cancel that ended it ("Cancel was pressed in the progress window.", or the failure and "Cancel
// was chosen at the question to retry."). Empty for a status that is no failure.
std::string DescribeStop(LinkStatus status, StopBy stop);

}  // namespace Q52730
