// The combination and multi timbre routing sub-pages (1086, 1104): one column per timbre or
// track with its bus select, effect-control bus and the two master-effect sends, and under
// "DKit IFX Patch" where the drum kit's insert-effect assignments go.
#include <string>
#include <vector>

#include "toolkit/LayoutDeclarations.h"

namespace gsvlayout {

using namespace GsvLayoutClass;

namespace {

constexpr const char* kSub1 = "Container_Horizontal_Sub1";
constexpr const char* kHeadingBar = "Container_Horizontal_Sub";

// Columns: timbre n at kFirstColumn + kColumnStep n, its frame kFrameInset to the left.
constexpr int kFirstColumn = 100;
constexpr int kColumnStep = 43;
constexpr int kFrameInset = 2;
constexpr int kLabelColumnX = 10;
constexpr int kLabelColumnWidth = 88;
// The right edge of the last column's frame: the title strip and the heading bars end there.
constexpr int kColumnsRight = kFirstColumn - kFrameInset + kColumnStep * 16;
constexpr int kControlWidth = 40;

struct RowDecl {
  const char* label;
  const char* kind;
  int y;
  int32_t param;  // in the timbre's block
};

struct BlockDecl {
  const char* heading;  // null: none; else on a bar across the page above the block
  int headingY;
  int top, bottom;      // the block's frames
  std::vector<RowDecl> rows;
};

const std::vector<BlockDecl>& Blocks() {
  static const std::vector<BlockDecl> blocks = {
    {nullptr, 0, 24, 100,
     {{"Bus Select", "popupmenu", 28, 0x2B}, {"FX Ctrl Bus", "popupmenu", 46, 0x2C},
      {"Send 1", "edittext", 64, 0x2D}, {"Send 2", "edittext", 82, 0x2E}}},
    {"DKit IFX Patch", 118, 132, 226,
     {{"IFX1", "popupmenu", 136, 0x2F}, {"IFX2", "popupmenu", 154, 0x30}, {"IFX3", "popupmenu", 172, 0x31},
      {"IFX4", "popupmenu", 190, 0x32}, {"IFX5", "popupmenu", 208, 0x33}}},
  };
  return blocks;
}

void DeclarePage(LayoutSet& set, int32_t code, const char* title, int32_t firstBlock) {
  Layout& l = set.New(code);
  l.Image(kSub1, kHeaderContainer, kLabelColumnX, 4, kColumnsRight - kLabelColumnX)
      .Text(title, 15, 8, 60, kTitleFont);
  for (int n = 0; n < 16; ++n) l.OwnText(std::to_string(n + 1), kFirstColumn + kColumnStep * n + 14, 8, 20, kTitleFont);
  for (const BlockDecl& block : Blocks()) {
    if (block.heading) {
      l.Image(kHeadingBar, kContainer, kLabelColumnX, block.headingY - 4, kColumnsRight - kLabelColumnX, 20);
      l.Text(block.heading, 16, block.headingY, 120, kTitleFont);
    }
    const int height = block.bottom - block.top;
    l.Image(kBody, kContainer, kLabelColumnX, block.top, kLabelColumnWidth, height);
    for (int n = 0; n < 16; ++n)
      l.Image(kBody, kContainer, kFirstColumn - kFrameInset + kColumnStep * n, block.top, kColumnStep, height);
    for (const RowDecl& row : block.rows) {
      l.Text(row.label, 20, row.y, 78);
      for (int n = 0; n < 16; ++n)
        l.Control(row.kind, firstBlock + 0x100 * n + row.param, kFirstColumn + kColumnStep * n, row.y, kControlWidth);
    }
  }
}

}  // namespace

void DeclareCombiRoutingLayouts(LayoutSet& set) {
  DeclarePage(set, 1086, "Timbre", 0x0900);
  DeclarePage(set, 1104, "Track", 0x0800);
}

}  // namespace gsvlayout
