// The host, editor, to-host and real-time MIDI paths of the plug-in object.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "plugin/HostMidiRouting.h"
#include "tests/plugin/PluginFixture.h"

namespace {

using fakehost::MidiOut;

// Data bytes that are not given stay 0, so a one-byte message such as 0xF8 still enters the queue
// as three bytes; the tests on sent bytes check that this padding is cut off again.
MidiOut Msg(uint8_t s, uint8_t d1 = 0, uint8_t d2 = 0, VstInt32 delta = 0) { return {delta, 0, {s, d1, d2}}; }

// The parentheses of the call keep the commas of a byte list from splitting the arguments of
// EXPECT_EQ, and comparing vectors checks length and contents together.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }

class MidiRoutingTest : public PluginFixture {
 protected:
  // The base fixture has to be set up before the plug-in is loaded, and the plug-in is resumed
  // last, so each test starts with a running instance and can send events at once.
  void SetUp() override {
    PluginFixture::SetUp();
    Load();
    Resume();
  }
  // Events sent by the host stay queued until a process call takes them, so the number of Block()
  // calls in a test decides how far its events have got.
  void Block(int frames = 64) { host.Process(effect, frames); }
};

// No block runs here, so nothing drains the queue while it fills. Of 1025 events the last finds no
// room, yet the host still gets 1 as the answer; the loss shows only in the count.
TEST_F(MidiRoutingTest, HostEventsBeyondTheRingAreDropped) {
  std::vector<MidiOut> events;
  for (int i = 0; i < 1025; ++i) events.push_back(Msg(0x90, static_cast<uint8_t>(i % 128), 100));
  EXPECT_EQ(host.SendMidi(effect, events), 1);
  EXPECT_EQ(Plugin()->GetHostInQueue()->Count(), 1024);
}

// A block takes half of what is waiting, rounded up: of 5 notes the first block takes 3 and leaves
// 2, the second takes 1 and leaves 1, the third takes the last. This share holds only while events
// are forwarded, since an event taken out of the stream ends its block early.
TEST_F(MidiRoutingTest, EachBlockTakesAboutHalfOfTheQueueInOrderWithItsOwnTimeStamp) {
  std::vector<MidiOut> notes;
  for (uint8_t n = 60; n < 65; ++n) notes.push_back(Msg(0x90, n, 100, 480));  // 10 ms at 48 kHz
  host.SendMidi(effect, notes);
  std::vector<size_t> perBlock;
  for (int b = 0; b < 3; ++b) {
    size_t before = model->Sent().size();
    // The two clock readings bracket the moment the block uses as its base. With 480 frames being
    // 10000 microseconds, a stamp must lie between t0 + 10000 and t1 + 10000. A note left for a
    // later block is therefore stamped from that block and not from the one it arrived in.
    int64_t t0 = plimb2::MonotonicMicros();
    Block();
    int64_t t1 = plimb2::MonotonicMicros();
    auto sent = model->Sent();
    perBlock.push_back(sent.size() - before);
    for (size_t i = before; i < sent.size(); ++i) {
      // Source 6 marks events that came from the host; the editor's own notes carry 4.
      EXPECT_EQ(sent[i].source, 6);
      EXPECT_GE(sent[i].time, t0 + 10000);
      EXPECT_LE(sent[i].time, t1 + 10000);
    }
  }
  EXPECT_EQ(perBlock, (std::vector<size_t>{3, 1, 1}));
  auto sent = model->Sent();
  ASSERT_EQ(sent.size(), 5u);
  for (uint8_t i = 0; i < 5; ++i) EXPECT_EQ(sent[i].bytes, Bytes({0x90, static_cast<uint8_t>(60 + i), 100}));
}

TEST_F(MidiRoutingTest, ProgramModeBankSelectOnTheGlobalChannelSelectsTheSound) {
  model->mode = 2;
  model->globalChannel = 0;
  // Each of these three events is taken out of the stream and so ends its block. That is why one
  // Block() moves only the MSB, although half of three rounded up would be two.
  host.SendMidi(effect, {Msg(0xB0, 0, 121), Msg(0xB0, 32, 2), Msg(0xC0, 5)});
  Block();
  EXPECT_EQ(Plugin()->GetBankSelectState().Msb(0), 121);
  // 0xFF means that no such byte has been received; it cannot be mistaken for a real one, as MIDI
  // data bytes end at 127.
  EXPECT_EQ(Plugin()->GetBankSelectState().Lsb(0), 0xFF);
  Block();
  EXPECT_EQ(Plugin()->GetBankSelectState().Lsb(0), 2);
  // A complete bank select changes nothing in the model by itself; the sound is selected when the
  // program change arrives.
  EXPECT_TRUE(model->selected.empty());
  Block();
  ASSERT_EQ(model->selected.size(), 1u);
  EXPECT_EQ(model->selected[0], (Q52730::SoundRef{12, 5}));  // g(2) 005, bank 13 at list index 12
  EXPECT_TRUE(model->Sent().empty());  // none of the three is forwarded
}

// Each row sends one event alone and checks all its effects: forwarded or not, sound selected or
// not, and the bank bytes kept. The global channel is 3 here, yet its bytes land in record 0, so
// in program mode the record does not follow the channel number.
TEST_F(MidiRoutingTest, OnlyBankSelectAndProgramChangeOnTheGlobalChannelAreTakenOutOfTheStream) {
  constexpr uint8_t kGlobal = 3;
  struct Case {
    const char* what;
    MidiOut event;
    bool forwarded;
    bool selects;
    uint8_t msb, lsb;  // record 0 after the event
  };
  const Case cases[] = {
      {"volume on the global channel", Msg(0xB3, 7, 100), true, false, 0xFF, 0xFF},
      {"modulation on the global channel", Msg(0xB3, 1, 5), true, false, 0xFF, 0xFF},
      {"bank MSB on another channel", Msg(0xB5, 0, 121), true, false, 0xFF, 0xFF},
      {"bank LSB on another channel", Msg(0xB5, 32, 2), true, false, 0xFF, 0xFF},
      {"program change on another channel", Msg(0xC5, 9), true, false, 0xFF, 0xFF},
      {"bank MSB on the global channel", Msg(0xB3, 0, 121), false, false, 121, 0xFF},
      {"bank LSB on the global channel", Msg(0xB3, 32, 2), false, false, 0xFF, 2},
      {"program change on the global channel", Msg(0xC3, 9), false, true, 0xFF, 0xFF},
  };
  model->mode = 2;
  model->globalChannel = kGlobal;
  for (const Case& c : cases) {
    // Resetting for mode 2 clears record 0, so a 0xFF after the event proves that this event left
    // the byte alone and that nothing remains from the row before.
    Plugin()->ResetBankSelectState(2);
    model->selected.clear();
    const size_t before = model->Sent().size();
    host.SendMidi(effect, {c.event});
    Block();
    const auto sent = model->Sent();
    // The list of sent messages grows over all rows, so the check counts from its size before this
    // event.
    ASSERT_EQ(sent.size(), before + (c.forwarded ? 1 : 0)) << c.what;
    if (c.forwarded) {
      EXPECT_EQ(sent.back().bytes[0], c.event.bytes[0]) << c.what;
    }
    EXPECT_EQ(model->selected.size(), c.selects ? 1u : 0u) << c.what;
    EXPECT_EQ(Plugin()->GetBankSelectState().Msb(0), c.msb) << c.what;
    EXPECT_EQ(Plugin()->GetBankSelectState().Lsb(0), c.lsb) << c.what;
  }
}

// Neither bank byte has been received, so the bank comes from the model's current sound: from {7,
// 3}, program change 9 gives {7, 9}.
TEST_F(MidiRoutingTest, ProgramChangeWithoutBankSelectKeepsTheCurrentBank) {
  model->current = {7, 3};
  host.SendMidi(effect, {Msg(0xC0, 9)});
  Block();
  ASSERT_EQ(model->selected.size(), 1u);
  EXPECT_EQ(model->selected[0], (Q52730::SoundRef{7, 9}));
}

// The bank of the selected sound as SelectSound takes it: in program mode the program bank's list
// index (A to UD 0-9, GM 10, g(1) to g(9) 11-19, g(d) 20).
TEST_F(MidiRoutingTest, GlobalBankFromMsbAndLsbByMode) {
  // No row expects 7 for another reason, so a result of 7 can only come from falling back to the
  // current bank.
  constexpr uint8_t kCurrentBank = 7;
  struct Case {
    int32_t mode;
    int bankSelectMode;
    uint8_t msb, lsb;
    uint8_t bank;
  };
  // In mode 2 with bank select mode 0, MSB 121 adds the LSB to 10: LSB 1 gives 11, 9 gives 19 and
  // 10 gives 20, while 11 and above keep the current bank. MSB 0 takes LSB 0 to 9 as the bank, and
  // 10 falls to bank 0. With bank select mode 1 the same LSB 4 gives bank 4 under MSB 63 but bank
  // 0 under MSB 0.
  const Case cases[] = {
      {0, 0, 0, 3, 3},    {0, 0, 0, 9, 8},    {2, 0, 120, 0, 20}, {2, 0, 121, 0, 10},
      {2, 0, 121, 1, 11}, {2, 0, 121, 9, 19}, {2, 0, 0, 5, 5},    {2, 0, 0, 6, 6},
      {2, 0, 0, 9, 9},    {2, 0, 0, 10, 0},   {2, 1, 63, 4, 4},   {2, 1, 63, 8, 8},
      {2, 1, 0, 4, 0},    {2, 0, 50, 1, 0},   {6, 0, 0, 3, 0},    {2, 0, 121, 10, 20},
      {2, 0, 121, 11, kCurrentBank},          {2, 0, 121, 127, kCurrentBank},
  };
  for (const Case& c : cases) {
    model->mode = c.mode;
    model->bankSelectMode = c.bankSelectMode;
    model->current = Q52730::SoundRef{kCurrentBank, 0};
    model->selected.clear();
    host.SendMidi(effect, {Msg(0xB0, 0, c.msb), Msg(0xB0, 32, c.lsb), Msg(0xC0, 1)});
    // An event that is taken out ends its block, so three events can need three blocks before the
    // program change is reached.
    Block();
    Block();
    Block();
    ASSERT_EQ(model->selected.size(), 1u) << "mode " << c.mode;
    EXPECT_EQ(model->selected[0].bank, c.bank) << "mode " << c.mode << " msb " << int(c.msb) << " lsb " << int(c.lsb);
    Plugin()->ResetBankSelectState(4);
  }
}

TEST_F(MidiRoutingTest, SequencerModeSetsTheTrackOnTheChannelAndForwardsEverything) {
  model->mode = 4;
  model->bankSelectMode = 0;
  // Track 3 listens on channel 4 and track 4 on channel 5. The messages on channel 4 must
  // therefore reach track 3, which shows that the track is looked up by its channel and not by its
  // own number.
  model->trackChannel[3] = 4;
  model->trackChannel[4] = 5;
  host.SendMidi(effect, {Msg(0xB4, 0, 0), Msg(0xB4, 32, 4), Msg(0xC4, 7)});
  Block();
  Block();
  ASSERT_EQ(model->trackCalls.size(), 1u);
  EXPECT_EQ(model->trackCalls[0].track, 3);
  EXPECT_EQ(model->trackCalls[0].bank, 4);
  EXPECT_EQ(model->trackCalls[0].program, 7);
  // Unlike in program mode, the bank select and program change act on the track and are also
  // passed on. Being forwarded, they do not end a block, so two blocks (2 + 1) are enough for
  // three events.
  auto sent = model->Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, Bytes({0xB4, 0, 0}));
  EXPECT_EQ(sent[1].bytes, Bytes({0xB4, 32, 4}));
  EXPECT_EQ(sent[2].bytes, Bytes({0xC4, 7}));
}

