#pragma once
// A combination or sequencer page that shows its timbres (tracks) in two groups of eight, which
// the root layer's group switch chooses between.
//
// Main thread only.
class ITimbreGroupPage {
 public:
  virtual ~ITimbreGroupPage() = default;

  // 2 when the page shows one group at a time, else 1.
  virtual int GetGroupCount() const = 0;
  // Group 0: timbres 1-8; group 1: 9-16.
  virtual void ShowTimbreGroup(int group) = 0;
};
