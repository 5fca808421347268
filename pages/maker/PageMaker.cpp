// The root layer's pages, selectors and dialogs.
#include "editor/PageMaker.h"

#include <string>

#include "dialogs/UtilityDialogs.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "pages/global_browsers/FavoritePages.h"
#include "pages/global_browsers/GlobalPages.h"
#include "pages/global_browsers/ParamBrowsers.h"
#include "pages/global_browsers/SoundBrowsers.h"
#include "pages/global_browsers/WriteRenameBrowsers.h"
#include "pages/program_combination/SoundPages.h"

namespace {

using Model = Q52730::IRemoteSynth;
using PageFactory = IPageMaker::PageFactory;

template <class... Pages>
std::vector<CTabPageLayer*> Make(Model* model) {
  return {new Pages(model)...};
}

template <class Page>
CTabPageLayer* MakeUtility(Model* model, const std::string& title) {
  return new Page(model, title);
}

struct UtilityRow {
  int commandId;
  const char* title;
  CTabPageLayer* (*make)(Model*, const std::string&);
};

constexpr UtilityRow kUtilityDialogs[] = {
    {1002, "Copy Oscillator", MakeUtility<CopyOSCBrowser>},
    {1005, "Copy LFO", MakeUtility<CopyLFOBrowser>},
    {1004, "Copy EG", MakeUtility<CopyEGBrowser>},
    {1033, "Copy Insert Effect", MakeUtility<CopyIFXBrowserLayer>},
    {1034, "Swap Insert Effect", MakeUtility<SwapIFXBrowserLayer>},
    {1035, "Copy Master Effect", MakeUtility<CopyMFXBrowserLayer>},
    {1039, "Copy Arpreggiator", MakeUtility<CopyARPBrowserLayer>},
    {1040, "Copy Drum Track", MakeUtility<CopyDrumTrkBrowserLayer>},
    {1055, "Copy Arpeggio Pattern", MakeUtility<CopyArpPatternBrowserLayer>},
    {1056, "Initialize Arpeggio Pattern", MakeUtility<InitUserArpPatternBrowserLayer>},
    {1069, "Copy Drum Kit", MakeUtility<CopyDKITBrowserLayer>},
    {1070, "Initialize Drum Kit", MakeUtility<InitUserDKITBrowserLayer>},
    {1065, "Copy Scale", MakeUtility<CopyScaleBrowser>},
    {1066, "Reset Controller MIDI Assign", MakeUtility<ResetCCAsgnBrowser>},
    {1075, "Copy From Song", MakeUtility<CopyFromSongBrowser>},
    {1020, "Copy From Combination", MakeUtility<CopyFromCombiBrowser>},
    {1080, "Copy From Program", MakeUtility<CopyFromProgramBrowser>},
    {1057, "Initialize Steps", MakeUtility<InitializeStepsBrowser>},
    {1058, "Copy Step", MakeUtility<ARPCopyStepsBrowser>},
    {1061, "Rotate Steps", MakeUtility<ARPRotateStepsBrowser>},
    {1071, "Copy Key Setup", MakeUtility<CopyKeySetupBrowser>},
    {1072, "Swap Key Setup", MakeUtility<SwapKeySetupBrowser>},
    {1041, "Copy Step Seq", MakeUtility<CopyStepSeqBrowser>},
};

class PageMaker : public IPageMaker {
 public:
  std::vector<CTabPageLayer*> MakeMainPages(int strip, Model* model) override {
    switch (strip) {
      case kProgramStrip:
        return Make<ProgPlayLayer, ProgBasicLayer, ProgPitchLayer, ProgFilterLayer, ProgAmpLayer, ProgLFOsLayer,
                    ProgAMSMixKTrkLayer, ProgStepSeqLayer, ProgInsertFXLayer, ProgMasterFXLayer>(model);
      case kCombinationStrip:
        return Make<CombiPlayLayer, CombiTimbreParamLayer, CombiKeyVelZoneLayer, CombiCommonLayer, CombiDrTrackLayer,
                    CombiStepSeqLayer, CombiInsertFXLayer, CombiMasterFXLayer>(model);
      case kSequencerStrip:
        return Make<MultiPlayLayer, MultiTimbreParamLayer, MultiKeyVelZoneLayer, MultiCommonLayer, MultiDrTrackLayer,
                    MultiStepSeqLayer, MultiInsertFXLayer, MultiMasterFXLayer>(model);
      case kGlobalStrip:
        return Make<GlobalSoftwareSetupLayer, GlobalSystemLayer, GlobalUserScaleLayer, GlobalCategoryNameLayer,
                    GlobalArpeggioPatternLayer, GlobalDrumKitLayer>(model);
      case kFavoriteStrip: return Make<FavoriteMainADLayer, FavoriteMainEHLayer>(model);
      default: return {};
    }
  }

