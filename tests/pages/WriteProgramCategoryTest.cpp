// Write Program over the simulated instrument for programs whose stored category lies above the
// twelve of the category list (12 to 17 count as USER): the dialog opens on USER, the write goes
// through with the name typed, and the stored category stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XEDropdownList.h"
#include "model/ImageLayout.h"
#include "pages/global_browsers/WriteBrowser.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/GsvCharEditText.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"
#include "toolkit/LayoutTable.h"

namespace {

namespace img = Q52730::image;
using plimb2sim::SimMemory;

constexpr int kUserItem = 11;

class WriteProgramCategory : public editortest::ConnectedEditorOnSimulator, public ::testing::WithParamInterface<int> {
 protected:
  // Every program stores category GetParam() (sub-category 2).
  void SetUp() override {
    const uint8_t byte = static_cast<uint8_t>(GetParam() | 2 << 5);
    sim.WithMemory([byte](SimMemory& m) {
      for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
        for (size_t n = 0; n < SimMemory::kSounds; ++n) m.Program(b, n)[img::kProgramCategoryByte] = byte;
      m.currentProgram[img::kProgramCategoryByte] = byte;
    });
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.connectsIn = 2, .settle = 4}));
  }
  WriteBrowser* OpenWrite() {
    root->RunPageMenuCommand(1000, "Write Program...");
    Settle(4);
    CTabControl* strip = root->GetModalTab();
    if (!strip || strip->GetPageCount() != 1) return nullptr;
    return dynamic_cast<WriteBrowser*>(strip->GetPage(0)->GetPageLayer());
  }
  // The alerts of an OK pressed after the name was typed.
  std::vector<std::string> WriteNamed(WriteBrowser& page, const char* name) {
    page.OnControlTextEntered(page.GetNameField(), name);
    gsv::MessageBoxScript boxes;
    boxes.Press("OK").Press("OK");
    page.OnControlClicked(page.GetOkSwitch(), 1, 1, 0);
    Settle(4);
    std::vector<std::string> alerts;
    for (const gsv::MessageBoxCall& box : boxes.calls())
      if (box.type == 0) alerts.push_back(box.text);
    return alerts;
  }
  // The category byte of the instrument's program named name, -1 when none is.
  int StoredCategoryByteOf(const std::string& name) {
    const SimMemory memory = sim.Memory();
    for (size_t b = 0; b < SimMemory::kProgramBanks; ++b)
      for (size_t n = 0; n < SimMemory::kSounds; ++n) {
        const auto program = const_cast<SimMemory&>(memory).Program(b, n);
        if (std::string(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(name.size())) == name)
          return program[img::kProgramCategoryByte];
      }
    return -1;
  }
};

TEST_P(WriteProgramCategory, OpensOnUserAndWritesTheNameKeepingTheStoredCategory) {
  WriteBrowser* page = OpenWrite();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetCategoryList(), nullptr);
  EXPECT_EQ(page->GetCategoryList()->GetValue(), GetParam() > 10 ? kUserItem : GetParam());
  EXPECT_EQ(WriteNamed(*page, "Written Category"), std::vector<std::string>{});
  EXPECT_EQ(StoredCategoryByteOf("Written Category"), GetParam() | 2 << 5);
}

INSTANTIATE_TEST_SUITE_P(Stored, WriteProgramCategory, ::testing::Values(4, 11, 12, 17));

}  // namespace
