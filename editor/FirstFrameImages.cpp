#include "editor/FirstFrameImages.h"

const std::vector<std::string>& FirstFrameImages() {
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
      "Image_Logo_DAVU", "Knob_Category_Selector", "Switch_AB"};
  return names;
}
