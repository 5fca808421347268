#pragma once
#include <cstdint>
#include <string>

class CGsvBmp;
class CGsvControl;
class CGsvCtrlCharEditText;
class CGsvCtrlHorizontalSlideSwitch;
class CGsvCtrlSlideSwitch;
class CGsvCtrlStepSeqPatCell;
class CGsvCtrlSwitch;
class CGsvCtrlTextSwitch;
class CGsvCtrlLFOGraph;
class CMMPCtrlFlash;
class CMMPCtrlList;
class CMMPCtrlScrollBar;
class CXBCtrlArpAssign;
class CXBCtrlArpPat;
class CXBCtrlCatImage;
class CXBCtrlEnvelopeGraph;
class CXBCtrlFxRoutingGraph;
class CXBCtrlHorizontalValueBar;
class CXBCtrlKeyTrkGraph;
class CXBCtrlVeloZoneGraph;
class CXBCtrlVU07FilterGraph;
class Q87ZoneSlopeBar;
class XEDropdownList;
class XEKnob;
class XESoundSelector;
class XEStaticBmp;
class XEStaticText;
struct CGsvBitmapFont;
struct CLayoutItem;

// Makes the editor's skinned controls: each operation fills the control's creation record
// (position, skin images by size code or style, fonts, colours, ranges), runs its Create, applies
// the common settings (disabled opacity 0.25 for most, focus colour 0 for some) and returns the
// control, hidden and in no layer. The caller owns it (in practice the layer it adds it to).
// A control whose images or fonts are missing comes back uncreated (its Create refused);
// CreateStaticTextNamedFont and CreateLabel return null without their font.
//
// x and y are relative to the container: the control's rectangle starts at (originX + x,
// originY + y) in the layer, and it restores the container bitmap's area at (x, y) behind itself.
// Images come from CBitmapRepository and fonts from CFontRegistry by name.
//
// Main thread only. The keyword map of LookupControlKind is built once per process, on first use.
class XEControlCreater {
 public:
  static constexpr float kDisabledOpacity = 0.25f;
  static constexpr int kLastKind = 50;

  XEControlCreater() = default;
  XEControlCreater(CGsvBmp* container, int32_t x, int32_t y) : background(container), originX(x), originY(y) {}
  virtual ~XEControlCreater() = default;
  XEControlCreater(const XEControlCreater&) = default;
  XEControlCreater& operator=(const XEControlCreater&) = default;

  CGsvBmp* background = nullptr;
  int32_t originX = 0;
  int32_t originY = 0;

