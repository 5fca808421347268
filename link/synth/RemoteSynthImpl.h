#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "files/DataFileModel.h"
#include "link/OwnerWindow.h"
#include "link/RemoteMIDI.h"
#include "link/RemoteSynth.h"
#include "link/TimeStamp.h"
#include "link/synth/ChunkRecords.h"
#include "link/synth/DumpCopies.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/InstrumentGate.h"
#include "link/synth/ModelSections.h"
#include "link/synth/ReceivedQueue.h"
#include "model/CategoryList.h"
#include "model/ExBankSampleNames.h"
#include "model/HostProxy.h"
#include "model/ImageLayout.h"
#include "model/SetupTable.h"
#include "model/Sound.h"
#include "model/SoundLibrary.h"
#include "model/StringConverterEnumLists.h"
#include "platform/base/AsyncDispatch.h"
#include "platform/base/DataCopy.h"
#include "platform/base/XEvent.h"
#include "platform/mainloop/RunLoop.h"
#include "toolkit/GsvLock.h"

class AudioEffectX;

namespace Q52730 {

class CChunkScratch;

// The model of the one synthesizer the editor serves: the memory image and the read-only preset
// programs, the twelve sections over it, the bank and category lists, the link, a dispatcher of
// its own with two timers, and its observers.
//
// Threads. Everything belongs to the main thread (the run loop's owner), except:
// - The link's callbacks (IRemoteMIDICallback) run on the MIDI input thread. They check what
//   arrived against the image's blocks there (a refused dump changes nothing and its request
//   fails) and hand everything else to the main thread, which alone writes the image: the work
//   waits in a queue, applied in arrival order at the next pump of the loop and after every link
//   request the model makes. So the image is never written by another thread.
// - SendMIDITimed, IsBusy, GetMode, GetLinkMode, GetGlobalChannel, GetMultiTrackChannel,
//   GetCurrentBankIndex, GetBankSelectMode and IsSequencerRunning may be called from any thread
//   (the plug-in's audio and worker threads): they read values the main thread publishes.
//   SelectSound, SetTrackProgram and SetTrackBankProgram from another thread are posted to the
//   main thread.
class CRemoteSynthImpl : public IRemoteSynth,
                               public IHostProxy,
                               public IAsyncDispatchHandler,
                               public IRemoteMIDICallback,
                               public ISoundLibrary {
 public:
  struct Setup {
    AudioEffectX* effect = nullptr;        // the plug-in object (the setup section asks it)
    ISetupPluginInfo* setupInfo = nullptr; // null: the effect, when it is one
    std::unique_ptr<IRemoteMIDI> link;     // null: CreateRemoteMIDI on the process's backend
    bool loadPreferences = true;
  };

  // Notification types (the second argument of the posted event).
  enum Notification : uint32_t {
    kNotifyPreviewEvent = 1,
    kNotifyStartTimerB = 2,
    kNotifySelectSound = 3,
    kNotifyConnection = 4,
    kNotifyType5 = 5,
    kNotifyMasterVolume = 6,
    kNotifyMode = 7,
    kNotifyCurrentSound = 8,
    kNotifyDataReceived = 9,
    kNotifyPreview = 10,
    kNotifyShortMessage = 11,
    kNotifyType12 = 12,
    kNotifyType13 = 13,
    kNotifyType14 = 14,
    kNotifyRunning = 15,
    kNotifyAutomation = 16,
  };
  // Events of the model's own, beside the notification types.
  enum OwnEvent : uint32_t {
    kApplyReceivedEvent = 100,
    kExBankChangedEvent = 101,
    kSelectSoundEvent = 102,
    kTrackProgramEvent = 103,
    kWaitingChunkEvent = 104,   // a chunk that came during a stage list: load it now
    kTransmitChunkEvent = 105,  // the loaded chunk goes to the instrument
  };
  using SliceSet = std::array<bool, kSliceCount>;
  // The stages of the transmit list, in the order it sends them.
  enum TransmitStage : int32_t {
    kPlanGlobal = 0,
    kPlanProgramBank = 1,       // + bank 0 to 9
    kPlanCombinationBank = 11,  // + bank 0 to 6
    kPlanMulti = 18,
    kPlanCurrentProgram = 19,
    kPlanCurrentCombination = 20,
    kPlanFavorites = 21,
    kPlanDrumKits = 22,
    kPlanArpPatterns = 23,
  };
  // What a transmit list sends of the image (InstrumentGate.h).
  using SliceSend = Q52730::SliceSend;
  using TransmitPlan = Q52730::TransmitPlan;
  // Timer intervals.
  static constexpr int32_t kTimerAMs = 2000;
  static constexpr int32_t kTimerBMs = 100;

  static constexpr int32_t kPresetAreaSize = image::kPresetProgramBankCount * image::kProgramBankSize;
  static constexpr int32_t kSongBlockSize = 5840;
  static constexpr size_t kRealtimeValueCount = 128;

  explicit CRemoteSynthImpl(Setup setup);
  ~CRemoteSynthImpl() override;
  CRemoteSynthImpl(const CRemoteSynthImpl&) = delete;
  CRemoteSynthImpl& operator=(const CRemoteSynthImpl&) = delete;

  // ---- IRemoteSynth ----
  bool AddSink(IRemoteSynthSink* sink) override;
  bool RemoveSink(IRemoteSynthSink* sink) override;
  bool SetRTMIDISink(IRTMIDISink* sink) override;
  bool AddMIDISink(IRemoteSynthMIDISink* sink) override;
  bool RemoveMIDISink(IRemoteSynthMIDISink* sink) override;
  bool Connect(bool standalone, bool synchronize) override;
  void CancelConnect() override;
  void Disconnect() override;
  bool IsConnected() override { return connected_.load(std::memory_order_acquire); }
  int32_t GetGlobalChannel() override;
  bool IsTransferring() override { return chunkPending_.load(std::memory_order_acquire); }
  bool IsBusy() override { return busy_.load(std::memory_order_acquire) > 0; }
  int32_t GetMode() override { return modeMirror_.load(std::memory_order_acquire); }
  int32_t GetLinkMode() override { return linkMode_.load(std::memory_order_acquire); }
  int32_t GetSoundMode() override { return soundMode_.load(std::memory_order_acquire); }
  SoundRef GetCurrentBankIndex() override;
  SoundRef SelectSound(SoundRef sound) override;
  bool SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) override;
  bool LoadFromStream(std::istream& stream, bool skipTransmit, bool checkChanges) override;
  bool SaveToStream(std::ostream& stream, int32_t fileType, int32_t bank) override;
  bool GetWaitingSoundName(int32_t index, std::string& name, bool& exists) override;
  bool LoadFile(const std::string& path, int32_t bank) override;
  bool SaveFile(const std::string& path, int32_t fileType, int32_t bank) override;
  std::string GetFileError() override { return fileError_; }
  std::string GetCommandNote() override { return commandNote_; }
  std::string TakeTold() override;
  bool ExecuteCommand(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status) override;
  IBankList* GetBankList(int32_t mode) override;
  ISection* GetAutomationSection() override { return sections_.automation->Section(); }
  int32_t GetBankSelectMode() override;
  int32_t GetMultiTrackChannel(int32_t mode, int32_t track) override;
  void SetTrackProgram(int32_t mode, int32_t track, int32_t program) override;
  void SetTrackBankProgram(int32_t mode, int32_t track, SoundRef bankProgram) override;
  bool IsSequencerRunning() override;

