#pragma once
#include <cstdint>

#include "controls/factory/XEControlCreater.h"

// The factory's size and style tables. Constant data; any thread.
namespace factory_tables {

struct LabelStyle {
  const char* font;
  uint32_t colour;
};
// Styles 0..7 of CreateLabel.
inline constexpr LabelStyle kLabelStyles[8] = {
    {"FontGeneva9", 0xFF000000},          {"FontArialB12", 0xFF000000}, {"FontHelvB11", 0xFF000000},
    {"FontGeneva10ForLabel", 0xFF000000}, {"FontHelvB11", 0xFF000000},  {"FontGeneva9", 0xFF000000},
    {"FontGeneva9", 0xFF000000},          {"FontGeneva9", 0xFFBF00BF},
};

// Edit fields by (w, h); (70, 13) takes its width from "EditText_70X14".
inline constexpr XEControlCreater::EditTextSize kEditTextSizes[] = {
    {13, 13, "EditText_13X13", 1, "FontGeneva9"},       {23, 13, "EditText_23X13", 1, "FontGeneva9"},
    {37, 13, "EditText_37X13", 5, "FontGeneva9"},       {40, 13, "EditText_40X13", 6, "FontGeneva9"},
    {48, 13, "EditText_48X13", 10, "FontGeneva9"},      {53, 13, "EditText_53X13", 11, "FontGeneva9"},
    {64, 13, "EditText_64X13", 13, "FontGeneva9"},      {70, 13, "EditText_70X14", 14, "FontGeneva9"},
    {96, 13, "EditText_96X13", 16, "FontGeneva9"},      {104, 13, "EditText_104X13", 4, "FontGeneva9"},
    {108, 12, "EditText_108X13_OV", 4, "FontGeneva9"},  {114, 13, "EditText_114X13", 19, "FontGeneva9"},
    {154, 13, "EditText_154X13", 25, "FontGeneva9"},    {164, 16, "EditText_164X16", 27, "FontHelvB11"},
    {180, 16, "EditText_180X16", 1, "FontHelvB11"},
};

struct DropdownStyle {
  const char* image;  // null: no image (the list stays uncreated)
  bool twoFrames;     // frame height = image height / 2
  const char* font;
  uint32_t colour;
  int hAlign, hMargin, rightInset;
};
inline constexpr DropdownStyle kDropdownStyles[19] = {
    {"DropdownList_192X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_154X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_129X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_115X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_108X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_96X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_80X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_65X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_40X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_37X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_31X13", false, "FontGeneva9", 0xFF000000, 0, 13, 0},
    {"DropdownList_BlueBrowser", false, "FontHelvB11", 0xFF6178C2, 0, 5, 22},
    {"DropdownSwitch_BlueBrowser", true, "FontHelvB11", 0xFF6178C2, 0, 5, 22},
    {"DropdownSwitch_BlueBrowser", true, "FontHelvB11", 0xFF6178C2, 1, 5, 22},
    {"DropdownSwitch_RedBrowser", true, "FontHelvB11", 0xFFC0543E, 1, 2, 22},
    {nullptr, false, "FontGeneva9", 0xFF000000, 0, 0, 0},
    {"DropdownList_Cat_137X13", false, "FontGeneva9", 0xFF0000FF, 0, 13, 0},
    {"DropdownList_Bank_25X13", false, "FontGeneva9", 0xFF0000FF, 0, 13, 0},
    {"DropdownSwitch_RedBrowser_Long", true, "FontHelvB11", 0xFFC0543E, 1, 2, 40},
};

struct SoundSelectorStyle {
  const char* image;
  int textInset;
  bool stripPrefix;
};
inline constexpr SoundSelectorStyle kSoundSelectorStyles[21] = {
    {"SoundSelector_LCD_40X13", 5, false},  {"SoundSelector_LCD_65X13", 2, false},
    {"SoundSelector_LCD_79X13", 4, true},   {"SoundSelector_LCD_96X13", 4, false},
    {"SoundSelector_LCD_96X13", 4, true},   {"SoundSelector_LCD_104X13", 4, false},
    {"SoundSelector_LCD_108X13", 4, false}, {"SoundSelector_LCD_118X13", 4, false},
    {"SoundSelector_LCD_129X13", 4, false}, {"SoundSelector_LCD_139X13", 4, false},
    {"SoundSelector_LCD_139X13", 4, true},  {"SoundSelector_LCD_154X13", 4, false},
    {"SoundSelector_LCD_180X13", 4, false}, {"SoundSelector_LCD_188X13", 4, false},
    {"SoundSelector_LCD_200X13", 4, false}, {"SoundSelector_Box_108X13", 4, true},
    {"SoundSelector_Box_Tiny", 4, true},    {"SoundSelector_Box_Fx", 2, true},
    {"SoundSelector_Box_79X13", 2, true},   {"SoundSelector_Box_94x11", 0, true},
    {"SoundSelector_Box_64X11", 2, true},
};

struct ValueBarWidth {
  int width;
  const char* skin;
  const char* bar;  // null: "HorizontalValueBar"
  int barWidth, barHeight;  // height 0: the bar image's
  int digits;               // 0: the number is not shown
  int numberX, numberY;
};
inline constexpr ValueBarWidth kValueBarWidths[] = {
    {30, "HorizontalValueBarBack_30X10_0C", "HorizontalValueBar_30X10", 26, 8, 0, 0, 0},
    {39, "HorizontalValueBarBack_39X4_0C", "HorizontalValueBar_39X4", 35, 3, 0, 0, 0},
    {67, "HorizontalValueBarBack_67X13_0C", nullptr, 63, 0, 0, 0, 0},
    {88, "HorizontalValueBarBack_96X13_5C", nullptr, 55, 0, 5, 63, 2},
    {96, "HorizontalValueBarBack_96X13_4C", nullptr, 63, 0, 4, 71, 2},
    {103, "HorizontalValueBarBack_103X13", nullptr, 63, 0, 5, 71, 2},
    {146, "HorizontalValueBarBack_154X13_5C", nullptr, 113, 0, 4, 121, 2},
    {154, "HorizontalValueBarBack_154X13_4C", nullptr, 121, 0, 4, 129, 2},
};

struct ScrollScheme {
  const char* horizontal;  // the buttons image of a horizontal bar
  const char* vertical;
  uint32_t thumb, track;
};
inline constexpr ScrollScheme kScrollSchemes[3] = {
    {"Scrollbar_Blue_Horizontal_IncDec", "Scrollbar_Blue_Vertical_IncDec", 0xFF6178C2, 0xFF07080F},
    {"Scrollbar_Red_Vertical_IncDec", "Scrollbar_Red_Vertical_IncDec", 0xFFC0543E, 0xFF190B08},
    {"Scrollbar_Param_Vertical_IncDec", "Scrollbar_Param_Vertical_IncDec", 0xFF89AD51, 0xFF13170B},
};
// Selected-row colours of the list schemes.
inline constexpr uint32_t kListSelected[3] = {0xFF6178C2, 0xFFC0543E, 0xFF89AD51};

}  // namespace factory_tables
