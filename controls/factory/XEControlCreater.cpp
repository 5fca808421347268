/*
 * Turns a position, a size or style code and a control id into a skinned control. A typical
 * builder resolves image and font names through the two singletons, fills a local creation record,
 * hands its address to Create and returns the control through Finish; the shorter builders only
 * pick arguments and forward to a fuller one. The builders are const and share just the background
 * and the origin, so both must be set before a control is built. Settings that need a live control
 * are applied only when Create reports success, yet the object is returned either way. Names are
 * looked up during the call, so bitmaps and fonts must be registered by then.
 */
#include "controls/factory/XEControlCreater.h"

#include <cstdio>

#include "controls/factory/FactoryControls.h"
#include "controls/factory/FactoryTables.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvBitmapFont.h"
#include "toolkit/GsvBmp.h"

namespace t = factory_tables;

namespace {

// A null name or an absent repository yields null instead of a lookup, so table rows may leave an
// image name null. Builders put the result into the record unchecked and leave it to Create to
// accept or refuse.
CGsvBmp* Image(const char* name) {
  CBitmapRepository* repository = CBitmapRepository::GetInstance();
  return repository && name ? repository->GetBitmap(name) : nullptr;
}

// Follows the same null rule as Image. The registry lends the font; nothing here frees it.
const CGsvBitmapFont* Font(const char* name) {
  CFontRegistry* registry = CFontRegistry::GetInstance();
  return registry && name ? registry->FindFont(name) : nullptr;
}

// These three accept null so that a missing font or image turns into a null strip or a size of 0
// in the record, without a test in each builder.
CGsvBmp* StripOf(const CGsvBitmapFont* font) { return font ? font->strip : nullptr; }
int HeightOf(const CGsvBmp* bmp) { return bmp ? bmp->GetHeight() : 0; }
int WidthOf(const CGsvBmp* bmp) { return bmp ? bmp->GetWidth() : 0; }

// Returns the pointer with its concrete type, so a builder can end in a single return. It runs
// whether or not Create succeeded, so SetDisabledOpacity must work on a control that was not
// created.
template <class T>
T* Finish(T* control, float opacity = XEControlCreater::kDisabledOpacity) {
  control->SetDisabledOpacity(opacity);
  return control;
}

constexpr uint32_t kEditSelection = 0x2B0000FF;
constexpr uint32_t kEditFocus = 0xFF4E62DB;
constexpr uint32_t kBlack = 0xFF000000;

// Knob geometry inside "Knob_Meter".
constexpr float kKnobCentre = 18.0f, kKnobRadius = 18.0f;
// The angle decreases from start to end, a span of about 4.81, so the two values cannot be swapped
// without reversing the sweep.
constexpr float kKnobStartAngle = 3.9880764f, kKnobEndAngle = -0.8203046f;
constexpr float kKnobMinArcHalfWidth = 0.05f;

// One flag per envelope point, so the length must match the pointCount of 6 in both envelope
// builders. The record receives a pointer to this array, and its static storage keeps that pointer
// valid after the builder returns.
constexpr uint8_t kEnvelopeFlags[6] = {1, 1, 1, 1, 0, 1};

}  // namespace

// Both width and height must match exactly; there is no nearest size. The result points into the
// static table, so the caller must not free it, and null means the size has no row.
const XEControlCreater::EditTextSize* XEControlCreater::FindEditTextSize(int w, int h) {
  for (const EditTextSize& row : t::kEditTextSizes)
    if (row.w == w && row.h == h) return &row;
  return nullptr;
}

std::string XEControlCreater::MidiIndicatorName(int index, bool small) {
  char digits[16];
  // The index counts from 0 and the names from 1: index 0 with small set gives
  // "MidiIndicatorNum01Sw_s", index 11 without it gives "MidiIndicatorNum12Sw". Two digits are a
  // minimum width, not a limit, and the buffer holds any int.
  std::snprintf(digits, sizeof digits, "%02d", index + 1);
  return std::string("MidiIndicatorNum") + digits + "Sw" + (small ? "_s" : "");
}

