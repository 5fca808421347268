/*
 * Composes two mock screens of 820 x 600 from the skin's PNG files and joins them side by side: a
 * front panel with a program page, and the same again dimmed under dialogs. A Composer loads
 * images by name, caches them and writes each pixel through Blend, so what is drawn later lies
 * over what came before and the order of the calls is the stacking order. Drawing calls return
 * nothing; the first failed read is remembered and RenderPreviews checks for it once everything is
 * drawn.
 */
#include "resources/skingen/Preview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "resources/FontTable.h"

namespace plimb2::skin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Straight-alpha compositing onto a canvas, as the editor's blits do.
class Composer {
 public:
  // Keeps only a reference to the manifest, which therefore has to outlive the Composer; the
  // directory is its own copy.
  Composer(const Manifest& m, std::string dir, int w, int h) : m_(m), dir_(std::move(dir)), canvas_(w, h) {}
  RgbaImage& Canvas() { return canvas_; }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The pointer stays valid while further images are loaded, because map nodes do not move; Knob
  // relies on this when it holds its ring. A failed read is not cached, so the next call for that
  // name tries the file again.
  const RgbaImage* Get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return &it->second;
    RgbaImage img;
    std::string e;
    if (!ReadPng(dir_ + "/" + name + ".png", &img, &e)) {
      // Only the first message is kept. ok() judges by whether this text is empty, so ReadPng has
      // to supply one when it fails.
      if (error_.empty()) error_ = e;
      return nullptr;
    }
    return &cache_.emplace(name, std::move(img)).first->second;
  }

  // Source-over for colours that are not premultiplied: the result is weighted by both alphas and
  // divided by the combined one. An opaque 200 at alpha 0.5 over an opaque 100 gives 150. Pixels
  // off the canvas are dropped here, so callers need not clip.
  void Blend(int x, int y, const uint8_t* s, double alpha = 1.0) {
    if (x < 0 || y < 0 || x >= canvas_.width || y >= canvas_.height) return;
    double sa = s[3] / 255.0 * alpha;
    // Besides saving work, this keeps oa above zero for the division below.
    if (sa <= 0) return;
    uint8_t* d = canvas_.At(x, y);
    double da = d[3] / 255.0;
    double oa = sa + da * (1 - sa);
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
  }

  // Part (sx, sy, w, h) of an image at (x, y); w or h 0 takes the rest of the image.
  void Blit(const std::string& name, int x, int y, int sx = 0, int sy = 0, int w = 0, int h = 0, double alpha = 1) {
    const RgbaImage* img = Get(name);
    if (!img) return;
    if (w == 0) w = img->width - sx;
    if (h == 0) h = img->height - sy;
    // A part reaching past the right or bottom edge of the image is cut there rather than read
    // beyond it.
    for (int yy = 0; yy < h && sy + yy < img->height; ++yy)
      for (int xx = 0; xx < w && sx + xx < img->width; ++xx) Blend(x + xx, y + yy, img->At(sx + xx, sy + yy), alpha);
  }

  // Frames are stacked top to bottom, so frame n starts at row n * frameHeight. A w or h of 0
  // takes the entry's own size. A name the manifest lacks draws nothing and leaves ok() as it was,
  // unlike a PNG that cannot be read.
  void Frame(const std::string& name, int frame, int x, int y, int w = 0, int h = 0) {
    const ManifestEntry* e = m_.Find(name);
    if (!e) return;
    Blit(name, x, y, 0, frame * e->frameHeight, w ? w : e->frameWidth, h ? h : e->frameHeight);
  }

  // A tab strip at (x, y) with one tab selected, cut as the strip cuts it.
  void Tabs(const std::string& name, int selected, int x, int y) {
    const ManifestEntry* e = m_.Find(name);
    if (!e) return;
    for (int i = 0; i < e->frames; ++i) {
      TabCut c = TabCutOf(*e, i);
      // The cut's x serves as source and target offset alike, so the tabs keep their spacing from
      // the sheet while the whole strip sits one pixel to the left of x. The sheet's top row holds
      // the selected look, the row one frameHeight below it the unselected one.
      Blit(name, x - 1 + c.x, y, c.x, i == selected ? 0 : e->frameHeight, c.width, e->frameHeight);
    }
  }

  // The editor's proportional text: each glyph row tinted by the colour (byte by byte) and the
  // first drawWidth columns blended; the pen moves by the advance.
  void Text(const std::string& font, int x, int y, const std::string& text, uint32_t argb) {
    const BitmapFontSpec* f = FindBitmapFont(font);
    const RgbaImage* strip = Get(font);
    if (!f || !strip) return;
    // ARGB is reordered to the R, G, B, A byte order that Blend reads.
    uint8_t colour[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                         static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    for (unsigned char c : text) {
      // The strip is addressed by 7-bit codes, one cell of cellHeight rows per code, so each byte
      // above 127 is shown as a question mark; a UTF-8 character of two bytes gives two of them.
      if (c > 127) c = '?';
      for (int yy = 0; yy < f->cellHeight; ++yy)
        for (int xx = 0; xx < std::min(f->drawWidth[c], strip->width); ++xx) {
          const uint8_t* s = strip->At(xx, c * f->cellHeight + yy);
          uint8_t t[4];
          // The shift divides by 256, not 255, so full white tinted with full white comes out as
          // 254.
          for (int k = 0; k < 4; ++k) t[k] = static_cast<uint8_t>((s[k] * colour[k]) >> 8);
          Blend(x + xx, y + yy, t);
        }
      // The advance is separate from the drawn width, so a glyph may reach into the next one's
      // space or leave a gap.
      x += f->advance[c];
    }
  }

  // For ASCII text this is the distance Text moves the pen, which lets callers centre a string
  // before drawing it. A font without a spec measures 0.
  int TextWidth(const std::string& font, const std::string& text) {
    const BitmapFontSpec* f = FindBitmapFont(font);
    int w = 0;
    for (unsigned char c : text) w += f ? f->advance[c & 0x7F] : 0;
    return w;
  }

  // Lays one colour over the whole canvas, so it affects only what is already drawn. With
  // 0x80000000, black at 128/255, an opaque channel of 200 drops to 100.
  void Dim(uint32_t argb) {
    uint8_t s[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                    static_cast<uint8_t>(argb >> 24)};
    for (int y = 0; y < canvas_.height; ++y)
      for (int x = 0; x < canvas_.width; ++x) Blend(x, y, s);
  }

  // The meter knob: the unlit ring and face, the lit ring kept only between the origin's and the
  // value's angles, and the value text in the middle.
  void Knob(int x, int y, int value, int min, int max, int origin, const std::string& text) {
    Frame("Knob_MeterBack", 0, x, y);
    const RgbaImage* ring = Get("Knob_Meter");
    if (!ring) return;
    // Angles are in radians, counted counter-clockwise from the right, so going clockwise from
    // start to end makes step negative. max must differ from min, or the division fails to give a
    // usable step.
    double start = 3.9880764, end = -0.8203046, step = (end - start) / (max - min);
    double a = start + (std::min(value, origin) - min) * step;
    // The value's own step is included on the upper side. For 30 in -100..100 with origin 0, step
    // is about -0.024 and the lit arc runs from a = 1.58 near the top to b = 0.84.
    double b = start + ((value < origin ? origin : value + 1) - min) * step;
    // Narrow arcs are widened to 0.1 radians about their middle so that a mark remains visible:
    // value 0 in 0..127 would otherwise span only 0.038.
    if (std::abs(a - b) < 0.1) {
      double mid = (a + b) / 2;
      a = mid + 0.05;
      b = mid - 0.05;
    }
    for (int yy = 0; yy < ring->height; ++yy)
      for (int xx = 0; xx < ring->width; ++xx) {
        // Measured from the pixel's centre to the middle of a 37-pixel picture, with y flipped
        // because rows count downwards.
        double ang = std::atan2(18.5 - (yy + 0.5), (xx + 0.5) - 18.5);
        // atan2 stops at pi while the scale starts at 3.99, so angles at the lower left come back
        // negative and are lifted by a full turn: -2.5 becomes 3.78. The margin of 0.5 leaves
        // angles just past the end alone, which the maximum value needs because its arc runs one
        // step beyond end.
        if (ang < end - 0.5) ang += 2 * kPi;
        if (ang <= a && ang >= b) Blend(x + xx, y + yy, ring->At(xx, yy));
      }
    int w = TextWidth("FontGeneva9ForControls", text);
    Text("FontGeneva9ForControls", x + (37 - w) / 2 + 1, y + 14, text, 0xFF000000);
  }

  // A value bar: back, fill from the left to the value, number.
  void ValueBar(const std::string& back, int x, int y, int barW, int numberX, int value, int max, const std::string& text) {
    Frame(back, 0, x, y);
    int fill = barW * value / max;
    Blit("HorizontalValueBar", x + 2, y + 1, 0, 0, fill, 11);
    if (numberX >= 0) Text("FontGeneva9", x + numberX + 2, y + 2, text, 0xFF000000);
  }

  // Draws a key or velocity range on a scale of 128 steps; each bottom is expected not to exceed
  // its top. The slope bar covers the full range, then the zone bar is laid again between
  // slopeBottom and slopeTop, so the slope stays uncovered only at the two ends.
  void Zone(int x, int y, int width, int bottom, int top, int slopeBottom, int slopeTop) {
    Blit("ZoneSlopeBarBack", x, y, 0, 0, width, 5);
    auto px = [width](int v) { return width * v / 128; };
    double cw = width / 128.0;
    // The added step width makes the top value inclusive: for 0..127 on 525 pixels this is 520 - 0
    // + 1 + 4 = 525, the full bar.
    int zx = px(bottom), zw = px(top) - px(bottom) + 1 + static_cast<int>(cw);
    // The source starts at zx as well, so the bar's picture stays fixed to the scale and a moving
    // zone only uncovers a different part of it.
    Blit("ZoneBar", x + zx, y, zx, 0, zw, 4);
    Blit("SlopeBar", x + zx, y, zx, 0, zw, 4, 0.7);
    int fx = px(slopeBottom), fw = px(slopeTop) - px(slopeBottom) + 1 + static_cast<int>(cw);
    Blit("ZoneBar", x + fx, y, fx, 0, fw, 4);
  }

 private:
  const Manifest& m_;
  std::string dir_;
  RgbaImage canvas_;
  // Keyed by image name without directory or extension. It has to be a container with stable
  // addresses, since Get hands out pointers to its elements.
  std::map<std::string, RgbaImage> cache_;
  std::string error_;
};