  // ---- more of the model (main thread) ----
  bool GetConnectFinished() const { return connectFinished_; }
  void SetChunkPending(bool pending) { chunkPending_.store(pending, std::memory_order_release); }
  // The record of the editor's window that progress windows and message boxes belong to.
  COwnerWindowRecord& WindowRecord() { return window_; }
  // The mode: 4 and 8 only when the synthesizer allows them; returns the image's mode byte.
  int32_t SetMode(int32_t mode) override;
  int32_t GetMasterVolume() const { return masterVolume_.load(std::memory_order_acquire); }
  void SetMasterVolume(int32_t volume);
  // {bank, number} of a mode's current-sound record: 0 combination, 2 program, 4 {0, song},
  // 8 {0, favorite}; {FFh, FFh} for other modes.
  SoundRef GetCurrentSound(int32_t mode);
  uint8_t* GetProgramDataIn(uint8_t* image, int32_t bank, int32_t number);
  bool SetProgramData(int32_t bank, int32_t number, const uint8_t* data);
  // A multi's 1,980 bytes; into a record of the image, a copy that takes the source's origin
  // (CopyRecord).
  void CopyMulti(uint8_t* destination, const uint8_t* source);
  bool IsValidBank(int32_t mode, int32_t bank);
  bool IsValidIndex(int32_t mode, int32_t index);
  // Marks songs empty with a blank name (-1: all).
  void ClearSongs(int32_t index);
  void MarkSongUsed(int32_t index) override;
  // The song records before a receive of one song (index) or all (-1), put back when it fails.
  struct KeptSongs {
    int32_t index = -1;
    std::vector<uint8_t> records;
    CImageOrigins::SliceState origin;
  };
  // KeepSongs also keeps them for a host chunk saved while the receive runs, until RestoreSongs
  // or, once the receive has succeeded, SongsReceived.
  KeptSongs KeepSongs(int32_t index);
  void RestoreSongs(const KeptSongs& kept);
  // The receive succeeded: every song it asked for is the instrument's, an empty one too.
  void SongsReceived();
  bool IsPreviewActive() const { return previewKind_.load(std::memory_order_acquire) != 0; }
  // Previews: 1 and 2 the current sound, 3 the selected drum kit, 4 the selected arpeggio pattern
  // (3 and 4 in global mode only). EndPreview keeps what was tried or sends the saved data back.
  bool BeginPreview(int32_t kind) override;
  bool EndPreview(bool keep);
  // The first-sound records (kind 2 programs, 0 combinations).
  bool SetCategorySound(int32_t kind, SoundRef sound);
  SoundRef GetCategorySound(int32_t kind, int32_t category) override;
  int32_t GetFirstSoundRecord(int32_t kind);
  void SetFirstSoundRecord(int32_t kind, int32_t value);
  // The 32-bit value of a mode's current-sound record.
  bool GetCurrentNumber(int32_t mode, int32_t& out);
  bool SetCurrentNumber(int32_t mode, int32_t value);
  bool IsValidSound(int32_t mode, int32_t bank, int32_t index) override { return IsValidBank(mode, bank) && IsValidIndex(mode, index); }
  void SetSongName(int32_t index, const std::string& text) override;
  int32_t StoreCurrentTrack();
  void SetSongTrack(int32_t value) override;
  void SetSongTempo(int32_t value) override;
  int32_t GetSongTempo() override;
  int32_t GetProgramOscMode(int32_t bank, int32_t number) override;
  void EnterGlobalMode();
  // The setup's auto-load file name (its text, flags FFh).
  bool SetAutoLoadFile(const std::string& path);
  void PostNotifyType13() { Post(kNotifyType13, 0); }
  void PostNotifyType14(bool flag) { Post(kNotifyType14, flag ? 1 : 0); }
  void RequestSystemRTC() override;
  void AddBusy(bool up) { busy_.fetch_add(up ? 1 : -1, std::memory_order_acq_rel); }
  bool IsWarmingUp() const { return warmUp_.load(std::memory_order_acquire); }
  void SetWarmingUp(bool on) { warmUp_.store(on, std::memory_order_release); }
  bool SendMIDI(const uint8_t* bytes, int32_t length) override {
    return SendMIDITimed(MidiTimeStampNow(), bytes, length, 0);
  }
  // The song data block that goes with the multi bank.
  uint8_t* SongData() { return song_.data(); }
  int32_t PendingSong() const { return pendingSong_; }
  const uint8_t* PresetDrumKitTable();
  CExBankSampleNameLists& ExBankLists() { return exBanks_; }
  const CStringConverterEnumDKit& DrumKitNameConverter() const { return drumKitNames_; }
  const uint8_t* FirstSoundRecord(int32_t mode);
  CCategoryListHolder* CategoryHolder(int32_t mode);
  CModelSections& Sections() { return sections_; }
  IRemoteMIDI* Link() { return link_.get(); }
  CSetupSectionImpl& SetupSection() { return sections_.setup->section; }
  CRTCSectionImpl& RealtimeControl() { return sections_.rtc->section; }
  const std::array<uint8_t, kRealtimeValueCount>& SavedRealtimeValues() const { return savedRtc_; }

