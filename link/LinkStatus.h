#pragma once
#include <cstdint>

// The result of a link request or model command. Negative values (bit 31 set) are failures.
using LinkStatus = uint32_t;

namespace linkstatus {
constexpr LinkStatus kDone = 0;
constexpr LinkStatus kError = 0x80000001;      // also: not connected
constexpr LinkStatus kCancelled = 0x80000002;
constexpr LinkStatus kBusy = 0x80000003;
constexpr LinkStatus kTimeOut = 0x80000004;
constexpr LinkStatus kQueueFull = 0x80000005;  // output queue full
// Not sent: the instrument answers on neither channel it may listen on after global data that
// names another channel went unanswered.
constexpr LinkStatus kChannelLost = 0x80000006;
// Not sent: every record the command names is one the editor never had (received, loaded, given by
// the host or edited).
constexpr LinkStatus kNotHeld = 0x80000007;
// 0xC00000xx: status byte xx of the instrument's status reply.
constexpr LinkStatus kDeviceStatusBase = 0xC0000000;
constexpr LinkStatus kDeviceStatusUnknown = 0xC00000FF;
constexpr LinkStatus kPresetArpPattern = 0xC0000041;

constexpr bool IsFailure(LinkStatus s) { return (s & 0x80000000u) != 0; }
}  // namespace linkstatus
