#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/LayoutItem.h"

// Expands the short declarations of the page layouts into CLayoutItem records: a box (title
// frame, title and body), a labelled control on a row, a picture, and copies of a written
// layout with its ids moved (the second oscillator's pages from the first's). The records and
// their texts stay where the set put them for as long as the set exists.
//
// Not thread-safe: the layout table builds its one set once, under a static's initialisation.

namespace gsvlayout {

inline constexpr int32_t kNoId = -1;
// A label's id is its parameter's id plus this, so that it hides with its control.
inline constexpr int32_t kLabelIdOffset = 0x14400;
// Ids from here to kLabelIdOffset name views and graphs (0x12400 the arpeggio steps, 0x12500
// the key-track graphs, 0x12600 the velocity zones), not parameters.
inline constexpr int32_t kFirstViewId = 0x10000;

inline constexpr const char* kTitleFont = "FontArialB12";
inline constexpr const char* kLabelFont = "FontGeneva10";
inline constexpr const char* kHeadingFont = "FontHelvB11";
inline constexpr const char* kBody = "Container_SubTab_Base";

// A box: a title frame at (x, y) with its title at (x + 5, y + 4), and the body under it at
// (x, y + 20) unless the body is given. width and height are the body's; frameWidth 0 takes the
// body's width.
struct Box {
  const char* title;
  int x, y;
  int width = 193, height = 200;
  const char* frame = "Container_Horizontal_Sub4";
  int frameWidth = 0;
  int titleWidth = 120;
  int32_t frameClass = GsvLayoutClass::kHeaderContainer;
  // Where the body stands when not right under the frame; bodyX -1 means x.
  int bodyX = -1, bodyY = -1;
};

// A control with its label on the same row: the label at (labelX, y), labelWidth wide, the
// control at (x, y), width x height. labelled gives the label the id parameter + kLabelIdOffset.
struct Row {
  const char* label;
  const char* kind;
  int32_t id;
  int x, y;
  int width = 96;
  int labelX = 20;
  int labelWidth = 70;
  int height = 13;
  bool labelled = false;
  const char* image = "";
};

// One row of a column: a heading (kind null), or a control with its label. A check box stands
// where the labels do, with its label right of it.
struct Cell {
  const char* label;
  const char* kind = nullptr;
  int32_t id = kNoId;
  int width = 96;
};

// Where a column's labels and controls stand in their box, and the rows' spacing.
struct ColumnStyle {
  int labelOffset = 10;
  int controlOffset = 80;
  int labelWidth = 68;
  int step = 18;
  bool labelled = false;  // labels carry the label ids
};

class Layout {
 public:
  Layout(int32_t code, std::deque<std::string>* texts) : code_(code), texts_(texts) {}

  int32_t Code() const { return code_; }
  const std::vector<CLayoutItem>& Items() const { return items_; }

  Layout& Add(const Box& box);
  // A free text: a label (class 1025) or, with kTitleFont, a section heading (class 1024).
  Layout& Text(const char* text, int x, int y, int width, const char* font = kLabelFont, int32_t id = kNoId);
  // A text whose characters are kept by the set (numbers, composed names).
  Layout& OwnText(const std::string& text, int x, int y, int width, const char* font = kLabelFont,
                  int32_t id = kNoId);
  Layout& Heading(const char* text, int x, int y, int width = 120) { return Text(text, x, y, width, kHeadingFont); }
  // A body image alone (class 1031), or a frame of another class.
  Layout& Image(const char* image, int32_t itemClass, int x, int y, int width = 0, int height = 0);
  // A fixed picture or small graph: class 1025 (kind "bmp" with image, or "keytrk", "velozone").
  Layout& Picture(const char* kind, const char* image, int32_t id, int x, int y, int width = 0, int height = 0);
  // A key-track graph ("keytrk"): the factory reads the item's width as the graph's mode.
  Layout& KeyTrackGraph(int32_t id, int x, int y, int mode) { return Picture("keytrk", "", id, x, y, mode); }
  // A control; its class follows from its kind.
  Layout& Control(const char* kind, int32_t id, int x, int y, int width, int height = 13, const char* image = "");
  Layout& Add(const Row& row);
  // The rows in order.
  Layout& Add(std::initializer_list<Row> rows);
  // The cells one under the other from y, in the box at boxX.
  Layout& Column(int boxX, int y, std::initializer_list<Cell> cells, const ColumnStyle& style = {});

  // Every item of other, with fn applied to a copy of each.
  Layout& CopyOf(const Layout& other, const std::function<void(CLayoutItem&)>& fn);

 private:
  int32_t code_;
  std::deque<std::string>* texts_;
  std::vector<CLayoutItem> items_;
};

// The class of a child of the given kind keyword; -1 for "bmp" and "text" (their class is the
// declaration's) and for an unknown kind.
int32_t ClassOfKind(const char* kind);

// Every id that names a parameter, or a label (parameter + kLabelIdOffset), moved by offset;
// view and graph ids are for the caller to change.
std::function<void(CLayoutItem&)> ShiftIds(int32_t offset);

class LayoutSet {
 public:
  Layout& New(int32_t code);
  // A layout made from another one already in the set.
  Layout& Copy(int32_t code, int32_t from, const std::function<void(CLayoutItem&)>& fn);
  // Characters kept for the life of the set.
  const char* Keep(const std::string& text);
  // The page record of each layout, in the order of codes; a code without a layout gets an
  // empty page.
  std::vector<CLayoutItem> Pages(std::span<const int32_t> codes) const;
  const Layout* Find(int32_t code) const;

 private:
  std::deque<Layout> layouts_;
  std::deque<std::string> texts_;
};

}  // namespace gsvlayout
