#pragma once
// The opened editor over the model synchronised from the simulated instrument, with the root
// layer's modal stack at hand: open a selector or dialog, find its page, its list's items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CMMPCtrlList.h"
#include "controls/CTabControl.h"
#include "editor/ModalLayer.h"
#include "pages/global_browsers/AmsSourceMasks.h"
#include "tests/editor/EditorOnSimFixture.h"
#include "toolkit/GsvList.h"
#include "toolkit/LayoutTable.h"

namespace selectortest {

struct Item {
  std::string text;
  int32_t value;
  bool enabled;
  bool selected;
};

inline std::vector<Item> Items(const CMMPCtrlList* list) {
  std::vector<Item> out;
  if (!list) return out;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const CGsvCtrlListItem* item = list->GetItem(i);
    out.push_back({item->Text(), static_cast<int32_t>(item->GetData()), item->IsEnabled(), item->IsSelected()});
  }
  return out;
}

inline std::vector<int32_t> Values(const CMMPCtrlList* list) {
  std::vector<int32_t> out;
  for (const Item& item : Items(list)) out.push_back(item.value);
  return out;
}

inline std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> out;
  for (int32_t v = first; v <= last; ++v) out.push_back(v);
  return out;
}

// The AMS destinations of the source table that the model's program section holds as source
// lists (0 to 50).
inline std::vector<int32_t> AmsDestinations(BackgroundLayer* root) {
  std::vector<int32_t> out;
  for (int i = 0; i < AmsSourceRowCount(); ++i) {
    CParamRow row;
    const int32_t id = AmsSourceRowAt(i)->paramId;
    if (root->GetParamInfo(row, 3, id) && row.minimum == 0 && row.maximum == kAmsSourceCount - 1) out.push_back(id);
  }
  return out;
}

class SelectorOnSimulator : public editortest::ConnectedEditorOnSimulator {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOnSimulator({.connectsIn = 2}));
    sim.ClearTranscript();
  }
  template <class Page>
  Page* OpenSound(int kind, int section, int32_t id) {
    root->OpenSoundBrowser(kind, section, id);
    return dynamic_cast<Page*>(ModalPage());
  }
};

}  // namespace selectortest
