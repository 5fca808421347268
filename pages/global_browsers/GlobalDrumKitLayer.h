#pragma once
// The drum kit page: one key of one user drum kit of the drum kit section (section type 9) at a
// time, chosen with the kit selector, the key number, or a note played (Key Chase) on the
// editor's keyboard or on the synthesizer; the key's assignment, its four drum-sample slots and
// three lower sub-pages (1114, 1115, 1117). Parameter ids are (key << 8) + p; the page binds key
// 0's ids and rebinds them when the key changes. Keys are queued and the last one is applied on
// the idle tick. Shown in program mode on a drum program, the page follows the program's kit.
//
// Main thread only, except QueueKeySelect (any thread; the queue has its own lock).
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "editor/IMIDIReceiver.h"
#include "link/RemoteSynth.h"
#include "pages/global_browsers/GlobalPageLayerBase.h"

namespace drumkitpage {

inline constexpr int32_t kUserKitCount = 58;  // kits 0 .. 57; 58 .. 66 are the GM kits

// What the page writes into the drum kit section when it is shown: the kit of the current
// program when the link is in program mode (2) on a drum program (oscillator mode 2) of a bank
// whose id is not 21 (g(d)) and whose kit is a user kit; kit 0 when no kit was followed yet;
// nothing (keep the section's kit) otherwise, also for a GM kit.
std::optional<int32_t> KitToFollow(int32_t linkMode, int32_t oscMode, int32_t bankId, int32_t programKit,
                                   int32_t followedKit);

// The key a typed text names: a decimal number (negative 0, above 127 127), else a note name
// ("C-1" .. "G9"), else 0.
int32_t KeyOfText(const char* text);

}  // namespace drumkitpage

class GlobalDrumKitLayer : public GlobalPageLayerBase, public IMIDIReceiver, public Q52730::IRemoteSynthMIDISink {
 public:
  static constexpr int32_t kDrumKitSection = 9;
  static constexpr int32_t kKeyNumberId = 0x100000;
  static constexpr int32_t kKeyChaseId = 0x100001;
  static constexpr int32_t kKeySelectorId = 0x100002;

  explicit GlobalDrumKitLayer(Q52730::IRemoteSynth* model);
  ~GlobalDrumKitLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  bool Show(bool now) override;
  bool Hide(bool now) override;
  void OnIdle(uint32_t elapsedMs) override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;

  // IMIDIReceiver: the editor's note-ons; IRemoteSynthMIDISink: the synthesizer's.
  void ReceiveMIDI(uint32_t status, uint32_t data1, uint32_t data2) override;
  void OnMIDIMessage(Q52730::IRemoteSynth* sender, const uint8_t* bytes, int32_t length) override;

  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;

  void QueueKeySelect(int32_t key);
  void SelectKey(int32_t key);
  void SelectKit(int32_t kit);
  int32_t GetCurrentKey() const;
  int32_t GetFollowedKit() const { return followedKit_; }
  const std::array<CTabPageLayer*, 3>& GetSubPages() const { return subPages_; }

 protected:
  void OnSynthEvent3(void* model, int32_t mode) override;
  void OnSynthEvent13(Q52730::ISection* section) override;
  void OnSynthEvent15(Q52730::ISection* section, int32_t id) override;

 private:
  void BuildKitGroups();
  void BuildSampleSlot(const XEControlContainer* box, int n, int x, int y);
  void CreateSubTabs();
  bool KeyChaseOn();
  Q52730::IGlobalArraySection* DrumKits();
  int32_t CurrentKit();
  // Every control of layer bound to the drum kit section, bound to key's parameter of its p.
  void RebindToKey(XESynthLayer* layer, int32_t key);

  std::mutex keyLock_;
  std::vector<int32_t> keyQueue_;
  bool kitPending_ = false;
  int32_t pendingKit_ = 0;
  int32_t followedKit_ = -1;
  bool shown_ = false;
  // Built in a mode whose link sent the build's selection (kit 0, key 0), and not shown since.
  bool builtAndTold_ = false;
  bool sinkAdded_ = false;
  std::array<CTabPageLayer*, 3> subPages_{};
};
