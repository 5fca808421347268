// The editor base hands a host a rectangle with both sides, or none: an empty rectangle (a host
// that sizes its X window to 0 x 0 dies of it) is never given out, nor opened.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvVstEditor.h"

namespace {

constexpr GsvNativeWindow kHostWindow = 0x2a00007;
void* HostWindow() { return reinterpret_cast<void*>(static_cast<uintptr_t>(kHostWindow)); }

class SizedEditor : public CGsvVstEditor {
 public:
  SizedEditor() : CGsvVstEditor(nullptr) {}
  ~SizedEditor() override { close(); }
  using CGsvVstEditor::SetEditorRect;
};

class EditorRectangle : public ::testing::Test {
 protected:
  void SetUp() override { plimb2::RunLoop::SetMainForTesting(&loop_); }
  void TearDown() override { plimb2::RunLoop::SetMainForTesting(nullptr); }
  plimb2::ManualClock clock_;
  plimb2::RunLoop loop_{&clock_};
};

TEST_F(EditorRectangle, AHostGetsARectangleWithBothSidesOrNone) {
  struct Case {
    const char* what;
    CGsvRect rect;
    bool handedOut;
  } cases[] = {
      {"the skin's size", {0, 0, 820, 600}, true},
      {"one pixel", {0, 0, 1, 1}, true},
      {"moved", {5, 7, 825, 607}, true},
      {"never set (0 x 0)", {0, 0, 0, 0}, false},
      {"no height", {0, 0, 820, 0}, false},
      {"no width", {10, 0, 10, 600}, false},
      {"upside down", {0, 600, 820, 0}, false},
      {"a width that cuts to 0 in 16 bits", {0, 0, 65536, 600}, false},
      {"a height that cuts below 0", {0, 0, 820, 40000}, false},
  };
  gsv::HeadlessContentViews views;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SizedEditor editor;
    editor.SetEditorRect(c.rect);
    ERect* rect = reinterpret_cast<ERect*>(&editor);  // anything but null: the answer must set it
    EXPECT_EQ(editor.getRect(&rect), c.handedOut);
    if (c.handedOut) {
      ASSERT_NE(rect, nullptr);
      EXPECT_GE(rect->right - rect->left, 1);
      EXPECT_GE(rect->bottom - rect->top, 1);
    } else {
      EXPECT_EQ(rect, nullptr);
    }
    // What cannot be handed out cannot be opened either; nothing is made for it.
    EXPECT_EQ(editor.open(HostWindow()), c.handedOut);
    EXPECT_EQ(views.LiveViews(), c.handedOut ? 1 : 0);
    editor.close();
  }
}

}  // namespace
