// The insert effects' routing sub-page (1070): a label column and one column per insert effect.
#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr int kEffects = 5;

struct EffectRow {
  const char* label;
  const char* kind;
  int32_t first;  // IFX1's id; IFXk's is first + k
  int width;
  int columns;  // the effects that have the row
};

constexpr EffectRow kRows[] = {
    {"Chain To", "popupmenu", 0x0A2C, 65, 3}, {"Chain", "checkbox", 0x0A28, 13, 4},
    {"Pan", "valuebar", 0x0A0A, 96, 5},       {"Bus", "popupmenu", 0x0A0F, 65, 5},
    {"FX Control Bus", "popupmenu", 0x0A1E, 65, 5}, {"Send 1", "valuebar", 0x0A14, 96, 5},
    {"Send 2", "valuebar", 0x0A19, 96, 5},
};

constexpr const char* kTitles[kEffects] = {"IFX1", "IFX2", "IFX3", "IFX4", "IFX5"};

}  // namespace

void DeclareProgramEffectLayouts(LayoutSet& set) {
  Layout& l = set.New(1070);
  l.Image("Container_Horizontal_Sub1", kHeaderContainer, 10, 4, 781);
  for (int k = 0; k < kEffects; ++k) l.Text(kTitles[k], 97 + 140 * k, 8, 60, kTitleFont);
  l.Image(kBody, kContainer, 10, 24, 81, 200);
  for (int k = 0; k < kEffects; ++k) l.Image(kBody, kContainer, 92 + 140 * k, 24, 139, 200);
  int y = 28;
  for (const EffectRow& row : kRows) {
    l.Text(row.label, 15, y, 75);
    for (int k = 0; k < kEffects; ++k) {
      // An effect without the row (the last ones cannot chain on) shows a dash in its place.
      if (k < row.columns)
        l.Control(row.kind, row.first + k, 97 + 140 * k, y, row.width);
      else
        l.Text("-", 97 + 140 * k, y, 20);
    }
    y += 18;
  }
}

}  // namespace gsvlayout