TEST_F(MidiRoutingTest, SequencerTrackBanksByMsb) {
  struct Case {
    uint8_t msb, lsb;
    int32_t bank;  // -1: program only
  };
  // MSB 121 with a large LSB names no program bank: only the program changes.
  const Case cases[] = {{120, 0, 20}, {121, 2, 12}, {121, 9, 19}, {121, 10, 20}, {121, 11, -1},
                        {121, 117, -1}, {0, 5, 5}, {0, 6, -1}, {7, 1, -1}};
  // A bank that cannot be resolved is handled differently here than for the global sound: MSB 0
  // with LSB 6 gives -1, where program mode selects bank 6, and MSB 121 with LSB 11 gives -1
  // instead of the current bank.
  model->mode = 4;
  for (const Case& c : cases) {
    model->trackCalls.clear();
    Plugin()->ResetBankSelectState(4);
    host.SendMidi(effect, {Msg(0xB0, 0, c.msb), Msg(0xB0, 32, c.lsb), Msg(0xC0, 9)});
    Block();
    Block();
    ASSERT_EQ(model->trackCalls.size(), 1u);
    EXPECT_EQ(model->trackCalls[0].bank, c.bank) << "msb " << int(c.msb) << " lsb " << int(c.lsb);
    EXPECT_EQ(model->trackCalls[0].program, 9);
  }
}

