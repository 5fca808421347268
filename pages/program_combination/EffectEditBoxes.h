#pragma once
// The pieces the effect and step-sequencer pages are built from: framed boxes (a title band over
// a body, or a box of its own image) and controls placed on the page, listened to, shown and
// bound. Main thread only.
#include <cstdint>

#include "controls/factory/FactoryControls.h"
#include "controls/factory/XEControlCreater.h"

class CGsvControl;
class XEControlContainer;
class XESynthLayer;

namespace pagebox {

// A box of image at (x, y) in page coordinates; a width or height of 0 is the image's. The page
// owns it.
XEControlContainer* AddBox(XESynthLayer& page, const char* image, int x, int y, int w = 0, int h = 0);
// The factory of controls inside box: its origin, its image behind them.
XEControlCreater In(const XEControlContainer* box);
// A title band "Container_Horizontal_1" at (x, y), w wide, with its title (style 1 at (5, 5)).
void AddHeader(XESynthLayer& page, const char* title, int x, int y, int w);
// The control added to the page and shown, null when it could not be added (then deleted). With
// a section type other than -1 the page listens to it and it is bound and refreshed.
CGsvControl* Place(XESynthLayer& page, CGsvControl* control, int32_t sectionType = -1, int32_t id = -1);
// A plain label: style 0, left aligned, vertically centred, 13 high.
CGsvControl* Label(XESynthLayer& page, const XEControlCreater& make, int x, int y, const char* text, int w,
                   int32_t id = -1);
// The width of an image, 0 without it.
int ImageWidth(const char* image);

}  // namespace pagebox
