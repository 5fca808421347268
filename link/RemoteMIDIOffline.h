/*
 * Implements the whole link interface with fixed answers, so that a model can call its link
 * without first testing whether there is one. No method calls a callback, writes through a pointer
 * it is given or keeps a value, so the order of calls makes no difference. The one member,
 * nextDump_, is there to give GetNextDumpRecord something to point to.
 */
#pragma once
#include "link/RemoteMIDI.h"

namespace Q52730 {

// A link that never connects: every request answers 0x80000001 and nothing is sent. What a
// model holds when no link could be made, and the base of test links that record a few
// operations. Any thread.
class CRemoteMIDIOffline : public IRemoteMIDI {
 public:
  // Returns nothing, so a caller can't tell from this call that the edit went nowhere.
  void SendParameterChange(int32_t, int32_t, int32_t) override {}
  void SendShortTimed(uint8_t, uint8_t, uint8_t, uint64_t) override {}
  // 0 is also a valid channel, so this value doesn't show that the link is offline; the results of
  // Open and of the requests do.
  int32_t GetGlobalChannel() override { return 0; }
  // The record isn't kept, so its lifetime doesn't matter to this class.
  void SetOwnerWindow(const COwnerWindowRecord*) override {}
  bool Open() override { return false; }
  void Close() override {}
  bool IsProgressOpen() override { return false; }
  bool IsCancelled() override { return false; }
  // Answers false as IsProgressOpen does: no progress is ever open here, and UpdateProgress has
  // nothing to update.
  bool SetProgressStage(const char*, uint32_t, uint32_t, uint32_t) override { return false; }
  void UpdateProgress(uint32_t, uint32_t, const char*) override {}
  // Returns at once whatever its argument, so no caller is held up waiting for a reply that can't
  // come.
  LinkStatus WaitWithProgress(uint32_t) override { return linkstatus::kError; }
  // The three searches fail without touching the callback; a caller must go by the result and not
  // wait to be called.
  bool SearchDevice(IRemoteMIDICallback*, bool) override { return false; }
  bool SearchDeviceOnPorts(IRemoteMIDICallback*, bool, const char*) override { return false; }
  bool TryPortPair(IRemoteMIDICallback*, bool, const char*, const char*) override { return false; }
  void Disconnect() override {}
  // None of the four records is written. On false the caller's records hold what they held before,
  // so they mustn't be read as results.
  bool GetPortNames(CMidiPortRecord*, CMidiPortRecord*, IdentityBytes*, ModeDataBytes*) override { return false; }
  // Both resets give -1, where the getters below give 0.
  int32_t ResetBankState() override { return -1; }
  int32_t ResetTrackBanks() override { return -1; }
  // 0 is a mode number the incoming code also handles, so it can't be read as a sign that no mode
  // is known.
  int32_t GetMode() override { return 0; }
  int32_t GetCurrentSound() override { return 0; }
  // All bytes are zero, including the last, where a record taken from a real reply holds
  // kModeDataPresent.
  ModeDataBytes GetModeData() override { return {}; }
  int32_t GetBankSelectMode() override { return 0; }
  // The value is dropped: GetBankSelectMode still gives 0 afterwards, and GetGlobalChannel
  // likewise ignores SetGlobalChannel.
  void SetBankSelectMode(int32_t) override {}
  void SetGlobalChannel(int32_t) override {}
  int32_t GetOutputPortKind() override { return 0; }
  bool IsSequencerRunning() override { return false; }
  uint32_t GetDeviceVersion() override { return 0; }
  bool GetModeDataBit2() override { return false; }
  bool GetModeDataBit1() override { return false; }
  void ForceModeData() override {}
  // Unlike the overload with three separate bytes, this one has a result and reports the failure.
  LinkStatus SendShortTimed(uint64_t, const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus SendProgramChange(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus SendFunction79(int32_t) override { return linkstatus::kError; }
  // A request that fails here delivers no data to the model, so whatever the model holds stays as
  // it was.
  LinkStatus RequestMode() override { return linkstatus::kError; }
  LinkStatus RequestSystemRTC() override { return linkstatus::kError; }
  LinkStatus RequestCurrentProgram() override { return linkstatus::kError; }
  LinkStatus RequestPrograms(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus RequestCurrentCombination() override { return linkstatus::kError; }
  LinkStatus RequestCombinations(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus RequestCurrentMulti() override { return linkstatus::kError; }
  LinkStatus RequestMulti(int32_t) override { return linkstatus::kError; }
  LinkStatus RequestMultiAndSong(int32_t) override { return linkstatus::kError; }
  LinkStatus RequestGlobal() override { return linkstatus::kError; }
  LinkStatus RequestDrumKits(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus RequestArpPatterns(int32_t) override { return linkstatus::kError; }
  LinkStatus RequestSong(int32_t) override { return linkstatus::kError; }
  LinkStatus RequestDumpKind9(int32_t) override { return linkstatus::kError; }
  LinkStatus SendFunction55(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus RequestFavorites(int32_t) override { return linkstatus::kError; }
  LinkStatus RequestExBankInfo() override { return linkstatus::kError; }
  LinkStatus RequestExBankList(int32_t, uint32_t) override { return linkstatus::kError; }
  LinkStatus RequestExBankSampleList(int32_t, int32_t, uint32_t) override { return linkstatus::kError; }
  // Never null, so callers may use the record without a test. It belongs to this object, and the
  // pointer is good only as long as the link exists.
  CNextDumpRecord* GetNextDumpRecord() override { return &nextDump_; }
  LinkStatus WriteProgram(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus WriteCombination(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus StoreProgramBanks(int32_t) override { return linkstatus::kError; }
  LinkStatus StoreCombinationBanks(int32_t) override { return linkstatus::kError; }
  LinkStatus StoreMultis() override { return linkstatus::kError; }
  LinkStatus StoreDrumKits() override { return linkstatus::kError; }
  LinkStatus StoreArpPatterns() override { return linkstatus::kError; }
  // The flag makes no difference: storing fails either way.
  LinkStatus StoreFavorites(bool) override { return linkstatus::kError; }
  LinkStatus TransmitCurrentProgram(const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus TransmitPrograms(int32_t, int32_t, const uint8_t*, uint32_t, bool) override { return linkstatus::kError; }
  LinkStatus TransmitCurrentCombination(const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus TransmitCombinations(int32_t, int32_t, const uint8_t*, uint32_t, bool) override {
    return linkstatus::kError;
  }
  LinkStatus TransmitCurrentMulti(const uint8_t*, uint32_t) override { return linkstatus::kError; }
  // Two of the buffers are not const, but they are left unchanged here.
  LinkStatus TransmitMultiAndSong(int32_t, uint8_t*, uint32_t, uint8_t*, uint32_t, const uint8_t*, uint32_t,
                                  bool) override {
    return linkstatus::kError;
  }
  LinkStatus TransmitMulti(int32_t, const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus TransmitSong(int32_t, const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus TransmitDumpKind9(int32_t, const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus DeleteSong(int32_t, const uint8_t*) override { return linkstatus::kError; }
  LinkStatus TransmitGlobal(const uint8_t*, uint32_t) override { return linkstatus::kError; }
  LinkStatus TransmitDrumKits(int32_t, int32_t, const uint8_t*, uint32_t, bool) override { return linkstatus::kError; }
  LinkStatus TransmitArpPatterns(int32_t, const uint8_t*, uint32_t, bool) override { return linkstatus::kError; }
  LinkStatus TransmitFavorites(int32_t, const uint8_t*, uint32_t, bool) override { return linkstatus::kError; }
  LinkStatus SendMasterVolume(int32_t) override { return linkstatus::kError; }
  LinkStatus SendGMSystemOn() override { return linkstatus::kError; }
  LinkStatus SendModeChange(int32_t) override { return linkstatus::kError; }
  LinkStatus SendGlobalArrayParameter(int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus SendDrumKitParameter(int32_t, int32_t, int32_t, int32_t) override { return linkstatus::kError; }
  LinkStatus SendFixedDrumKitMessage() override { return linkstatus::kError; }
  LinkStatus SendArpPatternParameter(int32_t, int32_t, int32_t, int32_t, int32_t) override {
    return linkstatus::kError;
  }
  LinkStatus SendSongSelect(int32_t) override { return linkstatus::kError; }
  // Empty lists, even if the computer has MIDI ports: the system isn't asked.
  std::vector<CMidiPortRecord> GetInputPorts() override { return {}; }
  std::vector<CMidiPortRecord> GetOutputPorts() override { return {}; }

 private:
  // No method here writes to it, but GetNextDumpRecord hands out a pointer that isn't const, so a
  // caller can. This class adds no lock around such writes.
  CNextDumpRecord nextDump_;
};

}  // namespace Q52730