TEST_F(MidiRoutingTest, DroppedEventsEndTheBlock) {
  struct Case {
    const char* what;
    int32_t mode;
    bool busy;
    MidiOut event;
  };
  const Case cases[] = {
      {"favorites program change", 8, false, Msg(0xC5, 3)},
      {"controller while busy", 2, true, Msg(0xB0, 7, 100)},
      {"program change while busy", 2, true, Msg(0xC0, 7)},
      {"start", 2, false, Msg(0xFA)},
      {"continue", 2, false, Msg(0xFB)},
      {"stop", 2, false, Msg(0xFC)},
      {"song position", 2, false, Msg(0xF2, 1, 2)},
  };
  for (const Case& c : cases) {
    model->mode = c.mode;
    model->busy = c.busy;
    // Half of three events would be two, so a dropped event that did not end the block would let
    // the first note through. The block must send nothing and leave both notes queued.
    host.SendMidi(effect, {c.event, Msg(0x90, 60, 1), Msg(0x90, 61, 1)});
    size_t before = model->Sent().size();
    Block();
    EXPECT_EQ(model->Sent().size(), before) << c.what;
    EXPECT_EQ(Plugin()->GetHostInQueue()->Count(), 2) << c.what;  // the notes wait, with their own data
    // Busy has to be cleared before the next blocks, as they are to deliver the notes. Two waiting
    // notes need two blocks, one each.
    model->busy = false;
    Block();
    Block();
    auto sent = model->Sent();
    ASSERT_EQ(sent.size(), before + 2) << c.what;
    EXPECT_EQ(sent[before].bytes, Bytes({0x90, 60, 1})) << c.what;
  }
  EXPECT_TRUE(model->selected.empty());
}