XEStaticText* XEControlCreater::CreateStaticText(int x, int y, int w, int h, const char* text,
                                                 const CGsvBitmapFont* font, uint32_t colour, int hAlign, int vAlign,
                                                 int controlId) const {
  auto* c = new XEStaticText;
  CStaticTextParams p;
  // Two coordinate systems meet here. With originX 100 and x 20 the control stands at 120 in the
  // layer, while the area restored behind it starts at 20 in the background bitmap. Most builders
  // below repeat this pair.
  p.x = originX + x, p.y = originY + y, p.w = w, p.h = h;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.font = font, p.text = text, p.colour = colour, p.hAlign = hAlign, p.vAlign = vAlign;
  if (c->Create(&p, controlId, 0)) c->Enable(false);
  return Finish(c);
}

XEStaticText* XEControlCreater::CreateStaticTextNamedFont(int x, int y, int w, int h, const char* text,
                                                          const char* fontName, uint32_t colour, int hAlign,
                                                          int vAlign, int controlId) const {
  const CGsvBitmapFont* font = Font(fontName);
  // Leaves before anything is allocated, so there is nothing to free. Callers must test for null
  // here, whereas CreateStaticText returns an object even when its Create fails.
  if (!font) return nullptr;
  return CreateStaticText(x, y, w, h, text, font, colour, hAlign, vAlign, controlId);
}

XEStaticText* XEControlCreater::CreateLabel(int x, int y, const char* text, int w, int h, int style, int hAlign,
                                            int vAlign, int controlId) const {
  // Styles above 7 name no font; they get style 0's.
  const t::LabelStyle& s = t::kLabelStyles[style >= 0 && style < 8 ? style : 0];
  // The style supplies only the font and the colour; size and alignment stay with the caller. A
  // style of -1 or 8 takes row 0, like any other outside 0 to 7.
  return CreateStaticTextNamedFont(x, y, w, h, text, s.font, s.colour, hAlign, vAlign, controlId);
}

CGsvCtrlCharEditText* XEControlCreater::CreateEditText(int x, int y, int w, int h, int maxChars, int controlId,
                                                       bool readOnly, int alignment, int tag) const {
  // The lookup needs the nominal size, so it must come before w is changed below. A size without a
  // row gets no frame image and falls back to "FontGeneva9".
  const EditTextSize* size = FindEditTextSize(w, h);
  CGsvBmp* frame = size ? Image(size->image) : nullptr;
  // Only the nominal width 70 is replaced by the real width of its frame image; the height stays.
  // The new width feeds both the text area and the alignment test further down.
  if (size && size->w == 70 && frame) w = frame->GetWidth();
  const CGsvBitmapFont* font = Font(size ? size->font : "FontGeneva9");
  auto* c = new CGsvCtrlCharEditText;
  CGsvEditTextParams p;
  // The text area sits 2 pixels inside the frame on every side: a width of 48 leaves 44, starting
  // at x + 2.
  p.x = originX + x + 2, p.y = originY + y + 2, p.w = w - 4, p.h = h - 4;
  p.strip = StripOf(font), p.frameImage = frame;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  // A single-line field. At least one column is requested, even when maxChars is 0 or negative.
  p.rows = 1, p.columns = maxChars > 0 ? maxChars : 1;
  p.proportional = 1, p.font = font, p.textColour = kBlack;
  p.selectionColour = kEditSelection, p.caretColour = kBlack;
  p.dragFactor = 1.0, p.fineDragFactor = 0.1, p.keyStep = 1;
  // The engine, the colours and the focus settings are touched only after Create has succeeded.
  if (c->Create(&p, controlId, tag)) {
    c->SetFocusColour(kEditFocus);
    // Widths above 100 and the three listed ones force alignment 0 and ignore the argument. With
    // alignment 2, a field 120 wide gets 0 and a field 60 wide keeps 2.
    const bool left = w > 100 || w == 48 || w == 53 || w == 64;
    c->GetEngine()->SetAlignment(left ? 0 : alignment);
    c->SetFocusMargin(2);
    // Read-only closes the two mouse routes into editing, click and double click. The control is
    // not disabled, so it is not drawn with the disabled opacity on this account.
    if (readOnly) {
      c->SetTakesFocusOnClick(false);
      c->SetDoubleClickEdits(false);
    }
  }
  return Finish(c);
}

CGsvCtrlCharEditText* XEControlCreater::CreateEditTextBySize(int x, int y, int w, int h, int controlId,
                                                             bool readOnly) const {
  // The table is consulted here for the character limit and again in CreateEditText for the image
  // and font. An unknown size is limited to one character. Alignment 2 is only a request, since
  // wide fields override it.
  const EditTextSize* size = FindEditTextSize(w, h);
  return CreateEditText(x, y, w, h, size ? size->maxChars : 1, controlId, readOnly, 2, 0);
}

