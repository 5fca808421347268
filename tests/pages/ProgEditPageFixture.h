#pragma once
// The program edit pages in the opened editor over the model synchronised from the simulated
// instrument: a page of the Program main tab shown, its lower strip at hand, and the program
// edit section to read and write behind the page's back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "controls/XETabPage.h"
#include "editor/CTabPageLayer.h"
#include "model/ParamRow.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/LayoutTable.h"

namespace progedittest {

inline constexpr int kProgramTab = 2;
inline constexpr int kProgramEditMode = 3;
inline constexpr int32_t kEdit = 3;
inline constexpr int32_t kPlay = 2;

class ProgEditPage : public editortest::ConnectedEditorOnSimulator {
 protected:
  // A fixture that needs a program of its own as the editor opens sets it in BeforeEditor.
  // The Program main tab's page shown, with its lower tab.
  template <class Page>
  Page* Open(int page, int lowerTab = 0) {
    root->ShowPage(kProgramEditMode, page, lowerTab);
    Tick();
    CTabControl* strip = root->GetMainTab(kProgramTab);
    if (!strip || !strip->GetPage(page)) return nullptr;
    auto* layer = dynamic_cast<Page*>(strip->GetPage(page)->GetPageLayer());
    lower = layer ? layer->GetLowerTabStrip() : nullptr;
    sim.ClearTranscript();
    return layer;
  }
  CTabPageLayer* Sub(int tab) {
    XETabPage* page = lower ? lower->GetPage(tab) : nullptr;
    return page ? dynamic_cast<CTabPageLayer*>(page->GetPageLayer()) : nullptr;
  }
  void ShowTab(int tab) {
    lower->SelectTab(tab, false);
    lower->OnIdle();
    Tick();
  }
  // The sub-section that holds id, the one the pages bind to.
  Q52730::ISection* Owner(int32_t section, int32_t id) {
    auto* sound = dynamic_cast<Q52730::ISoundSection*>(Model().GetSoundSection(section));
    Q52730::ISection* owner = nullptr;
    return sound && sound->FindSectionForParam(id, &owner) ? owner : nullptr;
  }
  // A value written behind the page's back, as another page's edit would be.
  void Set(int32_t section, int32_t id, int32_t value) {
    Q52730::ISection* owner = Owner(section, id);
    ASSERT_NE(owner, nullptr);
    owner->SetValue(id, value);
    Tick();
  }
  int32_t Get(int32_t section, int32_t id) { return Model().GetSoundSection(section)->GetValue(id); }
  // The user's change of a control on a page, and its effect on the model's queue.
  void Edit(XESynthLayer* page, int32_t controlId, int value) {
    CGsvControl* control = page->FindControl(controlId, 0);
    ASSERT_NE(control, nullptr) << std::hex << controlId;
    page->OnControlValueChanged(control, value);
    Tick();
  }
  // A value of id's range other than its current one.
  int32_t OtherValue(int32_t section, int32_t id) {
    CParamRow row;
    if (!Model().GetSoundSection(section)->GetParamInfo(id, row)) return -1;
    const int32_t v = Get(section, id);
    return v == row.maximum ? row.minimum : v + 1;
  }
  // Whether the instrument heard a parameter change of id with value.
  bool SimHeard(int32_t id, int32_t value) {
    for (const auto& [key, v] : sim.Parameters())
      if ((key & 0xFFFF) == static_cast<uint64_t>(id & 0xFFFF) && v == static_cast<uint32_t>(value)) return true;
    return false;
  }
  // The layout codes of a strip's sub-pages must each be bound: every parameter item of the
  // layout found on the sub-page with a binding.
  void ExpectSubPagesBound(const std::vector<int>& codes, int32_t sectionType) {
    ASSERT_NE(lower, nullptr);
    ASSERT_EQ(lower->GetPageCount(), static_cast<int>(codes.size()));
    for (size_t t = 0; t < codes.size(); ++t) {
      SCOPED_TRACE(codes[t]);
      CTabPageLayer* page = Sub(static_cast<int>(t));
      ASSERT_NE(page, nullptr);
      const CLayoutItem* layout = CLayoutTable::GetInstance()->FindLayer(codes[t]);
      ASSERT_NE(layout, nullptr);
      for (int i = 0; i < layout->childCount; ++i) {
        const CLayoutItem& item = layout->children[i];
        const std::string kind = item.kind ? item.kind : "";
        if (item.id == -1 || kind == "text" || kind == "keytrk" || kind == "velozone" || kind == "arpptsw") continue;
        if (item.id > 0xFFFF) continue;  // graphs and views, not parameters
        CGsvControl* control = page->FindControl(item.id, 0);
        ASSERT_NE(control, nullptr) << kind << " " << std::hex << item.id;
        const XESynthLayer::Binding binding = page->FindControlBinding(control);
        EXPECT_NE(binding.section, nullptr) << kind << " " << std::hex << item.id;
      }
      EXPECT_TRUE(sectionType < 0 || page->GetSectionType() == sectionType);
    }
  }

  CTabControl* lower = nullptr;
};

}  // namespace progedittest
