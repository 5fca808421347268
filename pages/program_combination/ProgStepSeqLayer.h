#pragma once
// The program's step-sequencer page: the basic settings, the three modulation knobs, the twelve
// tones with their notes and drum instruments, the bus routing, and the step grid of 64 pattern
// cells of twelve rows with an accent switch per step, the length bar, the step slider and the
// velocity of the selected step.
//
// Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/CTabPageLayer.h"
#include "pages/program_combination/StepSeqBoxes.h"

namespace stepseq {

inline constexpr int32_t kProgram = 0x0900;
inline constexpr int32_t kLength = 0x0501;
inline constexpr int32_t kFirstNote = 0x0502;      // + 2 t
inline constexpr int32_t kFirstGroup = 0x0503;     // + 2 t
inline constexpr int32_t kFirstVelocity = 0x051A;  // + 3 s
inline constexpr int32_t kFirstPattern = 0x051B;   // + 3 s
inline constexpr int32_t kFirstAccent = 0x051C;    // + 3 s
inline constexpr int32_t kPatternBlock = 0x0500;
inline constexpr int32_t kSlider = 0x100003;
inline constexpr int32_t kStepField = 0x100004;
inline constexpr int32_t kVelocityField = 0x100005;
// The instrument selectors of the tones: kept apart from the note fields they share ids with.
inline constexpr int32_t kSelectorIdBase = 0x20000;

// The step whose pattern or accent id names in the program's block, or none.
inline std::optional<int32_t> StepOfGridId(int32_t id) { return StepOfGridId(id, kPatternBlock); }
// The tone of a program note field's id, or none.
inline std::optional<int32_t> ToneOfNoteId(int32_t id) { return ToneOfNoteId(id, kFirstNote); }

}  // namespace stepseq

class ProgStepSeqLayer : public EditTabPageLayerBase {
 public:
  static constexpr int32_t kSectionType = 2;
  static constexpr int kGridX = 33, kGridY = 141;

  explicit ProgStepSeqLayer(Q52730::IRemoteSynth* model);
  ~ProgStepSeqLayer() override;

  bool Attach() override;
  void DrawOverlay(CGsvOffscreenContext* offscreen) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;

  // The step (held to 0..63) the slider, the STEP field and the velocity field show.
  void SelectStep(int32_t index);
  int32_t GetSelectedStep() const { return step_; }
  Q52730::ISection* GetDrumKitSection() const { return drumKit_; }

 protected:
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildBasic();
  void BuildInstAndBus();
  void BuildEdit();

  Q52730::ISection* drumKit_ = nullptr;
  int32_t step_ = 0;
};
