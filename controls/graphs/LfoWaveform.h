#pragma once
#include <cstdint>
#include <vector>

// One period of one of 21 LFO waveform shapes as signed byte samples, and a level-mapping table
// that bends the waveform ("shape"). A value object.
//
// Any thread (no shared state).
class LfoWaveform {
 public:
  static constexpr int kLastWaveform = 20;

  // waveform limited to 0..20; N = length, plus one for waveforms above 11; each sample the
  // waveform's shape function limited to -127..127; then a table of amplitude + 1 entries bent
  // by the shape amount (SetShape(1, shapeAmount)).
  void Create(int waveform, int amplitude, int length, int shapeAmount);
  // Mode 0, or mode 1 with amount 0: a straight ramp. Mode 1 with amount b: the bent table,
  // mirrored for negative amounts; |b| is limited to 99 (the bend divides by 198 - |b| and leaves the table beyond 99). Other
  // modes change nothing.
  void SetShape(int mode, int amount);
  // The sample at i wrapped into one period; 0 without samples.
  int Sample(int i) const;
  // The table's entry for v (v + table length / 2, limited to the table); v itself without one.
  int MapLevel(int v) const;

  int Length() const { return static_cast<int>(samples_.size()); }
  int TableLength() const { return static_cast<int>(table_.size()); }
  const std::vector<int8_t>& Samples() const { return samples_; }
  const std::vector<int8_t>& Table() const { return table_; }

  // The shape function: sample i of waveform w with amplitude a and period n (unclipped).
  static int ShapeValue(int waveform, int i, int amplitude, int n);

 private:
  std::vector<int8_t> samples_;
  std::vector<int8_t> table_;
};