// Has to run first on a canvas, because its base picture goes down at the origin and the page is
// drawn over it.
void FrontPanel(Composer& c) {
  c.Blit("Background_Base", 0, 0);
  c.Frame("Switch_ModeSelect", 0, 290, 22);
  c.Frame("Switch_ModeSelect", 0, 290, 60);
  c.Frame("Switch_ModeSelect", 1, 326, 22);
  c.Frame("Switch_ModeSelect_Mini", 0, 326, 60);
  c.Frame("Switch_ModeSelect_Mini", 0, 630, 22);
  c.Frame("Switch_ModeSelect_Mini", 1, 35, 22);
  c.Frame("Switch_ModeSelect_Mini", 0, 35, 60);
  c.Frame("Switch_ModeSelect_Mini", 0, 630, 60);
  c.Frame("Switch_ModeSelect_Mini", 0, 666, 60);
  struct Cat {
    const char* name;
    int x, y;
  };
  const Cat cats[] = {{"Switch_Cat_Piano", 243, 19},     {"Switch_Cat_EPiano", 235, 30},
                      {"Switch_Cat_Organ", 240, 41},     {"Switch_Cat_Bell", 247, 52},
                      {"Switch_Cat_Strings", 235, 63},   {"Switch_Cat_Brass", 242, 74},
                      {"Switch_Cat_SynthLead", 135, 74}, {"Switch_Cat_SynthPad", 135, 63},
                      {"Switch_Cat_Guitar", 135, 52},    {"Switch_Cat_Bass", 135, 41},
                      {"Switch_Cat_Drum", 135, 30},      {"Switch_Cat_User", 135, 19}};
  // The x of 243 occurs once in the list, so this test shows the piano button alone in its second
  // frame.
  for (const Cat& k : cats) c.Frame(k.name, k.x == 243 ? 1 : 0, k.x, k.y);
  c.Frame("Knob_Category_Selector", 0, 186, 24);
  c.Frame("Image_Tempo_LED", 1, 98, 23);
  c.Frame("Knob_RealTimeKnob", 51, 89, 37);
  c.Text("FontArialB12", 383, 31, "000", 0xFF0400FD);
  c.Text("FontArialB12", 408, 31, "Concert Grand Piano", 0xFF0400FD);
  c.Frame("Switch_Arrow_Up", 0, 588, 26);
  c.Frame("Switch_Arrow_Down", 0, 588, 39);
  c.Frame("Image_Bank", 6, 382, 57);
  c.Frame("Image_Category", 0, 396, 57);
  c.Frame("DropdownList_Cat_137X13", 0, 425, 57);
  c.Text("FontGeneva9", 438, 58, "Keyboard : U000", 0xFF0400FD);
  c.Text("FontGeneva9", 567, 61, "120.00", 0xFF0400FD);
  c.Frame("Image_Logo_DAVU", 1, 16, 556);
  c.Frame("ControllerWheel", 64, 77, 529);
  c.Frame("ControllerWheel", 96, 101, 529);
  c.Frame("ControllerKeyboard", 0, 131, 528);
  // Middle C and E pressed: the slices of their segments from picture 2 (even white keys).
  for (int seg : {23, 24, 25, 26}) {
    const int lefts[] = {296, 304, 320, 334, 344};
    // Five edges bound four segments, so segment 26 still finds its right edge: 334 to 344.
    // Together the slices cover 296 to 344 without a gap.
    int l = lefts[seg - 23], r = lefts[seg - 22];
    c.Blit("ControllerKeyboard", 131 + l, 528, l, 2 * 70, r - l, 70);
  }
}

