#pragma once
// The remote synthesizer model as the plug-in object sees it.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "link/MidiPortRecord.h"

class AudioEffectX;
class CStringConverterEnumDKit;
class CGsvWindow;
class CExBankSampleNameLists;

namespace Q52730 {

class ISection;
class IGlobalArraySection;
class IBankList;
class IRemoteSynth;

// {bank, number}; FFh in a byte means none.
struct SoundRef {
  uint8_t bank = 0xFF;
  uint8_t number = 0xFF;
  friend bool operator==(const SoundRef&, const SoundRef&) = default;
};

// The commands of IRemoteSynth::ExecuteCommand.
enum Command : int32_t {
  kCmdTransmitAll = 1,
  kCmdReceiveAll = 2,
  kCmdTransmitSounds = 3,
  kCmdReceiveSounds = 4,
  kCmdWriteSound = 5,
  kCmdInitializePrograms = 6,
  kCmdCopyOscillator = 7,
  kCmdSwapOscillators = 8,
  kCmdCopyEG = 9,
  kCmdCopyLFO = 10,
  kCmdSwapLFOsOfOSC1 = 11,
  kCmdSwapLFOsOfOSC2 = 12,
  kCmdCopyArpeggiator = 13,
  kCmdCopyDrumTrack = 14,
  kCmdCopyInsertEffect = 16,
  kCmdSwapInsertEffects = 17,
  kCmdCopyMasterEffect = 18,
  kCmdSwapMasterEffects = 19,
  kCmdCopyFromCombination = 20,
  kCmdCopyStepSequencer = 22,
  kCmdInitializeCombinations = 23,
  kCmdCopyFromProgram = 24,
  kCmdCreateSong = 25,
  kCmdDeleteSong = 27,
  kCmdCopyFromSong = 28,
  kCmdGMInitialize = 29,
  kCmdTransmitGlobal = 30,
  kCmdReceiveGlobal = 31,
  kCmdCopyScale = 32,
  kCmdResetControllerAssign = 33,
  kCmdWriteDrumKits = 34,
  kCmdTransmitDrumKits = 35,
  kCmdReceiveDrumKits = 36,
  kCmdCopyDrumKit = 37,
  kCmdInitializeDrumKits = 38,
  kCmdCopyKeySetup = 39,
  kCmdSwapKeySetup = 40,
  kCmdWriteArpPatterns = 41,
  kCmdTransmitArpPatterns = 42,
  kCmdReceiveArpPatterns = 43,
  kCmdCopyArpPattern = 44,
  kCmdInitializeArpPatterns = 45,
  kCmdInitializeSteps = 46,
  kCmdCopySteps = 47,
  kCmdDeleteStep = 48,
  kCmdInsertStep = 49,
  kCmdRotateSteps = 50,
  kCmdWriteFavorites = 51,
  kCmdTransmitFavorites = 52,
  kCmdReceiveFavorites = 53,
  kCmdSaveAsDefault = 54,
  kCmdRestoreData = 55,
};

// Observers of the model; every callback runs on the main thread.
class IRemoteSynthSink {
 public:
  virtual ~IRemoteSynthSink() = default;
  virtual void OnConnectionChanged(IRemoteSynth* model, bool connected, bool connectFinished) = 0;
  virtual void OnNotifyType5(IRemoteSynth* model, const uint8_t* record) = 0;
  virtual void OnMasterVolumeChanged(IRemoteSynth* model, int32_t volume) = 0;
  virtual void OnModeChanged(IRemoteSynth* model, int32_t mode) = 0;
  virtual void OnCurrentSoundChanged(IRemoteSynth* model, const uint8_t* bankNumber) = 0;
  virtual void OnDataReceived(IRemoteSynth* model, int32_t kind, const uint8_t* bankIndex) = 0;
  virtual void OnPreviewStateChanged(IRemoteSynth* model, bool active) = 0;
  virtual void OnNotifyType12(IRemoteSynth* model, int32_t value) = 0;
  virtual void OnNotifyType13(IRemoteSynth* model) = 0;
  virtual void OnNotifyType14(IRemoteSynth* model, bool flag) = 0;
  virtual void OnRunningChanged(IRemoteSynth* model, bool running) = 0;
  virtual void OnAutomationParamChanged(IRemoteSynth* model, int32_t value) = 0;
};

// The plug-in's side of the synthesizer's real-time messages.
class IRTMIDISink {
 public:
  virtual ~IRTMIDISink() = default;
  // On the MIDI input thread, for every short message from the synthesizer.
  virtual void OnRealtimeMIDI(IRemoteSynth* sender, const uint8_t* bytes, int32_t length) = 0;
  virtual void SetSendMidiToHost(bool send) = 0;
  virtual void SetRealtimeValue(int32_t value) = 0;
  // Main thread: the bank selects the plug-in tracks for host MIDI in mode are forgotten (after
  // a mode change or a data sync).
  virtual void ResetBankSelectState(int32_t) {}
};

// Observers of the synthesizer's short messages; main thread.
class IRemoteSynthMIDISink {
 public:
  virtual ~IRemoteSynthMIDISink() = default;
  virtual void OnMIDIMessage(IRemoteSynth* sender, const uint8_t* bytes, int32_t length) = 0;
};

// The model as the plug-in object and the editor see it. Main thread, except SendMIDITimed (any
// thread, the audio thread among them).
class IRemoteSynth {
 public:
  virtual ~IRemoteSynth() = default;

