#pragma once
// Building the upper area of a program edit page: framed boxes of skin containers, labels and
// controls placed in them relative to the box, bound to the page's parameters.
//
// Main thread only.
#include <cstdint>

class CGsvBmp;
class CGsvControl;
class XEControlContainer;
class XEControlCreater;
class XESynthLayer;

namespace progboxes {

CGsvBmp* Bitmap(const char* name);
int ImageWidth(const char* name);
int ImageHeight(const char* name);

class Builder {
 public:
  explicit Builder(XESynthLayer& page) : page_(page) {}

  // A container of image at (x, y); w or h 0: the image's.
  XEControlContainer* Box(const char* image, int x, int y, int w = 0, int h = 0);
  XEControlCreater Factory(const XEControlContainer* box) const;
  // A header box with its title label (style 1 at (5, 5)).
  XEControlContainer* Header(int x, int y, int w, const char* title, int labelWidth);
  void Label(XEControlContainer* box, int x, int y, const char* text, int w, int style = 0, int h = 13);
  // The control added to the page and shown; bound in sectionType and refreshed when id is not
  // -1 (sectionType -1: the page's). Null when control is null or cannot be added.
  CGsvControl* Place(CGsvControl* control, int32_t sectionType = -1, int32_t id = -1);
  // A control that only carries a parameter's value for the page: outside the page, hidden and
  // disabled for good, bound and refreshed.
  CGsvControl* Driver(CGsvControl* control, int32_t sectionType, int32_t id);

 private:
  XESynthLayer& page_;
};

// After a change of id: when id is one of the keyboard track's break keys base (low), base + 1
// (centre), base + 2 (high), the changed key is written back kept between the other two.
void OrderKeyTrack(XESynthLayer& page, int32_t sectionType, int32_t base, int32_t id);

// The control at id (tag 0) enabled or disabled, with redraw; nothing when there is none.
void SetEnabled(XESynthLayer& page, int32_t id, bool enabled);

}  // namespace progboxes
