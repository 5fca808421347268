#pragma once
// The combination and multi step-sequencer pages: the step sequencer of the current combination
// or multi, which plays a drum program on the sixteenth timbre or track. The boxes, tone rows
// and grid of the program's step-sequencer page, with timbre 16's program, mute, volume and pan
// in the BASIC box and no BUS box; the step controls are greyed out while the step sequencer is
// switched off. The page's boxes are no timbres: it highlights none.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pages/program_combination/CombiMultiLayerBase.h"
#include "pages/program_combination/StepSeqBoxes.h"

class CombiMultiStepSeqLayer : public CombiMultiLayerBase {
 public:
  static constexpr int kItems = 243;
  static constexpr int kGridX = 33, kGridY = 175;
  // Controls that are no parameters.
  static constexpr int32_t kLengthBar = 0x10004;
  static constexpr int32_t kSlider = 0x10005;
  static constexpr int32_t kStepField = 0x10006;
  static constexpr int32_t kVelocityField = 0x10007;
  static constexpr int32_t kFirstSelector = 0x10008;  // + t

  CombiMultiStepSeqLayer(Q52730::IRemoteSynth* model, int32_t sectionType);
  ~CombiMultiStepSeqLayer() override { Destroy(); }

  bool Attach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  // Every bound control refreshed; the step controls enabled only while the step sequencer is on.
  void UpdateControlStates() override;

  // The id of item 0..242 (timbre 16's program, mute, volume, pan; the modulation, resolution,
  // steps per beat, length; the length bar, slider and STEP field; the on/off switch; per tone
  // its note, group and instrument selector; per step its velocity, pattern and accent); -1
  // beyond.
  int32_t GetParamId(int item) const;
  // The block of the step sequencer's length, tones and steps: 0x0800 combination, 0x0700 multi.
  int32_t GetBlockBase() const { return base_; }
  const stepseq::Ids& GetIds() const { return ids_; }

  // The step (held to 0..63) the slider, the STEP field and the velocity field show.
  void SelectStep(int32_t index);
  int32_t GetSelectedStep() const { return step_; }

 protected:
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildBasic();
  void BuildInst();
  void BuildStepEditControls();

  int32_t base_;
  stepseq::Ids ids_;
  int32_t step_ = 0;
};

class CombiStepSeqLayer : public CombiMultiStepSeqLayer {
 public:
  explicit CombiStepSeqLayer(Q52730::IRemoteSynth* model) : CombiMultiStepSeqLayer(model, kCombinationSection) {}
};