TEST_F(MidiRoutingTest, ForwardedSystemMessagesUseTheirLength) {
  // The three events have lengths 1, 2 and 3, though each is queued with three bytes; only the
  // bytes that belong to the status may reach the model.
  host.SendMidi(effect, {Msg(0xF8), Msg(0xF3, 4), Msg(0xE1, 0, 64)});
  Block();
  Block();
  auto sent = model->Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, Bytes({0xF8}));
  EXPECT_EQ(sent[1].bytes, Bytes({0xF3, 4}));
  EXPECT_EQ(sent[2].bytes, Bytes({0xE1, 0, 64}));
}

TEST_F(MidiRoutingTest, ForwardedAndWorkerEventsReachTheMonitor) {
  Q52730VstEditor* editor = Plugin()->GetEditorObject();
  ASSERT_NE(editor, nullptr);
  CMidiFifo* monitor = editor->GetMonitorRing();
  host.SendMidi(effect, {Msg(0x91, 60, 90)});
  // An event from the host is in the monitor as soon as the block returns, so it can be popped
  // without waiting.
  Block();
  CMidiEvent e;
  ASSERT_TRUE(monitor->Pop(e));
  EXPECT_EQ(e.status, 0x91);
  EXPECT_EQ(e.data1, 60);
  EXPECT_EQ(e.data2, 90);

  // The editor's own notes, after the worker thread has sent them.
  Plugin()->SendMidiFromEditor(0x92, 62, 80);
  // The count of 2 includes the host's note sent above; waiting for 1 would return before the
  // worker has sent anything.
  ASSERT_TRUE(model->WaitForSent(2));
  // The model having received the note does not mean that the monitor has it yet, as the worker
  // runs on its own thread. The loop polls for it, and the deadline turns a missing event into a
  // failed check instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (monitor->Count() < 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(monitor->Pop(e)) << "the worker's event never reached the monitor";
  EXPECT_EQ(e.status, 0x92);
  EXPECT_EQ(e.data1, 62);
  EXPECT_EQ(e.data2, 80);
}

