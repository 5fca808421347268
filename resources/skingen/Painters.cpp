/*
 * Picks the function that draws a manifest entry from one constant table keyed by the entry's kind
 * and style. PainterFor scans the table from the top and returns the matching row's pair of
 * pointers by value. Each row fills exactly one of the two, and the one that is set tells the
 * caller which way of painting applies. A new look needs its painter declared in Painters.h and a
 * row here; without the row the entry gets an empty Painter.
 */
#include "resources/skingen/Painters.h"

#include <string_view>

namespace plimb2::skin {
namespace {

// The rows below are initialised by position, so they depend on the order of these fields and of
// the two pointers in Painter: {PaintPage, nullptr} is a frame painter, {nullptr, PaintTabSheet} a
// sheet painter.
struct Row {
  // A view of a string literal, which lives as long as the program, so the table copies no text.
  std::string_view kind;
  std::string_view style;
  Painter painter;
};

// kind, style, painter
const Row kPainters[] = {
    {"background", "frontpanel", {nullptr, PaintFrontPanel}},
    {"background", "page", {PaintPage, nullptr}},
    {"background", "subpage", {PaintSubPage, nullptr}},
    {"background", "browser", {PaintBrowser, nullptr}},
    {"background", "about", {PaintAbout, nullptr}},
    {"panel", "body", {PaintBody, nullptr}},
    {"panel", "title", {PaintTitle, nullptr}},
    {"panel", "row", {PaintRow, nullptr}},
    {"panel", "box", {PaintBox, nullptr}},
    {"panel", "outline", {PaintOutline, nullptr}},
    {"panel", "graph", {PaintGraph, nullptr}},
    {"tab", "main", {nullptr, PaintTabSheet}},
    {"tab", "low", {nullptr, PaintTabSheet}},
    {"tab", "modal", {nullptr, PaintTabSheet}},
    {"switch", "led", {PaintLedSwitch, nullptr}},
    {"switch", "chip", {PaintChip, nullptr}},
    {"switch", "arrow", {PaintArrowButton, nullptr}},
    {"switch", "check", {PaintCheck, nullptr}},
    {"switch", "push", {PaintPush, nullptr}},
    {"switch", "button", {PaintButton, nullptr}},
    {"switch", "face", {PaintFace, nullptr}},
    {"switch", "slide", {PaintSlide, nullptr}},
    {"switch", "hslide", {PaintSlide, nullptr}},
    {"switch", "cell", {PaintCell, nullptr}},
    {"switch", "pagearrow", {PaintPageArrow, nullptr}},
    {"knob", "ring", {PaintRing, nullptr}},
    {"knob", "ringback", {PaintRingBack, nullptr}},
    {"knob", "rotary", {PaintRotary, nullptr}},
    {"knob", "encoder", {PaintEncoder, nullptr}},
    {"lcd", "edit", {PaintEdit, nullptr}},
    {"lcd", "selector", {PaintSelector, nullptr}},
    {"lcd", "box", {PaintSelectorBox, nullptr}},
    {"lcd", "dropdown", {PaintDropdown, nullptr}},
    {"valuebar", "back", {PaintValueBarBack, nullptr}},
    {"valuebar", "fill", {PaintValueBarFill, nullptr}},
    {"valuebar", "random", {PaintValueBarRandom, nullptr}},
    {"valuebar", "track", {PaintTrack, nullptr}},
    {"valuebar", "zonetrack", {PaintZoneTrack, nullptr}},
    {"valuebar", "zone", {PaintZone, nullptr}},
    {"valuebar", "slope", {PaintSlope, nullptr}},
    {"scrollbar", "", {PaintScrollButton, nullptr}},
    {"keyboard", "controller", {PaintControllerKeyboard, nullptr}},
    {"keyboard", "strip", {PaintKeyStrip, nullptr}},
    {"keyboard", "octave", {PaintOctave, nullptr}},
    {"wheel", "", {PaintWheel, nullptr}},
    {"indicator", "badge", {PaintBadge, nullptr}},
    {"indicator", "led", {PaintLed, nullptr}},
    {"indicator", "logo", {PaintLogo, nullptr}},
    {"indicator", "midi", {PaintMidi, nullptr}},
    {"picture", "badge", {PaintBadge, nullptr}},
    {"picture", "arrowhead", {PaintArrowhead, nullptr}},
    {"picture", "filterrouting", {PaintFilterRouting, nullptr}},
    {"picture", "filtertype", {PaintFilterType, nullptr}},
    {"picture", "lfo", {PaintLfo, nullptr}},
    {"picture", "amsmixer", {PaintAmsMixer, nullptr}},
    {"picture", "fxsource", {PaintFxSource, nullptr}},
    {"picture", "fxarrow", {PaintFxArrow, nullptr}},
    {"picture", "mfxline", {PaintMfxLine, nullptr}},
    {"picture", "chainarrow", {PaintChainArrow, nullptr}},
    {"picture", "pointlabel", {PaintPointLabel, nullptr}},
    {"picture", "veloscale", {PaintVeloScale, nullptr}},
    {"picture", "numbers", {PaintNumbers, nullptr}},
    {"picture", "tonenumbers", {PaintToneNumbers, nullptr}},
    {"picture", "slotnumbers", {PaintSlotNumbers, nullptr}},
};

}  // namespace

// Both parts must match exactly, with no fallback on the kind alone: panel with style title gives
// PaintTitle, tab with style title gives nothing. The pairs in the table are unique, so the order
// of the rows does not matter; a duplicate would stay hidden behind the earlier row.
Painter PainterFor(const ManifestEntry& e) {
  std::string style = e.Option("style");
  for (const Row& r : kPainters)
    if (r.kind == e.kind && r.style == style) return r.painter;
  return {};
}

}  // namespace plimb2::skin