CGsvCtrlSwitch* XEControlCreater::CreateCheckBox(int x, int y, int controlId, int tag) const {
  // The check box strip holds two frames, so the control is half as high as its image.
  return CreateSwitch(x, y, "Switch_CheckBox", 2, controlId, tag);
}

CGsvCtrlSwitch* XEControlCreater::CreateSwitch(int x, int y, const char* imageName, int frameCount, int controlId,
                                               int tag) const {
  auto* c = new CGsvCtrlSwitch;
  CGsvSwitchParams p;
  p.x = originX + x, p.y = originY + y;
  p.strip = Image(imageName);
  // The strip stacks its frames vertically, and the control is one frame high: 36 pixels with 2
  // frames give 18. The test prevents a division by zero, and a missing strip gives 0. The
  // division drops any remainder, so the image height should be a multiple of frameCount.
  p.h = frameCount > 0 ? HeightOf(p.strip) / frameCount : 0;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.stateCount = frameCount, p.singleImage = 1, p.hasDisabledImage = 0;
  // The result is not tested because no later step depends on it; a refused control is still
  // returned and still belongs to the caller.
  c->Create(&p, controlId, tag);
  return Finish(c);
}

CGsvCtrlTextSwitch* XEControlCreater::CreateTextSwitch(int x, int y, const char* imageName, int frameCount,
                                                       uint32_t textColour, int controlId, int vOffset) const {
  // The order of the last arguments matters, as they are all plain ints: hMargin 1, then the
  // caller's vOffset, then hAlign 1.
  return CreateTextSwitchWithFont(x, y, imageName, frameCount, "FontHelvB11", textColour, controlId, 1, vOffset, 1);
}