  IBrowserData* MakeBrowserData(Model* model) override { return new BlueBrowserData(model); }

  PageFactory UtilityDialog(int commandId, Model* model) override {
    for (const UtilityRow& row : kUtilityDialogs)
      if (row.commandId == commandId) return [model, &row] { return row.make(model, row.title); };
    return {};
  }

  PageFactory WriteDialog(Model* model, int kind, const std::string& title) override {
    return [=] { return new WriteBrowser(model, kind, title); };
  }

  PageFactory RenameDialog(Model* model, int arg, const std::string& title) override {
    return [=] { return new RenameBrowser(model, arg, title); };
  }

  PageFactory SoundSelector(int kind, Model* model, int32_t sectionType, int32_t paramId,
                            const ParamValue& value) override {
    const auto id = static_cast<uint32_t>(paramId);
    switch (kind) {
      case 0: return [=] { return new LoadProgramBrowser(model, sectionType, 2, id, "Select Program", 1, 1, 0); };
      case 1:
        if (value(8, 2) != 0) return [=] { return new LoadProgramBrowser(model, 8, 2, id, "Select Program", 1, 1, 0); };
        return [=] { return new LoadCombinationBrowser(model, 8, 0, id, "Select Combination", 1, 1, 0); };
      case 2: {
        const int32_t drums = sectionType == 4 ? value(4, 11) : sectionType == 0 ? value(0, 270) : 0;
        if (drums != 0)
          return [=] { return new LoadProgramBrowser(model, sectionType, 2, id, "Select Program", 1, 1, 0); };
        return [=] { return new LoadDrumKitProgramBrowser(model, sectionType, 2, id, "Select Drum Kit Program"); };
      }
      case 3: return [=] { return new EffectBrowser(model, sectionType, id, "Select Effect"); };
      case 4: {
        const bool drums = value(sectionType, 0) == 2;
        return [=] {
          return new MultisampleBrowser(model, sectionType, id, drums ? "Select Drumkit" : "Select Multisample", drums);
        };
      }
      case 5: return [=] { return new DrumSampleBrowser(model, sectionType, id, "Select DrumSample"); };
      case 6: return [=] { return new DrumKitBrowser(model, sectionType, id, "Select Drum Kit"); };
      case 7: return [=] { return new ArpeggioPatternBrowser(model, sectionType, id, "Load Arpeggio Pattern"); };
      case 8: return [=] { return new LoadProgramBrowser(model, sectionType, 2, id, "Select Drum Program", 1, 0, 1); };
      case 9: return [=] { return new DrumPatternBrowser(model, sectionType, id, "Select Drum Pattern"); };
      case 10:
        return [=] { return new LoadDrumKitProgramBrowser(model, sectionType, 2, id, "Select Drum Kit Program"); };
      case 11: return [=] { return new DrumInstSampleBrowser(model, sectionType, id, "Select Drum Instrument"); };
      default: return {};
    }
  }

  PageFactory ParamSelector(int kind, Model* model, int32_t sectionType, int32_t paramId) override {
    const auto id = static_cast<uint32_t>(paramId);
    if (kind == 12) {
      if (sectionType == 10) return [=] { return new GlobalArpParamBrowser(model, id, "User Arpeggio Parameter"); };
      if (sectionType == 6) return [=] { return new GlobalParamBrowser(model, id, "Global Parameter"); };
      return [=] { return new ParamBrowser(model, sectionType, id, "Select Parameter"); };
    }
    if (kind == 13) return [=] { return new ParamBrowserForAMSSource(model, sectionType, id, "Select AMS Source"); };
    return {};
  }

  PageFactory BigBrowser(Model* model, IBrowserData* data) override {
    auto* state = static_cast<BlueBrowserData*>(data);
    return [=] { return new BigBlueBrowserLayer(model, state, std::string()); };
  }

  void BigBrowserOpened(CTabPageLayer* page, IBrowserData* data, ModalLayer* modal) override {
    auto* big = static_cast<BigBlueBrowserLayer*>(page);
    if (data) data->AddBrowser(big);
    big->SetModalLayer(modal);
  }
};

}  // namespace

IPageMaker& ThePageMaker() {
  static PageMaker maker;
  return maker;
}
