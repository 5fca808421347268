// The play page's menu, opened with the page menu button as a user does, runs the file and
// transfer commands against the simulated instrument: a save and a load in a temporary folder,
// a receive and a transmit of the whole memory, checked byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pages/ProgPlayFixture.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvPopupMenu.h"

namespace {

using pagetest::ProgPlayPage;
using synthtest::Bytes;
namespace img = Q52730::image;

constexpr int kPageMenuButton = 80167;
constexpr int32_t kProgramsSize = img::kUserProgramBankCount * img::kProgramBankSize;

class ProgPlayMenu : public ProgPlayPage {
 protected:
  void SetUp() override {
    ProgPlayPage::SetUp();
    char dir[] = "/tmp/plimb2-menu-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    folder = dir;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    ProgPlayPage::TearDown();
  }
  // Opens the page menu with its button; the items it offered, with index chosen (-1: dismissed).
  std::vector<std::string> OpenMenu(int index) {
    CGsvControl* button = root->FindControl(kPageMenuButton, 0);
    EXPECT_NE(button, nullptr);
    if (!button) return {};
    gsv::PopupMenuScript script;
    if (index < 0)
      script.Dismiss();
    else
      script.Choose(index);
    const CGsvRect& r = button->GetRect();
    CGsvPoint p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_TRUE(root->ClientToScreen(p));
    EXPECT_TRUE(view.ScreenToView(p));
    view.Press(CGsvHeadlessView::kLeftButton, p.x, p.y);
    view.Release(CGsvHeadlessView::kLeftButton, p.x, p.y);
    EXPECT_EQ(script.calls().size(), 1u);
    return script.calls().empty() ? std::vector<std::string>{} : script.calls()[0].items;
  }
  // Chooses the entry of the page menu with this label; false when the menu has none.
  bool Choose(const std::string& label) {
    const std::vector<std::string> items = OpenMenu(-1);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == label) {
        OpenMenu(static_cast<int>(i));
        loop.RunUntilIdle();
        Tick();
        return true;
      }
    ADD_FAILURE() << "no entry " << label;
    return false;
  }
  Bytes Programs(const uint8_t* image) {
    return Bytes(image + img::ProgramOffset(0, 0), image + img::ProgramOffset(0, 0) + kProgramsSize);
  }
  Bytes ModelImage() { return Bytes(Model().GetImage(), Model().GetImage() + img::kImageSize); }
  // The data the whole-memory transfers carry in program mode: the global data, favorites, drum
  // kits, arpeggio patterns, programs and combinations, and the current program. (The songs go
  // only where they exist on the instrument, and the current-sound records are the editor's.)
  static bool Transferred(size_t offset) {
    return offset < static_cast<size_t>(img::kMultiBankOffset) ||
           (offset >= static_cast<size_t>(img::kCurrentProgramOffset) &&
            offset < static_cast<size_t>(img::kCurrentProgramOffset + img::kProgramSize));
  }
  // The byte ranges of the transferred data where the image and the instrument's memory differ, as "offset+length".
  std::vector<std::string> Differences() {
    const Bytes mine = ModelImage(), theirs = sim.Memory().ToImage();
    std::vector<std::string> out;
    if (mine.size() != theirs.size()) return {"sizes " + std::to_string(mine.size()) + " " + std::to_string(theirs.size())};
    for (size_t i = 0; i < mine.size(); ++i) {
      if (mine[i] == theirs[i] || !Transferred(i)) continue;
      size_t end = i;
      while (end < mine.size() && mine[end] != theirs[end]) ++end;
      out.push_back(std::to_string(i) + "+" + std::to_string(end - i));
      i = end;
    }
    return out;
  }
  static std::vector<std::string> Texts(const gsv::MessageBoxScript& boxes) {
    std::vector<std::string> out;
    for (const gsv::MessageBoxCall& call : boxes.calls()) out.push_back(call.text);
    return out;
  }

  std::string folder;
};

// Save writes every program to the file the panel names; Load brings them back into the image
// after they were changed.
TEST_F(ProgPlayMenu, SaveThenLoadThroughTheMenuKeepsThePrograms) {
  const std::string path = folder + "/programs.PMB2apr";
  const Bytes saved = Programs(Model().GetImage());
  {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    gsv::FilePanelScript panels;
    panels.ChooseType(1);  // "All Prog (*.PMB2apr)"
    panels.Choose(path);
    ASSERT_TRUE(Choose("Save..."));
    EXPECT_EQ(panels.requests().size(), 2u);
    EXPECT_TRUE(boxes.calls().empty()) << ::testing::PrintToString(Texts(boxes));
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_GT(std::filesystem::file_size(path), static_cast<uintmax_t>(0));

  uint8_t* image = Model().GetImage();
  image[img::ProgramOffset(2, 7) + 40] ^= 0x5A;
  image[img::ProgramOffset(0, 0) + 3] ^= 0x21;
  ASSERT_NE(Programs(image), saved);
  {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK").Press("OK");
    gsv::FilePanelScript panels;
    panels.Choose(path);
    ASSERT_TRUE(Choose("Load..."));
    EXPECT_EQ(panels.requests().size(), 1u);
  }
  EXPECT_EQ(Programs(Model().GetImage()), saved);
}

// Receive All replaces the image with the instrument's memory; Transmit All makes the
// instrument's memory the image.
TEST_F(ProgPlayMenu, ReceiveAllAndTransmitAllThroughTheMenuMatchTheInstrument) {
  uint8_t* image = Model().GetImage();
  image[img::ProgramOffset(3, 5) + 40] ^= 0x5A;
  image[img::kGlobalSize / 2] ^= 0x11;
  image[img::kCurrentProgramOffset + 20] ^= 0x44;
  ASSERT_EQ(Differences().size(), 3u);
  {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    ASSERT_TRUE(Choose("Receive All..."));
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Receive All?"});
  }
  EXPECT_EQ(Differences(), std::vector<std::string>{});

  image[img::ProgramOffset(1, 9) + 100] ^= 0x33;
  image[img::ProgramOffset(5, 127) + 7] ^= 0x0C;
  ASSERT_EQ(Differences().size(), 2u);
  sim.ClearTranscript();
  {
    gsv::MessageBoxScript boxes;
    boxes.Press("OK");
    ASSERT_TRUE(Choose("Transmit All..."));
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Transmit All?"});
  }
  EXPECT_FALSE(synthtest::FromEditor(sim).empty());
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

}  // namespace
