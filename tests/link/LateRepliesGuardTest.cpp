// The late-reply guard on its own: which dumps it takes for the late replies of requests that
// timed out or were cancelled, step by step on a clock the test gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/LateReplies.h"
#include "link/SysExMessages.h"

namespace {

using Key = CLateReplies::Key;
using Why = CLateReplies::Why;
using Bytes = std::vector<uint8_t>;

// A key is the function byte, the kind and the three numbers of the dump header. kBank3 and kBank4
// differ in one number only, so a guard that compared less than the whole key would mix them up.
const Key kBank3{0x73, 0x0F, 3, 0, 0}, kBank4{0x73, 0x0F, 4, 0, 0}, kProgram{0x75, 0, 0, 0, 0};

// Turns a key back into header bytes for channel 0. With function 0x75 only key[1] goes into the
// header; any other first byte gives an ordinary dump header.
Bytes HeaderOf(const Key& key) {
  return key[0] == 0x75 ? sysex::BuildCurrentBufferHeader(0, key[1])
                        : sysex::BuildDumpHeader(0, key[1], key[2], key[3], key[4]);
}

// A dump arriving as the link hands it over: its header first, then the whole of it.
Why Arrive(CLateReplies& guard, const Key& key, const Bytes& data, int64_t nowMs) {
  const Bytes header = HeaderOf(key);
  // kNone here does not yet mean that the dump is applied. Where two dumps share a header, as 42
  // and 58 kits do, only TakeWhole can tell, from the data. A dump already claimed by its header
  // is not offered again, so one arrival gets one answer.
  const Why first = guard.Take(header, nowMs);
  return first != Why::kNone ? first : guard.TakeWhole(header, data, nowMs);
}

// One event of a case. The helpers below fill it by position, so the order of the fields matters;
// those a helper leaves out keep their defaults.
struct Step {
  enum class Do { kArm, kAsk, kAskNothing, kClear, kDump, kOwe, kOweWithDump, kStatus, kPassed };
  Do what;
  // Counted from the start of the case, not from the step before. Asking, clearing, statuses and
  // Passed take no time and leave it 0.
  int64_t atMs = 0;
  Key key{};
  // For kOwe and kOweWithDump it is also why the request ended, for kStatus also the expected
  // answer.
  Why why = Why::kNone;  // kArm: why the request ended; kDump: what the guard must answer
  // Two dumps with one key and different values here stand for the same dump with changed
  // contents.
  uint8_t data = 0;      // kDump: the value of every data byte
  size_t length = 16;    // kDump: how many data bytes
};

Step Arm(int64_t at, const Key& key, Why why = Why::kTimedOut) { return {Step::Do::kArm, at, key, why}; }
Step Ask(const Key& key) { return {Step::Do::kAsk, 0, key}; }
Step AskNothing() { return {Step::Do::kAskNothing}; }
Step Clear() { return {Step::Do::kClear}; }
// dropped is the reason the guard must give for dropping the dump, or kNone if the dump is to be
// applied.
Step Dump(int64_t at, const Key& key, Why dropped, uint8_t data = 1) {
  return {Step::Do::kDump, at, key, dropped, data};
}
// A request that may be answered with a status, and with the dump of key (OweWithDump) or not.
Step Owe(int64_t at, Why why = Why::kTimedOut) { return {Step::Do::kOwe, at, {}, why}; }
Step OweWithDump(int64_t at, const Key& key, Why why = Why::kTimedOut) { return {Step::Do::kOweWithDump, at, key, why}; }
// A status arrives: what the guard must answer.
Step StatusReply(Why dropped) { return {Step::Do::kStatus, 0, {}, dropped}; }
Step Passed() { return {Step::Do::kPassed}; }

// A dump of length data bytes.
Step DumpOf(size_t length, int64_t at, const Key& key, Why dropped) {
  // The data value stays 1, so such dumps of one key differ in length alone.
  return {Step::Do::kDump, at, key, dropped, 1, length};
}

// Drum kits under one header: bank 00's 42 kits, or all 58 (the answer to the request of code 00).
constexpr size_t kKit = 8728, k42Kits = 42 * kKit, kAllKits = 58 * kKit, k16Kits = 16 * kKit;
// Under kKits00 come 42 * 8728 = 366576 or 58 * 8728 = 506224 bytes, so the length decides; the
// case with 100 bytes more still counts as all 58.
const Key kKits00{0x73, 0x12, 0x00, 0, 0}, kKits40{0x73, 0x12, 0x40, 0, 0};

TEST(LateRepliesGuard, EachRequestThatEndedWithoutItsReplyAwaitsItInItsOwnWindow) {
  constexpr Why kT = Why::kTimedOut, kC = Why::kCancelled, kApplied = Why::kNone;
  // The window excludes its end: armed at 3000, a dump at w + 2999 is w - 1 ms old and dropped,
  // while one armed at 0 and arriving at w is applied. The case with a dump at 4999 needs a window
  // of at least 5000 ms.
  constexpr int64_t w = CLateReplies::kWindowMs;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the case where a request takes the same dump, data 1 at 10 goes to the request. Data 2 at
  // 20 is then applied as new, data 1 at 30 is dropped as the late copy, and data 1 at 40 is
  // applied, since that one copy has been used up.
  const std::vector<Case> cases = {
      {"one time-out: its reply once, within the window",
       {Arm(0, kBank3), Dump(100, kBank3, kT), Dump(200, kBank3, kApplied)}},
      {"the window ends", {Arm(0, kBank3), Dump(w, kBank3, kApplied)}},
      {"another dump is applied", {Arm(0, kBank3), Dump(10, kBank4, kApplied), Dump(20, kBank3, kT)}},
      {"a later time-out leaves the earlier one awaited",
       {Arm(0, kBank3), Arm(1000, kBank4), Dump(2000, kBank3, kT), Dump(2500, kBank4, kT)}},
      {"the later one's reply first",
       {Arm(0, kBank3), Arm(1000, kBank4), Dump(2000, kBank4, kT), Dump(2500, kBank3, kT)}},
      {"each its own window",
       {Arm(0, kBank3), Arm(3000, kBank4), Dump(w, kBank3, kApplied), Dump(w + 2999, kBank4, kT)}},
      {"many time-outs meanwhile",
       {Arm(0, kBank3), Arm(10, kBank4), Arm(20, kProgram), Arm(30, {0x73, 0x19, 0, 0, 4}),
        Arm(40, {0x73, 0x19, 0, 0, 5}), Dump(4999, kBank3, kT)}},
      {"a cancelled and a timed-out request say which they were",
       {Arm(0, kBank3, kC), Arm(10, kBank4), Dump(20, kBank4, kT), Dump(30, kBank3, kC)}},
      {"the same dump asked twice, both timed out: two late replies",
       {Arm(0, kBank3), Arm(10, kBank3), Dump(20, kBank3, kT), Dump(30, kBank3, kT), Dump(40, kBank3, kApplied)}},
      {"a request asking for another dump: the late reply is dropped",
       {Arm(0, kBank3), Ask(kBank4), Dump(10, kBank3, kT)}},
      {"a request asking for the same dump takes it; then only that very data is dropped",
       {Arm(0, kBank3), Ask(kBank3), Dump(10, kBank3, kApplied, 1), AskNothing(), Dump(20, kBank3, kApplied, 2),
        Dump(30, kBank3, kT, 1), Dump(40, kBank3, kApplied, 1)}},
      {"a request asking again leaves the other awaited replies alone",
       {Arm(0, kBank3), Arm(10, kBank4), Ask(kBank3), Dump(20, kBank3, kApplied), AskNothing(),
        Dump(30, kBank4, kT)}},
      {"clearing forgets every awaited reply",
       {Arm(0, kBank3), Arm(10, kBank4), Clear(), Dump(20, kBank3, kApplied), Dump(30, kBank4, kApplied)}},
      {"all kits awaited: bank 00's 42 kits under the same header are applied, all 58 dropped",
       {Arm(0, kKits00), DumpOf(k42Kits, 10, kKits00, kApplied), DumpOf(kAllKits, 20, kKits00, kT),
        DumpOf(kAllKits, 30, kKits00, kApplied)}},
      {"all 58 kits first, then bank 00's 42",
       {Arm(0, kKits00), DumpOf(kAllKits, 10, kKits00, kT), DumpOf(k42Kits, 20, kKits00, kApplied)}},
      {"a dump that runs past its block is of the block's size",
       {Arm(0, kKits00), DumpOf(kAllKits + 100, 10, kKits00, kT)}},
      {"bank 40h's 16 kits awaited", {Arm(0, kKits40), DumpOf(k16Kits, 10, kKits40, kT)}},
      {"the size's window ends too", {Arm(0, kKits00), DumpOf(kAllKits, w, kKits00, kApplied)}},
      {"a status owed: the first to come is its late reply, however late, the next one applies",
       {Owe(0), StatusReply(kT), StatusReply(kApplied)}},
      {"statuses owed come in the order their requests ended",
       {Owe(0, kC), Owe(10), StatusReply(kC), StatusReply(kT), StatusReply(kApplied)}},
      {"a later request answered: no status is owed any more", {Owe(0), Owe(10), Passed(), StatusReply(kApplied)}},
      {"a receive's late dump pays its status", {OweWithDump(0, kBank3), Dump(10, kBank3, kT), StatusReply(kApplied)}},
      {"a receive's late status pays its dump", {OweWithDump(0, kBank3), StatusReply(kT), Dump(10, kBank3, kApplied)}},
      {"a receive's status is owed past its dump's window",
       {OweWithDump(0, kBank3), Dump(w, kBank3, kApplied), StatusReply(kT), StatusReply(kApplied)}},
      {"a later request answered leaves the dumps awaited in their windows",
       {OweWithDump(0, kBank3), Passed(), StatusReply(kApplied), Dump(10, kBank3, kT)}},
      {"clearing forgets owed statuses", {Owe(0), Clear(), StatusReply(kApplied)}},
      {"a request asking for all kits again takes bank 00's 42 as its own; all 58 stay awaited",
       {Arm(0, kKits00), Ask(kKits00), DumpOf(k42Kits, 10, kKits00, kApplied), AskNothing(),
        DumpOf(kAllKits, 20, kKits00, kT)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new guard for each case, so no awaited dump or owed status carries over; within a case the
    // steps build on each other.
    CLateReplies guard;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      switch (s.what) {
        case Step::Do::kArm: guard.Arm(s.key, s.atMs, s.why); break;
        case Step::Do::kAsk: guard.SetAsking(s.key); break;
        // Ends the asking, so that later dumps of that key are judged as possible late replies
        // again and not as the request's own.
        case Step::Do::kAskNothing: guard.SetAsking(std::nullopt); break;
        case Step::Do::kClear: guard.Clear(); break;
        case Step::Do::kDump:
          // A wrong answer does not stop the case, and later steps may then fail in its wake, so
          // read the lowest step number first.
          EXPECT_EQ(Arrive(guard, s.key, Bytes(s.length, s.data), s.atMs), s.why) << "step " << i;
          break;
        // Without a key no dump is awaited, only a status; true says that a status may answer the
        // request.
        case Step::Do::kOwe: guard.Arm(std::nullopt, true, s.atMs, s.why); break;
        case Step::Do::kOweWithDump: guard.Arm(s.key, true, s.atMs, s.why); break;
        // Takes no time because an owed status has no window: it is matched by order alone, the
        // request that ended first being paid first.
        case Step::Do::kStatus: EXPECT_EQ(guard.TakeStatus(), s.why) << "step " << i; break;
        // Forgets the owed statuses but keeps the awaited dumps, which still run out by their own
        // windows.
        case Step::Do::kPassed: guard.Passed(); break;
      }
    }
  }
}

}  // namespace
