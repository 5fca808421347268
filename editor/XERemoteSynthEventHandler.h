#pragma once
// The model's and the sections' notifications as records in a locked queue, handled later on the
// main thread by the page that carries the handler (ProcessEvents from its idle tick).
#include <cstdint>
#include <deque>

#include "link/RemoteSynth.h"
#include "model/Section.h"
#include "toolkit/GsvLock.h"

// One queued notification. object: the model (types 0 to 12) or the section (13 to 15).
struct CSynthUIEvent {
  int32_t type = 0;
  void* object = nullptr;
  int32_t a = 0, b = 0, c = 0;
};

// Posting (every sink operation, PostEvent7, PostEvent): any thread. ProcessEvents and the
// handlers: main thread, never under the queue's lock, so a handler may post (what it posts is
// handled before ProcessEvents returns).
class XERemoteSynthEventHandler : public Q52730::IRemoteSynthSink, public Q52730::ISectionSink {
 public:
  enum Type : int32_t {
    kConnection = 0,
    kType5Record = 1,
    kMasterVolume = 2,
    kMode = 3,
    kCurrentSound = 4,
    kDataReceived = 5,
    kPreviewState = 6,
    kOwnEvent7 = 7,
    kType12 = 8,
    kType13 = 9,
    kType14 = 10,
    kRunning = 11,
    kAutomation = 12,
    kSectionChanged = 13,
    kParamChanged = 14,
    kParamValueChanged = 15,
  };

  XERemoteSynthEventHandler() = default;
  ~XERemoteSynthEventHandler() override = default;
  XERemoteSynthEventHandler(const XERemoteSynthEventHandler&) = delete;
  XERemoteSynthEventHandler& operator=(const XERemoteSynthEventHandler&) = delete;

  // Q52730::IRemoteSynthSink: each posts its record.
  void OnConnectionChanged(Q52730::IRemoteSynth* model, bool connected, bool connectFinished) override;
  void OnNotifyType5(Q52730::IRemoteSynth* model, const uint8_t* record) override;
  void OnMasterVolumeChanged(Q52730::IRemoteSynth* model, int32_t volume) override;
  void OnModeChanged(Q52730::IRemoteSynth* model, int32_t mode) override;
  void OnCurrentSoundChanged(Q52730::IRemoteSynth* model, const uint8_t* bankNumber) override {
    PostSynthEvent4(model, bankNumber);
  }
  void OnDataReceived(Q52730::IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) override;
  void OnPreviewStateChanged(Q52730::IRemoteSynth* model, bool active) override;
  void OnNotifyType12(Q52730::IRemoteSynth* model, int32_t value) override;
  void OnNotifyType13(Q52730::IRemoteSynth* model) override;
  void OnNotifyType14(Q52730::IRemoteSynth* model, bool flag) override;
  void OnRunningChanged(Q52730::IRemoteSynth* model, bool running) override;
  void OnAutomationParamChanged(Q52730::IRemoteSynth* model, int32_t value) override;
  virtual void PostEvent7(void* object);

  // Q52730::ISectionSink.
  void OnSectionChanged(Q52730::ISection* section) override { PostSectionChanged(section); }
  void OnParamChanged(Q52730::ISection* section, int32_t id) override { PostParamChanged(section, id); }
  void OnParamValueChanged(Q52730::ISection* section, int32_t id) override { PostParamValueChanged(section, id); }

  // The posters that pages call themselves.
  void PostSynthEvent4(Q52730::IRemoteSynth* model, const uint8_t* bankNumber);
  void PostSectionChanged(Q52730::ISection* section) { PostEvent(kSectionChanged, section, 0, 0, 0); }
  void PostParamChanged(Q52730::ISection* section, int32_t id) { PostEvent(kParamChanged, section, id, 0, 0); }
  void PostParamValueChanged(Q52730::ISection* section, int32_t id) {
    PostEvent(kParamValueChanged, section, id, 0, 0);
  }
  void PostEvent(int32_t type, void* object, int32_t a, int32_t b, int32_t c);

  // Handles every queued record, also those that handlers post meanwhile. Of a run of
  // consecutive current-sound records (4) or section records (13) only the last is handled: the
  // type alone decides, not the object.
  void ProcessEvents();
  // Calls the handler of the record's type; types 9, 10 and those outside 0..15 are dropped.
  virtual void DispatchEvent(const CSynthUIEvent& event);

  size_t QueuedEventCount();

 protected:
  // The handlers, empty here. Byte arrays live for the call only.
  virtual void OnSynthEvent0(void* /*model*/, bool /*connected*/, bool /*connectFinished*/) {}
  virtual void OnSynthEvent1(void* /*model*/, const uint8_t* /*record3*/) {}
  virtual void OnSynthEvent2(void* /*model*/, int32_t /*volume*/) {}
  virtual void OnSynthEvent3(void* /*model*/, int32_t /*mode*/) {}
  virtual void OnSynthEvent8(void* /*model*/, int32_t /*value*/) {}
  virtual void OnSynthEvent4(void* /*model*/, const uint8_t* /*bankNumber*/) {}
  virtual void OnSynthEvent5(void* /*model*/, int32_t /*kind*/, const uint8_t* /*code2*/) {}
  virtual void OnSynthEvent6(void* /*model*/, bool /*active*/) {}
  virtual void OnSynthEvent7(void* /*object*/) {}
  virtual void OnSynthEvent11(void* /*model*/, bool /*running*/) {}
  virtual void OnSynthEvent12(void* /*model*/, int32_t /*value*/) {}
  virtual void OnSynthEvent13(Q52730::ISection* /*section*/) {}
  virtual void OnSynthEvent14(Q52730::ISection* /*section*/, int32_t /*id*/) {}
  virtual void OnSynthEvent15(Q52730::ISection* /*section*/, int32_t /*id*/) {}

 private:
  std::deque<CSynthUIEvent> queue_;
  CGsvCriticalSection lock_;
};
