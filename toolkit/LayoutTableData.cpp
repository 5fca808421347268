// The page layouts, in table order. A page whose children are not written yet has none; its
// page builds no controls until they are.
#include <iterator>

#include "toolkit/LayoutTable.h"

namespace {

using namespace GsvLayoutClass;

constexpr CLayoutItem Image(const char* image, int32_t itemClass, int32_t x, int32_t y, int32_t w = 0, int32_t h = 0) {
  return {"bmp", "", image, itemClass, -1, x, y, w, h, 0, nullptr};
}

constexpr CLayoutItem Label(const char* text, const char* font, int32_t itemClass, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t id = -1) {
  return {"text", text, font, itemClass, id, x, y, w, h, 0, nullptr};
}

constexpr CLayoutItem Control(const char* kind, int32_t itemClass, int32_t id, int32_t x, int32_t y, int32_t w,
                              int32_t h, const char* image = "") {
  return {kind, "", image, itemClass, id, x, y, w, h, 0, nullptr};
}

template <size_t N>
constexpr CLayoutItem Page(int32_t code, const CLayoutItem (&children)[N]) {
  return {kGsvLayoutPageKind, "", "", code, -1, 0, 0, kGsvLayoutPageWidth, kGsvLayoutPageHeight,
          static_cast<int32_t>(N), children};
}

constexpr CLayoutItem EmptyPage(int32_t code) {
  return {kGsvLayoutPageKind, "", "", code, -1, 0, 0, kGsvLayoutPageWidth, kGsvLayoutPageHeight, 0, nullptr};
}

// Voice assign mode and mixer.
constexpr CLayoutItem kLayout1117[] = {
    Image("Container_Horizontal_Sub4", kHeaderContainer, 10, 4),
    Label("Voice Assign Mode", "FontArialB12", kHeading, 15, 8, 120, 13),
    Image("Container_SubTab_Base", kContainer, 10, 24, 193, 200),
    Image("Container_Horizontal_Sub4", kHeaderContainer, 206, 4),
    Label("Mixer", "FontArialB12", kHeading, 211, 8, 100, 13),
    Image("Container_SubTab_Base", kContainer, 206, 24, 193, 200),
    Label("Single Trigger", "FontGeneva10", kLabel, 40, 28, 70, 13),
    Label("Exclusive Group", "FontGeneva10", kLabel, 20, 46, 75, 13),
    Label("Instrument Type", "FontGeneva10", kLabel, 20, 64, 75, 13),
    Label("Enable Note On Recv", "FontGeneva10", kLabel, 40, 82, 90, 13),
    Label("Enable Note Off Recv", "FontGeneva10", kLabel, 40, 100, 100, 13),
    Control("checkbox", kSwitch, 4, 20, 28, 13, 13),
    Control("valuebar", kValueBar, 7, 100, 46, 96, 13),
    Control("popupmenu", kSelector, 2, 100, 64, 96, 13),
    Control("checkbox", kSwitch, 5, 20, 82, 13, 13),
    Control("checkbox", kSwitch, 6, 20, 100, 13, 13),
    Label("Pan", "FontGeneva10", kLabel, 216, 28, 70, 13),
    Label("Bus (IFX/Output) Select", "FontGeneva10", kLabel, 216, 46, 76, 13),
    Label("FX Control Bus", "FontGeneva10", kLabel, 216, 64, 76, 13),
    Label("Send1 (to MFX1)", "FontGeneva10", kLabel, 216, 82, 76, 13),
    Label("Send2 (to MFX2)", "FontGeneva10", kLabel, 216, 100, 76, 13),
    Control("valuebar2", kValueBar, 10, 296, 28, 96, 13),
    Control("popupmenu", kSelector, 11, 296, 46, 96, 13),
    Control("popupmenu", kSelector, 12, 296, 64, 96, 13),
    Control("valuebar", kValueBar, 8, 296, 82, 96, 13),
    Control("valuebar", kValueBar, 9, 296, 100, 96, 13),
};

constexpr CLayoutItem kPages[] = {
    EmptyPage(1036),
    EmptyPage(1037),
    EmptyPage(1034),
    EmptyPage(1038),
    EmptyPage(1042),
    EmptyPage(1043),
    EmptyPage(1039),
    EmptyPage(1040),
    EmptyPage(1044),
    EmptyPage(1045),
    EmptyPage(1046),
    EmptyPage(1047),
    EmptyPage(1048),
    EmptyPage(1057),
    EmptyPage(1058),
    EmptyPage(1059),
    EmptyPage(1060),
    EmptyPage(1061),
    EmptyPage(1062),
    EmptyPage(1063),
    EmptyPage(1064),
    EmptyPage(1049),
    EmptyPage(1050),
    EmptyPage(1051),
    EmptyPage(1052),
    EmptyPage(1053),
    EmptyPage(1054),
    EmptyPage(1055),
    EmptyPage(1056),
    EmptyPage(1065),
    EmptyPage(1066),
    EmptyPage(1067),
    EmptyPage(1068),
    EmptyPage(1070),
    EmptyPage(1072),
    EmptyPage(1073),
    EmptyPage(1074),
    EmptyPage(1076),
    EmptyPage(1079),
    EmptyPage(1080),
    EmptyPage(1081),
    EmptyPage(1083),
    EmptyPage(1084),
    EmptyPage(1085),
    EmptyPage(1086),
    EmptyPage(1087),
    EmptyPage(1090),
    EmptyPage(1091),
    EmptyPage(1092),
    EmptyPage(1094),
    EmptyPage(1097),
    EmptyPage(1098),
    EmptyPage(1099),
    EmptyPage(1101),
    EmptyPage(1102),
    EmptyPage(1103),
    EmptyPage(1104),
    EmptyPage(1105),
    EmptyPage(1114),
    EmptyPage(1115),
    Page(1117, kLayout1117),
    EmptyPage(1109),
    EmptyPage(1110),
};

}  // namespace

std::span<const CLayoutItem> CLayoutTable::Pages() { return {kPages, std::size(kPages)}; }
