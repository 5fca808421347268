// The synth-event queue: what each notification queues, what each handler receives, the folding
// of current-sound and section runs, and records posted while the queue is processed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/XERemoteSynthEventHandler.h"

namespace {

using Q52730::IRemoteSynth;
using Q52730::ISection;

// Every handler call as text, with the object's address replaced by a name.
class RecordingHandler : public XERemoteSynthEventHandler {
 public:
  std::vector<std::string> calls;
  // Called after each recorded call, so a test can post further records while ProcessEvents is
  // still running.
  std::function<void(const std::string&)> onCall;
  void* a = nullptr;
  void* b = nullptr;

 protected:
  // Compares addresses and does not look inside the object, which is why the made-up pointers
  // below are enough. An address that is neither a nor b becomes "?" and so fails the comparison.
  std::string Name(void* object) const { return object == a ? "A" : object == b ? "B" : "?"; }
  void Add(const std::string& call) {
    calls.push_back(call);
    if (onCall) onCall(call);
  }
  static std::string N(int v) { return std::to_string(v); }
  // The two flags are printed side by side without a blank, so true and false give "10".
  void OnSynthEvent0(void* o, bool c, bool f) override { Add("0 " + Name(o) + " " + N(c) + N(f)); }
  // Three bytes are read although the test posts an array of two. The expected "1,55,0" therefore
  // has a third byte that does not come from the caller's array.
  void OnSynthEvent1(void* o, const uint8_t* r) override { Add("1 " + Name(o) + " " + N(r[0]) + "," + N(r[1]) + "," + N(r[2])); }
  void OnSynthEvent2(void* o, int32_t v) override { Add("2 " + Name(o) + " " + N(v)); }
  void OnSynthEvent3(void* o, int32_t v) override { Add("3 " + Name(o) + " " + N(v)); }
  void OnSynthEvent8(void* o, int32_t v) override { Add("8 " + Name(o) + " " + N(v)); }
  void OnSynthEvent4(void* o, const uint8_t* r) override { Add("4 " + Name(o) + " " + N(r[0]) + "," + N(r[1])); }
  void OnSynthEvent5(void* o, int32_t k, const uint8_t* c) override {
    Add("5 " + Name(o) + " " + N(k) + " " + N(c[0]) + "," + N(c[1]));
  }
  void OnSynthEvent6(void* o, bool v) override { Add("6 " + Name(o) + " " + N(v)); }
  void OnSynthEvent7(void* o) override { Add("7 " + Name(o)); }
  void OnSynthEvent11(void* o, bool v) override { Add("11 " + Name(o) + " " + N(v)); }
  void OnSynthEvent12(void* o, int32_t v) override { Add("12 " + Name(o) + " " + N(v)); }
  void OnSynthEvent13(ISection* s) override { Add("13 " + Name(s)); }
  void OnSynthEvent14(ISection* s, int32_t id) override { Add("14 " + Name(s) + " " + N(id)); }
  void OnSynthEvent15(ISection* s, int32_t id) override { Add("15 " + Name(s) + " " + N(id)); }
};

using Calls = std::vector<std::string>;

// Stand-ins for the notifying objects; only their addresses are used.
IRemoteSynth* const kModelA = reinterpret_cast<IRemoteSynth*>(0x1000);
ISection* const kSectionA = reinterpret_cast<ISection*>(0x2000);
ISection* const kSectionB = reinterpret_cast<ISection*>(0x3000);

// Calls must come out in the order of posting. The number in each line is that of the handler,
// which can differ from the notification's name: OnNotifyType12 arrives at handler 8, and
// OnAutomationParamChanged at handler 12.
TEST(SynthEventQueue, EveryNotificationReachesItsHandlerWithItsArguments) {
  RecordingHandler h;
  h.a = kModelA;
  const uint8_t five[2] = {1, 0x37};
  const uint8_t sound[2] = {6, 0x81};
  const uint8_t code[2] = {3, 250};
  h.OnConnectionChanged(kModelA, true, false);
  h.OnNotifyType5(kModelA, five);
  h.OnMasterVolumeChanged(kModelA, 16383);
  h.OnModeChanged(kModelA, 4);
  h.OnCurrentSoundChanged(kModelA, sound);
  h.OnDataReceived(kModelA, 9, code);
  h.OnPreviewStateChanged(kModelA, true);
  h.PostEvent7(kModelA);
  h.OnNotifyType12(kModelA, -3);
  h.OnNotifyType13(kModelA);       // type 9: dropped
  h.OnNotifyType14(kModelA, true); // type 10: dropped
  h.OnRunningChanged(kModelA, true);
  // The parameter travels as one 32-bit number: 0x00050002 is 5 * 65536 + 2 = 327682, the value
  // expected in the last call.
  h.OnAutomationParamChanged(kModelA, 0x00050002);
  // The two types without a handler are counted here too, so they are dropped during processing
  // and not when posted: 13 records go in and 11 calls come out.
  EXPECT_EQ(h.QueuedEventCount(), 13u);
  h.ProcessEvents();
  EXPECT_EQ(h.calls, (Calls{"0 A 10", "1 A 1,55,0", "2 A 16383", "3 A 4", "4 A 6,129", "5 A 9 3,250", "6 A 1",
                            "7 A", "8 A -3", "11 A 1", "12 A 327682"}));
  EXPECT_EQ(h.QueuedEventCount(), 0u);
}

// In a run of neighbouring records of type 4 or of type 13 only the last is delivered. The object
// is not compared, so a change of section A followed by one of B reaches the handler for B alone.
// Any record in between, even a dropped one, ends the run.
TEST(SynthEventQueue, RunsOfCurrentSoundAndSectionRecordsFoldByTypeAlone) {
  struct Post {
    int type;
    void* object;
    // Passed as the first argument after the object. For type 4 it comes out as the first byte of
    // the reference, so 3 is reported as "3,0".
    int a;
  };
  struct Case {
    const char* name;
    std::vector<Post> posts;
    Calls expected;
  } cases[] = {
      {"4 4 4: the last reference", {{4, kModelA, 1}, {4, kModelA, 2}, {4, kModelA, 3}}, {"4 A 3,0"}},
      {"13 of A then B: B only", {{13, kSectionA, 0}, {13, kSectionB, 0}}, {"13 B"}},
      {"4 9 4: the dropped 9 ends the run", {{4, kModelA, 1}, {9, kModelA, 0}, {4, kModelA, 2}}, {"4 A 1,0", "4 A 2,0"}},
      {"15 15 of one parameter: not folded", {{15, kSectionA, 7}, {15, kSectionA, 7}}, {"15 A 7", "15 A 7"}},
      {"13 15 13: no run", {{13, kSectionA, 0}, {15, kSectionA, 1}, {13, kSectionB, 0}}, {"13 A", "15 A 1", "13 B"}},
      {"types outside 0..15 and 10 are ignored", {{16, kModelA, 0}, {-1, kModelA, 0}, {10, kModelA, 0}, {2, kModelA, 5}},
       {"2 A 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandler h;
    // The cast gives both branches a common type; without it the pointers to two unrelated classes
    // could not stand in one conditional expression.
    h.a = c.posts.front().object == kModelA ? static_cast<void*>(kModelA) : kSectionA;
    h.b = kSectionB;
    for (const Post& p : c.posts) h.PostEvent(p.type, p.object, p.a, 0, 0);
    h.ProcessEvents();
    EXPECT_EQ(h.calls, c.expected);
  }
}

TEST(SynthEventQueue, ARecordPostedByAHandlerIsHandledInTheSameCall) {
  RecordingHandler h;
  h.a = kSectionA;
  h.onCall = [&](const std::string& call) {
    // The record is posted while the first one is being handled. ProcessEvents must therefore go
    // on until the queue is empty and not stop at the count it started with. The new call reads
    // "15 A 42", so it does not trigger another post.
    if (call == "13 A") h.PostParamValueChanged(kSectionA, 42);
  };
  h.PostSectionChanged(kSectionA);
  h.ProcessEvents();
  EXPECT_EQ(h.calls, (Calls{"13 A", "15 A 42"}));
  EXPECT_EQ(h.QueuedEventCount(), 0u);
}

TEST(SynthEventQueue, SectionSinkCallsQueueTheirRecords) {
  RecordingHandler h;
  h.a = kSectionA;
  // The calls go through the interface, as they would from a caller that knows nothing of the
  // queue. The three types differ, so no folding takes place.
  Q52730::ISectionSink& sink = h;
  sink.OnSectionChanged(kSectionA);
  sink.OnParamChanged(kSectionA, 3);
  sink.OnParamValueChanged(kSectionA, 4);
  EXPECT_TRUE(h.calls.empty());  // nothing happens where the notification arrives
  h.ProcessEvents();
  EXPECT_EQ(h.calls, (Calls{"13 A", "14 A 3", "15 A 4"}));
}

}  // namespace
