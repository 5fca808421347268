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
  // The current multi of the image goes to the instrument whole (a change of the current track
  // sends it), when the model holds it whole; true when it went. Sections never send the image's
  // records themselves: without a model nothing goes.
  virtual bool SendCurrentMulti() { return false; }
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

  // What the global, system real-time control, drum kit, arpeggio pattern and favorites
  // sections ask of the model.
  // The link mode: the sound mode folded to 0, 2, 4 or 8.
  virtual int32_t GetLinkMode() = 0;
  // True while the model runs in the standalone host.
  virtual bool IsStandalone() = 0;
  // The global clock source (0 internal to 3 auto): the model's status record becomes
  // {0, 0, source}.
  virtual void SetStatusRecord(int32_t clockSource) = 0;
  // The global bank map: 1 for "GM(2)" (program banks are selected with MSB 63), else 0.
  virtual void SetBankSelectMode(int32_t mode) = 0;
  // The global MIDI channel (0 to 15) that the combination MIDI channel lists mark.
  virtual void SetConverterGlobalChannel(int32_t channel) = 0;
  // A favorite's sound settings changed: the model posts its current-sound notification.
  virtual void PostCurrentSound() = 0;
  // The sound the current favorite points to: its tempo x 100 and its two switches.
  virtual int32_t GetFavoriteTempo() = 0;
  virtual bool GetFavoriteSoundFlagA() = 0;
  virtual bool GetFavoriteSoundFlagB() = 0;
  // The link's messages and settings that these sections use (the model hands them to
  // Q52730::IRemoteMIDI). Drum kit and arpeggio pattern messages reach the wire only in the
  // synthesizer modes that take them.
  // A global-array parameter (4Fh): the system real-time controls 0 to 8.
  virtual void SendGlobalArrayParameter(int32_t parameter, int32_t value) = 0;
  // A drum kit parameter (53h) of a user kit (0-57) and key (0-127).
  virtual void SendDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) = 0;
  // An arpeggio pattern parameter (54h) of a user pattern (0-1279); index is the tone or step, ab
  // the arpeggiator (0 A, 1 B).
  virtual void SendArpPatternParameter(int32_t pattern, int32_t parameter, int32_t index,
                                       int32_t value, int32_t ab) = 0;
  // Bank select and program change for the synthesizer's mode; in favorites mode the favorite
  // selection.
  virtual void SendProgramChange(int32_t bank, int32_t number) = 0;
  // The channel, 0 to 15, that every System Exclusive header is made with.
  virtual void SetGlobalChannel(int32_t channel) = 0;
  // True while the link has an output and input port pair open.
  virtual bool HasPortPair() = 0;
};