// Expects the front panel below it. Positions build on three origins: px, py for the page, sx, sy
// and kx, ky for the contents of its boxes, and further down bx, by for the sub-page.
void ProgramBasicPage(Composer& c) {
  const int px = 3, py = 123;
  c.Tabs("Tab_Prog_Main", 1, px, 90);
  c.Blit("Background_MainTab_Large", px, py);
  // A titled box: a header 20 pixels high with the body directly beneath it. Both pictures are cut
  // to w from their left edge, so one pair serves the widths 94, 130 and 570.
  auto box = [&](int x, int w, const char* title) {
    c.Blit("Container_Horizontal_1", px + x, py + 5, 0, 0, w, 20);
    c.Text("FontArialB12", px + x + 5, py + 5 + 5 + 1, title, 0xFF000000);
    c.Blit("Container_Base", px + x, py + 25, 0, 0, w, 101);
  };
  box(9, 94, "OSC Mode");
  c.Frame("Switch_OscillatorMode", 0, px + 9 + 11, py + 25 + 6);
  box(105, 130, "Scale");
  int sx = px + 105, sy = py + 25;
  c.Text("FontGeneva9", sx + 10, sy + 4, "Type", 0xFF000000);
  c.Frame("DropdownList_115X13", 0, sx + 10, sy + 20);
  c.Text("FontGeneva9", sx + 23, sy + 21, "Equal Temperament", 0xFF000000);
  c.Text("FontGeneva9", sx + 10, sy + 41, "Key", 0xFF000000);
  c.Frame("DropdownList_65X13", 0, sx + 58, sy + 40);
  c.Text("FontGeneva9", sx + 71, sy + 41, "C", 0xFF000000);
  c.Text("FontGeneva9", sx + 10, sy + 59, "Random", 0xFF000000);
  c.Frame("DropdownList_65X13", 0, sx + 58, sy + 58);
  c.Text("FontGeneva9", sx + 71, sy + 59, "0", 0xFF000000);
  box(237, 570, "Key Zone / Scan Zone / Trigger Zone");
  int kx = px + 237, ky = py + 25;
  const char* rows[] = {"OSC1", "OSC2", "Hold", "ARP", "DrTrk"};
  for (int r = 0; r < 5; ++r) {
    c.Text("FontGeneva9", kx + 7, ky + 5 + 13 * r + 1, rows[r], 0xFF000000);
    // Each row narrows the zone to show different extents: the first spans 0..127 with its inner
    // part at 6..110, the last 40..71 with 46..54.
    c.Zone(kx + 37, ky + 5 + 13 * r + 3, 525, r * 10, 127 - r * 14, r * 10 + 6, 110 - r * 14);
  }
  c.Blit("Image_Keyboard", px + 273, py + 97);
  // Lower strip and an arpeggiator sub-page.
  c.Tabs("Tab_Low_Prog_Basic", 2, px + 7, py + 130);
  int bx = px + 7, by = py + 164;
  c.Blit("Background_SubTab", bx, by);
  c.Blit("Container_Horizontal_Sub2", bx + 10, by + 4, 0, 0, 389, 20);
  c.Text("FontArialB12", bx + 15, by + 8, "Arpeggiator Setup", 0xFF000000);
  c.Blit("Container_SubTab_Base", bx + 10, by + 24, 0, 0, 389, 200);
  // Offsets are relative to the sub-page; the extra 2 lowers the text within its row, so a label
  // and its field can share the same y.
  auto label = [&](int x, int y, const char* t) { c.Text("FontGeneva9", bx + x, by + y + 2, t, 0xFF000000); };
  label(20, 28, "Pattern");
  c.Frame("SoundSelector_LCD_139X13", 0, bx + 100, by + 28);
  c.Text("FontGeneva9", bx + 104, by + 30, "P000: Up", 0xFF000000);
  label(20, 46, "Resolution");
  c.Frame("SoundSelector_LCD_79X13", 0, bx + 100, by + 46);
  // Character code 26 selects the font strip's own glyph in that cell, as Text indexes cells by
  // code.
  c.Text("FontGeneva9", bx + 104, by + 48, std::string("\x1A") + "    (1/16)", 0xFF000000);
  label(20, 64, "Octave");
  c.Frame("DropdownList_40X13", 0, bx + 100, by + 64);
  c.Text("FontGeneva9", bx + 113, by + 65, "2", 0xFF000000);
  label(20, 82, "Gate");
  c.ValueBar("HorizontalValueBarBack_96X13_4C", bx + 100, by + 82, 63, 70, 80, 100, "80");
  label(20, 100, "Velocity");
  c.ValueBar("HorizontalValueBarBack_96X13_4C", bx + 100, by + 100, 63, 70, 100, 127, "Key");
  c.Frame("Switch_CheckBox", 1, bx + 20, by + 120);
  label(40, 120, "Latch");
  c.Frame("Switch_CheckBox", 0, bx + 100, by + 120);
  label(120, 120, "Key Sync.");
  label(20, 150, "Swing");
  // The four knobs cover the cases of the lit arc: above a centred origin, from the minimum
  // upwards, the widened mark at zero, and below a centred origin.
  c.Knob(bx + 100, by + 140, 30, -100, 100, 0, "+30");
  c.Knob(bx + 150, by + 140, 64, 0, 127, 0, "64");
  c.Knob(bx + 200, by + 140, 0, 0, 127, 0, "0");
  c.Knob(bx + 250, by + 140, -40, -64, 63, 0, "-40");
  c.Blit("Container_Horizontal_Sub4", bx + 402, by + 4, 0, 0, 193, 20);
  c.Text("FontArialB12", bx + 407, by + 8, "Scan Zone", 0xFF000000);
  // Cut from the picture at the same offset at which it is placed on the sub-page, so its shading
  // continues across the boxes; the box starting at 598 does likewise.
  c.Blit("Container_SubTab_Base", bx + 402, by + 24, 402, 24, 193, 200);
  label(412, 28, "Bottom Key");
  c.Frame("EditText_40X13", 0, bx + 482, by + 28);
  c.Text("FontGeneva9", bx + 486, by + 30, "C-1", 0xFF000000);
  label(412, 46, "Top Key");
  c.Frame("EditText_40X13", 0, bx + 482, by + 46);
  c.Text("FontGeneva9", bx + 486, by + 48, "G9", 0xFF000000);
  label(412, 64, "Bottom Vel.");
  c.Frame("EditText_40X13", 0, bx + 482, by + 64);
  c.Text("FontGeneva9", bx + 500, by + 66, "1", 0xFF000000);
  c.Blit("Container_Horizontal_Sub4", bx + 598, by + 4, 0, 0, 193, 20);
  c.Text("FontArialB12", bx + 603, by + 8, "Envelope", 0xFF000000);
  c.Blit("Container_SubTab_Base", bx + 598, by + 24, 598, 24, 193, 200);
  c.Blit("Container_Graph_Large", bx + 620, by + 34);
  c.Frame("Image_LFO", 3, bx + 620, by + 114);
  c.Frame("Image_LFO", 12, bx + 670, by + 114);
  c.Frame("Image_FilterType", 0, bx + 720, by + 118);
  c.Frame("Switch_Mute", 1, bx + 620, by + 150);
  c.Frame("Switch_Solo", 0, bx + 640, by + 150);
  c.Frame("MidiIndicatorNum01Sw_s", 4, bx + 660, by + 150);
  c.Frame("MidiIndicatorNum02Sw_s", 0, bx + 682, by + 150);
  c.Frame("Image_Category", 13, bx + 704, by + 150);
  c.Frame("Switch_Tone00", 1, bx + 620, by + 170);
  c.Frame("HorizontalValueBar_RND", 0, bx + 620, by + 190);
}

