#pragma once
// The program, combination and sequencer pages of the main tab strips, in tab order. For now
// each is an empty edit page of its mode's section type (program 2, combination 0, sequencer 4).
//
// Main thread only.
#include "editor/CTabPageLayer.h"
#include "pages/program_combination/CombiMultiLayerBase.h"

namespace soundpages {
inline constexpr int32_t kProgramSectionType = 2;
inline constexpr int32_t kCombinationSectionType = 0;
inline constexpr int32_t kMultiSectionType = 4;
}  // namespace soundpages

class ProgPlayLayer : public EditTabPageLayerBase {
 public:
  explicit ProgPlayLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgBasicLayer : public EditTabPageLayerBase {
 public:
  explicit ProgBasicLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgPitchLayer : public EditTabPageLayerBase {
 public:
  explicit ProgPitchLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgFilterLayer : public EditTabPageLayerBase {
 public:
  explicit ProgFilterLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgAmpLayer : public EditTabPageLayerBase {
 public:
  explicit ProgAmpLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgLFOsLayer : public EditTabPageLayerBase {
 public:
  explicit ProgLFOsLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgAMSMixKTrkLayer : public EditTabPageLayerBase {
 public:
  explicit ProgAMSMixKTrkLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgStepSeqLayer : public EditTabPageLayerBase {
 public:
  explicit ProgStepSeqLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgInsertFXLayer : public EditTabPageLayerBase {
 public:
  explicit ProgInsertFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
};

class ProgMasterFXLayer : public EditTabPageLayerBase {
 public:
  explicit ProgMasterFXLayer(Q52730::IRemoteSynth* model) : EditTabPageLayerBase(model, soundpages::kProgramSectionType) {}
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
