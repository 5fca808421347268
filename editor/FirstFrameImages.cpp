/*
 * Supplies a fixed table of image names, grouped by the part of the editor that draws them: fonts,
 * front panel, then the program mode's first page. The function only hands out the names and
 * leaves loading and decoding to its caller. The table is written out by hand, so a change to what
 * those builders draw has to be repeated here.
 */
#include "editor/FirstFrameImages.h"

const std::vector<std::string>& FirstFrameImages() {
  // Built on the first call, and only once even when several threads make that call together;
  // after that callers get a reference to the same vector, valid until static objects are
  // destroyed. Each name needs its comma, because adjacent string literals join: "A" "B" would
  // silently become the single name "AB".
  static const std::vector<std::string> names = {
      // The fonts (CFontRegistry).
      "TextW4H9", "FontGeneva9", "FontGeneva9ForControls", "FontGeneva10", "FontGeneva10ForLabel", "FontHelvB11",
      "FontHelvB11_Shadow", "FontArialB12", "FontMiniMoji5", "FontHelvB6_Shadow",
      // The front panel (BackgroundLayer), as its builders ask.
      "Background_Base", "Switch_ModeSelect", "Switch_ModeSelect_Mini", "Switch_Cat_Piano", "Switch_Cat_EPiano",
      "Switch_Cat_Organ", "Switch_Cat_Bell", "Switch_Cat_Strings", "Switch_Cat_Brass", "Switch_Cat_SynthLead",
      "Switch_Cat_SynthPad", "Switch_Cat_Guitar", "Switch_Cat_Bass", "Switch_Cat_Drum", "Switch_Cat_User",
      "Switch_Arrow_Up", "Switch_Arrow_Down", "DropdownList_Cat_137X13", "Image_Bank", "Image_Category",
      "Image_Tempo_LED", "Knob_RealTimeKnob", "Tab_Prog_Main", "Background_MainTab_Large", "Tab_Combi_Main",
      "Tab_Seq_Main", "Tab_Global_Main", "Tab_Favorite_Main", "ControllerKeyboard", "ControllerWheel",
      "Image_Logo_DAVU", "Knob_Category_Selector", "Switch_AB",
      // The program mode's first page (Play) and its first sub-page, as they are built and drawn.
      "Container_ProgPlay_Overview_Basic", "Switch_OscillatorMode_s", "Container_ProgPlay_Overview_FEG",
      "EditText_64X13", "Container_Plane_170X31", "Switch_CheckBox", "EditText_23X13", "SoundSelector_Box_79X13",
      "Container_ProgPlay_Overview_FLT", "Image_FilterRouting_mini", "Image_FilterType",
      "Container_ProgPlay_Overview_AEG", "Container_ProgPlay_Overview_LFO2", "Image_LFO",
      "HorizontalValueBar_30X10", "HorizontalValueBarBack_30X10_0C", "Container_ProgPlay_Overview_LFO",
      "Container_ProgPlay_Overview_EQ", "SoundSelector_Box_64X11", "Container_ProgPlay_Overview_ARP",
      "SoundSelector_Box_Tiny", "Container_CombiPlay_FX", "Switch_CheckBox_Medium", "SoundSelector_Box_Fx",
      "Tab_Low_Prog_Play", "Background_SubTab", "Container_Horizontal_Sub4", "Container_SubTab_Base",
      "SoundSelector_LCD_118X13", "Container_Horizontal_Sub2", "Switch_Mute", "Knob_Meter", "Knob_MeterBack",
      "HorizontalValueBar", "HorizontalValueBarBack_96X13_4C", "SoundSelector_LCD_180X13",
      "SoundSelector_LCD_96X13", "DropdownList_65X13", "DropdownList_40X13", "DropdownList_96X13",
      "Switch_ArpS_SolidCircle_D"};
  return names;
}