// Runs after the panel and the page, since the dimming darkens whatever is on the canvas and the
// dialogs must stay at full brightness above it.
void Dialog(Composer& c) {
  c.Dim(0x80000000);
  c.Tabs("Tab_BlueBrowser", 0, 4, 83);
  std::string title = "Copy Oscillator";
  int tw = c.TextWidth("FontHelvB11_Shadow", title);
  // Centres the title in a span of 154 pixels that starts 2 pixels inside the tab; vertically, (31
  // - 12) / 2 rounds down to 9, which gives y = 95.
  c.Text("FontHelvB11_Shadow", 4 + 2 + (154 - tw) / 2, 83 + 3 + (31 - 12) / 2, title, 0xFFE5E5E5);
  int x = 4, y = 114;
  c.Blit("Background_BlueBrowser_Small", x, y);
  c.Text("FontGeneva10", x + 15, y + 15, "From", 0xFF6178C2);
  c.Frame("DropdownList_BlueBrowser", 0, x + 37, y + 33);
  c.Text("FontHelvB11", x + 42, y + 35, "Program", 0xFF6178C2);
  c.Text("FontGeneva10", x + 15, y + 60, "Source Oscillator", 0xFF6178C2);
  c.Frame("DropdownSwitch_BlueBrowser", 0, x + 37, y + 78);
  c.Text("FontHelvB11", x + 42, y + 80, "OSC1", 0xFF6178C2);
  c.Frame("Switch_CheckBox", 1, x + 55, y + 130);
  c.Text("FontGeneva10", x + 75, y + 131, "Program Settings too", 0xFFFFFFFF);
  c.Text("FontGeneva10", x + 15, y + 160, "New Name", 0xFF6178C2);
  c.Frame("EditText_164X16", 0, x + 15, y + 178);
  c.Text("FontHelvB11", x + 19, y + 180, "Init Program", 0xFF000000);
  c.Frame("Switch_Blue_Cancel", 0, x + 49, y + 385);
  c.Frame("Switch_Blue_OK", 1, x + 140, y + 385);
  // A red value selector beside it, as it opens over the same panel.
  int rx = 330;
  c.Tabs("Tab_RedBrowser", 0, rx, 83);
  std::string red = "Select Multisample";
  int rw = c.TextWidth("FontHelvB11_Shadow", red);
  c.Text("FontHelvB11_Shadow", rx + 2 + (154 - rw) / 2, 83 + 3 + (31 - 12) / 2, red, 0xFFE5E5E5);
  c.Blit("Background_RedBrowser", rx, y);
  c.Text("FontGeneva10", rx + 13, y + 8, "CATEGORY", 0xFFBF5941);
  c.Frame("DropdownSwitch_RedBrowser", 0, rx + 10, y + 19);
  c.Text("FontHelvB11", rx + 14, y + 21, "ALL", 0xFFC0543E);
  c.Frame("Scrollbar_Red_Vertical_IncDec", 0, rx + 214, y + 45);
  c.Frame("Scrollbar_Red_Vertical_IncDec", 2, rx + 214, y + 360);
  c.Frame("Switch_Red_Cancel", 0, rx + 49, y + 385);
  c.Frame("Switch_Red_OK", 1, rx + 140, y + 385);
  // The big blue browser's category buttons.
  int bx = 600;
  for (int i = 0; i < 6; ++i) {
    c.Frame("Switch_Blue_106X17", i == 0 ? 1 : 0, bx, y + 30 + i * 16);
    const char* names[] = {"Keyboard", "Organ", "Bell/Mallet", "Strings", "Vocal/Airy", "Brass"};
    c.Text("FontHelvB11", bx + 8, y + 32 + i * 16, names[i], 0xFF000000);
  }
  c.Frame("Scrollbar_Blue_Horizontal_IncDec", 0, bx, y + 140);
  c.Frame("Scrollbar_Blue_Horizontal_IncDec", 2, bx + 94, y + 140);
}

}  // namespace

// Returns false with the message in error, leaving out untouched, when an image could not be read.
// Both pointers must be valid. Each Composer has its own cache, so images used on both screens are
// read from disk twice.
bool RenderPreviews(const Manifest& m, const std::string& dir, RgbaImage* out, std::string* error) {
  Composer page(m, dir, 820, 600);
  FrontPanel(page);
  ProgramBasicPage(page);
  Composer dialog(m, dir, 820, 600);
  FrontPanel(dialog);
  ProgramBasicPage(dialog);
  Dialog(dialog);
  if (!page.ok() || !dialog.ok()) {
    *error = page.ok() ? dialog.error() : page.error();
    return false;
  }
  *out = RgbaImage(820 * 2 + 10, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 820; ++x) {
      // Four bytes are one RGBA pixel, copied without blending so the canvas alpha survives. The
      // second screen starts at 830, which leaves columns 820 to 829 as the gap.
      std::copy_n(page.Canvas().At(x, y), 4, out->At(x, y));
      std::copy_n(dialog.Canvas().At(x, y), 4, out->At(830 + x, y));
    }
  return true;
}

}  // namespace plimb2::skin
