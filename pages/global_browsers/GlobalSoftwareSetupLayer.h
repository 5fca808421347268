#pragma once
// The software setup page: the editor's own settings in the setup section (section type 12),
// which the connect step reads: what the data sync brings into step, the file loaded at start,
// the MIDI ports of the synthesizer, the passing of its MIDI to the host and Auto Local Control.
// The port lists are not bound: the page fills them from the link's ports and stores the chosen
// name. The page only changes the running model; "Save as Default..." writes the preferences.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "pages/global_browsers/GlobalPageLayerBase.h"

class XEDropdownList;

class GlobalSoftwareSetupLayer : public GlobalPageLayerBase {
 public:
  static constexpr int32_t kSetupSection = 12;
  static constexpr int32_t kMidiInListId = static_cast<int32_t>(0xFFFF0001u);
  static constexpr int32_t kMidiOutListId = static_cast<int32_t>(0xFFFF0002u);

  explicit GlobalSoftwareSetupLayer(Q52730::IRemoteSynth* model);
  ~GlobalSoftwareSetupLayer() override { Destroy(); }

  bool Attach() override;
  bool Detach() override;
  void GetPageMenuEntries(std::vector<const CPageMenuCommand*>* out) override;
  void OnControlValueChanged(CGsvControl* control, int value) override;
  // Both port lists anew from the link's ports and the stored names.
  virtual void RefreshPortLists();
  // Handled as it arrives (not queued): the lists follow every connect and disconnect.
  void OnConnectionChanged(Q52730::IRemoteSynth* model, bool connected, bool connectFinished) override;

  XEDropdownList* GetMidiInList() const { return midiIn_; }
  XEDropdownList* GetMidiOutList() const { return midiOut_; }

 private:
  void BuildDataSyncGroup();
  void BuildMidiGroup();
  void BuildLocalControlGroup();
  void CheckBox(const XEControlContainer* box, int x, int y, uint32_t id, const char* label, int labelWidth);
  void FillPortList(XEDropdownList* list, bool input);

  XEDropdownList* midiIn_ = nullptr;
  XEDropdownList* midiOut_ = nullptr;
};