  XEStaticText* CreateStaticText(int x, int y, int w, int h, const char* text, const CGsvBitmapFont* font,
                                 uint32_t colour, int hAlign, int vAlign, int controlId) const;
  XEStaticText* CreateStaticTextNamedFont(int x, int y, int w, int h, const char* text, const char* fontName,
                                          uint32_t colour, int hAlign, int vAlign, int controlId) const;
  XEStaticText* CreateLabel(int x, int y, const char* text, int w, int h, int style, int hAlign, int vAlign,
                            int controlId) const;
  CGsvCtrlCharEditText* CreateEditText(int x, int y, int w, int h, int maxChars, int controlId, bool readOnly,
                                       int alignment, int tag) const;
  CGsvCtrlCharEditText* CreateEditTextBySize(int x, int y, int w, int h, int controlId, bool readOnly) const;
  CGsvCtrlSwitch* CreateCheckBox(int x, int y, int controlId, int tag) const;
  CGsvCtrlSwitch* CreateSwitch(int x, int y, const char* imageName, int frameCount, int controlId, int tag) const;
  CGsvCtrlTextSwitch* CreateTextSwitch(int x, int y, const char* imageName, int frameCount, uint32_t textColour,
                                       int controlId, int vOffset) const;
  CGsvCtrlTextSwitch* CreateTextSwitchWithFont(int x, int y, const char* imageName, int frameCount,
                                               const char* fontName, uint32_t textColour, int controlId,
                                               int hMargin, int vOffset, int hAlign) const;
  // The sixth argument is not used.
  XEKnob* CreateKnob(int x, int y, int min, int max, int origin, int ignored, int valueChars, int controlId,
                     bool offAtMinimum) const;
  XEDropdownList* CreateDropdownList(int x, int y, int style, int controlId) const;
  CXBCtrlHorizontalValueBar* CreateValueBar(int x, int y, int min, int max, int origin, int controlId,
                                            bool randomAtMinimum) const;
  CXBCtrlHorizontalValueBar* CreateHorizontalValueBar(int x, int y, int width, int min, int max, int origin,
                                                      int controlId, bool randomAtMinimum) const;
  XESoundSelector* CreateSoundSelector(int x, int y, int selectorKind, int style, int controlId, int tag) const;
  Q87ZoneSlopeBar* CreateZoneSlopeBar(int x, int y, int controlId, int width) const;
  CXBCtrlKeyTrkGraph* CreateKeyTrackGraph(int x, int y, int mode, int controlId) const;
  CXBCtrlVeloZoneGraph* CreateVelocityZoneGraph(int x, int y, int controlId, bool wide) const;
  // kind 0 program, 1 combination, 2 multi.
  CXBCtrlFxRoutingGraph* CreateFxRoutingGraph(int x, int y, int width, int kind, int controlId) const;
  XEStaticBmp* CreateStaticBitmap(int x, int y, int w, int h, const char* imageName, int controlId) const;
  CGsvCtrlLFOGraph* CreateLfoGraph(int x, int y, int controlId) const;
  CXBCtrlArpPat* CreateArpPatternView(int x, int y, int controlId) const;
  CXBCtrlArpAssign* CreateArpAssign(int x, int y, int controlId) const;
  CXBCtrlCatImage* CreateCategoryImage(int x, int y, int controlId) const;
  // kind 0 and 1 signed levels, 2 unsigned.
  CXBCtrlEnvelopeGraph* CreateEnvelopeGraph(int x, int y, int kind, int controlId) const;
  CXBCtrlEnvelopeGraph* CreateEnvelopeGraphMini(int x, int y, int kind, int controlId) const;
  CXBCtrlVU07FilterGraph* CreateFilterGraph(int x, int y, uint32_t curveColour, int controlId) const;
  CXBCtrlVU07FilterGraph* CreateFilterGraphMini(int x, int y, int controlId) const;
  CGsvCtrlStepSeqPatCell* CreateStepSeqCell(int x, int y, const char* imageName, int valueBits, int controlId) const;
  CGsvCtrlSlideSwitch* CreateSlideSwitch(int x, int y, const char* imageName, int positions, int controlId) const;
  CGsvCtrlHorizontalSlideSwitch* CreateHorizontalSlideSwitch(int x, int y, const char* imageName, int positions,
                                                             int controlId) const;
  // orientation 0 horizontal, 1 vertical; scheme 0 blue, 1 red, 2 parameter.
  CMMPCtrlScrollBar* CreateScrollBar(int x, int y, int length, int orientation, int scheme, int controlId) const;
  CMMPCtrlList* CreateList(int x, int y, int w, int h, int scheme, int columns, int rows, bool columnFirst,
                           int controlId) const;
  CMMPCtrlFlash* CreateMidiIndicator(int x, int y, int index, int controlId, bool small) const;

  // The control of a static layout item, or null (a keyword without a control, "Layer", an
  // unknown keyword, a "popupmenu" narrower than 31).
  CGsvControl* CreateFromLayoutItem(const CLayoutItem* item) const;
  // The kind number 0..50 of the item's keyword, or -1.
  static int LookupControlKind(const CLayoutItem* item);

  // The tables, for the builders and their tests.
  struct EditTextSize {
    int w, h;
    const char* image;
    int maxChars;
    const char* font;
  };
  static const EditTextSize* FindEditTextSize(int w, int h);
  static int DropdownStyleForWidth(int width);  // -1 below 31
  static std::string MidiIndicatorName(int index, bool small);
};
