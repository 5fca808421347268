// The combination and multi insert effects' chain sub-pages (1087, 1105): a row-label column
// and one column per insert effect over the mode's insert-effect block. The "Chain" labels
// beside the switches carry their switch's label id, and each effect's title the label id of its
// "FX Control Bus", so they hide with those controls (a slot taken by a double-size effect).
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr int kEffects = 5;
constexpr int kColumnX = 97;
constexpr int kColumnStep = 140;
constexpr int32_t kChain = 0x28;
constexpr int32_t kControlBus = 0x1E;

struct EffectRow {
  const char* label;
  const char* kind;
  int32_t offset;  // IFX1's id from the block; IFXk's is one more per effect
  int width;
  int columns;  // the effects that have the row
  int y;
};

constexpr EffectRow kRows[] = {
    {"Chain To", "popupmenu", 0x2C, 65, 3, 28},        {"Chain", "checkbox", kChain, 13, 4, 46},
    {"Pan", "valuebar", 0x0A, 96, 5, 64},              {"Bus", "popupmenu", 0x0F, 65, 5, 82},
    {"FX Control Bus", "popupmenu", kControlBus, 65, 5, 100}, {"Send 1", "valuebar", 0x14, 96, 5, 118},
    {"Send 2", "valuebar", 0x19, 96, 5, 136},          {"Control Ch", "popupmenu", 0x2F, 96, 5, 172},
};

constexpr const char* kTitles[kEffects] = {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"};

struct ChainPage {
  int32_t code;
  int32_t block;  // the insert effects' first id
};

constexpr ChainPage kPages[] = {{1087, 0x1900}, {1105, 0x1800}};

void DeclareChain(LayoutSet& set, const ChainPage& p) {
  Layout& l = set.New(p.code);
  l.Image("Container_Horizontal_Sub1", kHeaderContainer, 10, 4, 781);
  for (int k = 0; k < kEffects; ++k)
    l.Text(kTitles[k], kColumnX + kColumnStep * k, 8, 60, kTitleFont, p.block + kControlBus + k + kLabelIdOffset);
  for (int k = 0; k < kEffects; ++k) l.Image(kBody, kContainer, 92 + kColumnStep * k, 24, 139, 200);
  for (const EffectRow& row : kRows) {
    l.Text(row.label, 20, row.y, 75);
    for (int k = 0; k < row.columns; ++k) {
      const int32_t id = p.block + row.offset + k;
      const int x = kColumnX + kColumnStep * k;
      l.Control(row.kind, id, x, row.y, row.width);
      if (row.offset == kChain) l.Text("Chain", x + 19, row.y, 40, kLabelFont, id + kLabelIdOffset);
    }
  }
}

}  // namespace

void DeclareCombiEffectLayouts(LayoutSet& set) {
  for (const ChainPage& p : kPages) DeclareChain(set, p);
}

}  // namespace gsvlayout
