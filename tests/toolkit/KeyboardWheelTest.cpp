// The keyboard: the front panel's tables, lighting notes, the note order of presses and glissandi,
// drawing only the segments that changed; the wheel: steps, spring-back and frames.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/toolkit/ControlSupport.h"
#include "toolkit/GsvControllerKeyboard.h"
#include "toolkit/GsvKeyboard.h"
#include "toolkit/GsvWheel.h"

namespace {

using namespace toolkit_test;
namespace kb = gsv_controller_keyboard;

// Checks the keyboard's lookup tables on their own, then drives CGsvCtrlKeyboard and CGsvCtrlWheel
// with simulated mouse gestures. The tables built here also feed the keyboard fixture, so a fault
// in them shows up in the gesture and drawing tests too. Gestures run Press, DragTo, Release, and
// the controls report into a shared journal. log.Take() empties that journal, so each comparison
// covers just the events since the previous Take. Drawing is checked through the window's dirty
// list and through pixels whose colour FrameOf turns back into a picture number.
TEST(ControllerKeyboard, EveryNotesPixelsLieInItsSegmentsAndTheNotesRunInOrder) {
  const GsvControllerKeyboardData data = GsvMakeControllerKeyboardData();
  ASSERT_EQ(data.notes.size(), 88u);
  ASSERT_EQ(data.segments.size(), 52u);
  ASSERT_EQ(data.noteMap.size(), 676u * 70u);
  EXPECT_EQ(data.segments.back().right, 676);
  // Together with the last right edge of 676, this shows that the segments touch without gaps or
  // overlaps; right edges are exclusive.
  for (size_t s = 1; s < data.segments.size(); ++s) EXPECT_EQ(data.segments[s].left, data.segments[s - 1].right);

  // Each note's pixels, in every row, lie in the segments it lights.
  std::vector<int> left(88, 676), right(88, -1);
  for (int y = 0; y < 70; ++y) {
    int previous = -1;
    for (int x = 0; x < 676; ++x) {
      const int n = data.noteMap[static_cast<size_t>(y) * 676 + x];
      // This has to be an ASSERT, because n indexes data.notes on the next line.
      ASSERT_LT(n, 88) << x << "," << y;  // no pixel without a note
      const CGsvKeyboardNote& note = data.notes[n];
      const int from = data.segments[note.firstSegment].left;
      // A secondSegment of -1 means the note lights one segment, so its right limit then comes
      // from the first.
      const int to = data.segments[note.secondSegment >= 0 ? note.secondSegment : note.firstSegment].right;
      ASSERT_TRUE(x >= from && x < to) << "note " << n << " at " << x << "," << y;
      // Left to right the notes rise.
      ASSERT_GE(n, previous) << x << "," << y;
      previous = n;
      left[n] = std::min(left[n], x);
      right[n] = std::max(right[n], x);
    }
  }
  // The notes of a segment set different bits, so a picture shows any of them on or off.
  std::vector<int> bits(52, 0);
  for (int n = 0; n < 88; ++n) {
    const CGsvKeyboardNote& note = data.notes[n];
    const bool black = kb::IsBlack(kb::kBaseNote + n);
    // White keys use bit 1 or 2 and black keys 4, so a segment's state runs from 0 to 7, one value
    // for each of the eight pictures.
    EXPECT_EQ(note.bits, black ? 4 : (note.bits == 2 ? 2 : 1)) << n;
    // Black keys light one segment and white keys two, except the topmost white key, index 87,
    // which has no segment to its right.
    EXPECT_EQ(note.secondSegment == -1, black || n == 87) << n;
    for (int s : {note.firstSegment, note.secondSegment}) {
      if (s < 0) continue;
      // Test before merging: a bit already present would mean that two notes of this segment could
      // not be lit separately.
      EXPECT_EQ(bits[s] & note.bits, 0) << "segment " << s << " note " << n;
      bits[s] |= note.bits;
    }
  }
  // White keys alternate bits 2 and 1, from 2.
  for (int n = 0, white = 0; n < 88; ++n) {
    // Skipping black keys leaves the white counter alone, so the alternation follows white keys
    // and not note indices.
    if (kb::IsBlack(kb::kBaseNote + n)) continue;
    EXPECT_EQ(data.notes[n].bits, white++ % 2 == 0 ? 2 : 1) << n;
  }
  // The lower rows hold the 52 white keys in 13-pixel runs.
  EXPECT_EQ(data.noteMap[static_cast<size_t>(69) * 676 + 12], 0);
  EXPECT_EQ(data.noteMap[static_cast<size_t>(69) * 676 + 13], 2);  // B0 follows A0 under A#0
}

// Puts a full 88-note keyboard at a non-zero origin, so view and local coordinates differ: a press
// at view (311, 110) is reported as local (301, 10).
class KeyboardTest : public ControlFixture {
 protected:
  static constexpr int kLeft = 10, kTop = 100;

