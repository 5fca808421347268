#pragma once
// The base of the combination and sequencer pages: an edit page that takes the note-ons the
// root layer shows on its keyboard, and that the root layer's group switch shows timbre group 0
// (timbres or tracks 1-8) or 1 (9-16) on.
//
// The pages themselves come later; until then a page keeps what it was told, so that the
// frame's routing can be seen.
//
// Main thread only.
#include <cstdint>
#include <deque>

#include "editor/CTabPageLayer.h"
#include "editor/IMIDIReceiver.h"

class CombiMultiLayerBase : public EditTabPageLayerBase, public IMIDIReceiver {
 public:
  struct ReceivedMIDI {
    uint32_t status, data1, data2;
    bool operator==(const ReceivedMIDI&) const = default;
  };
  static constexpr size_t kKeptMessages = 64;

  CombiMultiLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType) : EditTabPageLayerBase(model, sectionType) {}

  // The last kKeptMessages messages.
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override;
  const std::deque<ReceivedMIDI>& GetReceivedMIDI() const { return received_; }

  // 1 when the page lays out all its timbres at once, 2 when it shows them a group at a time.
  int GetGroupCount() const { return groupCount_; }
  void SetGroupCount(int count) { groupCount_ = count == 2 ? 2 : 1; }
  virtual void ShowTimbreGroup(int group) { group_ = group; }
  int GetTimbreGroup() const { return group_; }

 private:
  std::deque<ReceivedMIDI> received_;
  int groupCount_ = 1;
  int group_ = 0;
};