  // ---- the editor frame's operations (ModelFrameOps.cpp) ----
  bool IsValidSoundNumber(int32_t mode, int32_t number) override { return IsValidIndex(mode, number); }
  SoundRef GetCurrentSoundRef(int32_t mode) override { return GetCurrentSound(mode); }
  int32_t GetProgramBrowserCategory() override { return programBrowserCategory_.load(std::memory_order_acquire); }
  int32_t GetCombiBrowserCategory() override { return combiBrowserCategory_.load(std::memory_order_acquire); }
  void SetProgramBrowserCategory(int32_t category) override;
  void SetCombiBrowserCategory(int32_t category) override;
  ISection* GetPlaySection(int32_t mode) override;
  ISection* GetRTCSection() override;
  bool GetPortNames(bool* connected) override;
  void SetWindow(CGsvWindow* window) override;
  void BeginUiCommand() override { PostNotifyType13(); }
  void EndUiCommand(int32_t flag) override { PostNotifyType14(flag != 0); }
  void SyncCurrentMulti() override;
  bool SetAutoLoadFile(const std::string& path, int32_t /*index*/) override { return SetAutoLoadFile(path); }

  // Loads the auto-load file (no transmission) and makes its first sounds current.
  bool AutoLoad(const std::string& path) override;

  // ---- the pages' operations (ModelPageOps.cpp) ----
  bool IsPreviewActive() override { return previewKind_.load(std::memory_order_acquire) != 0; }
  bool EndPreview(int32_t keep) override { return EndPreview(keep != 0); }
  void ReenterGlobalMode() override { EnterGlobalMode(); }
  const CStringConverterEnumDKit* GetDrumKitConverter() override { return &drumKitNames_; }
  void SetArpPatternStep(int32_t step) override;
  bool SendFixedDrumKitMessage() override;
  std::vector<CMidiPortRecord> GetInputPortList() override;
  std::vector<CMidiPortRecord> GetOutputPortList() override;
  bool GetConnectedPortNames(std::string* input, std::string* output) override;

  // Stage lists.
  // only: the slices to receive (null: all that the settings select).
  LinkStatus SyncStages(const char* text, int32_t& stage, bool selective, const SliceSet* only = nullptr);
  // The transmit lists (TransmitLists.cpp): one table of stages, run in the form of the list.
  // The lists: the one of the slices the setup selects (a loaded file's parts go in its form), and
  // Transmit All's.
  enum class TransmitList : uint8_t { kSelected, kAll };
  // With a plan: what the plan names of the selected slices, whatever the all switch says; what the
  // instrument takes is marked its own.
  // Without a plan, each builds one of what the editor has (HeldPlan) in the slices it sends.
  LinkStatus TransmitStages(uint8_t* image, const char* text, bool store, TransmitPlan* plan = nullptr);
  LinkStatus TransmitAllStages(uint8_t* image, const char* text, bool store, bool skipSongs,
                               TransmitPlan* plan = nullptr);
  // Sends the parts a load changed (parts) of what plan names, in the transmit list's form, with
  // write; stops at the first failure and always puts the synthesizer back into the image's mode.
  // The plan keeps the parts it sent of and the stage that failed.
  LinkStatus TransmitLoadedParts(uint8_t* image, const char* title, bool write, const CModifiedFlags& parts,
                                 TransmitPlan& plan);
  // After a data sync: the lists rebuilt and the sections told. kFirstProgram points the current
  // program record at the first program of category 0 (an auto-loaded file's start); kAsPlayed
  // leaves the current-sound records naming what the instrument plays (a receive).
  enum class ProgramRecord { kFirstProgram, kAsPlayed };
  void RefreshAfterDataSync(ProgramRecord record = ProgramRecord::kFirstProgram);
  LinkStatus ExPcmCheck();
  void RefreshSampleParams(bool all);
  SoundRef RebuildCategoryLists(CCategoryListHolder& holder, IBankList* list, int32_t kind);

  // Received work that waits for the main thread: applies it now (main thread). Returns how many
  // items ran. While the image is pinned (a transmission reads it on the link's sender thread)
  // nothing is applied.
  size_t ApplyReceived();
  // Refused data since the model was made, and what the last refusal was.
  uint64_t RefusedCount() const { return refused_.load(std::memory_order_acquire); }
  std::string LastRefusal();

