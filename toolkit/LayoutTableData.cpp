// The page layouts, in table order, expanded once from their declarations. A page whose
// children are not declared yet has none; its page builds no controls until they are.
#include <iterator>

#include "toolkit/LayoutDeclarations.h"
#include "toolkit/LayoutTable.h"

namespace {

constexpr int32_t kTableOrder[] = {
    1036, 1037, 1034, 1038, 1042, 1043, 1039, 1040, 1044, 1045, 1046, 1047, 1048, 1057, 1058, 1059,
    1060, 1061, 1062, 1063, 1064, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1065, 1066, 1067,
    1068, 1070, 1072, 1073, 1074, 1076, 1079, 1080, 1081, 1083, 1084, 1085, 1086, 1087, 1090, 1091,
    1092, 1094, 1097, 1098, 1099, 1101, 1102, 1103, 1104, 1105, 1114, 1115, 1117, 1109, 1110,
};

struct Table {
  gsvlayout::LayoutSet set;
  std::vector<CLayoutItem> pages;

  Table() {
    gsvlayout::DeclarePlayLayouts(set);
    gsvlayout::DeclareProgramBasicLayouts(set);
    gsvlayout::DeclareProgramPitchLayouts(set);
    gsvlayout::DeclareProgramFilterLayouts(set);
    gsvlayout::DeclareProgramEnvelopeLayouts(set);
    gsvlayout::DeclareProgramAmpLayouts(set);
    gsvlayout::DeclareProgramLfoLayouts(set);
    gsvlayout::DeclareProgramAmsLayouts(set);
    gsvlayout::DeclareProgramEffectLayouts(set);
    gsvlayout::DeclareDrumKitLayouts(set);
    gsvlayout::DeclareGlobalSystemLayouts(set);
    gsvlayout::DeclareCombiPlayLayouts(set);
    gsvlayout::DeclareCombiTimbreLayouts(set);
    gsvlayout::DeclareCombiCommonLayouts(set);
    gsvlayout::DeclareCombiDrumTrackLayouts(set);
    gsvlayout::DeclareCombiRoutingLayouts(set);
    gsvlayout::DeclareCombiEffectLayouts(set);
    pages = set.Pages(kTableOrder);
  }
};

}  // namespace

std::span<const CLayoutItem> CLayoutTable::Pages() {
  static const Table table;
  return table.pages;
}
