#pragma once
// The editor window's root layer. What it is built of (the panel, its controls, the mode tabs,
// the modal stacking) comes with the root layer's own work; for now it is the layer the editor
// creates over the whole window, the request list that pages post browser requests to, and the
// receiver of the monitored MIDI.
//
// Main thread only, except PostRequest (any thread, under the request lock).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/ParamListener.h"
#include "editor/XESynthLayer.h"
#include "plugin/base/MidiFifo.h"
#include "toolkit/GsvLock.h"

class AudioEffect;
class CGsvWindow;

struct CBackgroundRequest {
  int32_t type = 0;  // 1 sound browser, 3 parameter browser
  int32_t a = 0, b = 0, c = 0;
  bool operator==(const CBackgroundRequest&) const = default;
};

class BackgroundLayer : public XESynthLayer, public CParamListener {
 public:
  static constexpr const char* kBackgroundImage = "Background_Base";
  // How many received MIDI events the layer remembers until the keyboard and wheels take them.
  static constexpr size_t kMidiMemory = 64;

  BackgroundLayer(AudioEffect* plugin, Q52730::IRemoteSynth* model);
  ~BackgroundLayer() override;

  // Created at (0, 0) of window in the size of the background image.
  bool CreateRootLayer(CGsvWindow* window);
  // The plug-in's product string; empty without a plug-in object.
  std::string GetProductName() const;

  // A MIDI event the plug-in received or sent, for the keyboard and the wheels.
  virtual void ReceiveMIDI(uint8_t status, uint8_t data1, uint8_t data2);
  const std::deque<CMidiEvent>& GetReceivedMidi() const { return midi_; }

  // Appends a copy of the request; the layer carries requests out on its ticks.
  void PostRequest(const CBackgroundRequest& request);
  std::vector<CBackgroundRequest> TakeRequests();

  AudioEffect* GetPlugin() const { return plugin_; }

 private:
  AudioEffect* plugin_;
  std::vector<CBackgroundRequest> requests_;
  CGsvCriticalSection requestLock_;
  std::deque<CMidiEvent> midi_;
};