// No Block() is called: the worker sends these without any process call from the host. The program
// change goes out as a plain two-byte message and is not turned into a sound selection as one from
// the host would be.
TEST_F(MidiRoutingTest, EditorMidiGoesThroughTheWorkerThreadWithSourceFour) {
  Plugin()->SendMidiFromEditor(0x90, 64, 100);
  Plugin()->SendMidiFromEditor(0x80, 64, 0);
  Plugin()->SendMidiFromEditor(0xC0, 12, 0);
  ASSERT_TRUE(model->WaitForSent(3));  // sent by the worker thread
  auto sent = model->Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].bytes, Bytes({0x90, 64, 100}));
  EXPECT_EQ(sent[1].bytes, Bytes({0x80, 64, 0}));
  EXPECT_EQ(sent[2].bytes, Bytes({0xC0, 12}));
  for (const SentMessage& m : sent) EXPECT_EQ(m.source, 4);
}

TEST_F(MidiRoutingTest, RealtimeNotesReachTheHostAndSystemMessagesOnlyTheMonitor) {
  Plugin()->SetSendMidiToHost(true);
  const uint8_t note[] = {0x92, 48, 77};
  const uint8_t sensing[] = {0xFE};
  model->rtSink->OnRealtimeMIDI(model, note, 3);
  model->rtSink->OnRealtimeMIDI(model, sensing, 1);
  // The block hands the queued note to the host. Only the note arrives there, while the monitor
  // count of 2 below shows that the sensing byte was received too.
  Block();
  auto received = host.ReceivedMidi();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes[0], 0x92);
  EXPECT_EQ(received[0].bytes[1], 48);
  EXPECT_EQ(received[0].bytes[2], 77);
  EXPECT_EQ(received[0].deltaFrames, 0);
  EXPECT_EQ(received[0].flags, kVstMidiEventIsRealtime);
  CMidiFifo* monitor = Plugin()->GetEditorObject()->GetMonitorRing();
  EXPECT_EQ(monitor->Count(), 2);
}

TEST_F(MidiRoutingTest, RealtimeMidiStaysOffTheHostUnlessAsked) {
  const uint8_t note[] = {0x90, 48, 77};
  model->rtSink->OnRealtimeMIDI(model, note, 3);
  Block();
  EXPECT_TRUE(host.ReceivedMidi().empty());
  // The host must not be called at all, not even with an empty event list.
  EXPECT_EQ(host.CountOf(audioMasterProcessEvents), 0);
}

