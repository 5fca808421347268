#pragma once
// The user scale page: one of the sixteen user octave scales and one octave of the all-notes
// scale (global section, detunes in cents) over drawings of a keyboard octave. The scale list
// chooses the octave scale, the octave selector the octave; the twelve cells of each row keep
// their control ids and are rebound. Octave 10 ends at G9: its last four cells are hidden.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "pages/global_browsers/GlobalPageLayerBase.h"

class CGsvBmp;

namespace userscale {

inline constexpr int32_t kOctaveScaleBase = static_cast<int32_t>(0x81000000u);
inline constexpr int32_t kAllNotesBase = static_cast<int32_t>(0x81000100u);
inline constexpr int32_t kScaleCount = 16;
inline constexpr int32_t kLastOctave = 10;

// The parameter of octave-scale cell n of scale s (clamped to 0 .. 15).
int32_t OctaveScaleParam(int32_t scale, int32_t n);
// The parameter of all-notes cell n in octave o; the cell is shown when its note is at most 127.
int32_t AllNotesParam(int32_t octave, int32_t n);
bool AllNotesCellShown(int32_t octave, int32_t n);
// A typed scale number: decimal, clamped to 0 .. 15 (not a number: 0).
int32_t ScaleOfText(const char* text);

}  // namespace userscale

class GlobalUserScaleLayer : public GlobalPageLayerBase {
 public:
  static constexpr int32_t kScaleListId = 0x100001;
  static constexpr int32_t kOctaveSelectorId = 0x100002;
  static constexpr int32_t kOctaveLabelBase = 0x110000;
  static constexpr int32_t kAllNotesLabelBase = 0x120000;

  explicit GlobalUserScaleLayer(Q52730::IRemoteSynth* model) : GlobalPageLayerBase(model) { UseDumpSwitch(); }
  ~GlobalUserScaleLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;

  void SelectOctaveScale(int32_t scale);
  void ShowOctave(int32_t octave);
  const XEControlContainer* GetAllNotesKeyboard() const { return allNotesKeyboard_; }

 private:
  void BuildOctaveScaleGroup();
  void BuildAllNotesScaleGroup();
  void CreateNoteCells(const XEControlContainer* keyboard, int32_t firstId, bool octaveScale);

  CGsvBmp* octaveImage_ = nullptr;
  CGsvBmp* topOctaveImage_ = nullptr;
  XEControlContainer* allNotesKeyboard_ = nullptr;
};
