/*
 * Exercises the message box, the error log and the alert window's layout, none of them with a
 * window on a screen. In the box tests a MessageBoxScript stands in for the user: it queues button
 * presses, answers GsvMessageBox calls made while it is alive, and records each call's texts, type
 * and result. The layout tests turn a box type into AlertContent, pass that to LayoutAlert and
 * measure or paint the result on cairo image surfaces. Some tests change state of the whole
 * process, such as DISPLAY, the shared X connection or the log sink, and put it back before they
 * end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/AlertWindow.h"
#include "platform/x11/Connection.h"
#include "platform/x11/Text.h"
#include "toolkit/GsvErrorLog.h"
#include "toolkit/GsvMessageBox.h"

namespace {

using gsv::MessageBoxScript;

TEST(MessageBoxTest, ButtonsOfEachType) {
  using V = std::vector<std::string>;
  EXPECT_EQ(gsv::MessageBoxButtons(0), (V{"OK"}));
  EXPECT_EQ(gsv::MessageBoxButtons(1), (V{"OK", "Cancel"}));
  EXPECT_EQ(gsv::MessageBoxButtons(2), (V{"Yes", "No"}));
  // Every type outside 0 to 2, negative ones included, falls back to the three-button set.
  for (int other : {3, 4, 99, -1}) EXPECT_EQ(gsv::MessageBoxButtons(other), (V{"OK", "Cancel", "Don't Save"}));
}

// The result is the button's place in the type's list, counted from 1: "Don't Save" is third for
// type 3 and gives 3, "No" is second for type 2 and gives 2. A label that the type lacks gives -1,
// and case counts, so "yes" does not press "Yes".
TEST(MessageBoxTest, ResultOfEveryButtonOfEveryType) {
  struct Case {
    int type;
    const char* press;
    int result;
  } cases[] = {
      {0, "OK", 1},     {0, "Cancel", -1}, {1, "OK", 1},     {1, "Cancel", 2}, {1, "Don't Save", -1},
      {2, "Yes", 1},    {2, "No", 2},      {2, "OK", -1},    {3, "OK", 1},     {3, "Cancel", 2},
      {3, "Don't Save", 3}, {5, "Don't Save", 3}, {-1, "Cancel", 2}, {2, "yes", -1},
  };
  for (const Case& c : cases) {
    MessageBoxScript script;
    script.Press(c.press);
    EXPECT_EQ(GsvMessageBox("text", "caption", nullptr, c.type, 5), c.result) << c.type << " " << c.press;
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].result, c.result);
    EXPECT_EQ(script.calls()[0].buttons, gsv::MessageBoxButtons(c.type));
  }
}

TEST(MessageBoxTest, TextAndCaptionArriveCharacterForCharacter) {
  MessageBoxScript script;
  // Presses are used up in order, one per call: the first box gets "OK", the second "No". The %
  // sequences in the texts below must arrive unchanged, which shows that they are not treated as a
  // format.
  script.Press("OK").Press("No");
  EXPECT_EQ(GsvMessageBox("Receive All Prog Error\nTimeOut 100%s %d", "Error %s", nullptr, 0, 4), 1);
  EXPECT_EQ(GsvMessageBox("Rescan all the MIDI devices?", "PLIMB2 Editor", nullptr, 2, 5), 2);
  ASSERT_EQ(script.calls().size(), 2u);
  EXPECT_EQ(script.calls()[0].text, "Receive All Prog Error\nTimeOut 100%s %d");
  EXPECT_EQ(script.calls()[0].caption, "Error %s");
  EXPECT_EQ(script.calls()[0].style, 4);
  EXPECT_EQ(script.calls()[1].type, 2);
  EXPECT_EQ(script.pending(), 0u);
}

TEST(MessageBoxTest, AScriptThatRunsOutOrFailsGivesFailure) {
  MessageBoxScript script;
  // The queued failure is spent on the first call. The second finds the script empty, so it fails
  // too and puts the text and caption on standard error, where the question can be seen.
  script.Fail();
  EXPECT_EQ(GsvMessageBox("a", "b", nullptr, 1, 5), -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(GsvMessageBox("Transmit all?", "Question", nullptr, 1, 5), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Transmit all?"), std::string::npos);
  EXPECT_NE(err.find("Question"), std::string::npos);
  EXPECT_EQ(GsvMessageBox(nullptr, nullptr, nullptr, 0, 4), -1);  // null texts are empty ones
}

// The inner script answers while it is in scope and leaves the outer queue alone. Once it is gone,
// the outer "Cancel" is still there and gives 2.
TEST(MessageBoxTest, TheNewestScriptAnswers) {
  MessageBoxScript outer;
  outer.Press("Cancel");
  {
    MessageBoxScript inner;
    inner.Press("OK");
    EXPECT_EQ(GsvMessageBox("t", "c", nullptr, 1, 5), 1);
  }
  EXPECT_EQ(GsvMessageBox("t", "c", nullptr, 1, 5), 2);
}

TEST(MessageBoxTest, WithoutDisplayOrScriptItFailsAndSaysSoOnStandardError) {
  const char* saved = std::getenv("DISPLAY");
  // Copied because unsetenv may invalidate the pointer from getenv; afterwards saved only tells
  // whether the variable was set.
  const std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  // Drops the shared connection, as one opened by an earlier test could outlive the change to
  // DISPLAY. The second reset, after the call, keeps this test's failed state from reaching later
  // ones.
  plimb2::x11::Connection::ResetSharedForTesting();
  testing::internal::CaptureStderr();
  EXPECT_EQ(GsvMessageBox("EX-PCM Bank was changed.", "PLIMB2 Editor", nullptr, 0, 4), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("EX-PCM Bank was changed."), std::string::npos);
  EXPECT_NE(err.find("no display"), std::string::npos);
  plimb2::x11::Connection::ResetSharedForTesting();
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

TEST(MessageBoxTest, OffTheMainThreadItFailsWithoutTouchingTheScript) {
  plimb2::RunLoop::Main();  // this thread owns the loop
  MessageBoxScript script;
  script.Press("OK");
  int result = 0;
  testing::internal::CaptureStderr();
  // The join both waits for the call and makes the write to result visible here.
  std::thread([&] { result = GsvMessageBox("t", "c", nullptr, 0, 4); }).join();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  // The press is still queued, so the refusal came before the script was consulted.
  EXPECT_EQ(script.pending(), 1u);
}

TEST(ErrorLogTest, WritesNothingAndHandsMessagesToASink) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  GsvErrorLog("CGsvPopupMenu::Create() - %s");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  std::vector<std::string> seen;
  // The sink captures seen by reference, so it has to be taken out again before seen goes away.
  // The call returns the sink it replaces, and handing that back restores the earlier state;
  // "after" missing from seen proves it.
  GsvErrorLogSink previous = GsvSetErrorLogSink([&](const std::string& m) { seen.push_back(m); });
  GsvErrorLog("CGsvPopupMenu::Create() - %s");
  GsvErrorLog(nullptr);
  GsvSetErrorLogSink(std::move(previous));
  GsvErrorLog("after");
  EXPECT_EQ(seen, (std::vector<std::string>{"CGsvPopupMenu::Create() - %s", ""}));
}

// Layout of the alert window, without a display.
struct AlertCase {
  int type;
  std::string caption, text;
};

// Builds the content for a box type. The cancel button is the second one where there are several,
// "Cancel" or "No", and the lone "OK" of type 0 otherwise.
plimb2::x11::AlertContent ContentFor(const AlertCase& c) {
  plimb2::x11::AlertContent content;
  content.caption = c.caption;
  content.text = c.text;
  content.buttons = gsv::MessageBoxButtons(c.type);
  content.cancelButton = content.buttons.size() > 1 ? 1 : 0;
  return content;
}

TEST(AlertLayoutTest, ButtonsAndTextFitWithoutOverlap) {
  std::string longText;
  // The sentence is 31 characters, so this makes 1240, enough to force wrapping into many lines.
  for (int i = 0; i < 40; ++i) longText += "The file could not be written. ";
  const AlertCase cases[] = {
      {0, "Error", "Receive All Prog Error\nTimeOut"},
      {1, "PLIMB2 Editor", "Rescan all the MIDI devices?"},
      {2, "Question", "Save the changes?"},
      {3, "Save changes to \"A001 Grand Piano\"?", longText},
      {3, "", ""},
  };
  for (const AlertCase& c : cases) {
    const auto content = ContentFor(c);
    const auto layout = plimb2::x11::LayoutAlert(content);
    ASSERT_EQ(layout.buttonRects.size(), content.buttons.size());
    for (size_t i = 0; i < layout.buttonRects.size(); ++i) {
      const auto& r = layout.buttonRects[i];
      EXPECT_GE(r.x, 20);
      EXPECT_LE(r.x + r.w, layout.width - 20);
      EXPECT_LE(r.y + r.h, layout.height - 10);
      EXPECT_GE(r.y, layout.footerTop);
      for (size_t j = i + 1; j < layout.buttonRects.size(); ++j) {
        const auto& s = layout.buttonRects[j];
        // Only the horizontal spans are compared, so buttons must stand side by side; one above
        // another would count as an overlap.
        EXPECT_TRUE(r.x + r.w <= s.x || s.x + s.w <= r.x) << i << " overlaps " << j;
      }
    }
    // The default sits at the right end; "Don't Save" at the left.
    EXPECT_EQ(layout.buttonRects[0].x + layout.buttonRects[0].w, layout.width - 20);
    if (content.buttons.size() == 3) {
      EXPECT_EQ(layout.buttonRects[2].x, 20);
    }
    EXPECT_LE(layout.textTop + layout.textLines.size() * layout.textLineHeight, layout.footerTop);
  }
  const auto longLayout = plimb2::x11::LayoutAlert(ContentFor(cases[3]));
  EXPECT_GT(longLayout.textLines.size(), 5u);
  EXPECT_GT(longLayout.height, plimb2::x11::LayoutAlert(ContentFor(cases[1])).height);
}

TEST(AlertLayoutTest, LinesFitTheTextWidth) {
  const AlertCase c{3, "A caption long enough to need a second line when the window is at its narrowest width",
                    "Short line\nA much longer line of text that has to wrap somewhere along the way, because it "
                    "does not fit"};
  const auto layout = plimb2::x11::LayoutAlert(ContentFor(c));
  // A single pixel is enough: the surface exists only to give cairo a context for measuring text.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(s);
  // Widths depend on the font, so each block is measured in its own: bold at the caption size
  // here, regular at the text size further down. The limit of width minus 40 leaves 20 on either
  // side.
  plimb2::x11::UseSystemFont(cr, plimb2::x11::FontWeight::kBold, plimb2::x11::kAlertCaptionPx);
  EXPECT_GE(layout.captionLines.size(), 2u);
  for (const auto& line : layout.captionLines) EXPECT_LE(plimb2::x11::TextWidth(cr, line), layout.width - 40);
  plimb2::x11::UseSystemFont(cr, plimb2::x11::FontWeight::kRegular, plimb2::x11::kAlertTextPx);
  EXPECT_EQ(layout.textLines[0], "Short line");
  for (const auto& line : layout.textLines) EXPECT_LE(plimb2::x11::TextWidth(cr, line), layout.width - 40);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

TEST(AlertLayoutTest, HeadlessRender) {
  const AlertCase c{3, "Save changes to \"A001 Grand Piano\"?",
                    "Your changes will be lost if you don't save them. 100% of the edits since the last save are "
                    "kept only in the editor."};
  const auto content = ContentFor(c);
  const auto layout = plimb2::x11::LayoutAlert(content);
  // Uses the same layout that is painted, so the buttons land where it placed them.
  const auto buttons = plimb2::x11::AlertButtons(content, layout);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
  cairo_t* cr = cairo_create(s);
  plimb2::x11::PaintAlert(cr, layout, buttons);
  cairo_destroy(cr);
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  // Leaves a picture to look at; the path is joined at compile time, so PLIMB2_ARTEFACT_DIR must
  // be a string literal.
  EXPECT_EQ(cairo_surface_write_to_png(s, PLIMB2_ARTEFACT_DIR "/message-box-headless.png"), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
}

}  // namespace
