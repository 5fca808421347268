#include "pages/program_combination/LayoutSubPages.h"

#include "controls/CTabControl.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int32_t kStripY = 130;
constexpr int32_t kTabWidth = 76;

}  // namespace

CTabPageLayer* MakePlainSubPage(Q52730::IRemoteSynth* model) { return new CTabPageLayer(model, std::string()); }

bool BuildLayoutSubPages(EditTabPageLayerBase& page, const char* tabImage, std::initializer_list<LayoutSubPage> tabs) {
  if (!page.CreateLowerTabStrip(tabImage, kStripY, kTabWidth)) return false;
  CTabControl* strip = page.GetLowerTabStrip();
  const CLayoutTable* table = CLayoutTable::GetInstance();
  for (const LayoutSubPage& tab : tabs) {
    const CLayoutItem* layout = table ? table->FindLayer(tab.layout) : nullptr;
    if (!layout || !strip) continue;
    CTabPageLayer* sub = tab.make(page.GetModel());
    sub->SetSectionType(tab.sectionType);
    if (!sub->CreateFromLayout(layout, page.GetWindow(), CTabPageLayer::kDefaultBackground)) {
      delete sub;
      continue;
    }
    strip->AddPage(page.GetWindow(), sub);
  }
  return true;
}
