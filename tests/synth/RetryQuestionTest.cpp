// The question after a failed transmission names what the instrument answered, on a first line of
// its own, above the question's own text, which stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "link/synth/RetryQuestion.h"

namespace {

constexpr char kQuestion[] =
    "- If you're using a USB hub, try connecting the PLIMB directly to a USB port on the computer.\n\n"
    "- Don't touch the keyboard or the mouse while data dump.\n\n"
    "When you lose synchronization, perform \"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";

TEST(RetryQuestion, NamesTheAnswerAboveTheQuestion) {
  struct Case {
    LinkStatus status;
    const char* said;  // "" when the status is no failure
  };
  const Case cases[] = {
      {0xC0000002u, "The instrument answered: write protected."},
      {0xC0000004u, "The instrument answered: mode is wrong."},
      {0xC0000041u, "Refused: preset data."},
      {0xC0000001u, "The instrument answered with status 01h."},
      {0xC0000003u, "The instrument answered with status 03h."},
      {0xC0000040u, "The instrument answered with status 40h."},
      {0xC00000FFu, "The instrument answered with a status this editor does not know."},
      {0x80000004u, "The instrument did not answer in time (time-out)."},
      {0x80000001u, "The transmission failed (error)."},
      {0x80000002u, "The transmission was cancelled."},
      {0x80000003u, "The link was busy with another request."},
      {0x80000005u, "The MIDI output queue was full."},
      {0x80000006u, "No answer on either MIDI channel."},
      {0x80001234u, "The transmission failed (status 80001234h)."},
      {0u, ""},
      {0x40000002u, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status));
    EXPECT_EQ(Q52730::DescribeLinkFailure(c.status), c.said);
    EXPECT_EQ(Q52730::RetryQuestion(c.status), *c.said ? std::string(c.said) + "\n\n" + kQuestion : kQuestion);
  }
  EXPECT_STREQ(Q52730::kRetryText, kQuestion);
}

}  // namespace

namespace {

// What is said of an operation that stopped names the Cancel that stopped it, and the failure
// where the musician saw one.
TEST(RetryQuestion, AStopNamesTheCancelThatEndedIt) {
  using Q52730::StopBy;
  struct Case {
    LinkStatus status;
    bool cancelFlag;
    int answer;  // of the question, when one was asked; 0: none
    const char* said;
  };
  const Case cases[] = {
      {0x80000002u, false, 0, "Cancel was pressed in the progress window."},
      {0x80000004u, true, 0, "Cancel was pressed in the progress window."},
      {0x80000004u, false, 2, "The instrument did not answer in time (time-out). Cancel was chosen at the question to retry."},
      {0xC0000002u, false, 2, "The instrument answered: write protected. Cancel was chosen at the question to retry."},
      {0x80000004u, false, -1, "The instrument did not answer in time (time-out)."},  // no box could be shown
      {0x80000001u, false, 0, "The transmission failed (error)."},
      {0u, false, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    StopBy stop = Q52730::StopOf(c.status, c.cancelFlag);
    if (stop == StopBy::kNone && Q52730::IsCancelAnswer(c.answer)) stop = StopBy::kQuestionCancel;
    EXPECT_EQ(Q52730::DescribeStop(c.status, stop), c.said);
  }
  EXPECT_FALSE(Q52730::IsCancelAnswer(1));
  EXPECT_FALSE(Q52730::IsCancelAnswer(-1));
}

}  // namespace
