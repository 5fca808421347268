#pragma once
// The arpeggio pattern page: the pattern selected in the arpeggio pattern section (section type
// 10) with its global arpeggiator settings (SETUP), play mode (MODE), fixed notes of its twelve
// tones (FIXED NOTE) and a grid of 64 steps by 12 tones with the values of the current step
// (EDIT). The current step is handed to the model for the step utilities. A preset pattern
// (0 .. 4) is not edited: the step slider, the step number and the grid are disabled for it.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/global_browsers/GlobalPageLayerBase.h"

class ArpStepCell;
class CGsvBmp;

namespace arppage {

inline constexpr int32_t kSteps = 64;
inline constexpr int32_t kTones = 12;
inline constexpr int32_t kLegatoGate = 101;
inline constexpr int32_t kFirstUserPattern = 5;

// The image of a step's cells: gate legato (square) or not (circle), tone mode fixed note
// (frame) or normal (solid), within the length or dimmed ("_D").
const char* CellImage(bool legato, bool fixedNote, bool withinLength);
// The parameter (and control id) of the cell of step s in row r (row 0 at the top, tone 11).
int32_t CellParam(int32_t step, int32_t row);
// The note a fixed-note cell's text names: a decimal number other than 0 (clamped to 0 ..
// 127), else a note name, else 0.
int32_t NoteOfText(const char* text);

}  // namespace arppage

class GlobalArpeggioPatternLayer : public GlobalPageLayerBase {
 public:
  static constexpr int32_t kArpSection = 10;
  static constexpr int32_t kPatternSelectorId = 0x100000;
  static constexpr int32_t kArpeggiatorLabelId = 0x100001;
  static constexpr int32_t kStepSliderId = 0x100003;
  static constexpr int32_t kStepNumberId = 0x100004;
  static constexpr int32_t kStepControlBase = 0xA0000;  // + 0x07 .. 0x0A
  static constexpr int32_t kABSwitchId = 0x17;

  explicit GlobalArpeggioPatternLayer(Q52730::IRemoteSynth* model);
  ~GlobalArpeggioPatternLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) override;

  void SelectStep(int32_t step);
  void UpdateStepCells(int32_t step);
  void SyncSelection();
  void UpdateEditEnables();
  int32_t GetCurrentStep() const { return step_; }
  ArpStepCell* GetCell(int32_t step, int32_t row) const { return cells_[static_cast<size_t>(step * 12 + row)]; }

 protected:
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildSetupGroups();
  void BuildFixedNoteGroup();
  void BuildEditGroup();
  int32_t Arp(int32_t id) { return GetParamValue(kArpSection, id); }
  bool IsPreset();

  int32_t step_ = 0;
  int abHomeX_ = 0, abHomeY_ = 0;
  std::array<ArpStepCell*, arppage::kSteps * arppage::kTones> cells_{};
};
