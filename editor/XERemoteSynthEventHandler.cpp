/*
 * Turns notifications from any thread into fixed-size records and plays them back on the main
 * thread. Each sink operation packs its arguments into a, b and c, copying bytes out of the
 * caller's arrays; PostEvent queues the record under the lock. ProcessEvents takes records out in
 * order, and DispatchEvent rebuilds the arguments for the matching handler.
 */
#include "editor/XERemoteSynthEventHandler.h"

using Q52730::IRemoteSynth;

void XERemoteSynthEventHandler::OnConnectionChanged(IRemoteSynth* model, bool connected, bool connectFinished) {
  PostEvent(kConnection, model, connected ? 1 : 0, connectFinished ? 1 : 0, 0);
}

void XERemoteSynthEventHandler::OnNotifyType5(IRemoteSynth* model, const uint8_t* record) {
  PostEvent(kType5Record, model, record ? record[0] : 0, record ? record[1] : 0, 0);
}

void XERemoteSynthEventHandler::OnMasterVolumeChanged(IRemoteSynth* model, int32_t volume) {
  PostEvent(kMasterVolume, model, volume, 0, 0);
}

void XERemoteSynthEventHandler::OnModeChanged(IRemoteSynth* model, int32_t mode) {
  PostEvent(kMode, model, mode, 0, 0);
}

void XERemoteSynthEventHandler::PostSynthEvent4(IRemoteSynth* model, const uint8_t* bankNumber) {
  // A null reference travels as 255, 255, which keeps it apart from bank 0, number 0.
  PostEvent(kCurrentSound, model, bankNumber ? bankNumber[0] : 255, bankNumber ? bankNumber[1] : 255, 0);
}

void XERemoteSynthEventHandler::OnDataReceived(IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) {
  // Here kind takes a, so the two bytes move to b and c; DispatchEvent must read them from there.
  PostEvent(kDataReceived, model, kind, bankIndex ? bankIndex[0] : 0, bankIndex ? bankIndex[1] : 0);
}

void XERemoteSynthEventHandler::OnPreviewStateChanged(IRemoteSynth* model, bool active) {
  PostEvent(kPreviewState, model, active ? 1 : 0, 0, 0);
}

void XERemoteSynthEventHandler::OnNotifyType12(IRemoteSynth* model, int32_t value) {
  PostEvent(kType12, model, value, 0, 0);
}

void XERemoteSynthEventHandler::OnNotifyType13(IRemoteSynth* model) { PostEvent(kType13, model, 0, 0, 0); }

void XERemoteSynthEventHandler::OnNotifyType14(IRemoteSynth* model, bool flag) {
  PostEvent(kType14, model, flag ? 1 : 0, 0, 0);
}

void XERemoteSynthEventHandler::OnRunningChanged(IRemoteSynth* model, bool running) {
  PostEvent(kRunning, model, running ? 1 : 0, 0, 0);
}

void XERemoteSynthEventHandler::OnAutomationParamChanged(IRemoteSynth* model, int32_t value) {
  PostEvent(kAutomation, model, value, 0, 0);
}

void XERemoteSynthEventHandler::PostEvent7(void* object) { PostEvent(kOwnEvent7, object, 0, 0, 0); }

// The object pointer is stored as it is, so the object must still exist when its record is
// handled.
void XERemoteSynthEventHandler::PostEvent(int32_t type, void* object, int32_t a, int32_t b, int32_t c) {
  CGsvLockGuard guard(lock_);
  queue_.push_back(CSynthUIEvent{type, object, a, b, c});
}

size_t XERemoteSynthEventHandler::QueuedEventCount() {
  CGsvLockGuard guard(lock_);
  return queue_.size();
}

// With types 4, 4, 3, 4 queued, the second 4, the 3 and the last 4 are handled: only neighbours
// merge, so the order relative to other types is kept.
void XERemoteSynthEventHandler::ProcessEvents() {
  for (;;) {
    CSynthUIEvent event;
    {
      // The lock's scope ends before DispatchEvent, so posting threads do not wait while a handler
      // runs.
      CGsvLockGuard guard(lock_);
      if (queue_.empty()) return;
      event = queue_.front();
      queue_.pop_front();
      while (!queue_.empty() && (event.type == kCurrentSound || event.type == kSectionChanged) &&
             queue_.front().type == event.type) {
        event = queue_.front();
        queue_.pop_front();
      }
    }
    DispatchEvent(event);
  }
}

void XERemoteSynthEventHandler::DispatchEvent(const CSynthUIEvent& e) {
  switch (e.type) {
    case kConnection: OnSynthEvent0(e.object, e.a != 0, e.b != 0); break;
    case kType5Record: {
      // The first byte is reduced to 0 or 1 and the third is always 0: a record starting 5, 7
      // arrives as 1, 7, 0.
      const uint8_t bytes[3] = {static_cast<uint8_t>(e.a != 0), static_cast<uint8_t>(e.b), 0};
      OnSynthEvent1(e.object, bytes);
      break;
    }
    case kMasterVolume: OnSynthEvent2(e.object, e.a); break;
    case kMode: OnSynthEvent3(e.object, e.a); break;
    case kCurrentSound: {
      const uint8_t ref[2] = {static_cast<uint8_t>(e.a), static_cast<uint8_t>(e.b)};
      OnSynthEvent4(e.object, ref);
      break;
    }
    case kDataReceived: {
      const uint8_t code[2] = {static_cast<uint8_t>(e.b), static_cast<uint8_t>(e.c)};
      OnSynthEvent5(e.object, e.a, code);
      break;
    }
    case kPreviewState: OnSynthEvent6(e.object, e.a != 0); break;
    case kOwnEvent7: OnSynthEvent7(e.object); break;
    case kType12: OnSynthEvent8(e.object, e.a); break;
    case kRunning: OnSynthEvent11(e.object, e.a != 0); break;
    case kAutomation: OnSynthEvent12(e.object, e.a); break;
    // The cast from void* is right only if the poster passed an ISection pointer, as the
    // PostSection and PostParam methods do. A pointer to a derived class given straight to
    // PostEvent could come back with a wrong address.
    case kSectionChanged: OnSynthEvent13(static_cast<Q52730::ISection*>(e.object)); break;
    case kParamChanged: OnSynthEvent14(static_cast<Q52730::ISection*>(e.object), e.a); break;
    case kParamValueChanged: OnSynthEvent15(static_cast<Q52730::ISection*>(e.object), e.a); break;
    default: break;  // 9, 10 and unknown types
  }
}