  void SetUp() override {
    ControlFixture::SetUp();
    // Picture k of the key bitmap is filled with FrameColour(k).
    keys = MakeStrip(676, 70, 8);
    data = GsvMakeControllerKeyboardData();
    const CGsvKeyboardParams p = data.Params(kLeft, kTop, keys.get());
    ASSERT_TRUE(keyboard.Create(&p, 80177, 0));
    Place(keyboard);
  }
  // A local point on note index n's upper run.
  int RunX(int n) const { return kb::kRunStart[n] + 2; }
  // Pass 1 for which only with a note that has a second segment; black keys and index 87 hold -1
  // there.
  int StateOfNote(int n, int which) const {
    const CGsvKeyboardNote& note = data.notes[n];
    return keyboard.SegmentState(which == 0 ? note.firstSegment : note.secondSegment);
  }

  // Members are destroyed in reverse order, so the bitmap and tables declared before the keyboard
  // outlive it.
  std::unique_ptr<CGsvBmp> keys;
  GsvControllerKeyboardData data;
  CGsvCtrlKeyboard keyboard;
};

TEST_F(KeyboardTest, CreateRefusesMissingOrInconsistentTables) {
  CGsvCtrlKeyboard k;
  EXPECT_FALSE(k.Create(nullptr, 1, 0));
  CGsvKeyboardParams p = data.Params(0, 0, nullptr);
  EXPECT_FALSE(k.Create(&p, 1, 0));
  std::vector<CGsvKeyboardNote> bad = data.notes;
  // Valid segment indices are 0 to 51, so 52 is the first one out of range.
  bad[3].secondSegment = 52;
  p = data.Params(0, 0, keys.get());
  p.notes = bad.data();
  EXPECT_FALSE(k.Create(&p, 1, 0));
  // The record is rebuilt so that the missing note map is its only fault.
  p = data.Params(0, 0, keys.get());
  p.noteMap = nullptr;
  EXPECT_FALSE(k.Create(&p, 1, 0));
  EXPECT_FALSE(k.IsCreated());
  EXPECT_EQ(keyboard.GetWidth(), 676);
  EXPECT_EQ(keyboard.GetHeight(), 70);
  for (int s = 0; s < 52; ++s) EXPECT_TRUE(keyboard.SegmentNeedsDrawing(s));
}

TEST_F(KeyboardTest, SetValueLightsANotesSegmentsAndClearsOnlyItsBits) {
  // MIDI 60 is note index 39, a white key; 61 is the black key in its second segment.
  const int white = 39, black = 40;
  // The shared-segment checks below depend on this overlap of the two keys.
  ASSERT_EQ(data.notes[black].firstSegment, data.notes[white].secondSegment);
  const int whiteBit = data.notes[white].bits;
  keyboard.SetDirty(false);
  // The top bit means note on and the low bits carry the MIDI number; the same number without the
  // top bit turns the note off.
  keyboard.SetValue(static_cast<int>(0x80000000u | 60), true);
  EXPECT_TRUE(keyboard.IsDirty());
  EXPECT_EQ(StateOfNote(white, 0), whiteBit);
  EXPECT_EQ(StateOfNote(white, 1), whiteBit);
  keyboard.SetValue(static_cast<int>(0x80000000u | 61), true);
  // Index 39 is white key 23 counted from 0, so its bit is 1, and with the black key's 4 the
  // shared segment reaches state 5.
  EXPECT_EQ(StateOfNote(white, 1), whiteBit | 4);
  keyboard.SetValue(60, true);  // the white key goes off; the black one stays lit
  EXPECT_EQ(StateOfNote(white, 0), 0);
  EXPECT_EQ(StateOfNote(white, 1), 4);
  keyboard.SetValue(61, false);
  EXPECT_EQ(StateOfNote(white, 1), 0);
  // Notes outside the keyboard change nothing.
  keyboard.Update(true, false);
  // 20 and 109 lie just outside the range 21 to 108. The forced update above cleared the marks, so
  // a mark found here would come from one of these calls.
  for (uint32_t v : {20u, 109u, 0x80000000u | 200u, 0x80000000u | 20u}) {
    keyboard.SetValue(static_cast<int>(v), true);
    for (int s = 0; s < 52; ++s) EXPECT_FALSE(keyboard.SegmentNeedsDrawing(s)) << v;
  }
}

// Follows one held gesture across keys, off the keyboard and back. The new note's on comes before
// the old note's off, so the notes overlap.
TEST_F(KeyboardTest, AGlissandoSoundsEachNewNoteBeforeReleasingThePreviousOne) {
  Press(kLeft + RunX(39), kTop + 10);
  EXPECT_EQ(log.Take(), (Journal{"Clicked(301,10,0)", "Begin", "Value(60|P)"}));
  EXPECT_TRUE(mouse->HasCapture(&keyboard));
  DragTo(kLeft + RunX(39) + 3, kTop + 12);  // the same note
  DragTo(kLeft + RunX(40), kTop + 10);
  EXPECT_EQ(log.Take(), (Journal{"Value(61|P)", "Value(60)"}));
  DragTo(kLeft + RunX(40), kTop - 5);  // off the keyboard: the note off, nothing else
  // Above the keys the column no longer matters: crossing to another key's x reports nothing, and
  // the capture keeps the drags coming.
  DragTo(kLeft + RunX(41), kTop - 5);
  EXPECT_EQ(log.Take(), (Journal{"Value(61)"}));
  // 13 * 23 + 4 = 303, the fifth pixel of white key 23's run. No note is held by now, so re-entry
  // gives a note on with no note off before it.
  DragTo(kLeft + 13 * 23 + 4, kTop + 60);  // back onto a white key in the lower rows
  EXPECT_EQ(keyboard.GetLastNote(), data.noteMap[static_cast<size_t>(60) * 676 + 13 * 23 + 4]);
  Release(kLeft + 13 * 23 + 4, kTop + 60);
  Journal j = log.Take();
  // Index 0 is MIDI note 21, so adding 21 turns a map entry into the reported number.
  const int lower = 21 + data.noteMap[static_cast<size_t>(60) * 676 + 13 * 23 + 4];
  EXPECT_EQ(j, (Journal{"Value(" + std::to_string(lower) + "|P)", "Value(" + std::to_string(lower) + ")", "End"}));
  EXPECT_FALSE(mouse->GetCapture());
  EXPECT_EQ(keyboard.GetLastNote(), CGsvCtrlKeyboard::kNoNote);
}

TEST_F(KeyboardTest, ThePressTakesTheCaptureOffTheKeysAndTrackingBeginsWithTheFirstNote) {
  // A keyboard of two notes whose map has a pixel of none.
  std::vector<CGsvKeyboardSegment> segments{{0, 0, 10, 10}, {10, 0, 20, 10}};
  // Both notes may use bit 1 because they share no segment.
  std::vector<CGsvKeyboardNote> notes{{0, -1, 1}, {1, -1, 1}};
  std::vector<uint8_t> map(20 * 10, 0);
  // Columns 0 to 9 hold note 0, columns 10 and 11 no note, and columns 12 to 19 note 1.
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) map[static_cast<size_t>(y) * 20 + x] = x < 12 ? CGsvCtrlKeyboard::kNoNote : 1;
  auto pictures = MakeStrip(20, 10, 8);
  CGsvKeyboardParams p;
  p.x = 400;
  p.y = 10;
  p.keyBitmap = pictures.get();
  p.noteCount = 2;
  p.segmentCount = 2;
  p.segments = segments.data();
  p.notes = notes.data();
  p.noteMap = map.data();
  // Index 0 is reported as 48 and index 1 as 49.
  p.baseNote = 48;
  CGsvCtrlKeyboard small;
  ASSERT_TRUE(small.Create(&p, 1, 0));
  EXPECT_EQ(small.GetHeight(), 10);  // the bitmap's height / 8
  Place(small);
  Press(411, 15);  // no note there
  EXPECT_EQ(log.Take(), (Journal{"Clicked(11,5,0)"}));
  EXPECT_TRUE(mouse->HasCapture(&small));
  DragTo(415, 15);
  DragTo(405, 15);
  Release(405, 15);
  // Begin waits for the first note at local x 15, not for the press. From there the usual order
  // holds: 48 sounds before 49 is released.
  EXPECT_EQ(log.Take(), (Journal{"Begin", "Value(49|P)", "Value(48|P)", "Value(49)", "Value(48)", "End"}));
  // A press and release off the keys reports nothing at all.
  Press(411, 15);
  Release(411, 15);
  // Without a Begin there is no End either, so the two stay paired.
  EXPECT_EQ(log.Take(), (Journal{"Clicked(11,5,0)"}));
}

