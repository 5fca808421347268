#pragma once
// The base of the combination and sequencer pages: an edit page over the 16 timbres of the
// current combination (section type 0) or the 16 tracks of the current multi (section type 4).
// It keeps one MIDI indicator per timbre or track, which flashes when a note-on arrives on that
// timbre's channel and whose click selects the timbre (in the multi also the synthesizer's
// current track, parameter 0x2300, which the page's highlight follows); two groups of
// containers, timbres 1-8 and 9-16, that the root layer's group switch can show one at a time;
// and one hook, UpdateControlStates, run after every change that may alter which controls a
// page shows or enables.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/CTabPageLayer.h"
#include "editor/IMIDIReceiver.h"
#include "editor/ITimbreGroupPage.h"

class CMMPCtrlFlash;
class XEControlContainer;
class XEControlCreater;

class CombiMultiLayerBase : public EditTabPageLayerBase, public IMIDIReceiver, public ITimbreGroupPage {
 public:
  static constexpr int32_t kCombinationSection = 0;
  static constexpr int32_t kCombinationEditSection = 1;
  static constexpr int32_t kMultiSection = 4;
  static constexpr int32_t kCurrentTrackId = 0x2300;
  static constexpr int kTimbres = 16;
  static constexpr int kGroupSize = 8;

  CombiMultiLayerBase(Q52730::IRemoteSynth* model, int32_t sectionType, bool twoGroups = false)
      : EditTabPageLayerBase(model, sectionType), twoGroups_(twoGroups) {}

  enum class IndicatorSize { kSmall, kLarge };
  // The indicator numbered index + 1 at (x, y) of creator's origin, small unless a page asks for
  // the large one: added to the page and to container, shown, and appended to the indicators
  // (call in timbre order).
  CMMPCtrlFlash* AddTimbreIndicator(XEControlCreater& creator, XEControlContainer* container, int index, int x, int y,
                                    IndicatorSize size = IndicatorSize::kSmall);
  const std::vector<CMMPCtrlFlash*>& GetIndicators() const { return indicators_; }
  // 16 for the combination and multi sections, else 0.
  int GetTimbreCount() const;

  // The containers (and controls) that a group shows: group 0 timbres 1-8, group 1 9-16.
  void AddToGroup(int group, XEControlContainer* container);
  void AddToGroup(int group, CGsvControl* control);
  // Shows the containers and controls of group, hides the other group's.
  void ShowTimbreGroup(int group) override;
  int GetTimbreGroup() const { return group_; }
  // The page lays its timbres out as two groups of eight.
  bool HasTwoGroups() const { return twoGroups_; }
  // 2 when the page shows one group at a time, which the root layer's group switch then
  // chooses; every page shows both groups side by side, so 1 unless a page is given 2.
  int GetGroupCount() const override { return groupCount_; }
  void SetGroupCount(int count) { groupCount_ = count == 2 ? 2 : 1; }

  // In the multi section the container of the synthesizer's current track is highlighted,
  // unless the page does not follow the current track.
  void UpdateTrackSelection();
  void SetFollowsCurrentTrack(bool follows) { followsCurrentTrack_ = follows; }
  // After every change that may alter which controls the page shows or enables; empty here.
  virtual void UpdateControlStates() {}

  // A note-on (from the root layer) flashes the indicators of the timbres that play its channel.
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override;

  bool Attach() override;
  bool Detach() override;
  bool Show(bool now) override;
  // An indicator selects its timbre or track; then the edit page's handling.
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  // The model's and the sections' notifications, handled at once on the main thread.
  void OnConnectionChanged(Q52730::IRemoteSynth* model, bool connected, bool connectFinished) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override;
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) override;
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override;

 protected:
  // The queued refreshes (received data, a preview's start or end, a section changed) refresh every
  // control from its parameter alone; the page's own rules are applied again after them.
  void OnSynthEvent5(void* model, int32_t kind, const uint8_t* code) override;
  void OnSynthEvent6(void* model, bool active) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  // The channel parameter of timbre or track index; -1 for another section type.
  int32_t ChannelParamId(int index) const;

 private:
  Q52730::ISection* MultiSection() const;
  // The index of the clicked indicator's container as HighlightContainer counts, -1 for none.
  int ContainerOfIndicator(const CGsvControl* indicator) const;

  std::vector<CMMPCtrlFlash*> indicators_;
  std::array<std::vector<XEControlContainer*>, 2> groupContainers_;
  std::array<std::vector<CGsvControl*>, 2> groupControls_;
  bool twoGroups_;
  bool followsCurrentTrack_ = true;
  int groupCount_ = 1;
  int group_ = 0;
  Q52730::ISection* multiSink_ = nullptr;
};