  virtual bool AddSink(IRemoteSynthSink* sink) = 0;
  virtual bool RemoveSink(IRemoteSynthSink* sink) = 0;
  virtual bool SetRTMIDISink(IRTMIDISink* sink) = 0;
  virtual bool AddMIDISink(IRemoteSynthMIDISink*) { return false; }
  virtual bool RemoveMIDISink(IRemoteSynthMIDISink*) { return false; }

  virtual bool Connect(bool standalone, bool synchronize) = 0;
  // Any thread: the Connect running now, or the next one to start, ends at its next step and
  // asks nothing more (no Retry, no Rescan); Disconnect undoes what it had set.
  virtual void CancelConnect() {}
  virtual void Disconnect() = 0;
  virtual bool IsConnected() { return false; }

  virtual int32_t GetGlobalChannel() = 0;
  virtual bool IsTransferring() = 0;
  virtual bool IsBusy() = 0;
  virtual int32_t GetMode() = 0;
  virtual int32_t GetLinkMode() = 0;
  virtual int32_t GetSoundMode() { return GetMode(); }
  virtual SoundRef GetCurrentBankIndex() = 0;
  virtual SoundRef SelectSound(SoundRef sound) = 0;

  // time: microseconds on the monotonic clock; source: 4 editor, 6 host.
  virtual bool SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) = 0;

  virtual bool LoadFromStream(std::istream& stream, bool skipTransmit, bool checkChanges) = 0;
  virtual bool SaveToStream(std::ostream& stream, int32_t fileType, int32_t bank) = 0;
  // While a host bank chunk waits for a running stage list to end: true, with the name of sound
  // index (-1: the current sound) of the bank the chunk leaves current, in the mode it leaves
  // current; exists is false past that bank's end. False when no chunk waits or its names are
  // not known (favorites mode). Any thread.
  virtual bool GetWaitingSoundName(int32_t /*index*/, std::string& /*name*/, bool& /*exists*/) { return false; }
  // A data file: loaded and sent (when connected); saved to a file beside the target that
  // replaces it only once it is complete, so a failed save keeps the old file. Main thread.
  virtual bool LoadFile(const std::string& /*path*/, int32_t /*bank*/) { return false; }
  virtual bool SaveFile(const std::string& /*path*/, int32_t /*fileType*/, int32_t /*bank*/) { return false; }
  // Why the last LoadFile or SaveFile failed, naming the file ("... is read-only; it was not
  // replaced", "Cannot write ...: No space left on device"); empty after one that succeeded.
  virtual std::string GetFileError() { return {}; }

  // Runs a transfer or utility command (Command) with its four arguments. status receives the
  // command's LinkStatus where the command reports one (may be null); a command refused for its
  // arguments returns false without touching the image, the synthesizer or status. Main thread.
  virtual bool ExecuteCommand(int32_t /*command*/, int32_t /*a1*/, int32_t /*a2*/, int32_t /*a3*/, int32_t /*a4*/,
                              LinkStatus* /*status*/) {
    return false;
  }
  // What the last ExecuteCommand left out because the editor never had it ("3 records were not
  // sent because the editor never had them."); empty when it left nothing out. Main thread.
  virtual std::string GetCommandNote() { return {}; }
  // What the model told the musician (a refused dump, a transmission that did not get across)
  // and has not shown yet, in one text, taken: its own box then does not come, so that a caller
  // shows it in the box it shows anyway. Standard error had it already. Main thread.
  virtual std::string TakeTold() { return {}; }

  virtual IBankList* GetBankList(int32_t mode) = 0;
  virtual ISection* GetAutomationSection() = 0;
  // 1 when bank select uses MSB 63, else 0.
  virtual int32_t GetBankSelectMode() = 0;
  virtual int32_t GetMultiTrackChannel(int32_t mode, int32_t track) = 0;
  virtual void SetTrackProgram(int32_t mode, int32_t track, int32_t program) = 0;
  virtual void SetTrackBankProgram(int32_t mode, int32_t track, SoundRef bankProgram) = 0;
  virtual bool IsSequencerRunning() = 0;

  // What the editor's pages bind to; null while the model has no such section.
  virtual ISection* GetSoundSection(int32_t /*mode*/) { return nullptr; }
  virtual ISection* GetGlobalSection() { return nullptr; }
  virtual IGlobalArraySection* GetFavoriteSection() { return nullptr; }
  virtual ISection* GetDrumKitSection() { return nullptr; }
  virtual ISection* GetArpPatternSection() { return nullptr; }
  virtual ISection* GetSetupSection() { return nullptr; }
  virtual ISection* GetSystemRTCSection() { return nullptr; }
  // The browsers' sound preview.
  virtual bool IsPreviewActive() { return false; }
  virtual bool EndPreview(int32_t /*keep*/) { return false; }
  // The expansion banks' sample names the synthesizer reported; null without any.
  virtual const CExBankSampleNameLists* GetExBankSampleLists() { return nullptr; }
  // Three status bytes as the synthesizer reported them; the third is the clock source.
  virtual bool GetClockStatus(uint8_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    return false;
  }