  // ---- IHostProxy ----
  IAsyncDispatch* GetDispatch() override { return dispatch_.get(); }
  int32_t GetModelVariant() override { return modelVariant_; }
  IRemoteMIDI* GetRemoteMIDI() override { return link_.get(); }
  uint8_t* GetImage() override { return image_.get(); }
  // Through the gate: the current multi goes only when the editor holds it whole.
  bool SendCurrentMulti() override;
  const uint8_t* GetPresetPrograms() override { return presets_.get(); }
  uint8_t* GetProgramData(int32_t bank, int32_t number) override;
  int32_t GetCurrentTempo() override;
  void SetSendMidiToHost(bool on) override;
  void SetProgramChangeToEditor(bool on) override { programChangeToEditor_ = on; }
  void PostAutomationParamChanged(int32_t id, int32_t value) override;
  bool IsStandalone() override { return standalone_; }
  void SetStatusRecord(int32_t clockSource) override { status_ = {0, 0, static_cast<uint8_t>(clockSource)}; }
  const std::array<uint8_t, 3>& GetStatusRecord() const { return status_; }
  void SetBankSelectMode(int32_t mode) override;
  void SetConverterGlobalChannel(int32_t channel) override;
  void PostCurrentSound() override;
  int32_t GetFavoriteTempo() override;
  bool GetFavoriteSoundFlagA() override;
  bool GetFavoriteSoundFlagB() override;
  void SendGlobalArrayParameter(int32_t parameter, int32_t value) override;
  void SendDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) override;
  void SendArpPatternParameter(int32_t pattern, int32_t parameter, int32_t index, int32_t value,
                               int32_t ab) override;
  void SendProgramChange(int32_t bank, int32_t number) override;
  void SetGlobalChannel(int32_t channel) override;
  bool HasPortPair() override;

  // ---- IAsyncDispatchHandler ----
  void OnAsyncTimer(uint32_t timerId) override;
  void OnAsyncEvent(uint32_t type, int32_t param) override;

  // ---- IRemoteMIDICallback (the MIDI input thread) ----
  LinkStatus OnShortMessage(IRemoteMIDI* sender, int64_t stamp, const uint8_t* bytes, uint32_t length,
                            int32_t source) override;
  LinkStatus OnProgramChange(int32_t bank, int32_t program) override;
  LinkStatus OnModeData(const uint8_t*) override { return 0; }
  LinkStatus OnCurrentProgram(const uint8_t* data, uint32_t length) override;
  LinkStatus OnPrograms(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) override;
  LinkStatus OnCurrentCombination(const uint8_t* data, uint32_t length) override;
  LinkStatus OnCombinations(int32_t bank, int32_t number, const uint8_t* data, uint32_t length) override;
  LinkStatus OnCurrentMulti(const uint8_t* data, uint32_t length) override;
  LinkStatus OnMulti(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus OnSong(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus OnDumpKind9(int32_t, const uint8_t*, uint32_t) override { return 0; }
  LinkStatus OnGlobal(const uint8_t* data, uint32_t length) override;
  LinkStatus OnDrumKits(int32_t bank, int32_t kit, const uint8_t* data, uint32_t length) override;
  LinkStatus OnArpPatterns(int32_t index, const uint8_t* data, uint32_t length) override;
  LinkStatus OnFavorites(int32_t first, const uint8_t* data, uint32_t length) override;
  LinkStatus OnSystemRTC(const uint8_t* data, uint32_t length) override;
  LinkStatus OnExBankInfo(int32_t count, CNextDumpRecord* record) override;
  LinkStatus OnExBankList(bool multisamples, CNextDumpRecord* record, const uint8_t* data,
                          uint32_t length) override;
  LinkStatus OnExBankSampleList(bool multisamples, int32_t bankId, CNextDumpRecord* record, const uint8_t* items,
                                uint32_t length) override;
  void OnExBankChanged() override;
  LinkStatus OnMasterVolume(int32_t volume) override;
  void OnModeChanged(int32_t mode) override;
  void OnParameterChange(int32_t sectionCode, int32_t id, int32_t value) override;
  LinkStatus OnGlobalArrayParameter(int32_t index, int32_t value) override;
  LinkStatus OnDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) override;
  LinkStatus OnArpPatternParameter(int32_t pattern, int32_t kind, int32_t step, int32_t value) override;
  LinkStatus OnDeviceState(int32_t) override { return 0; }
  void OnTrackProgramChange(int32_t mode, int32_t track, int32_t bank, int32_t program) override;
  int32_t GetTrackChannel(int32_t mode, int32_t track) override;
  void OnSequencerRunning(int32_t status, bool running, bool previous) override;
  void TellMusician(const std::string& text) override { Tell(text); }
  void OnDumpRefused(const std::string& what) override { Refuse(what); }

  // ---- ISoundLibrary ----
  IBankList* GetCategoryList(int32_t mode) override;
  ISection* GetSoundSection(int32_t mode) override;
  ISection* GetSubSection(int32_t mode, int32_t idBase) override;
  ISection* GetGlobalSection() override { return sections_.global->Section(); }
  bool GetCurrentSoundRef(int32_t mode, uint8_t out[2]) override;
  IGlobalArraySection* GetFavoriteSection() override { return sections_.favorite->ArraySection(); }
  const uint8_t* GetPresetDrumKits() override { return PresetDrumKitTable(); }
  // IRemoteSynth: the sections the pages bind to (GetSoundSection, GetGlobalSection and
  // GetFavoriteSection above serve both interfaces).
  ISection* GetDrumKitSection() override { return sections_.drumKit->Section(); }
  ISection* GetArpPatternSection() override { return sections_.arpPattern->Section(); }
  ISection* GetSetupSection() override { return sections_.setup->Section(); }
  ISection* GetSystemRTCSection() override { return sections_.systemRtc->Section(); }
  const CExBankSampleNameLists* GetExBankSampleLists() override { return &exBanks_; }
  bool GetClockStatus(uint8_t out[3]) override {
    for (int i = 0; i < 3; ++i) out[i] = status_[i];
    return true;
  }

  // ---- where the image's records came from (ModelHostChunk.cpp) ----
  RecordOrigin OriginOf(ImageRecord record) const;
  // The context of a change of the image's bytes from now on (ImageOrigins.h): beside the
  // instrument while connected with no chunk waiting, else offline. Called where either changes;
  // the changes made so far are noted first, in theirs.
  void NoteOriginContext();
  // A host chunk that came while a stage list ran and waits for its end.
  bool HasWaitingChunk() const { return !waitingBank_.empty() || !waitingPreset_.empty(); }
  // A stage list runs (the connect's sync, a command's or a chunk's transmission): a host chunk
  // given now waits for its end.
  bool StageListRunning() const;
  // Sequencer mode with the sequencer running: a host chunk given now waits until it stops (or the
  // mode changes), and nothing of a chunk goes out meanwhile.
  bool SequencerDelaysChunks() const;
  bool ChunksMustWait() const;
  // Runs a chunk's transmission now (the posted event does the same).
  LinkStatus TransmitChunk();
  // What a chunk's transmission sends now: every record the project holds that the instrument
  // may lack, a slice whole when it contains no initial record.
  TransmitPlan PendingPlan();
  // What a transmission of scope sends (the gate's Plan): every record the editor has (from
  // the instrument, a file, a chunk or an edit), a slice whole when it contains no initial record,
  // and never one the editor never had. loaded: the ranges a file being loaded wrote into image;
  // their records are the file's, whatever the image had there, but for one equal to the initial
  // image's, which was never had.
  TransmitPlan HeldPlan(const SliceSet& scope, const uint8_t* image,
                        const std::vector<CImageRegion>* loaded = nullptr);
  // The slices a stage list sends: every one (the all switch, Transmit All) or those the setup
  // selects.
  SliceSet TransmitScope(bool all);

  // ---- the data files' view of the model ----
  IDataFileModel& DataFiles() { return *dataFiles_; }

  // A load that the data files read and checked (CModelDataFiles): transmitted when connected,
  // then copied into the image. False leaves the image unchanged.
  bool ApplyLoaded(const CLoadedData& loaded);
  // Whether status is no failure; a failure is kept as the last load's (applyFailure_).
  bool Sent(LinkStatus status);
  // What the instrument did not take of the last load it took part of (empty otherwise).
  const std::string& NotTaken() const { return notTaken_; }

  // The received program change, applied (main thread): SelectSound and tests use it directly.
  LinkStatus ApplyProgramChange(int32_t bank, int32_t program);
  // A program change in link mode 0, 2 or 4, taken into that mode's current sound (main thread).
  LinkStatus TakeProgramChange(int32_t linkMode, int32_t bank, int32_t program);
  // What the instrument chose while a transfer ran (its mode, a sound of a mode), sent back to
  // it and taken into the image once no transfer runs; nothing while one does (main thread).
  void FollowTheInstrument();
  // The stored sound a program change selects in link mode 0 or 2, copied into the current
  // combination or program as the instrument copies it.
  void TakeSelectedSound(int32_t linkMode, const uint8_t* stored);
  // The received mode, applied (main thread).
  void ApplyModeChanged(int32_t mode);

 private:
  friend struct CModelSections;
  friend class CChunkScratch;
  friend class CInstrumentGate;
  friend class CLoadApplier;
  // A library file's current program and combination, taken from the sounds its records name,
  // unless plan (when given) leaves that sound out: the editor never had it.
  void TakeCurrentSounds(uint8_t* scratch, const TransmitPlan* plan = nullptr);
  using Bytes = std::vector<uint8_t>;

  // The gate's view of a command's tally (InstrumentGate.h).
  using HeldTally = Q52730::HeldTally;
  // The loop of the transmit table: image is the image or the scratch of the load being applied
  // (the gate's load scope).
  LinkStatus RunTransmitList(TransmitList list, uint8_t* image, const char* text, bool store, TransmitPlan& plan);
  // A command's send of what the editor has of a slice (whole when it contains no initial record,
  // else record by record) or of one record; what the editor never had is counted, not sent.
  LinkStatus SendHeld(ImageSlice slice, bool store, HeldTally& tally, const std::string& text = {},
                      const char* name = "") {
    return gate_.Slice(slice, store, tally, text, name);
  }
  LinkStatus SendHeld(ImageRecord record, bool store, HeldTally& tally) { return gate_.Record(record, store, &tally); }
  // Whether the editor has the record; counted in tally when it has not.
  bool Holds(ImageRecord record, HeldTally& tally) { return gate_.Holds(record, tally); }
  // The end of a command that names records (CInstrumentGate::EndHeld).
  LinkStatus EndHeld(const char* command, const HeldTally& tally, LinkStatus status) {
    return gate_.EndHeld(command, tally, status);
  }

  // Commands (ModelCommands.cpp, ModelUtilities.cpp).
  // An operation of the link, closed on every way out when it opened.
  struct LinkOperation {
    explicit LinkOperation(IRemoteMIDI& link) : link_(link), opened_(link.Open()) {}
    ~LinkOperation() {
      if (opened_) link_.Close();
    }
    LinkOperation(const LinkOperation&) = delete;
    LinkOperation& operator=(const LinkOperation&) = delete;
    IRemoteMIDI& link_;
    const bool opened_;
  };
  bool TransmitSounds(int32_t mode, int32_t bank, int32_t index, int32_t flags, LinkStatus* status);
  bool ReceiveSounds(int32_t mode, int32_t bank, int32_t index, int32_t flags, LinkStatus* status);
  // One record of the image from the instrument (a current sound held in part completed as a
  // Write completes it); kNotHeld when the request went through and the record is still not
  // held whole.
  LinkStatus ReceiveRecord(ImageRecord record);
  bool WriteSound(int32_t mode, int32_t bank, int32_t index, int32_t category, LinkStatus* status);
  bool InitializeSounds(bool programs, bool all);
  bool CreateSong(int32_t index, int32_t keepCurrent, int32_t flags, LinkStatus* status);
  void StoreCurrentMultiInSong();
  void StoreFirstSound(int32_t kind, int32_t category, int32_t bank, int32_t index, bool userBank);
  void AfterSoundsReplaced(bool programs);
  bool ExecuteUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status);
  bool RunUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status);
  const uint8_t* UtilitySource(int32_t kind, int32_t bank, int32_t index);
  // The records a utility reads or keeps bytes of, held whole before it changes anything: each
  // one the editor does not hold is received from the instrument first (when connected). False
  // when a receive failed: the utility then changes nothing; the failure is its status, and its
  // note and standard error say why.
  bool HoldForUtility(std::initializer_list<std::optional<ImageRecord>> records);
  // The image's record at p; none outside the image (the preset programs and kits).
  std::optional<ImageRecord> ImageRecordAt(const uint8_t* p);
  uint8_t* CurrentSoundData(int32_t linkMode);
  LinkStatus TransmitCurrentSound(int32_t linkMode);
  void CurrentSoundReplaced(int32_t linkMode, bool effects);
  bool EndSoundUtility(int32_t linkMode);
  bool EndEffectUtility(int32_t linkMode);
  LinkStatus TransmitKit(int32_t kit);
  LinkStatus TransmitPattern(int32_t number);
  int32_t SelectedPattern();
  int32_t SelectedPatternStep();
  bool SongIsEmpty(int32_t index);
  void SetMultiValue(int32_t id, int32_t value);
  bool SendCurrentMultiWithRecord();
  bool ProgramUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  bool CopyArpeggiator(int32_t kind, int32_t bank, int32_t index, int32_t a4);
  bool CopyDrumTrack(int32_t kind, int32_t bank, int32_t index, int32_t a4);
  bool CopyEffects(bool masters, int32_t kind, int32_t bank, int32_t index, int32_t a4);
  bool SwapInsertEffects(int32_t a, int32_t b);
  bool SwapMasterEffects();
  bool CopyFromCombination(int32_t bank, int32_t index, int32_t parts);
  bool CopyStepSequencer(int32_t kind, int32_t bank, int32_t index, int32_t a4, LinkStatus* status);
  bool CopyFromProgram(int32_t a1, int32_t parts, int32_t a3, int32_t a4);
  bool DeleteCurrentSong();
  bool CopyFromSong(int32_t source);
  bool GmInitialize();
  bool CopyScale(int32_t source, int32_t key, int32_t destination);
  bool DrumKitUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3);
  bool PatternUtility(int32_t command, int32_t a1, int32_t a2, int32_t a3);

  // Preview state.
  struct Preview {
    uint8_t imageMode = 0xFF, soundMode = 0xFF, linkMode = 0xFF;
    SoundRef sound{0, 0};
    int32_t kit = 0, key = 0, pattern = 0, track = 0;
    // A sound preview selected a sound on the instrument (which then plays that sound).
    bool selected = false;
    // The saved record's origin: an undo sends a record the editor held whole back; one it did
    // not is not sent, and gets back its origin (initial, or held in part).
    RecordOrigin origin = RecordOrigin::kInitial;
    std::vector<uint8_t> snapshot;  // the saved record, then the 128 real-time control values
  };

  // Construction.
  void BuildBankLists();
  void ResetImage();
  void AfterImageReplaced();
  // Notifications.
  void Post(uint32_t type, int32_t param);
  void NotifySinks(uint32_t type, int32_t param);
  // Connect.
  bool FindSynth(bool standalone);
  void StorePortName(int32_t id, const std::string& name);
  // False when the connect was cancelled before the warm-up ended.
  bool PlayWarmUp(int32_t e);
  // A warm-up pause; false at once when the connect is cancelled.
  bool WarmUpPause(uint32_t ms);
  bool ConnectCancelled() const { return connectCancel_.load(std::memory_order_acquire); }
  void SendLocalControl(int32_t value);
  LinkStatus TransferAtConnect();
  // The host chunk (ModelHostChunk.cpp).
  void AfterStageList();
  // Once nothing keeps them waiting any more, the waiting chunks' load and a chunk's
  // transmission are queued.
  void TakeOnWaitingChunks();
  // The waiting chunks go unloaded, said on standard error and the log.
  void DropWaitingChunks(const char* why);
  void LogDroppedChunk(const char* why);
  void PostLater(uint32_t event);
  // send: a preset's sound goes to the instrument first (connected); the image is unchanged when
  // that fails. why: what was wrong with a chunk that does not load. editsSince: the edit count
  // when a waiting chunk was kept (the records edited since stay).
  bool LoadChunkNow(const uint8_t* data, size_t size, bool skipTransmit, bool send = false, std::string* why = nullptr,
                    std::optional<uint64_t> editsSince = std::nullopt);
  void LoadWaitingChunks();
  void LoadWaitingPreset();
  // A preset chunk carries the current sound of one mode: the instance goes to that mode.
  void TakePresetMode(int32_t fileType);
  bool WriteGivenChunk(std::ostream& stream, int32_t fileType);
  // A chunk saved while chunks wait or songs are received: the state they will leave, built on a
  // copy of the image.
  bool SaveOverScratch(std::ostream& stream, int32_t fileType, int32_t bank);
  // The chunk that waits alone, when its own bytes say what its load will leave in scratch.
  const Bytes* WaitingAsItLoads(int32_t fileType, CChunkScratch& scratch);
  std::vector<bool> InitialRecords();
  std::array<uint8_t, 12> SavedSelection();
  // The chunk's tail; false (told, when tell is set) when what follows its data is no origin
  // record. A record this version does not read (damaged, of another version or length) is told,
  // naming what is wrong with it.
  bool ReadTail(const uint8_t* data, size_t size, datafile::ChunkTail& tail, bool tell);
  void TellChunkRefused(const std::string& why);
  // The follow-ups of a loaded image's bytes (in loaded): the records the chunk leaves ours settled
  // from ours (records and origins, when given), the mode byte and the program record made valid.
  // The sound mode they leave.
  uint8_t SettleLoadedImage(uint8_t* loaded, const uint8_t* ours, int32_t fileType,
                            const CChunkRecords* records = nullptr, const CImageOrigins* origins = nullptr);
  // The favorite an image's favorite record names current. The record never names one out of
  // range (a load naming one is refused); a save of one would be refused.
  static int32_t ChunkFavorite(const uint8_t* image);
  // The favorite a host chunk (or, with chunk false, a data file) loaded into scratch names;
  // -1 (the reason in loadRefusal_) when there is no such favorite: the load is refused.
  int32_t NamedFavorite(const uint8_t* scratch, bool chunk = true);
  // The names a checked bank chunk (its image in scratch) leaves in the current bank of the mode
  // it leaves current; null when they are not known.
  struct WaitingNames {
    int32_t current = -1;
    std::vector<std::string> names;
  };
  std::shared_ptr<const WaitingNames> NamesOfChunk(uint8_t* scratch, int32_t fileType, const CChunkRecords* records);
  void SetWaitingNames(std::shared_ptr<const WaitingNames> names);
  // A current sound held in part, completed: the instrument's copy, asked for with request, under
  // the name given here (when it is not the initial one). The record is held whole after it,
  // unless the request failed.
  LinkStatus CompletePartEdit(ImageSlice slice, LinkStatus (IRemoteMIDI::*request)());
  // The instrument's dump of [offset, offset + size) into the image, and where it came from.
  void Received(int32_t offset, const uint8_t* data, int32_t size);
  // What a dump of the instrument's that arrives now is: the musician's receive, or a sync's.
  OriginEvent ReceivedEvent() const;
  // The event happened to every record [offset, offset + size) touches.
  void MarkRecords(int32_t offset, int32_t size, OriginEvent event);
  // True while a fill runs and the record at offset is the project's: the fill leaves it.
  bool FillKeeps(int32_t offset);
  // The model itself wrote [offset, offset + size) (a byte it keeps in step): no edit.
  void TouchRecords(int32_t offset, int32_t size);
  // Copies size bytes from source over the image's at offset to, but for the bytes [to + keptAt,
  // to + keptAt + keptSize), and gives the record at to the origin of the copy (the rule is at the
  // definition). source lies in the image or the preset area; from elsewhere only the bytes are
  // copied and the caller gives the origin.
  void CopyRecord(int32_t to, const uint8_t* source, int32_t size, int32_t keptAt = 0, int32_t keptSize = 0);
  // A receive the musician did not ask for, for the life of the object.
  struct FillOnly {
    explicit FillOnly(CRemoteSynthImpl& model) : model_(model) { ++model_.fillOnly_; }
    ~FillOnly() {
      model_.ApplyReceived();
      --model_.fillOnly_;
    }
    CRemoteSynthImpl& model_;
  };
  // Tells the musician: on standard error always, in a box when the editor is open (from the
  // outermost loop, several at once in one box). Any thread.
  void Tell(const std::string& text);
  void ShowTold();
  size_t ImageHash() const;
  // The records of the chunk being loaded (loaded: its data), made once a load reads its data;
  // null for a load that is no chunk.
  const CChunkRecords* ChunkRecordsOf(const CLoadedData& loaded);
  // The records the chunk carries that were edited after the edit count stood at since stay ours.
  void YieldEditedSince(CChunkRecords& records, uint64_t since);
  // A record the chunk being loaded writes but does not carry (its project never had it): ours
  // stays.
  bool KeepsOurs(ImageRecord record) const { return loadingRecords_ && loadingRecords_->LeavesOurs(record); }
  // The same for the sound a preset chunk (or a chunk of one record) names: true when nothing of
  // the chunk loads, which is said on standard error and kept for the loader (presetLeftOurs_).
  bool KeepsPreset(ImageRecord record, const char* sound);
  // The records a load marks: what it wrote, apart from what the chunk says its project never had.
  void MarkLoaded(const CLoadedData& loaded);
  void MarkLoadedIn(CImageOrigins& origins, const uint8_t* image, const CLoadedData& loaded) const;
  // How many records [regions) touch that the editor does not hold whole; the musician is told
  // how many the data file saved at path (of bank) contains.
  int32_t NeverHadIn(const std::vector<CImageRegion>& regions) const;
  void TellNeverHadSaved(const std::string& path, int32_t bank);
  int32_t ApplicationBox(const char* text, int type);
  // The question after the instrument told of changed expansion banks (ModelExBankQuestion.cpp):
  // asked from the outermost loop, never under a link operation's window; OK runs ExPcmCheck.
  void QueueExBankQuestion();
  void AskToSyncExBanks();
  // Data sync helpers.
  bool SetupOn(int32_t id);
  void Progress(const std::string& title, uint32_t r, uint32_t s, uint32_t o, uint32_t t, uint32_t d,
                const char* text);
  void Wait(uint32_t ms);
  void CopyCurrentMultiIntoSong();
  int32_t SongNumber();
  // Received data. A refusal is counted and said on standard error.
  void Refuse(const std::string& what);
  void Enqueue(CReceivedQueue::Task task);
  void ApplyGlobal(const Bytes& data);
  void ApplyPrograms(int32_t bank, int32_t number, const Bytes& data);
  void ApplyCombinations(int32_t bank, int32_t number, const Bytes& data);
  void ApplyMulti(int32_t index, const Bytes& data);
  void ApplySong(int32_t index, const Bytes& data);
  void ApplyParameterChange(int32_t sectionCode, int32_t id, int32_t value);
  void ApplyExBankList(bool multisamples, const Bytes& data);
  void ApplyExBankSamples(bool multisamples, int32_t bankId, const Bytes& items);
  void PublishExBankCounts();
  void ProgramListsChanged();
  void CombinationListsChanged();
  // While deferred (a data sync runs), a bank that arrives marks its lists stale; the last
  // resume rebuilds them once. Main thread.
  void DeferSoundLists() { ++soundListDeferrals_; }
  void ResumeSoundLists();
  void ResetBankSelects(int32_t mode);
  // Mirrors that other threads read.
  void SetModeByte(int32_t mode);
  void PublishState();
  SoundRef CurrentSoundOf(int32_t mode);
  bool OnMainThread() const;
  // The image pinned while a transmission reads it on the link's sender thread: received work
  // waits until the last pin goes, then runs.
  struct PinImage {
    explicit PinImage(CRemoteSynthImpl& model) : model_(model) { ++model_.imagePins_; }
    ~PinImage() {
      if (--model_.imagePins_ == 0) model_.ApplyReceived();
    }
    CRemoteSynthImpl& model_;
  };

  const uint8_t modelVariant_ = 0;
  COwnerWindowRecord window_;
  std::atomic<int32_t> programBrowserCategory_{12}, combiBrowserCategory_{12};
  std::array<uint8_t, kSetupBlockSize> setupBlock_{};
  // Starts as the initial image made at build time, mapped copy-on-write where it can be.
  CDataCopy image_;
  // The process's one preset area, read-only data made when the project is built.
  struct SharedPresetArea {
    uint8_t* get() const { return const_cast<uint8_t*>(templates::PresetPrograms()); }
  } presets_;
  CModelSections sections_;
  CBankListImpl programs_, combinations_, multis_, combinations2_;
  CCategoryListHolder programCategories_, combiCategories_;
  Bytes song_;
  int32_t pendingSong_ = -1;
  CExBankSampleNameLists exBanks_;
  // While ExPcmCheck runs, the lists arriving (main thread); they replace exBanks_ once whole.
  std::unique_ptr<CExBankSampleNameLists> incomingExBanks_;
  CExBankSampleNameLists& ExBanksArriving() { return incomingExBanks_ ? *incomingExBanks_ : exBanks_; }
  CStringConverterEnumDKit drumKitNames_;
  std::unique_ptr<IAsyncDispatch> dispatch_;
  uint32_t timerA_ = 0xFFFFFFFFu, timerB_ = 0xFFFFFFFFu;
  plimb2::RunLoop& loop_ = plimb2::RunLoop::Main();
  const plimb2::RunLoop::TargetId outermost_ = loop_.NewTarget();  // work for the outermost loop
  bool exBankQuestion_ = false;  // queued or being asked (main thread)
  std::vector<IRemoteSynthSink*> sinks_;
  std::vector<IRemoteSynthMIDISink*> midiSinks_;
  CGsvCriticalSection sinkLock_;
  std::atomic<IRTMIDISink*> rtSink_{nullptr};
  std::unique_ptr<IRemoteMIDI> link_;
  // The one way image data goes to the instrument.
  CInstrumentGate gate_{*this};

  // State.
  std::atomic<bool> connected_{false};
  bool connectFinished_ = false;
  bool standalone_ = false;
  bool autoLoaded_ = false;
  std::string fileError_;  // why the last LoadFile or SaveFile failed
  std::string commandNote_;  // what the last command left out because the editor never had it
  LinkStatus utilityRefusal_ = linkstatus::kDone;  // the receive that refused the utility
  LinkStatus applyFailure_ = linkstatus::kDone;  // what refused the last ApplyLoaded's transmission
  std::string notTaken_;  // what the instrument did not take of the last ApplyLoaded that it took part of
  std::atomic<bool> chunkPending_{false};
  std::atomic<bool> warmUp_{false};
  // Set by CancelConnect; the connect it ends, or the next one to start, clears it on its way out.
  std::atomic<bool> connectCancel_{false};
  CXEvent cancelWake_;
  std::atomic<int32_t> busy_{0};
  int32_t soundListDeferrals_ = 0;
  bool programListsStale_ = false;
  bool combiListsStale_ = false;
  std::atomic<uint8_t> soundMode_{2};
  std::atomic<uint8_t> linkMode_{2};
  std::atomic<uint8_t> modeMirror_{2};
  uint8_t savedSoundMode_ = 0, savedLinkMode_ = 0;
  std::atomic<int32_t> masterVolume_{0x3FFF};
  std::array<uint8_t, kFirstSoundRecordSize> firstPrograms_{}, firstCombis_{};
  std::array<uint8_t, 3> status_{};
  std::array<uint8_t, kRealtimeValueCount> savedRtc_{};
  std::array<uint8_t, image::kCurrentSoundRecordCount * image::kCurrentSoundRecordSize> savedRecords_{};
  int32_t localControlRestore_ = 0;
  bool programChangeToEditor_ = false;
  std::atomic<int32_t> previewKind_{0};
  Preview preview_;

  // Published for other threads.
  std::atomic<uint16_t> currentSoundMirror_{0};  // number << 8 | bank of the link mode
  std::array<std::atomic<int8_t>, 16> trackChannels_{};
  std::atomic<uint64_t> exBankIds_[2]{};          // bit (id & 63) per known bank of each list
  std::mutex exBankLock_;                          // exBankCounts_
  std::vector<std::pair<int32_t, int32_t>> exBankCounts_[2];  // {id, announced samples}

  std::unique_ptr<IDataFileModel> dataFiles_;

  // Where each slice came from; the host's chunk as it was given, while nothing else came in;
  // chunks that wait for a stage list to end; the mode the instrument announced meanwhile.
  CImageOrigins origins_;
  uint64_t arrivals_ = 0;  // slices received or loaded from a file
  // The bank chunk as the host gave it last, while it says all the image has (ModelHostChunk.cpp),
  // with the image's hash, its initial records, the data selection and the arrivals as its load
  // left them.
  Bytes givenChunk_;
  size_t givenHash_ = 0;
  std::vector<bool> givenInitial_;
  std::array<uint8_t, 12> givenSelection_{};
  uint64_t givenArrivals_ = 0;
  Bytes waitingBank_, waitingPreset_;
  uint64_t waitingBankEdits_ = 0, waitingPresetEdits_ = 0;  // the edit counts when they were kept
  bool presetInFlight_ = false;  // the waiting preset is being sent (its Retry question may be up)
  uint64_t chunksKept_ = 0;  // chunks kept to wait, ever
  uint64_t chunksGiven_ = 0;  // chunks the host gave that loaded or wait, ever
  bool presetBeforeBank_ = false;  // the waiting preset was given before the waiting bank
  Bytes connectPreset_;  // a preset loaded while not connected: loaded again after the connect's sync
  std::optional<KeptSongs> songsAwaited_;  // the songs a running receive blanked, as they were
  std::mutex waitingNamesLock_;                     // waitingNames_
  std::shared_ptr<const WaitingNames> waitingNames_;  // those of waitingBank_
  std::atomic<int32_t> stageLists_{0};  // connect, a chunk's transmission
  std::atomic<int32_t> announcedMode_{-1};
  // A selection deferred while a transfer runs, of link modes 0, 2 and 4: bank << 8 | program, or
  // -1. Taken once the transfer has ended (FollowTheInstrument).
  std::atomic<int32_t> deferredSelections_[3] = {-1, -1, -1};
  void DeferSelection(int32_t linkMode, int32_t bank, int32_t program);
  // The sound mode folded to the link mode (0, 2, 4, 8); global mode is none of them.
  static int32_t LinkModeOf(uint8_t mode) { return mode <= 1 ? 0 : mode <= 3 ? 2 : mode; }
  // The tail of the chunk being loaded (set around its load), and its records once read.
  const datafile::ChunkTail* loadingTail_ = nullptr;
  std::optional<CChunkRecords> loadingRecords_;
  std::optional<uint64_t> loadingEditsSince_;
  // What the last bank chunk loaded replaced, from its load until its transmission comes: a chunk
  // the host gives meanwhile finds it never went out.
  std::optional<EarlierChunk> earlierChunk_;
  EarlierChunk ImageBeforeChunk();
  // After a chunk's load: before is what a bank chunk whose transmission is to come replaced.
  void NoteChunkLoaded(bool bank, std::optional<EarlierChunk> before);
  std::string loadRefusal_;  // why the last load was refused, where the data files do not say
  // The preset chunk being loaded leaves its sound ours (KeepsPreset): nothing of it loads, its
  // mode included.
  bool presetLeftOurs_ = false;
  // Above 0 while a receive runs that the musician did not ask for (the connect's warm-up for a
  // host chunk, the receive after a chunk's transmission): it fills only what the project does
  // not hold, and leaves the records it holds as they are.
  int32_t fillOnly_ = 0;

  // Received work.
  CDumpCopies dumps_;
  CReceivedQueue received_;
  int32_t imagePins_ = 0;
  std::atomic<uint64_t> refused_{0};
  std::mutex refusalLock_;
  std::string lastRefusal_;
  std::mutex toldLock_;        // told_, tellQueued_
  std::vector<std::string> told_;
  bool tellQueued_ = false;
};

}  // namespace Q52730
