#pragma once
// The painters of the skin, chosen by an entry's kind and style. A frame painter draws one frame
// (cr translated and clipped to it); a sheet painter draws the whole image at once.
#include "resources/skingen/Canvas.h"

namespace plimb2::skin {

using FramePainter = void (*)(Frame&);
using SheetPainter = void (*)(cairo_t*, const ManifestEntry&, TextRenderer&);

struct Painter {
  FramePainter frame = nullptr;
  SheetPainter sheet = nullptr;
};

// The painter of an entry; both members null when its kind and style have none.
Painter PainterFor(const ManifestEntry& e);

// Surfaces (PaintSurfaces.cpp).
void PaintPage(Frame&);
void PaintSubPage(Frame&);
void PaintBrowser(Frame&);
void PaintAbout(Frame&);
void PaintBody(Frame&);
void PaintTitle(Frame&);
void PaintRow(Frame&);
void PaintBox(Frame&);
void PaintOutline(Frame&);
void PaintGraph(Frame&);
// The front panel (PaintFrontPanel.cpp).
void PaintFrontPanel(cairo_t*, const ManifestEntry&, TextRenderer&);
// Tab sheets (PaintTabs.cpp).
void PaintTabSheet(cairo_t*, const ManifestEntry&, TextRenderer&);
// Switches (PaintSwitches.cpp).
void PaintLedSwitch(Frame&);
void PaintChip(Frame&);
void PaintArrowButton(Frame&);
void PaintCheck(Frame&);
void PaintPush(Frame&);
void PaintButton(Frame&);
void PaintFace(Frame&);
void PaintSlide(Frame&);
void PaintCell(Frame&);
void PaintPageArrow(Frame&);
// Knobs (PaintKnobs.cpp).
void PaintRing(Frame&);
void PaintRingBack(Frame&);
void PaintRotary(Frame&);
void PaintEncoder(Frame&);
// Fields, bars and scroll buttons (PaintFields.cpp).
void PaintEdit(Frame&);
void PaintSelector(Frame&);
void PaintSelectorBox(Frame&);
void PaintDropdown(Frame&);
void PaintValueBarBack(Frame&);
void PaintValueBarFill(Frame&);
void PaintValueBarRandom(Frame&);
void PaintTrack(Frame&);
void PaintZoneTrack(Frame&);
void PaintZone(Frame&);
void PaintSlope(Frame&);
void PaintScrollButton(Frame&);
// Keyboards and the wheel (PaintKeyboards.cpp).
void PaintControllerKeyboard(Frame&);
void PaintKeyStrip(Frame&);
void PaintOctave(Frame&);
void PaintWheel(Frame&);
// Indicators and pictures (PaintPictures.cpp).
void PaintBadge(Frame&);
void PaintLed(Frame&);
void PaintLogo(Frame&);
void PaintMidi(Frame&);
void PaintArrowhead(Frame&);
void PaintFilterRouting(Frame&);
void PaintFilterType(Frame&);
void PaintLfo(Frame&);
void PaintAmsMixer(Frame&);
void PaintFxSource(Frame&);
void PaintFxArrow(Frame&);
void PaintMfxLine(Frame&);
void PaintChainArrow(Frame&);
void PaintPointLabel(Frame&);
void PaintVeloScale(Frame&);
void PaintNumbers(Frame&);
void PaintToneNumbers(Frame&);
void PaintSlotNumbers(Frame&);

}  // namespace plimb2::skin
