#pragma once
// The drum-track sub-page of the program Basic page: its "Bus Select" dropdown offers the drum
// kit's own bus only while the drum track plays a drum program.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "editor/CTabPageLayer.h"

// Whether the program at a flat program index plays drums; an index that names no program does
// not (and the model is not asked).
bool IsDrumProgramIndex(Q52730::IRemoteSynth* model, int32_t index);

class CProgBasicDrumTrackTabPageLayer : public CTabPageLayer {
 public:
  static constexpr int32_t kDrumProgramId = 0x0800;
  static constexpr int32_t kBusSelectId = 0x0804;
  static constexpr int kBusItems = 8;

  CProgBasicDrumTrackTabPageLayer(Q52730::IRemoteSynth* model, const std::string& name);

  bool Attach() override;
  bool Detach() override;
  void Draw() override;
  // Every item enabled, the first only when the drum track program is a drum program.
  void UpdateBusSelectItems();
  const std::array<char, kBusItems>& GetBusItemEnables() const { return enables_; }

 protected:
  void OnSynthEvent4(void* model, const uint8_t* bankNumber) override;
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void HandEnablesToDropdown();

  std::array<char, kBusItems> enables_;
  CGsvControl* handedTo_ = nullptr;
};

CTabPageLayer* MakeProgBasicDrumTrackPage(Q52730::IRemoteSynth* model);
