/*
 * Turns a link status into sentences for the musician. One lookup gives the words for a failure;
 * the retry question and the account of a stopped operation are both built on it, so a status
 * reads the same in each. An empty string means no failure, and callers here rely on that.
 */
#include "link/synth/RetryQuestion.h"

#include <cstdio>

namespace Q52730 {

const char kRetryText[] =
    "- If you're using a USB hub, try connecting the PLIMB directly to a USB port on the computer.\n\n"
    "- Don't touch the keyboard or the mouse while data dump.\n\n"
    "When you lose synchronization, perform \"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";

namespace {

struct Known {
  LinkStatus status;
  const char* text;
};

// The answers the frame tells apart, then the link's own failures.
constexpr Known kKnown[] = {
    {linkstatus::kDeviceStatusBase | 0x02, "The instrument answered: write protected."},
    {linkstatus::kDeviceStatusBase | 0x04, "The instrument answered: mode is wrong."},
    {linkstatus::kPresetArpPattern, "Refused: preset data."},
    {linkstatus::kDeviceStatusUnknown, "The instrument answered with a status this editor does not know."},
    {linkstatus::kTimeOut, kTimeOutWords},
    {linkstatus::kError, "The transmission failed (error)."},
    {linkstatus::kCancelled, "The transmission was cancelled."},
    {linkstatus::kBusy, "The link was busy with another request."},
    {linkstatus::kQueueFull, "The MIDI output queue was full."},
    {linkstatus::kChannelLost, "No answer on either MIDI channel."},
    {linkstatus::kNotHeld, "Not sent: the editor never had the data."},
};

}  // namespace

std::string DescribeLinkFailure(LinkStatus status) {
  if (!linkstatus::IsFailure(status)) return {};
  // Exact matches go first, so a listed instrument status gets its own sentence instead of the
  // numbered one below.
  for (const Known& k : kKnown)
    if (k.status == status) return k.text;
  // The longer sentence takes 43 characters with eight hex digits, plus the terminator.
  char text[64];
  // Compares all but the low byte, which carries the instrument's own code: an unlisted 1Fh there
  // reads "status 1Fh".
  if ((status & 0xFFFFFF00u) == linkstatus::kDeviceStatusBase)
    std::snprintf(text, sizeof text, "The instrument answered with status %02Xh.", status & 0xFFu);
  else
    std::snprintf(text, sizeof text, "The transmission failed (status %08Xh).", status);
  return text;
}

std::string RetryQuestion(LinkStatus status) {
  const std::string failure = DescribeLinkFailure(status);
  // Without a failure the question stands alone, with no leading blank lines.
  return failure.empty() ? std::string(kRetryText) : failure + "\n\n" + kRetryText;
}

std::string DescribeStop(LinkStatus status, StopBy stop) {
  if (!linkstatus::IsFailure(status)) return {};
  switch (stop) {
    // The status is left out here, since the cancel itself is the reason; a cancel at the question
    // keeps the failure that led to it.
    case StopBy::kWindowCancel: return "Cancel was pressed in the progress window.";
    case StopBy::kQuestionCancel: return DescribeLinkFailure(status) + " Cancel was chosen at the question to retry.";
    case StopBy::kNone: break;
  }
  return DescribeLinkFailure(status);
}

}  // namespace Q52730