CGsvCtrlTextSwitch* XEControlCreater::CreateTextSwitchWithFont(int x, int y, const char* imageName, int frameCount,
                                                               const char* fontName, uint32_t textColour,
                                                               int controlId, int hMargin, int vOffset,
                                                               int hAlign) const {
  auto* c = new CGsvCtrlTextSwitch;
  CGsvTextSwitchParams p;
  p.x = originX + x, p.y = originY + y;
  p.strip = Image(imageName);
  // Same frame arithmetic as in CreateSwitch, so both kinds of switch can use the same strips.
  p.h = frameCount > 0 ? HeightOf(p.strip) / frameCount : 0;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.stateCount = frameCount, p.singleImage = 1, p.hasDisabledImage = 0;
  p.font = Font(fontName), p.text = "", p.colour = textColour;
  p.hAlign = hAlign, p.hMargin = hMargin, p.vAlign = 1, p.vOffset = vOffset;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

XEKnob* XEControlCreater::CreateKnob(int x, int y, int min, int max, int origin, int, int valueChars, int controlId,
                                     bool offAtMinimum) const {
  auto* c = new XEKnob;
  CKnobMeterParams p;
  p.x = originX + x, p.y = originY + y;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.ringImage = Image("Knob_Meter"), p.backImage = Image("Knob_MeterBack");
  // The ring image decides the size of the knob, while the centre and radius are fixed at 18
  // pixels. A ring image of another size would need those constants changed too.
  p.w = WidthOf(p.ringImage), p.h = HeightOf(p.ringImage);
  p.min = min, p.max = max, p.origin = origin;
  p.centreX = kKnobCentre, p.centreY = kKnobCentre, p.radius = kKnobRadius;
  p.startAngle = kKnobStartAngle, p.endAngle = kKnobEndAngle, p.minArcHalfWidth = kKnobMinArcHalfWidth;
  const CGsvBitmapFont* font = Font("FontGeneva9ForControls");
  p.font = font, p.glyphStrip = StripOf(font), p.proportional = true, p.textColour = kBlack;
  // The text starts 3 pixels further left for each character, which keeps 6-pixel characters
  // centred on 19: three characters start at 10, four at 7.
  p.valueTextX = 19 - 3 * valueChars, p.valueTextY = 15, p.maxChars = valueChars;
  p.sensitivity = 1.0f, p.fineSensitivity = 0.1f, p.keyStep = 1;
  p.offAtMinimum = offAtMinimum;
  if (c->Create(&p, controlId, 0)) c->SetFocusColour(0);
  return c;  // keeps the disabled opacity 0.5
}

XEDropdownList* XEControlCreater::CreateDropdownList(int x, int y, int style, int controlId) const {
  auto* c = new XEDropdownList;
  // An unknown style borrows row 15 for its font, colour and margins but gets no strip. The table
  // must therefore keep at least 16 rows, and adding a row makes its index a known style without a
  // change here.
  const bool known = style >= 0 && style < static_cast<int>(std::size(t::kDropdownStyles));
  const t::DropdownStyle& s = t::kDropdownStyles[known ? style : 15];
  CDropdownListParams p;
  p.x = originX + x, p.y = originY + y;
  p.strip = known ? Image(s.image) : nullptr;
  // A two-frame strip is halved, so 40 pixels give 20. For other styles the height is passed as 0
  // and not computed here.
  p.h = s.twoFrames ? HeightOf(p.strip) / 2 : 0;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.stateCount = 1, p.singleImage = 1;
  p.font = Font(s.font), p.text = "", p.colour = s.colour;
  p.hAlign = s.hAlign, p.hMargin = s.hMargin, p.vAlign = 1, p.vOffset = 0;
  p.rightInset = s.rightInset;
  if (c->Create(&p, controlId, 0)) c->SetFocusColour(0);
  return Finish(c);
}

CXBCtrlHorizontalValueBar* XEControlCreater::CreateValueBar(int x, int y, int min, int max, int origin,
                                                            int controlId, bool randomAtMinimum) const {
  // Fixes the width at 96, which selects the matching row of the width table.
  return CreateHorizontalValueBar(x, y, 96, min, max, origin, controlId, randomAtMinimum);
}

CXBCtrlHorizontalValueBar* XEControlCreater::CreateHorizontalValueBar(int x, int y, int width, int min, int max,
                                                                      int origin, int controlId,
                                                                      bool randomAtMinimum) const {
  // The scan does not stop at a match, so the last row with this width would win if there were
  // two. With no match, row stays null and every later use has to allow for that.
  const t::ValueBarWidth* row = nullptr;
  for (const t::ValueBarWidth& r : t::kValueBarWidths)
    if (r.width == width) row = &r;
  CValueBarParams p;
  p.x = originX + x, p.y = originY + y;
  p.pageBackground = background, p.backgroundX = x, p.backgroundY = y;
  // A row may leave its bar name null to share the default bar image; an unknown width uses that
  // image as well.
  p.barImage = Image(row && row->bar ? row->bar : "HorizontalValueBar");
  p.barX = 2, p.barY = 1;
  p.barWidth = row ? row->barWidth : 0, p.barHeight = row ? row->barHeight : 0;
  const CGsvBitmapFont* font = Font("FontGeneva9");
  p.digitStrip = StripOf(font), p.fontKind = 1, p.font = font, p.textColour = kBlack;
  p.minimum = min, p.maximum = max;
  // The origin is forced unless the range has a negative minimum, a positive maximum and unequal
  // sides. So 0..127 starts at 0, 10..20 at 10, -99..99 at 0 and -50..0 at -50. Only a range such
  // as -12..24 uses the caller's origin.
  if (min >= 0 || max < 0)
    p.origin = min;
  else
    p.origin = max == -min ? 0 : max == 0 ? min : origin;
  p.valueStep = 1.0f, p.dragResolution = 10.0f, p.fineDragResolution = 1.0f;
  // A row with 0 digits makes a bar without a number.
  p.showNumber = !row || row->digits > 0;
  p.digitCount = row ? row->digits : 0;
  p.numberX = row ? row->numberX : 0, p.numberY = row ? row->numberY : 0;
  p.randomAtMinimum = randomAtMinimum;
  // The skin name may be null in the table; Image then returns null.
  p.skin = row ? Image(row->skin) : nullptr;
  auto* c = new CXBCtrlHorizontalValueBar;
  if (c->Create(&p, controlId, 0)) c->SetFocusColour(0);
  return Finish(c);
}

XESoundSelector* XEControlCreater::CreateSoundSelector(int x, int y, int selectorKind, int style, int controlId,
                                                       int tag) const {
  // Guards each access to the style table below. An unknown style leaves the selector without an
  // LCD image, text inset or strip prefix.
  const bool known = style >= 0 && style < static_cast<int>(std::size(t::kSoundSelectorStyles));
  CSoundSelectorParams p;
  p.selectorKind = selectorKind;
  p.x = originX + x, p.y = originY + y;
  p.lcdImage = known ? Image(t::kSoundSelectorStyles[style].image) : nullptr;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.font = Font("FontGeneva9");
  p.textInset = known ? t::kSoundSelectorStyles[style].textInset : 0;
  p.stripPrefix = known && t::kSoundSelectorStyles[style].stripPrefix;
  p.colour = kBlack;
  auto* c = new XESoundSelector;
  c->Create(&p, controlId, tag);
  return Finish(c);
}

Q87ZoneSlopeBar* XEControlCreater::CreateZoneSlopeBar(int x, int y, int controlId, int width) const {
  CZoneSlopeBarParams p;
  p.x = originX + x, p.y = originY + y;
  // This control has its own background image, so no area of the container bitmap is recorded.
  p.background = Image("ZoneSlopeBarBack"), p.zone = Image("ZoneBar"), p.slope = Image("SlopeBar");
  // A width of 0 means the default: both width fields keep the values the record was constructed
  // with. They are set together so that the bar fills the control.
  if (width != 0) p.width = width, p.barWidth = width;
  p.markInside = 0xFF003983, p.markOutside = 0xFFDB0330;
  p.minimum = 0, p.maximum = 127, p.dragResolution = 10.0f;
  auto* c = new Q87ZoneSlopeBar;
  // Slope and zone both start at the full 0..127, the same limits as in the record. Changing the
  // limits above means changing these four calls as well.
  if (c->Create(&p, controlId, 0)) {
    c->SetCursorId(10);
    c->SetSlopeBottom(0, false);
    c->SetSlopeTop(127, false);
    c->SetZoneBottom(0, false);
    c->SetZoneTop(127, false);
  }
  return Finish(c);
}

CXBCtrlKeyTrkGraph* XEControlCreater::CreateKeyTrackGraph(int x, int y, int mode, int controlId) const {
  CKeyTrkParams p;
  p.x = originX + x, p.y = originY + y;
  p.graph = Image("Image_KeyTrk"), p.keyStrip = Image("Image_KeyTrk_Key");
  // The graph image sets the size, so a missing image gives a control of 0 by 0. The key strip
  // does not contribute to it.
  p.width = WidthOf(p.graph), p.height = HeightOf(p.graph), p.reserved = HeightOf(p.graph);
  p.pointCount = 4, p.minimum = 0, p.maximum = 255, p.mode = mode, p.curveColour = 0xFF4E62DB;
  auto* c = new CXBCtrlKeyTrkGraph;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlVeloZoneGraph* XEControlCreater::CreateVelocityZoneGraph(int x, int y, int controlId, bool wide) const {
  CVeloZoneParams p;
  p.x = originX + x, p.y = originY + y;
  // The zone area stays 50 pixels wide in both forms; the wide form adds 52 pixels beside it.
  p.width = wide ? 102 : 50, p.height = 175, p.zoneAreaWidth = 50;
  p.image = Image("Image_VeloZone2");
  p.zoneCount = 4, p.minimum = 0, p.maximum = 127, p.reservedColour = 0xFF0000FF;
  auto* c = new CXBCtrlVeloZoneGraph;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlFxRoutingGraph* XEControlCreater::CreateFxRoutingGraph(int x, int y, int width, int kind,
                                                              int controlId) const {
  CFxRoutingParams p;
  p.x = originX + x, p.y = originY + y, p.width = width, p.height = 90;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  // Kind 0 has its own source image, shifted 14 pixels left by the offset below. The two must
  // change together; the other kinds share "FxSrc" without an offset.
  p.sources = Image(kind == 0 ? "FxSrc_Prog" : "FxSrc");
  p.sourceOffsetX = kind == 0 ? -14 : 0;
  auto* c = new CXBCtrlFxRoutingGraph;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

XEStaticBmp* XEControlCreater::CreateStaticBitmap(int x, int y, int w, int h, const char* imageName,
                                                  int controlId) const {
  CStaticBmpParams p;
  p.x = originX + x, p.y = originY + y;
  p.bitmap = Image(imageName);
  // A 0 stands for the bitmap's own measure, separately for width and height: w 0 and h 20 give
  // the bitmap's width by 20. With no bitmap the 0 remains.
  p.w = w != 0 ? w : WidthOf(p.bitmap), p.h = h != 0 ? h : HeightOf(p.bitmap);
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  auto* c = new XEStaticBmp;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CGsvCtrlLFOGraph* XEControlCreater::CreateLfoGraph(int x, int y, int controlId) const {
  CLfoGraphParams p;
  // The size is fixed and not taken from the image, so replacing the background bitmap does not
  // resize the graph.
  p.x = originX + x, p.y = originY + y, p.width = 142, p.height = 77;
  p.background = Image("Container_Graph_LFOwave");
  p.mainColour = 0xDD0000FF, p.secondaryColour = 0x99222222;
  auto* c = new CGsvCtrlLFOGraph;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlArpPat* XEControlCreater::CreateArpPatternView(int x, int y, int controlId) const {
  CArpPatParams p;
  // The container position is stored as the source position, but no bitmap is put in this record,
  // unlike in CreateArpAssign.
  p.x = originX + x, p.y = originY + y, p.sourceX = x, p.sourceY = y;
  auto* c = new CXBCtrlArpPat;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlArpAssign* XEControlCreater::CreateArpAssign(int x, int y, int controlId) const {
  CArpAssignParams p;
  p.x = originX + x, p.y = originY + y, p.sourceX = x, p.sourceY = y;
  p.heading = Image("ArpTrack");
  p.background = background;
  auto* c = new CXBCtrlArpAssign;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlCatImage* XEControlCreater::CreateCategoryImage(int x, int y, int controlId) const {
  CCatImageParams p;
  p.x = originX + x, p.y = originY + y;
  // A null strip skips the size calculation that follows, because it dereferences the strip
  // directly; width and height then keep the record's defaults.
  p.strip = Image("Image_Category");
  // The icon's rectangle is one frame of its strip: what it draws, and what it erases.
  if (p.strip) p.w = p.strip->GetWidth(), p.h = p.strip->GetHeight() / CXBCtrlCatImage::kFrames;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  auto* c = new CXBCtrlCatImage;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlEnvelopeGraph* XEControlCreater::CreateEnvelopeGraph(int x, int y, int kind, int controlId) const {
  // Kind 2 is the only special case. It selects the taller graph, 69 instead of 65, together with
  // its matching image and the unsigned level mode, and these three must stay in step.
  const bool unsignedLevels = kind == 2;
  CEnvelopeGraphParams p;
  p.x = originX + x + 2, p.y = originY + y + 2;
  p.width = 140, p.height = unsignedLevels ? 69 : 65;
  p.background = Image(unsignedLevels ? "Container_Graph_Unsigned_Large" : "Container_Graph_Large");
  // The offset counts from the corner of the graph's own container image, not from the factory's
  // background. It is 2 because the control is placed 2 pixels inside that image.
  p.backgroundX = 2, p.backgroundY = 2;
  p.pointCount = 6, p.handleSize = 11, p.labels = Image("PointNameFilterAmpEg");
  p.minimum = 0, p.maximum = 198;
  p.lineColour = 0xFF0000FF, p.fillColour = 0x7E0000FF, p.handleFillColour = 0xFF000099, p.handleFrameColour = kBlack;
  p.keyStepAdjust = 0, p.signedLevels = unsignedLevels ? 0 : 1, p.pointFlags = kEnvelopeFlags;
  auto* c = new CXBCtrlEnvelopeGraph;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CXBCtrlEnvelopeGraph* XEControlCreater::CreateEnvelopeGraphMini(int x, int y, int kind, int controlId) const {
  CEnvelopeGraphParams p;
  // 64 x 36: the control with its margins is 70 x 42, under the title of an overview box.
  p.x = originX + x + 2, p.y = originY + y + 2, p.width = 64, p.height = 36;
  // Background image, labels and handle size are not filled in here and keep the record's
  // defaults.
  p.pointCount = 6, p.minimum = 0, p.maximum = 198;
  p.lineColour = 0xFF0000FF, p.fillColour = 0x7E0000FF, p.handleFillColour = 0xFF000099, p.handleFrameColour = kBlack;
  p.keyStepAdjust = 0, p.signedLevels = kind == 2 ? 0 : 1, p.pointFlags = kEnvelopeFlags;
  auto* c = new CXBCtrlEnvelopeGraph;
  // Overview mode is switched on only for a created graph.
  if (c->Create(&p, controlId, 0)) c->SetOverview(true);
  return Finish(c);
}

namespace {

// A graph whose control stands at (x, y) of the factory's background, placed at (originX + x, originY + y).
CFilterGraphParams FilterParams(int originX, int originY, int x, int y, int w, int h, uint32_t curve) {
  CFilterGraphParams p;
  p.x = originX + x + 2, p.y = originY + y + 2, p.width = w, p.height = h;
  // The background position moves by the same 2 pixels as the control, so the restored area lines
  // up with what lies behind it.
  p.backgroundX = x + 2, p.backgroundY = y + 2;
  p.filterType = 0, p.handleSize = 9, p.minimum = 0, p.maximum = 198;
  // Derives the fill by replacing the top byte with 0x10 and keeping the colour: 0xFF0000FF
  // becomes 0x100000FF.
  p.curveColour = curve, p.fillColour = (curve & 0x00FFFFFF) | 0x10000000;
  p.reservedColour1 = p.reservedColour2 = curve;
  // The mask keeps the top byte and caps each colour channel at 0x99: 0xFF0000FF gives 0xFF000099,
  // the handle colour the envelope graphs use. It is a bit mask, not a scaling, so other colours
  // do not darken evenly.
  p.handleFillColour = curve & 0xFF999999, p.handleFrameColour = kBlack;
  p.reservedResolution = 1.0f, p.dragResolution = 10.0f, p.keyStepAdjust = 0;
  return p;
}

// Gives both points a starting place. The first number of each point repeats its index, and 99 is
// the middle of the 0..198 range set in FilterParams. Call it only after a successful Create.
void PresetFilterPoints(CXBCtrlFilterGraph* c) {
  c->SetPoint(0, CGraphPoint{0, 99, 0}, false);
  c->SetPoint(1, CGraphPoint{1, 0, 50}, false);
}

}  // namespace

CXBCtrlVU07FilterGraph* XEControlCreater::CreateFilterGraph(int x, int y, uint32_t curveColour,
                                                            int controlId) const {
  CFilterGraphParams p = FilterParams(originX, originY, x, y, 62, 39, curveColour);
  // These three images are what sets the full graph apart from the small one, which leaves them
  // unset.
  p.background = background, p.container = Image("Container_Graph_Small"), p.labels = Image("PointNameFilter");
  auto* c = new CXBCtrlVU07FilterGraph;
  if (c->Create(&p, controlId, 0)) PresetFilterPoints(c);
  return Finish(c);
}

CXBCtrlVU07FilterGraph* XEControlCreater::CreateFilterGraphMini(int x, int y, int controlId) const {
  // 37 x 24: the control with its margins is 43 x 30, two of them side by side in an overview box.
  const CFilterGraphParams p = FilterParams(originX, originY, x, y, 37, 24, 0xFF0000FF);
  auto* c = new CXBCtrlVU07FilterGraph;
  // The points are placed first, then overview mode is set, both only on a created graph.
  if (c->Create(&p, controlId, 0)) {
    PresetFilterPoints(c);
    c->SetOverview(true);
  }
  return Finish(c);
}

CGsvCtrlStepSeqPatCell* XEControlCreater::CreateStepSeqCell(int x, int y, const char* imageName, int valueBits,
                                                            int controlId) const {
  CStepSeqPatCellParams p;
  p.x = originX + x, p.y = originY + y;
  p.strip = Image(imageName);
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  // The bit count goes to the cell unchanged; no range is checked here.
  p.valueBits = valueBits;
  auto* c = new CGsvCtrlStepSeqPatCell;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

namespace {
// Shared by the vertical and horizontal slide switches. T must be default constructible, have a
// Create that takes this record, and offer SetDisabledOpacity for Finish.
template <class T>
T* SlideSwitch(const XEControlCreater& f, int x, int y, const char* imageName, int positions, int controlId) {
  CGsvSlideSwitchParams p;
  p.x = f.originX + x, p.y = f.originY + y;
  p.strip = Image(imageName);
  // The strip is cut by height for both orientations: one frame per position, stacked vertically.
  // A count of 0 or less gives height 0 instead of a division by zero.
  p.h = positions > 0 ? HeightOf(p.strip) / positions : 0;
  p.background = f.background, p.backgroundX = x, p.backgroundY = y;
  p.positions = positions;
  auto* c = new T;
  c->Create(&p, controlId, 0);
  return Finish(c);
}
}  // namespace

CGsvCtrlSlideSwitch* XEControlCreater::CreateSlideSwitch(int x, int y, const char* imageName, int positions,
                                                         int controlId) const {
  return SlideSwitch<CGsvCtrlSlideSwitch>(*this, x, y, imageName, positions, controlId);
}

CGsvCtrlHorizontalSlideSwitch* XEControlCreater::CreateHorizontalSlideSwitch(int x, int y, const char* imageName,
                                                                             int positions, int controlId) const {
  return SlideSwitch<CGsvCtrlHorizontalSlideSwitch>(*this, x, y, imageName, positions, controlId);
}

CMMPCtrlScrollBar* XEControlCreater::CreateScrollBar(int x, int y, int length, int orientation, int scheme,
                                                     int controlId) const {
  // A scheme outside 0 to 2 uses scheme 0, which supplies the two button images and both colours.
  const t::ScrollScheme& s = t::kScrollSchemes[scheme >= 0 && scheme < 3 ? scheme : 0];
  const bool vertical = orientation != 0;
  CScrollBarParams p;
  p.x = originX + x, p.y = originY + y;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.buttonsImage = Image(vertical ? s.vertical : s.horizontal);
  p.vertical = vertical;
  // The length runs along the bar and the button image sets the thickness. A vertical bar takes
  // the full image width; a horizontal one takes a quarter of the image height, so 48 pixels give
  // 12. The 2-pixel insets go on the long sides, and the other two keep their defaults.
  if (vertical) {
    p.w = WidthOf(p.buttonsImage), p.h = length, p.leftInset = 2, p.rightInset = 2;
  } else {
    p.w = length, p.h = HeightOf(p.buttonsImage) / 4, p.topInset = 2, p.bottomInset = 2;
  }
  p.thumbColour = s.thumb, p.trackColour = s.track;
  // The bar starts with the range 0..1 and a page of 1; the real range is not an argument of this
  // builder.
  p.min = 0, p.max = 1, p.pageSize = 1;
  auto* c = new CMMPCtrlScrollBar;
  c->Create(&p, controlId, 0);
  return Finish(c);
}

CMMPCtrlList* XEControlCreater::CreateList(int x, int y, int w, int h, int scheme, int columns, int rows,
                                           bool columnFirst, int controlId) const {
  const CGsvBitmapFont* font = Font("FontGeneva9ForControls");
  CListParams p;
  p.x = originX + x, p.y = originY + y, p.w = w, p.h = h;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.glyphStrip = StripOf(font), p.proportional = true, p.font = font, p.textColour = 0xFFFFFFFF;
  p.columns = columns, p.rows = rows, p.textX = 1;
  // The scheme changes only the colour of the selected entry. Values outside 0 to 2 use the first
  // colour.
  p.selectedColour = t::kListSelected[scheme >= 0 && scheme < 3 ? scheme : 0];
  p.fillColour = 0xFFFFFFFF, p.frameColour = 0xFFFFFFFF;
  p.columnFirst = columnFirst, p.maxItems = 0;
  auto* c = new CMMPCtrlList;
  if (c->Create(&p, controlId, 0)) c->SetFocusColour(0);
  return Finish(c);
}

CMMPCtrlFlash* XEControlCreater::CreateMidiIndicator(int x, int y, int index, int controlId, bool small) const {
  CFlashParams p;
  p.x = originX + x, p.y = originY + y;
  // The temporary string lives until the end of this statement, long enough for the lookup. Do not
  // keep its c_str() in a variable.
  p.strip = Image(MidiIndicatorName(index, small).c_str());
  p.h = HeightOf(p.strip) / 6;
  p.background = background, p.backgroundX = x, p.backgroundY = y;
  p.frameCount = 5, p.framePeriod = 50;
  auto* c = new CMMPCtrlFlash;
  // A created indicator is disabled at once. This return bypasses Finish, which would lower the
  // opacity to 0.25.
  if (c->Create(&p, controlId, 0)) c->Enable(false);
  return c;  // keeps the disabled opacity 0.5
}
