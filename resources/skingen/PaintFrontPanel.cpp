// The front panel (the root layer's background): sections and legends around the controls the
// root layer places, the lit LCD behind the sound fields, recesses for the wheels and keyboard.
// Positions are the root layer's control positions.
#include "resources/skingen/Painters.h"

namespace plimb2::skin {
namespace {

struct Legend {
  double x, y, w;
  const char* text;
};

// Legends under the switches: {left, top, width, text}.
const Legend kLegends[] = {
    {29, 34, 32, "SW 2"},      {29, 72, 32, "SW 1"},      // mini switches at (35, 22), (35, 60)
    {284, 40, 44, "COMBI"},    {284, 78, 44, "SEQ"},      // mode switches 0, 1 at (290, 22), (290, 60)
    {320, 40, 44, "PROG"},     {314, 72, 44, "GLOBAL"},   // 2 at (326, 22), 3 at (326, 60)
    {618, 34, 44, "FAVORITE"}, {618, 72, 44, "MENU"},     // 4 at (630, 22), menu at (630, 60)
    {654, 72, 44, "BROWSE"},                             // browser at (666, 60)
};

struct Section {
  Box box;
  const char* title;
};

const Section kSections[] = {
    {{22, 8, 48, 78}, nullptr},          // mini switches
    {{74, 8, 58, 78}, "TEMPO"},          // LED (98, 23), knob (89, 37)
    {{133, 8, 156, 78}, nullptr},        // category buttons and knob (186, 24)
    {{289, 8, 76, 78}, nullptr},         // mode switches
    {{612, 8, 96, 78}, nullptr},         // favorites, menu, browser
};

void Legends(cairo_t* cr, TextRenderer& text) {
  TextStyle legend{FontFace::Bold, 7.5, pal::kLabel};
  for (const Legend& l : kLegends) text.DrawInBox(cr, l.x, l.y, l.w, 9, l.text, legend);
}

void SoundLcd(cairo_t* cr) {
  // The number (382, 31) and name (407, 31) fields, the arrows (588, 26 and 39), the bank and
  // category pictures (382 and 396, 57), the category menu (425, 57) and the tempo field
  // (566, 59) all lie in this window.
  Box bezel{372, 14, 238, 68};
  Fill(cr, bezel, pal::kShadow, 5);
  Fill(cr, bezel.Inset(1), pal::kLcdBezel, 4);
  Box glass = bezel.Inset(4);
  Fill(cr, glass, pal::kLcd, 2);
  HLine(cr, glass.x, glass.x + glass.w, glass.y, Mix(pal::kLcd, pal::kLcdDim, 0.5));
  HLine(cr, 380, 586, 50, WithAlpha(pal::kLcdDim, 0.6));
}

void Recesses(cairo_t* cr) {
  // The main pages sit at (3, 123), 814 x 400, under the tab strips at (3, 90).
  Fill(cr, {2, 122, 816, 402}, pal::kShadow);
  // Wheels at (77, 529) and (101, 529), keyboard at (131, 528).
  for (double x : {76.0, 100.0}) {
    Fill(cr, {x, 528, 22, 71}, pal::kShadow, 2);
    Outline(cr, {x - 1, 527, 24, 73}, pal::kFrame, 3);
  }
  Fill(cr, {130, 527, 678, 72}, pal::kShadow);
  Outline(cr, {129, 526, 680, 74}, pal::kFrame, 2);
}

void Wordmark(cairo_t* cr, TextRenderer& text) {
  TextStyle mark{FontFace::Bold, 20, pal::kLabelBright};
  text.DrawInBox(cr, 712, 22, 100, 24, "PLIMB2", mark);
  TextStyle sub{FontFace::Regular, 8.5, pal::kAccentBright};
  text.DrawInBox(cr, 712, 48, 100, 12, "Plug-In Editor", sub);
  HLine(cr, 724, 800, 64, WithAlpha(pal::kAccent, 0.7));
}

}  // namespace

void PaintFrontPanel(cairo_t* cr, const ManifestEntry& e, TextRenderer& text) {
  Box all{0, 0, static_cast<double>(e.frameWidth), static_cast<double>(e.frameHeight)};
  VerticalGradient(cr, all, pal::kPanelTop, pal::kPanelBottom);
  HLine(cr, 0, all.w, 0, pal::kFaceEdge);
  HLine(cr, 0, all.w, 88, pal::kShadow);
  HLine(cr, 0, all.w, 89, pal::kFrame);
  TextStyle title{FontFace::Bold, 7, pal::kDim};
  for (const Section& s : kSections) {
    Outline(cr, s.box, pal::kFrame, 4);
    if (s.title) text.DrawInBox(cr, s.box.x, s.box.y + 3, s.box.w, 9, s.title, title);
  }
  Legends(cr, text);
  SoundLcd(cr);
  Wordmark(cr, text);
  Recesses(cr);
}

}  // namespace plimb2::skin
