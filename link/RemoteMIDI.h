#pragma once
#include <cstdint>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "link/LinkStatus.h"
#include "link/MidiPortRecord.h"
#include "link/OwnerWindow.h"

namespace plimb2 {
class IClock;
}

namespace Q52730 {

class IRemoteMIDI;

// The nine identity bytes of the instrument's identity reply: manufacturer, family (two),
// member (two), version (four).
using IdentityBytes = std::array<uint8_t, 9>;
// The mode data of the last mode report: its bytes 7 to 10, byte 11 (flags) and a presence
// marker (AAh once a report arrived or the data was forced).
using ModeDataBytes = std::array<uint8_t, 6>;
constexpr uint8_t kModeDataPresent = 0xAA;

// Announces the dump that follows: kind 14h (20) with its packed size after a kind-13h count,
// or kind 15h (21) written by the model before it asks for sample names. Written by the model
// (main or input thread), read by the link's decoder on the input thread.
struct CNextDumpRecord {
  std::atomic<int32_t> kind{0};
  std::atomic<int32_t> size{0};
};

// The model's side of the link: everything the link decodes. Every operation runs on the MIDI
// input thread, except OnExBankChanged (the link's notification thread). The LinkStatus results
// complete a waiting request whose reply this was: 0 for handled, 0x80000001 for refused data.
class IRemoteMIDICallback {
 public:
  virtual ~IRemoteMIDICallback() = default;
  // Every short message but clock and active sensing; source 5 (the instrument).
  virtual LinkStatus OnShortMessage(IRemoteMIDI* sender, int64_t stamp, const uint8_t* bytes, uint32_t length,
                                    int32_t source) = 0;
  virtual LinkStatus OnProgramChange(int32_t bank, int32_t program) = 0;
  virtual LinkStatus OnModeData(const uint8_t* modeData6) = 0;
  virtual LinkStatus OnCurrentProgram(const uint8_t* data, uint32_t length) = 0;
  // number -1: the whole bank; bank -1: all banks.
  virtual LinkStatus OnPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnCurrentCombination(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnCombinations(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnCurrentMulti(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnMulti(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnSong(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnDumpKind9(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnGlobal(const uint8_t* data, uint32_t length) = 0;
  // bank 0 or 1 (the 40h bank, kits 42-57), kit k of it; kit -1: the bank's kits (bank 0: its 42
  // kits, or all 58 when the data holds them); bank -1: all 58 kits; kNoDrumKitBank: a dump whose
  // bank code is neither 00 nor 40h.
  static constexpr int32_t kNoDrumKitBank = -2;
  virtual LinkStatus OnDrumKits(int32_t bank, int32_t kit, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnArpPatterns(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnFavorites(int32_t first, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnSystemRTC(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus OnExBankInfo(int32_t count, CNextDumpRecord* record) = 0;
  virtual LinkStatus OnExBankList(bool multisamples, CNextDumpRecord* record, const uint8_t* data,
                                  uint32_t length) = 0;
  virtual LinkStatus OnExBankSampleList(bool multisamples, int32_t bankId, CNextDumpRecord* record,
                                        const uint8_t* items, uint32_t length) = 0;
  virtual void OnExBankChanged() = 0;
  virtual LinkStatus OnMasterVolume(int32_t volume) = 0;
  virtual void OnModeChanged(int32_t mode) = 0;
  virtual void OnParameterChange(int32_t sectionCode, int32_t id, int32_t value) = 0;
  virtual LinkStatus OnGlobalArrayParameter(int32_t index, int32_t value) = 0;
  virtual LinkStatus OnDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) = 0;
  virtual LinkStatus OnArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value) = 0;
  // The link never calls it.
  virtual LinkStatus OnDeviceState(int32_t flag) = 0;
  // bank -1: the program alone.
  virtual void OnTrackProgramChange(int32_t mode, int32_t track, int32_t bank, int32_t program) = 0;
  virtual int32_t GetTrackChannel(int32_t mode, int32_t track) = 0;
  virtual void OnSequencerRunning(int32_t status, bool running, bool previous) = 0;
  // What the link tells the musician of its own doing (a dump it refused, edits it keeps back):
  // the model says it on standard error and, where the editor is open, in a box. The default
  // says it on standard error. Any thread.
  virtual void TellMusician(const std::string& text);
  // A dump the link refused before any of it reached a decoder (what: why). The default tells
  // the musician that it was refused.
  virtual void OnDumpRefused(const std::string& what);
};

// The MIDI side of the link to the synthesizer, as the sections use it. The link implements it.
class IRemoteMIDI {
 public:
  virtual ~IRemoteMIDI() = default;
  // Queues one parameter-change message (section code, parameter id, raw value); no reply is
  // awaited.
  virtual void SendParameterChange(int32_t sectionCode, int32_t id, int32_t rawValue) = 0;
  // Queues one short message to go out at stamp: microseconds on the clock of the timed output
  // ring (CMIDIOut::Now, MidiTimeStamp in link/TimeStamp.h), the monotonic clock.
  virtual void SendShortTimed(uint8_t status, uint8_t data1, uint8_t data2, uint64_t stamp) = 0;
  // The synthesizer's global MIDI channel, 0 to 15.
  virtual int32_t GetGlobalChannel() = 0;
  // The clock of the timed output ring, whose microseconds the stamps of SendShortTimed count;
  // null when the link has none. Lives as long as the link; any thread.
  virtual const plimb2::IClock* GetStampClock() { return nullptr; }

  // The rest of the link, as the model drives it. Unless said otherwise an operation belongs to
  // the main thread (the run loop's owner, which runs the modal progress windows); a request
  // made from any other thread waits without a window. Requests return 0x80000001 without
  // sending anything while the link is not connected.

  // Where progress windows go: the model's window record (may be null; read on each Open).
  virtual void SetOwnerWindow(const COwnerWindowRecord* record) = 0;

  // Operation control and progress.
  virtual bool Open() = 0;  // progress window, then All Sound Off
  virtual void Close() = 0;
  virtual bool IsProgressOpen() = 0;
  virtual bool IsCancelled() = 0;                                              // any thread
  virtual bool SetProgressStage(const char* title, uint32_t range, uint32_t scale, uint32_t offset) = 0;
  virtual void UpdateProgress(uint32_t total, uint32_t done, const char* text) = 0;  // any thread
  virtual LinkStatus WaitWithProgress(uint32_t ms) = 0;

  // Connection.
  virtual bool SearchDevice(IRemoteMIDICallback* callback, bool standalone) = 0;
  virtual bool SearchDeviceOnPorts(IRemoteMIDICallback* callback, bool standalone, const char* displayName) = 0;
  virtual bool TryPortPair(IRemoteMIDICallback* callback, bool standalone, const char* inputName,
                           const char* outputName) = 0;
  virtual void Disconnect() = 0;
  // Each pointer may be null; returns the connected flag.
  virtual bool GetPortNames(CMidiPortRecord* output, CMidiPortRecord* input, IdentityBytes* identity,
                            ModeDataBytes* modeData) = 0;

  // State (any thread).
  virtual int32_t ResetBankState() = 0;  // the per-track bank selects forgotten; -1
  virtual int32_t ResetTrackBanks() = 0;
  virtual int32_t GetMode() = 0;
  virtual int32_t GetCurrentSound() = 0;  // number << 8 | bank of modes 0, 2, 4, 8; else 0
  virtual ModeDataBytes GetModeData() = 0;
  virtual int32_t GetBankSelectMode() = 0;  // 1 when bank select uses MSB 63
  virtual void SetBankSelectMode(int32_t value) = 0;
  virtual void SetGlobalChannel(int32_t channel) = 0;  // masked to 0-15
  virtual int32_t GetOutputPortKind() = 0;
  virtual bool IsSequencerRunning() = 0;
  virtual uint32_t GetDeviceVersion() = 0;
  virtual bool GetModeDataBit2() = 0;
  virtual bool GetModeDataBit1() = 0;
  virtual void ForceModeData() = 0;

  // Messages without reply. SendShortTimed may be called from any thread (the audio thread
  // among them): stamp in MidiTimeStamp microseconds of the timed output; 1 to 3 bytes.
  virtual LinkStatus SendShortTimed(uint64_t stamp, const uint8_t* bytes, uint32_t length) = 0;
  // A short message of this moment, out before the call returns (after what is due in the timed
  // output), so that the link's next message follows it. Main thread; 1 to 3 bytes.
  virtual LinkStatus SendShortNow(const uint8_t*, uint32_t) { return linkstatus::kError; }
  virtual LinkStatus SendProgramChange(int32_t bank, int32_t number) = 0;
  virtual LinkStatus SendFunction79(int32_t value) = 0;

  // Requests; an index or number of -1 asks for all.
  virtual LinkStatus RequestMode() = 0;
  virtual LinkStatus RequestSystemRTC() = 0;
  virtual LinkStatus RequestCurrentProgram() = 0;
  virtual LinkStatus RequestPrograms(int32_t bank, int32_t number) = 0;
  virtual LinkStatus RequestCurrentCombination() = 0;
  virtual LinkStatus RequestCombinations(int32_t bank, int32_t number) = 0;
  virtual LinkStatus RequestCurrentMulti() = 0;
  virtual LinkStatus RequestMulti(int32_t index) = 0;
  virtual LinkStatus RequestMultiAndSong(int32_t index) = 0;
  virtual LinkStatus RequestGlobal() = 0;
  virtual LinkStatus RequestDrumKits(int32_t part, int32_t kit) = 0;
  virtual LinkStatus RequestArpPatterns(int32_t index) = 0;
  virtual LinkStatus RequestSong(int32_t index) = 0;
  virtual LinkStatus RequestDumpKind9(int32_t index) = 0;
  // Sub-code 0 queries the instrument's state, 2 sets it to value; others do nothing.
  virtual LinkStatus SendFunction55(int32_t subCode, int32_t value) = 0;
  virtual LinkStatus RequestFavorites(int32_t index) = 0;
  virtual LinkStatus RequestExBankInfo() = 0;
  virtual LinkStatus RequestExBankList(int32_t list, uint32_t expectedLength) = 0;
  virtual LinkStatus RequestExBankSampleList(int32_t list, int32_t bank, uint32_t expectedLength) = 0;
  virtual CNextDumpRecord* GetNextDumpRecord() = 0;
  virtual LinkStatus WriteProgram(int32_t bank, int32_t number) = 0;
  virtual LinkStatus WriteCombination(int32_t bank, int32_t number) = 0;
  virtual LinkStatus StoreProgramBanks(int32_t bank) = 0;
  virtual LinkStatus StoreCombinationBanks(int32_t bank) = 0;
  virtual LinkStatus StoreMultis() = 0;
  virtual LinkStatus StoreDrumKits() = 0;
  virtual LinkStatus StoreArpPatterns() = 0;
  virtual LinkStatus StoreFavorites(bool all) = 0;

  // Transmissions; each reads exactly the bytes it sends from data and refuses a length that
  // is too short for its form. write: store or write what was sent into the instrument's memory.
  virtual LinkStatus TransmitCurrentProgram(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus TransmitPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length,
                                      bool write) = 0;
  virtual LinkStatus TransmitCurrentCombination(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus TransmitCombinations(int32_t bank, int32_t number, const uint8_t* data, uint32_t length,
                                          bool write) = 0;
  virtual LinkStatus TransmitCurrentMulti(const uint8_t* data, uint32_t length) = 0;
  // multiRecords: 1,984-byte records of the image (one, or 128 for index -1); songData: the
  // song block sent as kind 08 (its bytes 1, 4 and 5 are set from the record); kind9Data: the
  // block sent as kind 09. The records and the song block are written to.
  virtual LinkStatus TransmitMultiAndSong(int32_t index, uint8_t* multiRecords, uint32_t multiLength,
                                          uint8_t* songData, uint32_t songLength, const uint8_t* kind9Data,
                                          uint32_t kind9Length, bool newSong) = 0;
  virtual LinkStatus TransmitMulti(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus TransmitSong(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus TransmitDumpKind9(int32_t index, const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus DeleteSong(int32_t index, const uint8_t* songData) = 0;
  virtual LinkStatus TransmitGlobal(const uint8_t* data, uint32_t length) = 0;
  virtual LinkStatus TransmitDrumKits(int32_t part, int32_t kit, const uint8_t* data, uint32_t length,
                                      bool write) = 0;
  virtual LinkStatus TransmitArpPatterns(int32_t index, const uint8_t* data, uint32_t length, bool write) = 0;
  virtual LinkStatus TransmitFavorites(int32_t index, const uint8_t* data, uint32_t length, bool write) = 0;

  // Universal and parameter messages.
  virtual LinkStatus SendMasterVolume(int32_t value) = 0;
  virtual LinkStatus SendGMSystemOn() = 0;
  virtual LinkStatus SendModeChange(int32_t mode) = 0;
  virtual LinkStatus SendGlobalArrayParameter(int32_t parameter, int32_t value) = 0;
  virtual LinkStatus SendDrumKitParameter(int32_t kit, int32_t section, int32_t parameter, int32_t value) = 0;
  virtual LinkStatus SendFixedDrumKitMessage() = 0;
  virtual LinkStatus SendArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value,
                                             int32_t selector) = 0;
  virtual LinkStatus SendSongSelect(int32_t song) = 0;

  // The port lists of the last search or pairing.
  virtual std::vector<CMidiPortRecord> GetInputPorts() = 0;
  virtual std::vector<CMidiPortRecord> GetOutputPorts() = 0;
};

}  // namespace Q52730

// The link on the process's MIDI backend and run loop (RunLoop::Main(), whose thread becomes
// its main thread). cubaseHost: the host is "Cubase VST", whose progress windows show nothing.
// The model owns and deletes it.
Q52730::IRemoteMIDI* CreateRemoteMIDI(bool cubaseHost);
