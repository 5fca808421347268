// Every row of the factory's size and style tables builds its control from its image, with the
// common settings.
#include <gtest/gtest.h>

#include <memory>

#include "tests/factory/FactorySupport.h"

namespace {

using namespace factory_test;

template <class T>
std::unique_ptr<T> Own(T* control) {
  return std::unique_ptr<T>(control);
}

TEST_F(FactoryFixture, PlacesControlsAtTheOriginAndRestoresTheirSpot) {
  auto text = Own(factory.CreateStaticText(10, 5, 80, 0, "Cutoff", Font("FontGeneva9"), 0xFF000000, 0, 0, 7));
  ASSERT_TRUE(text->IsCreated());
  EXPECT_EQ(text->GetRect().left, 110);
  EXPECT_EQ(text->GetRect().top, 55);
  EXPECT_TRUE(text->IsEnabled());
  EXPECT_EQ(text->GetDisabledOpacity(), 0.25f);
  auto bar = Own(factory.CreateValueBar(10, 5, 0, 127, 0, 8, false));
  EXPECT_EQ(bar->GetParams().backgroundX, 10);
  EXPECT_EQ(bar->GetParams().backgroundY, 5);
  EXPECT_EQ(bar->GetParams().pageBackground, &container);
  EXPECT_EQ(factory.CreateStaticTextNamedFont(0, 0, 10, 10, "x", "NoSuchFont", 0, 0, 0, 1), nullptr);
}

TEST_F(FactoryFixture, LabelStyles) {
  struct Row {
    int style;
    const char* font;
    uint32_t colour;
  } rows[] = {{0, "FontGeneva9", 0xFF000000}, {1, "FontArialB12", 0xFF000000}, {2, "FontHelvB11", 0xFF000000},
              {3, "FontGeneva10ForLabel", 0xFF000000}, {4, "FontHelvB11", 0xFF000000}, {5, "FontGeneva9", 0xFF000000},
              {6, "FontGeneva9", 0xFF000000}, {7, "FontGeneva9", 0xFFBF00BF}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    auto label = Own(factory.CreateLabel(0, 0, "Label", 60, 0, r.style, 0, 1, 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTextColor(), r.colour);
    auto same = Own(factory.CreateStaticText(0, 0, 60, 0, "Label", Font(r.font), r.colour, 0, 1, 1));
    EXPECT_EQ(label->GetHeight(), same->GetHeight()) << "the line height of " << r.font;
  }
}

TEST_F(FactoryFixture, EditFieldsBySize) {
  for (const auto& row : {XEControlCreater::EditTextSize{13, 13, "EditText_13X13", 1, "FontGeneva9"},
                          {23, 13, "EditText_23X13", 1, "FontGeneva9"}, {37, 13, "EditText_37X13", 5, "FontGeneva9"},
                          {40, 13, "EditText_40X13", 6, "FontGeneva9"}, {48, 13, "EditText_48X13", 10, "FontGeneva9"},
                          {53, 13, "EditText_53X13", 11, "FontGeneva9"}, {64, 13, "EditText_64X13", 13, "FontGeneva9"},
                          {70, 13, "EditText_70X14", 14, "FontGeneva9"}, {96, 13, "EditText_96X13", 16, "FontGeneva9"},
                          {104, 13, "EditText_104X13", 4, "FontGeneva9"},
                          {108, 12, "EditText_108X13_OV", 4, "FontGeneva9"},
                          {114, 13, "EditText_114X13", 19, "FontGeneva9"},
                          {154, 13, "EditText_154X13", 25, "FontGeneva9"},
                          {164, 16, "EditText_164X16", 27, "FontHelvB11"},
                          {180, 16, "EditText_180X16", 1, "FontHelvB11"}}) {
    SCOPED_TRACE(row.image);
    auto field = Own(factory.CreateEditTextBySize(20, 30, row.w, row.h, 3, false));
    ASSERT_TRUE(field->IsCreated());
    EXPECT_EQ(field->GetParams().frameImage, Image(row.image));
    EXPECT_EQ(field->GetParams().columns, row.maxChars);
    EXPECT_EQ(field->GetParams().font, Font(row.font));
    EXPECT_EQ(field->GetRect().left, 100 + 20 + 2);
    EXPECT_EQ(field->GetRect().top, 50 + 30 + 2);
    const int w = row.w == 70 ? Image(row.image)->GetWidth() : row.w;
    EXPECT_EQ(field->GetWidth(), w - 4);
    EXPECT_EQ(field->GetHeight(), row.h - 4);
    const bool left = row.w > 100 || row.w == 48 || row.w == 53 || row.w == 64;
    EXPECT_EQ(field->GetEngine()->GetAlignment(), left ? 0 : 2);
    EXPECT_EQ(field->GetFocusMargin(), 2);
    EXPECT_EQ(field->GetFocusColour(), 0xFF4E62DBu);
    EXPECT_EQ(field->GetDisabledOpacity(), 0.25f);
  }
  auto odd = Own(factory.CreateEditTextBySize(0, 0, 100, 13, 3, false));
  EXPECT_EQ(odd->GetParams().frameImage, nullptr);
  EXPECT_EQ(odd->GetParams().columns, 1);
  auto wide = Own(factory.CreateEditText(0, 0, 104, 13, 4, 3, false, 2, 0));
  EXPECT_EQ(wide->GetEngine()->GetAlignment(), 0);
  auto readOnly = Own(factory.CreateEditTextBySize(0, 0, 40, 13, 3, true));
  EXPECT_FALSE(readOnly->TakesFocusOnClick());
  EXPECT_FALSE(readOnly->DoubleClickEdits());
}

TEST_F(FactoryFixture, DropdownStyles) {
  struct Row {
    int style;
    const char* image;
    int frames;
    uint32_t colour;
    int rightInset;
  } rows[] = {
      {0, "DropdownList_192X13", 1, 0xFF000000, 0},  {1, "DropdownList_154X13", 1, 0xFF000000, 0},
      {2, "DropdownList_129X13", 1, 0xFF000000, 0},  {3, "DropdownList_115X13", 1, 0xFF000000, 0},
      {4, "DropdownList_108X13", 1, 0xFF000000, 0},  {5, "DropdownList_96X13", 1, 0xFF000000, 0},
      {6, "DropdownList_80X13", 1, 0xFF000000, 0},   {7, "DropdownList_65X13", 1, 0xFF000000, 0},
      {8, "DropdownList_40X13", 1, 0xFF000000, 0},   {9, "DropdownList_37X13", 1, 0xFF000000, 0},
      {10, "DropdownList_31X13", 1, 0xFF000000, 0},  {11, "DropdownList_BlueBrowser", 1, 0xFF6178C2, 22},
      {12, "DropdownSwitch_BlueBrowser", 2, 0xFF6178C2, 22}, {13, "DropdownSwitch_BlueBrowser", 2, 0xFF6178C2, 22},
      {14, "DropdownSwitch_RedBrowser", 2, 0xFFC0543E, 22},  {16, "DropdownList_Cat_137X13", 1, 0xFF0000FF, 0},
      {17, "DropdownList_Bank_25X13", 1, 0xFF0000FF, 0},
      {18, "DropdownSwitch_RedBrowser_Long", 2, 0xFFC0543E, 40},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    auto list = Own(factory.CreateDropdownList(5, 6, r.style, 4));
    ASSERT_TRUE(list->IsCreated());
    EXPECT_EQ(list->GetWidth(), Image(r.image)->GetWidth());
    EXPECT_EQ(list->GetHeight(), Image(r.image)->GetHeight() / r.frames);
    EXPECT_EQ(list->GetColour(), r.colour);
    EXPECT_EQ(list->GetRightInset(), r.rightInset);
    EXPECT_EQ(list->GetFocusColour(), 0u);
    EXPECT_EQ(list->GetDisabledOpacity(), 0.25f);
  }
  for (int style : {15, 19, -1}) EXPECT_FALSE(Own(factory.CreateDropdownList(5, 6, style, 4))->IsCreated()) << style;
}

TEST_F(FactoryFixture, SoundSelectorStyles) {
  struct Row {
    const char* image;
    bool strip;
  } rows[] = {{"SoundSelector_LCD_40X13", false},  {"SoundSelector_LCD_65X13", false},
              {"SoundSelector_LCD_79X13", true},   {"SoundSelector_LCD_96X13", false},
              {"SoundSelector_LCD_96X13", true},   {"SoundSelector_LCD_104X13", false},
              {"SoundSelector_LCD_108X13", false}, {"SoundSelector_LCD_118X13", false},
              {"SoundSelector_LCD_129X13", false}, {"SoundSelector_LCD_139X13", false},
              {"SoundSelector_LCD_139X13", true},  {"SoundSelector_LCD_154X13", false},
              {"SoundSelector_LCD_180X13", false}, {"SoundSelector_LCD_188X13", false},
              {"SoundSelector_LCD_200X13", false}, {"SoundSelector_Box_108X13", true},
              {"SoundSelector_Box_Tiny", true},    {"SoundSelector_Box_Fx", true},
              {"SoundSelector_Box_79X13", true},   {"SoundSelector_Box_94x11", true},
              {"SoundSelector_Box_64X11", true}};
  for (int style = 0; style < 21; ++style) {
    SCOPED_TRACE(style);
    auto s = Own(factory.CreateSoundSelector(1, 2, 7, style, 9, 3));
    ASSERT_TRUE(s->IsCreated());
    EXPECT_EQ(s->GetWidth(), Image(rows[style].image)->GetWidth());
    EXPECT_EQ(s->GetHeight(), Image(rows[style].image)->GetHeight());
    EXPECT_EQ(s->StripsPrefix(), rows[style].strip);
    EXPECT_EQ(s->GetSelectorKind(), 7);
    EXPECT_EQ(s->GetTag(), 3);
    EXPECT_EQ(s->GetColour(), 0xFF000000u);
  }
  EXPECT_FALSE(Own(factory.CreateSoundSelector(1, 2, 7, 21, 9, 3))->IsCreated());
}

TEST_F(FactoryFixture, ValueBarsByWidth) {
  struct Row {
    int width;
    const char* skin;
    const char* bar;
    int barWidth, barHeight, digits, numberX;
  } rows[] = {
      {30, "HorizontalValueBarBack_30X10_0C", "HorizontalValueBar_30X10", 26, 8, 0, 0},
      {39, "HorizontalValueBarBack_39X4_0C", "HorizontalValueBar_39X4", 35, 3, 0, 0},
      {67, "HorizontalValueBarBack_67X13_0C", "HorizontalValueBar", 63, 0, 0, 0},
      {88, "HorizontalValueBarBack_96X13_5C", "HorizontalValueBar", 55, 0, 5, 63},
      {96, "HorizontalValueBarBack_96X13_4C", "HorizontalValueBar", 63, 0, 4, 71},
      {103, "HorizontalValueBarBack_103X13", "HorizontalValueBar", 63, 0, 5, 71},
      {146, "HorizontalValueBarBack_154X13_5C", "HorizontalValueBar", 113, 0, 4, 121},
      {154, "HorizontalValueBarBack_154X13_4C", "HorizontalValueBar", 121, 0, 4, 129},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    auto bar = Own(factory.CreateHorizontalValueBar(3, 4, r.width, 0, 127, 0, 11, false));
    ASSERT_TRUE(bar->IsCreated());
    const CValueBarParams& p = bar->GetParams();
    EXPECT_EQ(p.skin, Image(r.skin));
    EXPECT_EQ(p.barImage, Image(r.bar));
    EXPECT_EQ(p.barWidth, r.barWidth);
    EXPECT_EQ(p.barHeight, r.barHeight ? r.barHeight : Image(r.bar)->GetHeight());
    EXPECT_EQ(p.digitCount, r.digits);
    EXPECT_EQ(p.showNumber != 0, r.digits > 0);
    if (r.digits) {
      EXPECT_EQ(p.numberX, r.numberX);
    }
    EXPECT_EQ(bar->GetWidth(), Image(r.skin)->GetWidth());
    EXPECT_EQ(bar->GetFocusColour(), 0u);
    EXPECT_EQ(bar->GetDisabledOpacity(), 0.25f);
  }
}

TEST_F(FactoryFixture, ValueBarOrigins) {
  struct Row {
    int min, max, origin, expected;
  } rows[] = {{0, 127, 50, 0}, {-10, -1, 5, -10}, {-64, 64, 7, 0}, {-64, 0, 7, -64}, {-24, 100, 7, 7}};
  for (const Row& r : rows) {
    auto bar = Own(factory.CreateValueBar(0, 0, r.min, r.max, r.origin, 1, false));
    EXPECT_EQ(bar->GetParams().origin, r.expected) << r.min << ".." << r.max;
  }
}

TEST_F(FactoryFixture, KnobsKeepTheirDisabledLookOthersFade) {
  auto knob = Own(factory.CreateKnob(10, 10, 0, 127, 0, 99, 3, 1, true));
  ASSERT_TRUE(knob->IsCreated());
  EXPECT_EQ(knob->GetDisabledOpacity(), 0.5f);
  EXPECT_EQ(knob->GetFocusColour(), 0u);
  EXPECT_EQ(knob->GetWidth(), Image("Knob_Meter")->GetWidth());
  EXPECT_EQ(knob->GetMaxChars(), 3);
  EXPECT_TRUE(knob->IsOffAtMinimum());
  auto sw = Own(factory.CreateSwitch(0, 0, "Switch_CheckBox", 2, 1, 0));
  EXPECT_EQ(sw->GetDisabledOpacity(), 0.25f);
  EXPECT_EQ(sw->GetStateCount(), 2);
  EXPECT_EQ(sw->GetHeight(), Image("Switch_CheckBox")->GetHeight() / 2);
  auto list = Own(factory.CreateList(0, 0, 200, 100, 1, 2, 8, true, 1));
  EXPECT_EQ(list->GetDisabledOpacity(), 0.25f);
  EXPECT_EQ(list->GetParams().selectedColour, 0xFFC0543Eu);
  EXPECT_TRUE(list->GetParams().columnFirst);
}

TEST_F(FactoryFixture, ScrollBarSchemes) {
  struct Row {
    int orientation, scheme;
    const char* image;
    uint32_t thumb, track;
  } rows[] = {{0, 0, "Scrollbar_Blue_Horizontal_IncDec", 0xFF6178C2, 0xFF07080F},
              {1, 0, "Scrollbar_Blue_Vertical_IncDec", 0xFF6178C2, 0xFF07080F},
              {1, 1, "Scrollbar_Red_Vertical_IncDec", 0xFFC0543E, 0xFF190B08},
              {0, 1, "Scrollbar_Red_Vertical_IncDec", 0xFFC0543E, 0xFF190B08},
              {1, 2, "Scrollbar_Param_Vertical_IncDec", 0xFF89AD51, 0xFF13170B}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.image);
    auto bar = Own(factory.CreateScrollBar(0, 0, 120, r.orientation, r.scheme, 1));
    ASSERT_TRUE(bar->IsCreated());
    const CScrollBarParams& p = bar->GetParams();
    EXPECT_EQ(p.buttonsImage, Image(r.image));
    EXPECT_EQ(p.thumbColour, r.thumb);
    EXPECT_EQ(p.trackColour, r.track);
    if (r.orientation == 0) {
      EXPECT_EQ(bar->GetWidth(), 120);
      EXPECT_EQ(bar->GetHeight(), Image(r.image)->GetHeight() / 4);
      EXPECT_EQ(p.topInset, 2);
    } else {
      EXPECT_EQ(bar->GetWidth(), Image(r.image)->GetWidth());
      EXPECT_EQ(bar->GetHeight(), 120);
      EXPECT_EQ(p.leftInset, 2);
    }
  }
}

TEST_F(FactoryFixture, MidiIndicatorsByIndex) {
  EXPECT_EQ(XEControlCreater::MidiIndicatorName(9, true), "MidiIndicatorNum10Sw_s");
  EXPECT_EQ(XEControlCreater::MidiIndicatorName(0, false), "MidiIndicatorNum01Sw");
  for (int i = 0; i < 16; ++i)
    for (bool small : {false, true}) {
      auto flash = Own(factory.CreateMidiIndicator(0, 0, i, 1, small));
      ASSERT_TRUE(flash->IsCreated()) << i;
      EXPECT_EQ(flash->GetHeight(), Image(XEControlCreater::MidiIndicatorName(i, small).c_str())->GetHeight() / 6);
      EXPECT_EQ(flash->GetFrameCount(), 5);
      EXPECT_TRUE(flash->IsEnabled());
    }
}

TEST_F(FactoryFixture, GraphsOnTheirImages) {
  auto env = Own(factory.CreateEnvelopeGraph(10, 20, 0, 1));
  ASSERT_TRUE(env->IsCreated());
  EXPECT_EQ(env->GetRect().left, 110);
  EXPECT_EQ(env->GetWidth(), Image("Container_Graph_Large")->GetWidth());
  EXPECT_EQ(env->GetHeight(), Image("Container_Graph_Large")->GetHeight());
  EXPECT_EQ(env->GetParams().signedLevels, 1);
  auto unsignedEnv = Own(factory.CreateEnvelopeGraph(10, 20, 2, 1));
  EXPECT_EQ(unsignedEnv->GetHeight(), Image("Container_Graph_Unsigned_Large")->GetHeight());
  EXPECT_EQ(unsignedEnv->GetParams().signedLevels, 0);
  auto mini = Own(factory.CreateEnvelopeGraphMini(0, 0, 0, 1));
  EXPECT_EQ(mini->GetParams().background, nullptr);
  EXPECT_EQ(mini->GetParams().width, 64);
  auto filter = Own(factory.CreateFilterGraph(0, 0, 0xFF123456, 1));
  EXPECT_EQ(filter->GetWidth(), Image("Container_Graph_Small")->GetWidth());
  EXPECT_EQ(filter->GetParams().fillColour, 0x10123456u);
  EXPECT_EQ(filter->GetParams().handleFillColour, 0xFF101010u);
  CGraphPoint p;
  ASSERT_TRUE(filter->GetPoint(&p, 1));
  EXPECT_EQ(p.time, 50);
  auto lfo = Own(factory.CreateLfoGraph(0, 0, 1));
  EXPECT_EQ(lfo->GetWidth(), 142);
  EXPECT_FALSE(lfo->IsEnabled());  // the page enables it
  auto fx = Own(factory.CreateFxRoutingGraph(0, 0, 540, 0, 1));
  EXPECT_EQ(fx->GetHeight(), 90);
  auto velo = Own(factory.CreateVelocityZoneGraph(0, 0, 1, false));
  EXPECT_EQ(velo->GetWidth(), 50);
  auto key = Own(factory.CreateKeyTrackGraph(0, 0, 2, 1));
  EXPECT_EQ(key->GetWidth(), Image("Image_KeyTrk")->GetWidth());
  auto zone = Own(factory.CreateZoneSlopeBar(0, 0, 1, 0));
  EXPECT_EQ(zone->GetWidth(), Image("ZoneSlopeBarBack")->GetWidth());
  EXPECT_EQ(zone->GetCursorId(), 10);
  EXPECT_EQ(zone->GetZoneTop(), 127);
  auto narrow = Own(factory.CreateZoneSlopeBar(0, 0, 1, 300));
  EXPECT_EQ(narrow->GetWidth(), 300);
  EXPECT_EQ(narrow->GetParams().barWidth, 300);
  auto cell = Own(factory.CreateStepSeqCell(0, 0, "Switch_CheckBox", 2, 1));
  EXPECT_EQ(cell->GetMax(), 3);
}

}  // namespace
