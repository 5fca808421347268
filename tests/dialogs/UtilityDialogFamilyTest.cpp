// What every utility dialog does the same way: its buttons, Cancel, a single run of OK, the
// frame kept while the command runs, the alert's caption, and the opening from the play page's
// menu.
#include "tests/dialogs/DialogsOnSimFixture.h"

#include <algorithm>

#include <typeinfo>

#include "tests/pages/PageShot.h"

namespace dialogtest {
namespace {

using Family = DialogsOnSimulator;

constexpr int kCommands[] = {1002, 1005, 1004, 1033, 1034, 1035, 1039, 1040, 1041, 1080, 1020, 1075,
                             1069, 1070, 1055, 1056, 1057, 1058, 1061, 1065, 1066, 1071, 1072};

TEST_F(Family, EveryDialogShowsOkAndCancelAndCancelNeverCallsTheModel) {
  for (int command : kCommands) {
    SCOPED_TRACE(command);
    ASSERT_NE(Open(command), nullptr);
    CGsvCtrlSwitch* ok = dialog->GetOkButton();
    CGsvCtrlSwitch* cancel = dialog->GetCancelButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetId(), 1010);
    EXPECT_EQ(cancel->GetId(), 1011);
    EXPECT_EQ(ok->GetRect().left, 140);
    EXPECT_EQ(ok->GetRect().top, 385);
    EXPECT_EQ(cancel->GetRect().left, 49);
    EXPECT_EQ(cancel->GetRect().top, 385);
    EXPECT_TRUE(ok->IsEnabled() && ok->IsVisible());
    EXPECT_TRUE(cancel->IsEnabled() && cancel->IsVisible());
    EXPECT_EQ(ok->GetValue(), 1);
    EXPECT_EQ(cancel->GetValue(), 1);
    // No control of a dialog is bound to a parameter.
    EXPECT_EQ(dialog->GetBindingCount(), 0u);
    std::string name = "dialog-" + std::to_string(command) + "-" + dialog->GetPageName(), error;
    std::replace(name.begin(), name.end(), ' ', '-');
    EXPECT_TRUE(pagetest::WritePageShot(view, *dialog, name, &error)) << error;
    gsv::MessageBoxScript script;
    ClickOn(cancel);
    ASSERT_NE(root->GetModalLayer(), nullptr);
    EXPECT_TRUE(root->GetModalLayer()->IsFinished());
    Tick();
    EXPECT_EQ(root->GetModalLayer(), nullptr);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(script.calls().empty());
  }
}

// While the command runs (its progress loop may tick the frame), a click beside the dialog, a
// second OK and a Cancel change nothing: the command runs once and the dialog stays until it
// returns.
TEST_F(Family, OkRunsTheCommandOnceAndTheDialogOutlivesItsCommand) {
  ASSERT_NE(Open(1066), nullptr);
  UtilityDialogPage* open = dialog;
  ModalLayer* modal = root->GetModalLayer();
  bool checked = false;
  recorder->during = [&] {
    EXPECT_TRUE(modal->IsBusy());
    EXPECT_FALSE(open->GetOkButton()->IsEnabled());
    EXPECT_FALSE(open->GetCancelButton()->IsEnabled());
    open->OnControlClicked(open->GetOkButton(), 0, 0, 0);
    open->RunCommand();
    open->OnControlClicked(open->GetCancelButton(), 0, 0, 0);
    view.Press(CGsvHeadlessView::kLeftButton, 2, 2);
    view.Release(CGsvHeadlessView::kLeftButton, 2, 2);
    root->OnIdle(16);
    EXPECT_EQ(root->GetModalLayer(), modal);
    EXPECT_EQ(root->GetModalTab()->GetPage(0)->GetPageLayer(), open);
    checked = true;
  };
  gsv::MessageBoxScript script;
  PressOk();
  EXPECT_TRUE(checked);
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_TRUE(script.calls().empty());
}

// A host may close the editor from within the command's loops: the dialog goes with it, and the
// rest of the sequence (the alert, the close) is skipped.
TEST_F(Family, TheEditorClosingWhileTheCommandRunsEndsTheSequence) {
  ASSERT_NE(Open(1034), nullptr);  // a refused swap would show an alert
  recorder->during = [&] { CloseEditor(); };
  gsv::MessageBoxScript script;
  ClickOn(dialog->GetOkButton());
  loop.RunUntilIdle();
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_TRUE(script.calls().empty());
  root = nullptr;  // gone with the editor
}

TEST_F(Family, AFailureShowsItsTextOnceUnderTheEditorsCaptionAndCloses) {
  ASSERT_NE(Open(1034), nullptr);  // IFX1 with itself: refused by the model
  gsv::MessageBoxScript script;
  script.Press("OK");
  PressOk();
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "Swap IFX Error!");
  EXPECT_EQ(script.calls()[0].caption, "PLIMB2 Plug-In Editor");
  EXPECT_EQ(script.calls()[0].type, 0);
  EXPECT_EQ(recorder->calls, (std::vector<Call>{{17, 0, 0, 0, 0, false}}));
}

// A mode change or the editor's close while a dialog is open leaves nothing behind.
TEST_F(Family, AModeChangeOrTheEditorsCloseWithADialogOpenLeavesNothingBehind) {
  ASSERT_NE(Open(1039), nullptr);
  SetMode(0);  // the frame closes the stack
  Tick();
  EXPECT_EQ(root->GetModalTab(), nullptr);
  EXPECT_EQ(root->GetModalLayer(), nullptr);
  ASSERT_NE(Open(1080), nullptr);
  Choose(0, 1);
  CloseEditor();
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Family, ThePlayPagesMenuOpensItsCopyDialogs) {
  const struct {
    int command;
    const char* label;
    const std::type_info& type;
  } cases[] = {{1002, "Copy Oscillator...", typeid(CopyOSCBrowser)},
               {1039, "Copy Arpeggiator...", typeid(CopyARPBrowserLayer)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    root->RunPageMenuCommand(c.command, c.label);
    Tick();
    ASSERT_NE(root->GetModalTab(), nullptr);
    CGsvWindowLayer* page = root->GetModalTab()->GetPage(0)->GetPageLayer();
    EXPECT_EQ(typeid(*page), c.type);
    root->CloseModal();
  }
}

}  // namespace
}  // namespace dialogtest
