// The multi page of the write dialog: the destination is always the current song. The list
// above it offers nothing and is faint; the field holds the song's number, shows no text and
// takes no input; OK writes into that song.
#include <gtest/gtest.h>

#include "controls/XEDropdownList.h"
#include "pages/global_browsers/WriteRenameBrowsers.h"
#include "tests/editor/FrameCommandsFakes.h"
#include "toolkit/GsvCharEditText.h"

namespace {

using commands_test::Command;

class ConnectedModel : public commands_test::CommandModel {
 public:
  bool IsConnected() override { return true; }
};

class WriteSeqDialog : public commands_test::CommandsFixture {
 protected:
  WriteBrowser* Open() {
    CTabPageLayer* opened = nullptr;
    root->OpenModalPage({"Tab_BlueBrowser", 80162, 154, "Background_BlueBrowser_Small", false},
                        [&] { return new WriteBrowser(&model, 2, "Write SEQ"); }, &opened);
    return dynamic_cast<WriteBrowser*>(opened);
  }
  static CGsvControl* ById(CGsvWindowLayer* page, int id) {
    for (int i = 0; i < page->GetControlCount(); ++i)
      if (CGsvControl* c = page->GetControl(i); c && c->GetId() == id) return c;
    return nullptr;
  }
  ConnectedModel model;
};

TEST_F(WriteSeqDialog, TheDestinationIsTheCurrentSongAndCannotBeChanged) {
  for (const uint8_t song : {uint8_t{0}, uint8_t{3}, uint8_t{127}}) {
    SCOPED_TRACE(static_cast<int>(song));
    model.linkMode = 4;
    model.current = {0, song};
    model.commands.clear();
    WriteBrowser* page = Open();
    ASSERT_NE(page, nullptr);

    auto* list = dynamic_cast<XEDropdownList*>(ById(page, WriteBrowser::kPlaceholderId));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_FALSE(list->IsEnabled());
    EXPECT_FLOAT_EQ(list->GetDisabledOpacity(), 0.3f);

    CGsvCtrlCharEditText* field = page->GetDestinationField();
    ASSERT_EQ(ById(page, WriteBrowser::kDestinationId), field);
    EXPECT_TRUE(field->IsVisible());
    EXPECT_FALSE(field->IsEnabled());
    EXPECT_FLOAT_EQ(field->GetDisabledOpacity(), 0.8f);
    EXPECT_EQ(field->GetMin(), 0);
    EXPECT_EQ(field->GetMax(), 127);
    EXPECT_EQ(field->GetValue(), song);
    EXPECT_STREQ(field->GetData(), "");
    EXPECT_TRUE(page->OnControlDblClk(field, 1, 1, 0));

    // A report from the list changes nothing on this page.
    page->OnControlValueChanged(list, 1);
    EXPECT_EQ(field->GetValue(), song);
    EXPECT_STREQ(field->GetData(), "");

    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    page->OnControlClicked(page->GetOkSwitch(), 1, 1, 0);
    EXPECT_EQ(model.commands, (std::vector<Command>{{5, 4, 0, song, 0}}));
    root->CloseModal();
  }
}

}  // namespace
