#pragma once
// The program, combination and sequencer pages of the main tab strips, in tab order. The play
// page is built; the others are, for now, empty edit pages of their section type (program
// edit 3, program play 2, combination 0, sequencer 4) with their page menus.
//
// Main thread only.
#include "editor/CTabPageLayer.h"
#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/ProgEditLayer.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "pages/program_combination/ProgBasicLayer.h"
#include "pages/program_combination/ProgPitchLayer.h"
#include "pages/program_combination/ProgFilterLayer.h"
#include "pages/program_combination/ProgAmpLayer.h"
#include "pages/program_combination/ProgLFOsLayer.h"
#include "pages/program_combination/ProgAMSLayer.h"

namespace soundpages {
inline constexpr int32_t kProgramSectionType = 2;
inline constexpr int32_t kCombinationSectionType = 0;
inline constexpr int32_t kMultiSectionType = 4;
}  // namespace soundpages

class ProgStepSeqLayer : public EditTabPageLayerBase {
 public:
  explicit ProgStepSeqLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgInsertFXLayer : public EditTabPageLayerBase {
 public:
  explicit ProgInsertFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override {
    progmenu::Fill(out, GetModel(), {1033, 1034});
  }
};

class ProgMasterFXLayer : public EditTabPageLayerBase {
 public:
  explicit ProgMasterFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override {
    progmenu::Fill(out, GetModel(), {1035, 1036});
  }
};

class CombiPlayLayer : public CombiMultiLayerBase {
 public:
  explicit CombiPlayLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiTimbreParamLayer : public CombiMultiLayerBase {
 public:
  explicit CombiTimbreParamLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiKeyVelZoneLayer : public CombiMultiLayerBase {
 public:
  explicit CombiKeyVelZoneLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiCommonLayer : public CombiMultiLayerBase {
 public:
  explicit CombiCommonLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiDrTrackLayer : public CombiMultiLayerBase {
 public:
  explicit CombiDrTrackLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiStepSeqLayer : public CombiMultiLayerBase {
 public:
  explicit CombiStepSeqLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiInsertFXLayer : public CombiMultiLayerBase {
 public:
  explicit CombiInsertFXLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class CombiMasterFXLayer : public CombiMultiLayerBase {
 public:
  explicit CombiMasterFXLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kCombinationSectionType) {}
};

class MultiPlayLayer : public CombiMultiLayerBase {
 public:
  explicit MultiPlayLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiTimbreParamLayer : public CombiMultiLayerBase {
 public:
  explicit MultiTimbreParamLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiKeyVelZoneLayer : public CombiMultiLayerBase {
 public:
  explicit MultiKeyVelZoneLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiCommonLayer : public CombiMultiLayerBase {
 public:
  explicit MultiCommonLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiDrTrackLayer : public CombiMultiLayerBase {
 public:
  explicit MultiDrTrackLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiStepSeqLayer : public CombiMultiLayerBase {
 public:
  explicit MultiStepSeqLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiInsertFXLayer : public CombiMultiLayerBase {
 public:
  explicit MultiInsertFXLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};

class MultiMasterFXLayer : public CombiMultiLayerBase {
 public:
  explicit MultiMasterFXLayer(Q52730::IRemoteSynth* model) : CombiMultiLayerBase(model, soundpages::kMultiSectionType) {}
};
