#pragma once
// The program, combination and sequencer pages of the main tab strips, in tab order. The play
// page is built; the others are, for now, empty edit pages of their section type (program
// edit 3, program play 2, combination 0, sequencer 4) with their page menus.
//
// Main thread only.
#include "editor/CTabPageLayer.h"
#include "pages/program_combination/CombiMultiCommonLayer.h"
#include "pages/program_combination/CombiMultiDrTrackLayer.h"
#include "pages/program_combination/CombiMultiKeyVelZoneLayer.h"
#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/CombiMultiPlayLayer.h"
#include "pages/program_combination/CombiMultiTrackParamLayer.h"
#include "pages/program_combination/ProgEditLayer.h"
#include "pages/program_combination/ProgInsertFXLayer.h"
#include "pages/program_combination/ProgMasterFXLayer.h"
#include "pages/program_combination/ProgPageMenu.h"
#include "pages/program_combination/ProgPlayLayer.h"
#include "pages/program_combination/ProgStepSeqLayer.h"

namespace soundpages {
inline constexpr int32_t kProgramSectionType = 2;
inline constexpr int32_t kCombinationSectionType = 0;
inline constexpr int32_t kMultiSectionType = 4;
}  // namespace soundpages

class ProgBasicLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override;
};

class ProgPitchLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }
};

class ProgFilterLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }
};

class ProgAmpLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1002, 1003, 1004}; }
};

class ProgLFOsLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;

 protected:
  std::vector<int32_t> UtilityMenuEntries() override { return {1005, 1006, 1007}; }
};

class ProgAMSMixKTrkLayer : public ProgEditLayer {
 public:
  using ProgEditLayer::ProgEditLayer;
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