// One event comes in by each of the three paths: host, editor and model. Empty queues alone could
// also mean that the events were delivered, so the model and the monitor are checked as well.
TEST_F(MidiRoutingTest, WhileBypassedNothingMoves) {
  EXPECT_EQ(host.Dispatch(effect, effSetBypass, 0, 1), 0);
  Plugin()->SetSendMidiToHost(true);
  host.SendMidi(effect, {Msg(0x90, 60, 100)});
  Plugin()->SendMidiFromEditor(0x90, 61, 100);
  const uint8_t note[] = {0x90, 62, 100};
  model->rtSink->OnRealtimeMIDI(model, note, 3);
  Block();
  EXPECT_EQ(Plugin()->GetHostInQueue()->Count(), 0);
  EXPECT_EQ(Plugin()->GetWorkerQueue()->Count(), 0);
  EXPECT_EQ(Plugin()->GetToHostQueue()->Count(), 0);
  EXPECT_TRUE(model->Sent().empty());
  EXPECT_EQ(Plugin()->GetEditorObject()->GetMonitorRing()->Count(), 0);
}

TEST_F(MidiRoutingTest, OnlyMidiEventsAreQueued) {
  VstEvent other{};
  other.type = kVstSysExType;
  other.byteSize = sizeof other;
  VstEvents list{};
  // The list holds one event of another type and one null pointer; both must be skipped, and the
  // call still answers 1.
  list.numEvents = 2;
  list.events[0] = &other;
  list.events[1] = nullptr;
  EXPECT_EQ(host.Dispatch(effect, effProcessEvents, 0, 0, &list), 1);
  EXPECT_EQ(Plugin()->GetHostInQueue()->Count(), 0);
}

TEST_F(MidiRoutingTest, OutputsAreSilent) {
  auto out = host.Process(effect, 512, 0.5f);
  for (const auto& channel : out)
    for (float s : channel) ASSERT_EQ(s, 0.0f);
}

// The argument is the mode being entered. Mode 6 leaves the records alone, mode 2 clears record 0
// only, and mode 4 clears record 1 too. In sequencer mode the records go by channel, so the two
// events fill records 0 and 1.
TEST_F(MidiRoutingTest, ModeChangesResetTheBankSelectRecords) {
  model->mode = 4;
  host.SendMidi(effect, {Msg(0xB0, 0, 1), Msg(0xB1, 0, 2)});
  Block();
  Block();
  Plugin()->ResetBankSelectState(6);
  EXPECT_EQ(Plugin()->GetBankSelectState().Msb(0), 1);
  Plugin()->ResetBankSelectState(2);
  EXPECT_EQ(Plugin()->GetBankSelectState().Msb(0), 0xFF);
  EXPECT_EQ(Plugin()->GetBankSelectState().Msb(1), 2);
  Plugin()->ResetBankSelectState(4);
  EXPECT_EQ(Plugin()->GetBankSelectState().Msb(1), 0xFF);
}

// Length 0 stands for a status with no fixed short length, such as 0xF0, and for a byte that is no
// status at all, such as 0x40. The channel is ignored: 0x80 and 0x9F both give 3.
TEST(MidiMessageLength, ByStatus) {
  const std::pair<uint8_t, int32_t> cases[] = {
      {0x80, 3}, {0x9F, 3}, {0xA0, 3}, {0xB5, 3}, {0xE0, 3}, {0xC0, 2}, {0xD3, 2}, {0xF2, 3},
      {0xF3, 2}, {0xF6, 1}, {0xF8, 1}, {0xFA, 1}, {0xFB, 1}, {0xFC, 1}, {0xFE, 1}, {0xFF, 1},
      {0xF0, 0}, {0xF1, 0}, {0xF4, 0}, {0xF5, 0}, {0xF7, 0}, {0xF9, 0}, {0xFD, 0}, {0x40, 0}};
  for (auto [status, length] : cases) EXPECT_EQ(MidiMessageLength(status), length) << std::hex << int(status);
}

}  // namespace