TEST_F(KeyboardTest, LosingTheCaptureOrTheControlReleasesTheNoteHeld) {
  Press(kLeft + RunX(10), kTop + 10);
  log.Take();
  Journal otherJournal;
  RecordingControl other("O", otherJournal);
  // Handing the capture to another control ends the gesture with no button release: the held note
  // goes off first, then End is reported.
  mouse->SetCapture(&other);
  EXPECT_EQ(log.Take(), (Journal{"Value(31)", "End"}));
  mouse->ReleaseCapture();
  view.Release(CGsvHeadlessView::kLeftButton, 0, 0);
  {
    // The inner scope destroys this keyboard while its note is held. It sits 80 pixels lower,
    // clear of the fixture's keyboard, which is 70 high.
    CGsvCtrlKeyboard k;
    const CGsvKeyboardParams p = data.Params(kLeft, kTop + 80, keys.get());
    ASSERT_TRUE(k.Create(&p, 2, 0));
    Place(k);
    Press(kLeft + RunX(0), kTop + 90);
    log.Take();
  }
  EXPECT_EQ(log.Take(), (Journal{"Value(21)", "End"}));
}

TEST_F(KeyboardTest, OnlyTheSegmentsThatChangedAreDrawnAndTheirBandInvalidated) {
  // Drops rectangles left over from set-up, so the list holds only what the following updates add.
  window.FlushDirtyRects();
  window.SetDirtyRectMode(CGsvWindow::kDirtyList);
  keyboard.Update(false, false);  // everything marked at Create
  ASSERT_EQ(window.GetDirtyList().size(), 1u);
  EXPECT_EQ(window.GetDirtyList()[0].left, kLeft);
  EXPECT_EQ(window.GetDirtyList()[0].right, kLeft + 676);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + 300, kTop + 30)), 0);
  window.FlushDirtyRects();

  const int white = 39;
  const CGsvKeyboardNote& note = data.notes[white];
  keyboard.SetValue(static_cast<int>(0x80000000u | 60), true);
  keyboard.Update(false, false);
  // The note's two segments touch and are invalidated as one full-height band, not as two
  // rectangles.
  ASSERT_EQ(window.GetDirtyList().size(), 1u);
  EXPECT_EQ(window.GetDirtyList()[0].left, kLeft + data.segments[note.firstSegment].left);
  EXPECT_EQ(window.GetDirtyList()[0].right, kLeft + data.segments[note.secondSegment].right);
  EXPECT_EQ(window.GetDirtyList()[0].top, kTop);
  EXPECT_EQ(window.GetDirtyList()[0].bottom, kTop + 70);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + data.segments[note.firstSegment].left, kTop + 69)), note.bits);
  // The right edge is exclusive: right - 1 is the last changed column, and the next column must
  // still show picture 0.
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + data.segments[note.secondSegment].right - 1, kTop)), note.bits);
  EXPECT_EQ(FrameOf(LayerPixel(kLeft + data.segments[note.secondSegment].right, kTop)), 0);
  window.FlushDirtyRects();
  // Nothing marked: nothing drawn, nothing invalidated; a forced update draws all again.
  keyboard.SetDirty(true);
  // The control's dirty flag alone marks no segment, so an unforced update has nothing to draw.
  keyboard.Update(false, false);
  EXPECT_TRUE(window.GetDirtyList().empty());
  keyboard.Update(true, false);
  EXPECT_EQ(window.GetDirtyList().size(), 1u);
  EXPECT_EQ(keyboard.DrawnRight() - keyboard.DrawnLeft(), 676);
}