  // ---- what the editor frame uses (main thread) ----
  // Changes the mode through the link; returns the mode that results.
  virtual int32_t SetMode(int32_t /*mode*/) { return GetMode(); }
  // Sends MIDI bytes to the synthesizer at once.
  virtual bool SendMIDI(const uint8_t* /*bytes*/, int32_t /*length*/) { return false; }
  // Favorites: number below 128; multi: number below 128 and that song not empty; others true.
  virtual bool IsValidSoundNumber(int32_t /*mode*/, int32_t /*number*/) { return true; }
  virtual bool IsValidSound(int32_t /*mode*/, int32_t /*bank*/, int32_t /*number*/) { return true; }
  // {bank, number} of the current sound of mode 0, 2, 4 or 8; {FFh, FFh} for other modes.
  virtual SoundRef GetCurrentSoundRef(int32_t /*mode*/) { return SoundRef{}; }
  // The remembered sound of a category (mode 0 combinations, 2 programs).
  virtual SoundRef GetCategorySound(int32_t /*mode*/, int32_t /*category*/) { return SoundRef{}; }
  // The browser category settings: 0-10 a category, 11 the user banks, 12 number order.
  virtual int32_t GetProgramBrowserCategory() { return 12; }
  virtual int32_t GetCombiBrowserCategory() { return 12; }
  virtual void SetProgramBrowserCategory(int32_t /*category*/) {}
  virtual void SetCombiBrowserCategory(int32_t /*category*/) {}
  // 0 and 1 combination play, 2 and 3 program play, 4 multi; others null.
  virtual ISection* GetPlaySection(int32_t /*mode*/) { return nullptr; }
  virtual ISection* GetRTCSection() { return nullptr; }
  // The link's port query; connected receives whether a synthesizer is connected.
  virtual bool GetPortNames(bool* connected) {
    if (connected) *connected = false;
    return false;
  }
  // The editor's window (null when it closes), for progress windows and message boxes.
  virtual void SetWindow(CGsvWindow* /*window*/) {}
  // Notifications 13 and 14 around a page-menu command.
  virtual void BeginUiCommand() {}
  virtual void EndUiCommand(int32_t /*flag*/) {}
  // Before one song is saved: the current multi becomes the one the multi section edits.
  virtual void SyncCurrentMulti() {}
  // Stores the path as the auto-load file setting.
  virtual bool SetAutoLoadFile(const std::string& /*path*/, int32_t /*index*/) { return false; }

  // ---- what the pages, selectors and dialogs use (main thread) ----
  // A preview of kind 1 or 2 (the current sound), 3 (the selected drum kit) or 4 (the selected
  // arpeggio pattern); false, doing nothing, while one is active or when the mode refuses it.
  virtual bool BeginPreview(int32_t /*kind*/) { return false; }
  // Loads the auto-load file without sending it and makes its first sounds current.
  virtual bool AutoLoad(const std::string& /*path*/) { return false; }
  // Song 0-127: its name (cut to 24 characters, padded with blanks); its empty mark cleared.
  virtual void SetSongName(int32_t /*song*/, const std::string& /*text*/) {}
  virtual void MarkSongUsed(int32_t /*song*/) {}
  // Asks the synthesizer for its system real-time-control values and waits for the dump, which
  // the section takes; nothing while no synthesizer is connected.
  virtual void RequestSystemRTC() {}
  // The oscillator mode (0 single, 1 double, 2 drums) of a program: the edit buffer for the
  // current one, else the stored program; 0 for a program that does not exist.
  virtual int32_t GetProgramOscMode(int32_t /*bank*/, int32_t /*number*/) { return 0; }
  // A mode change to the mode the link remembers, then to global.
  virtual void ReenterGlobalMode() {}
  // The drum kits' names; lives as long as the model (null without one).
  virtual const CStringConverterEnumDKit* GetDrumKitConverter() { return nullptr; }
  // The arpeggio pattern section's selected step, clamped to 0-63.
  virtual void SetArpPatternStep(int32_t /*step*/) {}
  // F0 42 3n 00 01 49 53 3C 00 7F 00 00 00 00 00 00 7F F7, n the global channel; false when it
  // could not be sent.
  virtual bool SendFixedDrumKitMessage() { return false; }
  // The MIDI ports the link found at its last scan.
  virtual std::vector<CMidiPortRecord> GetInputPortList() { return {}; }
  virtual std::vector<CMidiPortRecord> GetOutputPortList() { return {}; }
  // The names of the connected input and output port; false, both empty, while not connected.
  virtual bool GetConnectedPortNames(std::string* input, std::string* output) {
    if (input) input->clear();
    if (output) output->clear();
    return false;
  }
};

}  // namespace Q52730

// Creates the model for the plug-in object (which deletes it).
Q52730::IRemoteSynth* CreateRemoteSynth(AudioEffectX* effect);
