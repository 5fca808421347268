#pragma once
#include <cstdint>

class IAsyncDispatch;
namespace Q52730 {
class IRemoteMIDI;
}

// The model's services to its sections. The model implements it, and it and the dispatcher it
// returns must outlive every section bound to it (a section's destructor calls the dispatcher).
class IHostProxy {
 public:
  virtual ~IHostProxy() = default;
  // The main thread's dispatcher, through which sections notify their sinks.
  virtual IAsyncDispatch* GetDispatch() = 0;
  virtual int32_t GetModelVariant() = 0;
  // The synthesizer mode byte of the image.
  virtual int32_t GetMode() = 0;
  // The model's sound mode.
  virtual int32_t GetSoundMode() = 0;
  virtual Q52730::IRemoteMIDI* GetRemoteMIDI() = 0;
  virtual uint8_t* GetImage() = 0;
  // The read-only preset area that follows the image (11 preset program banks).
  virtual const uint8_t* GetPresetPrograms() = 0;
  // Program banks 0 to 9 in the image, 11 to 21 in the preset area; null for any other.
  virtual uint8_t* GetProgramData(int32_t bank, int32_t number) = 0;
  // The tempo of the current combination, program, multi or favorite in hundredths of a beat per
  // minute; 12000 when none applies. Its value comes from sound data and may lie outside 4000 to
  // 30000.
  virtual int32_t GetCurrentTempo() { return 12000; }
  // The current song (byte 1 of the multi current-sound record) as its record in the multi bank
  // keeps it: the tempo (bytes 1,236 and 1,237) and the current track (byte 1,981, 0 to 15).
  // These read and write the image unless the model says otherwise; 12000 and nothing without
  // one.
  virtual int32_t GetSongTempo();
  virtual void SetSongTempo(int32_t tempo);
  virtual void SetSongTrack(int32_t track);

  // Operations of single sections.
  // The setup section's "PlugInMIDIOut" switch.
  virtual void SetSendMidiToHost(bool on) = 0;
  // The setup section's "PrgChgToGUI" switch.
  virtual void SetProgramChangeToEditor(bool on) = 0;
  // A real-time control knob moved on the editor (0x8000 + knob, value).
  virtual void PostAutomationParamChanged(int32_t id, int32_t value) = 0;
};