// --- the wheel ---

class WheelTest : public ControlFixture {
 protected:
  // The range 0 to 1270 in steps of 10 gives 128 positions, one for each frame of the strip.
  void Make(CGsvCtrlWheel& w, int x, int rest, bool springBack) {
    CGsvWheelParams p;
    p.x = x;
    p.y = 50;
    p.strip = strip.get();
    p.frameCount = 128;
    p.minimum = 0;
    p.maximum = 1270;
    p.step = 10;
    p.restValue = rest;
    p.springBack = springBack;
    ASSERT_TRUE(w.Create(&p, 80178, 0));
    Place(w);
  }
  std::unique_ptr<CGsvBmp> strip = MakeStrip(20, 68, 128);
};

// The cases share two wheels and run in order. Pitch returns to 640 after each release, while
// modulation carries its value on: 640, then 690, then 1270.
TEST_F(WheelTest, ThePitchWheelSpringsBackAndTheModulationWheelStays) {
  CGsvCtrlWheel pitch, modulation;
  Make(pitch, 77, 640, true);
  Make(modulation, 101, 0, false);
  pitch.SetValue(640, false);
  modulation.SetValue(640, false);
  struct Case {
    const char* what;
    CGsvCtrlWheel* wheel;
    int steps, dy;
    unsigned state;
    Journal reports;
  } cases[] = {
      {"pitch up ten pixels", &pitch, 1, -10, 0, {"Begin", "Value(740)", "Value(640)", "End"}},
      {"pitch down in three steps", &pitch, 3, 1, 0, {"Begin", "Value(630)", "Value(620)", "Value(610)", "Value(640)", "End"}},
      {"pitch with shift", &pitch, 2, -1, ShiftMask, {"Begin", "Value(641)", "Value(642)", "Value(640)", "End"}},
      {"modulation up", &modulation, 1, -5, 0, {"Begin", "Value(690)", "End"}},
      {"modulation far up: the maximum", &modulation, 1, -100, 0, {"Begin", "Value(1270)", "End"}},
      {"a press alone reports no value", &modulation, 0, 0, 0, {"Begin", "End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int x = c.wheel->GetRect().left + 5;
    int y = 80;
    Press(x, y);
    // Each pixel upwards adds one step of 10, so ten pixels in one drag give a single report of
    // 740; with shift a pixel counts 1.
    for (int i = 0; i < c.steps; ++i) DragTo(x, y += c.dy, c.state);
    Release(x, y);
    Journal reports;
    for (const std::string& e : log.Take())
      if (e.rfind("Clicked", 0) != 0) reports.push_back(e);
    EXPECT_EQ(reports, c.reports);
  }
}

// A drag from between two steps first goes to the next multiple in its direction: 645 gives 650
// upwards and 640 downwards, not 655 or 635. Shift skips the alignment and gives 646.
TEST_F(WheelTest, DragsFirstAlignToTheStepAndCommandSetsTheDefault) {
  CGsvCtrlWheel w;
  Make(w, 77, 0, false);
  struct Case {
    int value, dy;
    unsigned state;
    int reported;
  } cases[] = {{645, -1, 0, 650}, {645, 1, 0, 640}, {645, -1, ShiftMask, 646}, {640, -1, 0, 650}, {5, 3, 0, 0}};
  for (const Case& c : cases) {
    w.SetValue(c.value, false);
    Press(82, 80);
    DragTo(82, 80 + c.dy, c.state);
    Release(82, 80 + c.dy);
    Journal j = log.Take();
    // Clicked, Begin, Value and End. This wheel does not spring back, so the release adds no
    // second value and index 2 is the drag's report.
    ASSERT_EQ(j.size(), 4u) << c.value;
    EXPECT_EQ(j[2], "Value(" + std::to_string(c.reported) + ")") << c.value;
  }
  log.hasDefault = true;
  log.defaultValue = 640;
  w.SetValue(0, false);
  Press(82, 80, ControlMask);
  // The default is fetched after Begin and changes the value to 640 without a Value report; the
  // same gesture then drags on from there.
  EXPECT_EQ(log.Take(), (Journal{"Clicked(5,30,2)", "Begin", "Default"}));
  EXPECT_EQ(w.GetValue(), 640);
  DragTo(82, 79);
  EXPECT_EQ(log.Take(), (Journal{"Value(650)"}));
  Release(82, 79);
}

TEST_F(WheelTest, FramesFollowTheValueAndTheAreaIsBlackWithoutABackground) {
  CGsvCtrlWheel w;
  Make(w, 77, 640, true);
  struct Case {
    // The frame is the value divided by 10, rounded down, so 9 still shows frame 0. 5000 is beyond
    // the maximum and shows the last frame, 127.
    int value, frame;
  } cases[] = {{1270, 127}, {640, 64}, {0, 0}, {9, 0}, {10, 1}, {5000, 127}};
  for (const Case& c : cases) {
    w.SetValue(c.value, true);
    EXPECT_EQ(w.FrameIndex(), c.frame) << c.value;
    w.Update(false, false);
    EXPECT_EQ(FrameOf(LayerPixel(80, 60)), c.frame) << c.value;
  }
  // A strip with transparent pixels shows black under them.
  auto clear = MakeBitmap(20, 68 * 128);
  CGsvCtrlWheel dark;
  CGsvWheelParams p;
  p.x = 300;
  p.y = 50;
  p.strip = clear.get();
  p.frameCount = 128;
  p.maximum = 1270;
  ASSERT_TRUE(dark.Create(&p, 1, 0));
  Place(dark);
  dark.Update(true, false);
  EXPECT_TRUE(NearPixel(LayerPixel(305, 60), 0xFF000000, 1)) << Hex(LayerPixel(305, 60));
  CGsvCtrlWheel none;
  EXPECT_FALSE(none.Create(nullptr, 1, 0));
  p.strip = nullptr;
  EXPECT_FALSE(none.Create(&p, 1, 0));
  // The strip is put back so that the zero frame count alone causes the refusal.
  p.strip = clear.get();
  p.frameCount = 0;
  EXPECT_FALSE(none.Create(&p, 1, 0));
}

}  // namespace
