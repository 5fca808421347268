// MIDI on the front panel: what the keyboard and the wheels show of incoming MIDI, the messages
// their gestures send on which channel, the modulation wheel's centre reset, the panic and the
// logo menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FavoriteSection.h"
#include "toolkit/GsvHeadlessView.h"
#include "toolkit/GsvPopupMenu.h"
#include "tests/editor/FrameMidiFixture.h"

namespace {

using namespace editor_test;

class FrameMidi : public FrameMidiFixture {
 protected:
  CGsvCtrlWheel* Pitch() { return root->GetWheel(0); }
  CGsvCtrlWheel* Modulation() { return root->GetWheel(1); }
  // A view point over note (MIDI number) in the keyboard's upper rows.
  static int KeyX(int note) {
    static const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
    for (int x = 0; x < 676; ++x)
      if (data.noteMap[static_cast<size_t>(x + 10 * 676)] == note - 21) return PanelRoot::kKeyboardX + x + 2;
    return -1;
  }
  static constexpr int kKeyY = PanelRoot::kKeyboardY + 10;
};

TEST_F(FrameMidi, IncomingNotesLightTheKeysAndOnlyRealNoteOnsReachThePages) {
  RecordingReceiver first, second;
  root->AddReceiver(&first);
  root->AddReceiver(&second);

  root->ReceiveMIDI(0x93, 60, 100);  // any channel
  EXPECT_TRUE(KeyLit(60));
  root->ReceiveMIDI(0x90, 61, 90);
  EXPECT_TRUE(KeyLit(61));
  // A note-on of velocity 0 releases the key and is not passed on; so does a note-off.
  root->ReceiveMIDI(0x90, 60, 0);
  EXPECT_FALSE(KeyLit(60));
  EXPECT_TRUE(KeyLit(61));  // its neighbour shares a segment and stays lit
  root->ReceiveMIDI(0x8F, 61, 64);
  EXPECT_FALSE(KeyLit(61));
  // A note outside the keyboard changes nothing and is still passed on.
  root->ReceiveMIDI(0x90, 10, 100);

  const std::vector<Message> expected = {{0x93, 60, 100}, {0x90, 61, 90}, {0x90, 10, 100}};
  EXPECT_EQ(first.received, expected);
  EXPECT_EQ(second.received, expected);
}

TEST_F(FrameMidi, ControllersOneAndTwoAndPitchBendTurnTheWheels) {
  struct Case {
    const char* what;
    uint8_t status, data1, data2;
    int pitch, modulation;  // the wheels after the message, both starting at 640
  } cases[] = {
      {"controller 1 at 64", 0xB0, 1, 64, 640, 960},
      {"controller 1 at 0 is the centre", 0xB5, 1, 0, 640, 640},
      {"controller 1 at 127 stops at the top", 0xB0, 1, 127, 640, 1270},
      {"controller 2 at 64", 0xB0, 2, 64, 640, 320},
      {"controller 2 at 127", 0xBF, 2, 127, 640, 5},
      {"controller 7 changes nothing", 0xB0, 7, 100, 640, 640},
      {"pitch bend 8192 is the centre", 0xE0, 0x00, 0x40, 640, 640},
      {"pitch bend 0", 0xE3, 0x00, 0x00, 0, 640},
      {"pitch bend 16383 stops at the top", 0xE0, 0x7F, 0x7F, 1270, 640},
      {"pitch bend 4096", 0xE0, 0x00, 0x20, 320, 640},
      {"a program change changes nothing", 0xC0, 1, 0, 640, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pitch()->SetValue(640, false);
    Modulation()->SetValue(640, false);
    root->ReceiveMIDI(c.status, c.data1, c.data2);
    EXPECT_EQ(Pitch()->GetValue(), c.pitch);
    EXPECT_EQ(Modulation()->GetValue(), c.modulation);
  }
  EXPECT_TRUE(midiModel.sent.empty());  // showing MIDI sends none
}

TEST_F(FrameMidi, APressOnTheOnScreenKeyboardPlaysItsNoteAndTheReleaseEndsIt) {
  midiModel.soundMode = 2;
  midiModel.globalChannel = 0x13;  // low four bits: channel 3
  view.Press(CGsvHeadlessView::kLeftButton, KeyX(60), kKeyY);
  EXPECT_EQ(effect.editorMidi, (std::vector<Message>{{0x93, 60, 64}}));
  view.Release(CGsvHeadlessView::kLeftButton, KeyX(60), kKeyY);
  EXPECT_EQ(effect.editorMidi, (std::vector<Message>{{0x93, 60, 64}, {0x83, 60, 64}}));
  // The keyboard lights only with the MIDI that comes back; the synthesizer gets nothing directly.
  EXPECT_FALSE(KeyLit(60));
  EXPECT_TRUE(midiModel.sent.empty());
}

TEST_F(FrameMidi, TheChannelOfAGestureFollowsTheSoundMode) {
  multi.values[0x2300] = 2;           // the current track
  multi.values[0x0804 + 2 * 256] = 0x19;  // its channel, low four bits 9
  midiModel.multi = &multi;
  midiModel.globalChannel = 5;
  sections.favorites.SelectIndex(3);
  sections.favorites.SetValue(favorite_id::kChannel, 7);

  struct Case {
    int32_t mode;
    uint8_t keyboardChannel, wheelChannel;
  } cases[] = {
      {0, 5, 5}, {2, 5, 5}, {4, 9, 9}, {8, 0, 7}, {1, 0, 0}, {6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    midiModel.soundMode = c.mode;
    effect.editorMidi.clear();
    midiModel.sent.clear();
    root->OnKeyboardChanged(static_cast<int>(64 | CGsvCtrlKeyboard::kNoteOn));
    root->OnKeyboardChanged(64);
    EXPECT_EQ(effect.editorMidi, (std::vector<Message>{{static_cast<uint8_t>(0x90 | c.keyboardChannel), 64, 64},
                                                       {static_cast<uint8_t>(0x80 | c.keyboardChannel), 64, 64}}));
    EXPECT_EQ(root->GetCurrentMidiChannel(), c.wheelChannel);
    root->OnWheelChanged(Pitch(), 640);
    ASSERT_EQ(midiModel.sent.size(), 1u);
    EXPECT_EQ(midiModel.sent[0][0], 0xE0 | c.wheelChannel);
  }
}

TEST_F(FrameMidi, FavoritesWithoutACurrentEntryUseTheGlobalChannel) {
  midiModel.soundMode = 8;
  midiModel.globalChannel = 4;
  midiModel.favorites = nullptr;
  EXPECT_EQ(root->GetCurrentMidiChannel(), 4);
}

TEST_F(FrameMidi, ThePitchWheelSendsTheCentreAtRestAndTheWholeRangeAtItsEnds) {
  RecordingReceiver page;
  root->AddReceiver(&page);
  struct Case {
    int value;
    Message message;
  } cases[] = {
      {640, {0xE0, 0x00, 0x40}},  // 8192
      {0, {0xE0, 0x00, 0x00}},
      {1270, {0xE0, 0x7F, 0x7F}},  // 16383
      {320, {0xE0, 0x00, 0x20}},   // 4096, halfway down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    midiModel.sent.clear();
    page.received.clear();
    root->OnWheelChanged(Pitch(), c.value);
    EXPECT_EQ(Pitch()->GetValue(), c.value);
    EXPECT_EQ(midiModel.sent, std::vector<Message>{c.message});
    EXPECT_EQ(page.received, std::vector<Message>{c.message});
  }
  // Every step of a drag sends a bend that rises with the wheel.
  int previous = -1;
  for (int v = 0; v <= 1270; v += 10) {
    midiModel.sent.clear();
    root->OnWheelChanged(Pitch(), v);
    const Message& m = midiModel.sent.at(0);
    const int bend = m[1] | m[2] << 7;
    EXPECT_GT(bend, previous) << v;
    previous = bend;
  }
}

TEST_F(FrameMidi, TheModulationWheelSendsZeroAtItsCentreAndStaysInTheControllerRange) {
  struct Case {
    int value;
    Message message;
  } cases[] = {
      {640, {0xB0, 1, 0}},   {1270, {0xB0, 1, 127}}, {0, {0xB0, 2, 127}},
      {960, {0xB0, 1, 65}},  {320, {0xB0, 2, 64}},   {630, {0xB0, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    midiModel.sent.clear();
    root->OnWheelChanged(Modulation(), c.value);
    EXPECT_EQ(midiModel.sent, std::vector<Message>{c.message});
  }
  for (int v = 0; v <= 1270; v += 10) {
    midiModel.sent.clear();
    root->OnWheelChanged(Modulation(), v);
    const Message& m = midiModel.sent.at(0);
    EXPECT_EQ(m[1], v >= 640 ? 1 : 2) << v;
    EXPECT_LE(m[2], 127) << v;
  }
}

TEST_F(FrameMidi, APressNearTheModulationWheelsCentreResetsIt) {
  RecordingReceiver page;
  root->AddReceiver(&page);
  midiModel.globalChannel = 2;
  const CGsvRect& r = Modulation()->GetRect();
  const int centre = (r.Height() - 2) / 2;
  struct Case {
    int y;  // in the wheel
    bool resets;
  } cases[] = {{centre, true}, {centre - 3, true}, {centre + 2, true}, {centre - 4, false}, {centre + 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Modulation()->SetValue(1000, false);
    midiModel.sent.clear();
    page.received.clear();
    Click(r.left + 5, r.top + c.y);
    if (c.resets) {
      EXPECT_EQ(Modulation()->GetValue(), 640);
      const std::vector<Message> expected = {{0xB2, 1, 0}, {0xB2, 2, 0}};
      EXPECT_EQ(midiModel.sent, expected);
      EXPECT_EQ(page.received, expected);
    } else {
      EXPECT_EQ(Modulation()->GetValue(), 1000);
      EXPECT_TRUE(midiModel.sent.empty());
    }
  }
  // At the centre already: nothing to reset.
  Modulation()->SetValue(640, false);
  midiModel.sent.clear();
  EXPECT_FALSE(root->OnModWheelPressed(centre));
  EXPECT_TRUE(midiModel.sent.empty());
}

TEST_F(FrameMidi, PanicSendsAllSoundOffAndAllNotesOffOnEveryChannelThenEveryNoteOff) {
  root->SendPanic();
  ASSERT_EQ(midiModel.sent.size(), 32u);
  for (uint8_t ch = 0; ch < 16; ++ch) {
    EXPECT_EQ(midiModel.sent[2 * ch], (Message{static_cast<uint8_t>(0xB0 | ch), 120, 0}));
    EXPECT_EQ(midiModel.sent[2 * ch + 1], (Message{static_cast<uint8_t>(0xB0 | ch), 123, 0}));
  }
  ASSERT_EQ(effect.editorMidi.size(), 128u);
  for (uint8_t n = 0; n < 128; ++n) EXPECT_EQ(effect.editorMidi[n], (Message{0x80, n, 0}));
}

TEST_F(FrameMidi, TheLogoMenuOffersPanicAndAboutUnderTheLogo) {
  root->AddLogo();
  const CGsvRect logo = root->Logo()->GetRect();
  {
    gsv::PopupMenuScript script;
    script.Choose(0);
    Click(logo.left + 3, logo.top + 3);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].items, (std::vector<std::string>{"All Sound Off", "About PLIMB2 Plug-In Editor"}));
    EXPECT_EQ(script.calls()[0].at.x, 1000 + logo.left);
    EXPECT_EQ(script.calls()[0].at.y, 500 + logo.bottom);
    EXPECT_EQ(midiModel.sent.size(), 32u);
    EXPECT_EQ(effect.editorMidi.size(), 128u);
    EXPECT_EQ(root->PendingRequests(), 0u);
  }
  {
    gsv::PopupMenuScript script;
    script.Choose(1);
    Click(logo.left + 3, logo.top + 3);
    CBackgroundRequest request;
    ASSERT_TRUE(root->TakeRequest(&request));
    EXPECT_EQ(request, CBackgroundRequest{});  // type 0: About
  }
  {
    // While an About box is open neither entry does anything.
    AboutLayer about("PLIMB2 Plug-In Editor", "1.0");
    root->SetAboutLayer(&about);
    gsv::PopupMenuScript script;
    script.Choose(1).Choose(0);
    Click(logo.left + 3, logo.top + 3);
    Click(logo.left + 3, logo.top + 3);
    EXPECT_EQ(script.calls().size(), 2u);
    EXPECT_EQ(root->PendingRequests(), 0u);
    EXPECT_EQ(midiModel.sent.size(), 32u);
    root->SetAboutLayer(nullptr);
  }
}

}  // namespace
