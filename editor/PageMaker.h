#pragma once
// The pages, selectors and dialogs the root layer builds and opens, made by the floor that holds
// them: the frame names none of their classes. ThePageMaker is defined by the pages
// (pages/maker/PageMaker.cpp).
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CTabPageLayer;
class IBrowserData;
class ModalLayer;

namespace Q52730 {
class IRemoteSynth;
}

class IPageMaker {
 public:
  // The main strips, by the sound mode index the root layer keeps them under.
  enum MainStrip { kCombinationStrip = 0, kSequencerStrip = 1, kProgramStrip = 2, kGlobalStrip = 3, kFavoriteStrip = 4 };
  using PageFactory = std::function<CTabPageLayer*()>;
  // A value of the current sound's sections, for the choice of a selector: (section type, id).
  using ParamValue = std::function<int32_t(int32_t sectionType, int32_t id)>;

  virtual ~IPageMaker() = default;

  // The pages of a main strip, in tab order; the caller owns them.
  virtual std::vector<CTabPageLayer*> MakeMainPages(int strip, Q52730::IRemoteSynth* model) = 0;
  virtual IBrowserData* MakeBrowserData(Q52730::IRemoteSynth* model) = 0;

  // The utility dialog of a page-menu command; empty when the command opens none.
  virtual PageFactory UtilityDialog(int commandId, Q52730::IRemoteSynth* model) = 0;
  virtual PageFactory WriteDialog(Q52730::IRemoteSynth* model, int kind, const std::string& title) = 0;
  virtual PageFactory RenameDialog(Q52730::IRemoteSynth* model, int arg, const std::string& title) = 0;
  // The sound selector of a kind (0-11) for a parameter; empty for an unknown kind.
  virtual PageFactory SoundSelector(int kind, Q52730::IRemoteSynth* model, int32_t sectionType, int32_t paramId,
                                    const ParamValue& value) = 0;
  // The parameter selector of a kind (12 or 13); empty for another kind.
  virtual PageFactory ParamSelector(int kind, Q52730::IRemoteSynth* model, int32_t sectionType, int32_t paramId) = 0;
  // The big category browser over the browser state, and what follows its opening.
  virtual PageFactory BigBrowser(Q52730::IRemoteSynth* model, IBrowserData* data) = 0;
  virtual void BigBrowserOpened(CTabPageLayer* page, IBrowserData* data, ModalLayer* modal) = 0;
};

IPageMaker& ThePageMaker();
