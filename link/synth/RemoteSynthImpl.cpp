/*
 * Keeps an in-memory image of a synthesizer's programs, combinations, songs and settings in step
 * with the instrument at the other end of a MIDI link. Work from other threads comes in by two
 * roads: tasks in the received queue, which ApplyReceived runs, and events posted to the
 * dispatcher, which OnAsyncEvent either carries out or passes on to the sinks. PublishState then
 * copies the mode, the current sound and the track channels into atomics, so that other threads
 * need not touch the image. Construction and teardown depend on their order, because the link, the
 * sections and the dispatcher use one another.
 */
#include "link/synth/RemoteSynthImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/DataFileService.h"
#include "link/LinkPause.h"
#include "link/TimeStamp.h"
#include "link/synth/ImageTemplates.h"
#include "link/synth/ModelDataFiles.h"
#include "link/synth/RetryQuestion.h"
#include "model/BuiltInLists.h"
#include "model/FavoriteHelpers.h"
#include "model/ProcessGlobals.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/vst2/AudioEffectX.h"
#include "toolkit/GsvErrorLog.h"

namespace Q52730 {
namespace img = image;

namespace {

// Zero bytes part the names, so strlen would stop after the first one; the bank count passed to
// Build beside the table tells how many there are.
constexpr char kProgramBankNames[] = "A\0B\0C\0D\0E\0F\0UA\0UB\0UC\0UD";
// A name that began with a digit from 0 to 7 would be swallowed by the octal escape before it: \0
// followed by 1 reads as the single character \01.
constexpr char kPresetBankNames[] = "GM\0g(1)\0g(2)\0g(3)\0g(4)\0g(5)\0g(6)\0g(7)\0g(8)\0g(9)\0g(d)";
constexpr char kCombinationBankNames[] = "A\0B\0C\0UA\0UB\0UC\0UD";

// An explicit setupInfo wins over the effect. The result is null when neither is given, or when
// the effect does not implement ISetupPluginInfo.
ISetupPluginInfo* SetupInfoOf(const CRemoteSynthImpl::Setup& setup) {
  if (setup.setupInfo) return setup.setupInfo;
  return setup.effect ? dynamic_cast<ISetupPluginInfo*>(setup.effect) : nullptr;
}

// The sound mode folded to the link mode: combinations 0, programs 2, sequencer 4, favorites 8;
// -1 for modes that are not sound modes (global 6 among them).
int32_t FoldedMode(int32_t mode) {
  switch (mode) {
    case 0:
    case 1: return 0;
    case 2:
    case 3: return 2;
    case 4: return 4;
    case 8: return 8;
    default: return -1;
  }
}

}  // namespace

// The steps go from data to its users: the sections get this object only once the image, the
// dispatcher, the link and the bank lists exist. A step moved up may find a null link_ or
// dispatch_.
CRemoteSynthImpl::CRemoteSynthImpl(Setup setup)
    : image_(templates::InitialImage(), img::kImageSize),
      song_(templates::kSongBlockSize) {
  // 1-2: the sections, lists and converters are members; the sink lists start empty.
  sections_.Make();
  // 3-5: setup defaults, the song template (the image starts as the initial image, the preset
  // area is shared).
  std::memcpy(setupBlock_.data(), SetupDefaultBlock(), setupBlock_.size());
  std::memcpy(song_.data(), templates::SongTemplate(), song_.size());
  pendingSong_ = -1;
  // -1 means that no channel is published yet, and GetMultiTrackChannel then answers with the
  // global channel. Relaxed order is enough here, since the link and its threads do not exist yet.
  for (auto& c : trackChannels_) c.store(-1, std::memory_order_relaxed);
  cancelWake_.Init();
  // 7: the dispatcher and the two timers.
  dispatch_.reset(new AsyncDispatchMac::CAsyncDispatchMac(plimb2::RunLoop::Main()));
  // OnAsyncTimer tells the two timers apart by these ids, and the destructor takes 0xFFFFFFFF to
  // mean that there is no timer to delete.
  dispatch_->CreateTimer(this, timerA_);
  dispatch_->CreateTimer(this, timerB_);
  // 8: the link.
  link_ = setup.link ? std::move(setup.link) : std::unique_ptr<IRemoteMIDI>(CreateRemoteMIDI(IsCubaseHost()));
  link_->SetOwnerWindow(&window_);
  // 9: the state.
  SetModeByte(image_[img::kModeByteOffset]);
  soundMode_.store(image_[img::kModeByteOffset]);
  // A mode byte such as 6 folds to -1, which would be stored as 255; the max turns it into 0, so
  // the link mode starts as combinations.
  linkMode_.store(static_cast<uint8_t>(std::max(FoldedMode(image_[img::kModeByteOffset]), 0)));
  dataFiles_ = std::make_unique<CModelDataFiles>(*this);
  // 10-11: the drum-kit names and the bank lists.
  drumKitNames_.Init(image_.get() + img::kDrumKitsOffset);
  BuildBankLists();
  // 12: the sections.
  sections_.Init(*this, SetupInfoOf(setup));
  RealtimeControl().SetStampClock(link_->GetStampClock());
  // 13: the setup values.
  if (setup.loadPreferences) SetupSection().LoadPreferences();
  // 14: the auto-load file.
  autoLoaded_ = false;
  const std::string path(ValueTextLong(SetupSection().GetValueText(SetupId(kSetupAutoLoadFileName))));
  if (!SetupOn(SetupId(kSetupAllSw)) && SetupOn(SetupId(kSetupAutoLoadData)) && !path.empty() &&
      path != kSetupNoAutoLoadFile)
    autoLoaded_ = AutoLoad(path);
  // 15: first sounds and categories.
  FindFirstSoundOfEachCategory(firstPrograms_.data(), &programs_, 2);
  // These scans come after the auto-load, because the file may just have replaced the sounds that
  // the lists point at.
  FindFirstSoundOfEachCategory(firstCombis_.data(), &combinations_, 0);
  programCategories_.Build(kCategoryCount, &programs_, 2);
  combiCategories_.Build(kCategoryCount, &combinations_, 0);
  PublishState();
}

// The timers go while the dispatcher still lives, then the link, so that its threads can no longer
// call in, and only then the queue, the sinks and the sections that such calls would reach.
CRemoteSynthImpl::~CRemoteSynthImpl() {
  loop_.Purge(outermost_);
  Disconnect();
  if (timerB_ != 0xFFFFFFFFu) dispatch_->DeleteTimer(timerB_);
  if (timerA_ != 0xFFFFFFFFu) dispatch_->DeleteTimer(timerA_);
  // The link stops its threads and closes its ports: no callback comes after this.
  link_.reset();
  loop_.Purge(outermost_);  // what the link's threads told before they stopped
  // Tasks still queued are dropped without being run; they may capture this object, as the one
  // from SendMIDITimed does.
  received_.Clear();
  {
    CGsvLockGuard guard(sinkLock_);
    midiSinks_.clear();
    sinks_.clear();
  }
  // The sections go before the dispatcher, which their destructors still ask to forget them.
  sections_.Destroy();
  dispatch_->Forget(this);
  dispatch_.reset();
}

// The lists are built over addresses inside image_ and presets_, not over buffers of their own.
// Each list is replaced by a fresh one first, so that a second call starts from nothing.
void CRemoteSynthImpl::BuildBankLists() {
  programs_ = CBankListImpl();
  programs_.Build(img::kUserProgramBankCount, img::kSoundsPerBank, kProgramBankNames,
                  image_.get() + img::kProgramBanksOffset, int64_t{img::kUserProgramBankCount} * img::kProgramBankSize);
  // A second Build on the same list adds the preset banks behind the user banks, although their
  // bytes lie in another memory area.
  programs_.Build(img::kPresetProgramBankCount, img::kSoundsPerBank, kPresetBankNames, presets_.get(),
                  kPresetAreaSize);
  combinations_ = CBankListImpl();
  combinations_.Build(img::kCombinationBankCount, img::kSoundsPerBank, kCombinationBankNames,
                      image_.get() + img::kCombinationBanksOffset,
                      int64_t{img::kCombinationBankCount} * img::kCombinationBankSize);
  multis_ = CBankListImpl();
  multis_.Build(1, img::kMultiRecordCount, "S", image_.get() + img::kMultiBankOffset,
                int64_t{img::kMultiRecordCount} * img::kMultiRecordSize);
  // This list covers the same bytes as combinations_; GetBankList hands it out for mode 8, so
  // favorites have a list object apart from that of the combination modes.
  combinations2_ = CBankListImpl();
  combinations2_.Build(img::kCombinationBankCount, img::kSoundsPerBank, kCombinationBankNames,
                       image_.get() + img::kCombinationBanksOffset,
                       int64_t{img::kCombinationBankCount} * img::kCombinationBankSize);
}

void CRemoteSynthImpl::ResetImage() {
  image_.Reset();
  origins_.ResetAll();
  // The byte is written back unchanged; what counts is that SetModeByte also brings the mirror up
  // to date and takes on waiting chunks if the reset left sequencer mode.
  SetModeByte(image_[img::kModeByteOffset]);
  PublishState();
}

bool CRemoteSynthImpl::OnMainThread() const { return plimb2::RunLoop::Main().IsOwnerThread(); }

// ---- sinks and notifications ----

bool CRemoteSynthImpl::AddSink(IRemoteSynthSink* sink) {
  CGsvLockGuard guard(sinkLock_);
  // A null or already listed sink is refused, so a sink is called once per notification and one
  // RemoveSink is enough to take it out.
  if (!sink || std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return false;
  sinks_.push_back(sink);
  return true;
}

bool CRemoteSynthImpl::RemoveSink(IRemoteSynthSink* sink) {
  CGsvLockGuard guard(sinkLock_);
  auto found = std::find(sinks_.begin(), sinks_.end(), sink);
  if (!sink || found == sinks_.end()) return false;
  sinks_.erase(found);
  return true;
}

bool CRemoteSynthImpl::AddMIDISink(IRemoteSynthMIDISink* sink) {
  CGsvLockGuard guard(sinkLock_);
  if (!sink || std::find(midiSinks_.begin(), midiSinks_.end(), sink) != midiSinks_.end()) return false;
  midiSinks_.push_back(sink);
  return true;
}

bool CRemoteSynthImpl::RemoveMIDISink(IRemoteSynthMIDISink* sink) {
  CGsvLockGuard guard(sinkLock_);
  auto found = std::find(midiSinks_.begin(), midiSinks_.end(), sink);
  if (!sink || found == midiSinks_.end()) return false;
  midiSinks_.erase(found);
  return true;
}

bool CRemoteSynthImpl::SetRTMIDISink(IRTMIDISink* sink) {
  // There is a single slot: a new sink replaces the former one, and null clears it. The release
  // store pairs with the acquire loads where the sink is used.
  rtSink_.store(sink, std::memory_order_release);
  return true;
}

void CRemoteSynthImpl::Post(uint32_t type, int32_t param) {
  // The dispatcher is made part of the way through the constructor and dropped at the end of the
  // destructor; a notification outside that span is silently lost.
  if (dispatch_) dispatch_->Post(this, type, param, false);
}

// The k...Event types are work for this object and end here; types not listed fall through to
// NotifySinks, which does its own range check.
void CRemoteSynthImpl::OnAsyncEvent(uint32_t type, int32_t param) {
  switch (type) {
    case kApplyReceivedEvent:
      ApplyReceived();
      return;
    case kWaitingChunkEvent:
      LoadWaitingChunks();
      return;
    case kTransmitChunkEvent:
      if (ChunksMustWait()) return;  // the list's end, or the sequencer's stop, takes the chunk on
      TransmitChunk();
      return;
    case kExBankChangedEvent:
      QueueExBankQuestion();
      return;
    case kSelectSoundEvent:
      // The bank sits in bits 8 to 15 and the number in the low byte, so 0x0305 selects bank 3,
      // number 5.
      SelectSound(SoundRef{static_cast<uint8_t>(param >> 8), static_cast<uint8_t>(param)});
      return;
    case kTrackProgramEvent: {
      // Unpacks what SetTrackProgram and SetTrackBankProgram post from other threads: 0x03000105
      // is track 3, bank 1, program 5. A bank byte of 0xFF says that only the program changes.
      const int32_t track = (param >> 24) & 0x0F, bank = (param >> 8) & 0xFF, program = param & 0x7F;
      if (bank == 0xFF) {
        sections_.multi->SetTrackProgram(track, program);
      } else {
        const uint8_t pair[2] = {static_cast<uint8_t>(bank), static_cast<uint8_t>(program)};
        sections_.multi->SetTrackBankProgram(track, pair);
      }
      return;
    }
    case kNotifyPreviewEvent:
      // Only a preview waits for these; this model starts none.
      if (!IsPreviewActive()) return;
      // Cleared before SelectSound runs below, which would otherwise still see kind 1 and take its
      // preview branch, leaving the image unchanged.
      previewKind_.store(0, std::memory_order_release);
      Post(kNotifyPreview, 0);
      // Bits 16 to 23 say what to go back to: 1 a sound, 0 a mode held in the low byte. So
      // 0x010203 selects bank 2, number 3, and 0x000004 sets mode 4.
      if (((param >> 16) & 0xFF) == 1)
        SelectSound(SoundRef{static_cast<uint8_t>(param >> 8), static_cast<uint8_t>(param)});
      else if (((param >> 16) & 0xFF) == 0)
        SetMode(param & 0xFF);
      return;
    case kNotifyStartTimerB:
      dispatch_->StartTimer(timerB_, kTimerBMs);
      return;
    case kNotifySelectSound:
      SelectSound(SoundRef{static_cast<uint8_t>(param >> 8), static_cast<uint8_t>(param)});
      return;
    default:
      NotifySinks(type, param);
  }
}

void CRemoteSynthImpl::NotifySinks(uint32_t type, int32_t param) {
  CGsvLockGuard guard(sinkLock_);
  // Types outside the notification range end here, so an unknown event never reaches a sink.
  if (type < kNotifyConnection || type > kNotifyAutomation) return;
  if (type == kNotifyShortMessage) {
    // The message travels with its first byte lowest and its length on top: 0x03403C90 becomes the
    // bytes 90 3C 40 with length 3.
    const uint8_t bytes[3] = {static_cast<uint8_t>(param), static_cast<uint8_t>(param >> 8),
                              static_cast<uint8_t>(param >> 16)};
    const int32_t length = (param >> 24) & 0xFF;
    const std::vector<IRemoteSynthMIDISink*> snapshot = midiSinks_;
    for (IRemoteSynthMIDISink* sink : snapshot)
      if (std::find(midiSinks_.begin(), midiSinks_.end(), sink) != midiSinks_.end())
        sink->OnMIDIMessage(this, bytes, length);
    return;
  }
  const uint8_t pair[2] = {static_cast<uint8_t>(param >> 8), static_cast<uint8_t>(param)};
  const uint8_t record[3] = {static_cast<uint8_t>((param & 0xFF) != 0), static_cast<uint8_t>(param >> 8),
                             static_cast<uint8_t>(param >> 16)};
  // The lock is held during the calls, so only a callback on this same thread could change the
  // list. Looping over a copy keeps the iterators valid then, and the lookup skips a sink that an
  // earlier one has just removed.
  const std::vector<IRemoteSynthSink*> snapshot = sinks_;
  for (IRemoteSynthSink* sink : snapshot) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) continue;
    switch (type) {
      // The low byte is the connection state, and a value above 255 sets the second flag: 0x101,
      // as timer A posts it when connected, arrives as true and true.
      case kNotifyConnection: sink->OnConnectionChanged(this, (param & 0xFF) != 0, param > 255); break;
      case kNotifyType5: sink->OnNotifyType5(this, record); break;
      case kNotifyMasterVolume: sink->OnMasterVolumeChanged(this, param); break;
      case kNotifyMode: sink->OnModeChanged(this, param); break;
      case kNotifyCurrentSound: sink->OnCurrentSoundChanged(this, pair); break;
      case kNotifyDataReceived: sink->OnDataReceived(this, (param >> 16) & 0xFF, pair); break;
      case kNotifyPreview: sink->OnPreviewStateChanged(this, param != 0); break;
      case kNotifyType12: sink->OnNotifyType12(this, param); break;
      case kNotifyType13: sink->OnNotifyType13(this); break;
      case kNotifyType14: sink->OnNotifyType14(this, param != 0); break;
      case kNotifyRunning: sink->OnRunningChanged(this, param != 0); break;
      case kNotifyAutomation: sink->OnAutomationParamChanged(this, param); break;
      default: break;
    }
  }
}

void CRemoteSynthImpl::OnAsyncTimer(uint32_t timerId) {
  if (timerId == timerA_) {
    // connectFinished_ makes this a one-time report; if it is already set, the timer says nothing.
    if (connectFinished_) return;
    connectFinished_ = true;
    Post(kNotifyConnection, (1 << 8) | (IsConnected() ? 1 : 0));
  } else if (timerId == timerB_) {
    link_->RequestCurrentProgram();
    ApplyReceived();
    dispatch_->StartTimer(timerB_, 0);
  }
}

// ---- received work ----

void CRemoteSynthImpl::Enqueue(CReceivedQueue::Task task) {
  // Run goes on until the queue is empty, so only the push that finds it empty has to post: three
  // tasks queued in a burst need one event.
  if (received_.Push(std::move(task)) && dispatch_) dispatch_->Post(this, kApplyReceivedEvent, 0, true);
}

size_t CRemoteSynthImpl::ApplyReceived() {
  // While pins are held the tasks stay queued. Pushes made meanwhile post no event, as the queue
  // is not empty, so a later call of ApplyReceived has to run them.
  if (imagePins_ > 0) return 0;
  const size_t ran = received_.Run();
  // Tasks may have changed the image, so the mirrors are renewed once after the whole batch and
  // not after each task.
  if (ran) PublishState();
  return ran;
}

void CRemoteSynthImpl::Refuse(const std::string& what) {
  refused_.fetch_add(1, std::memory_order_acq_rel);
  const std::string text = "Received data refused: " + what + "; the editor keeps what it holds.";
  {
    // The inner scope frees the lock before Tell runs, so code reached from Tell can call
    // LastRefusal without blocking on it.
    std::lock_guard<std::mutex> lock(refusalLock_);
    lastRefusal_ = text;
  }
  Tell(text);
}

std::string CRemoteSynthImpl::LastRefusal() {
  // The text is returned by value and copied while the lock is held, so a refusal on another
  // thread cannot change it under the reader.
  std::lock_guard<std::mutex> lock(refusalLock_);
  return lastRefusal_;
}

// ---- what other threads read ----

void CRemoteSynthImpl::SetModeByte(int32_t mode) {
  image_[img::kModeByteOffset] = static_cast<uint8_t>(mode);
  // The exchange hands back the former mode together with the update, so the step from mode 4 to
  // another is seen once; a repeated call with the new mode finds no 4.
  const uint8_t previous = modeMirror_.exchange(static_cast<uint8_t>(mode), std::memory_order_acq_rel);
  // Out of sequencer mode, a running sequencer delays no chunk any more.
  if (previous == 4 && mode != 4 && HasWaitingChunk()) TakeOnWaitingChunks();
}

// Call this on the main thread after changes to the image, as it reads the image and the multi
// section directly. Until then other threads go on seeing the former values.
void CRemoteSynthImpl::PublishState() {
  modeMirror_.store(image_[img::kModeByteOffset], std::memory_order_release);
  const SoundRef current = CurrentSoundOf(GetLinkMode());
  // Both bytes go into one atomic, so a reader never pairs the bank of one sound with the number
  // of another. The number is the high byte here, the reverse of the event parameters: bank 2,
  // number 5 is stored as 0x0502.
  currentSoundMirror_.store(static_cast<uint16_t>(current.number << 8 | current.bank), std::memory_order_release);
  for (int32_t t = 0; t < 16; ++t)
    trackChannels_[static_cast<size_t>(t)].store(static_cast<int8_t>(sections_.multi->GetTrackChannel(t)),
                                                 std::memory_order_release);
}

SoundRef CRemoteSynthImpl::CurrentSoundOf(int32_t mode) {
  const uint8_t* records = image_.get() + img::kCurrentSoundRecordsOffset;
  switch (mode) {
    case 0:
    case 1: return SoundRef{records[8], records[9]};
    case 2:
    case 3: return SoundRef{records[0], records[1]};
    // A song is known by its number alone, so the bank is given as 0; the same holds for favorites
    // below.
    case 4: return SoundRef{0, records[17]};
    case 8: return SoundRef{0, static_cast<uint8_t>(sections_.favorite->GetCurrentFavorite())};
    default: return SoundRef{};
  }
}

SoundRef CRemoteSynthImpl::GetCurrentSound(int32_t mode) { return CurrentSoundOf(mode); }

SoundRef CRemoteSynthImpl::GetCurrentBankIndex() {
  // The image belongs to the main thread. Other threads get the packed copy, which is as old as
  // the last PublishState.
  if (!OnMainThread()) {
    const uint16_t packed = currentSoundMirror_.load(std::memory_order_acquire);
    return SoundRef{static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>(packed >> 8)};
  }
  return CurrentSoundOf(GetLinkMode());
}

// link_ is null early in the constructor and after the destructor has dropped it, so this and the
// next two answer with 0 or false then.
int32_t CRemoteSynthImpl::GetGlobalChannel() { return link_ ? link_->GetGlobalChannel() : 0; }
int32_t CRemoteSynthImpl::GetBankSelectMode() { return link_ ? link_->GetBankSelectMode() : 0; }
bool CRemoteSynthImpl::IsSequencerRunning() { return link_ && link_->IsSequencerRunning(); }

int32_t CRemoteSynthImpl::GetMultiTrackChannel(int32_t mode, int32_t track) {
  if (mode != 4 || track < 0 || track > 15) return GetGlobalChannel();
  const int32_t channel = trackChannels_[static_cast<size_t>(track)].load(std::memory_order_acquire);
  // A negative entry means that the track has no published channel of its own; the global channel
  // stands in for it.
  return channel >= 0 ? channel : GetGlobalChannel();
}

int32_t CRemoteSynthImpl::GetTrackChannel(int32_t mode, int32_t track) { return GetMultiTrackChannel(mode, track); }

void CRemoteSynthImpl::SetTrackProgram(int32_t mode, int32_t track, int32_t program) {
  if (mode != 4 || track < 0 || track > 15) return;
  if (!OnMainThread()) {
    // 0xFF in the bank byte marks a change of the program only: track 2 with program 10 travels as
    // 0x0200FF0A. The change happens later, when the main thread handles the event.
    dispatch_->Post(this, kTrackProgramEvent, track << 24 | 0xFF << 8 | (program & 0x7F), true);
    return;
  }
  sections_.multi->SetTrackProgram(track, program);
}

void CRemoteSynthImpl::SetTrackBankProgram(int32_t mode, int32_t track, SoundRef bankProgram) {
  if (mode != 4 || track < 0 || track > 15) return;
  if (!OnMainThread()) {
    // Cutting the bank to seven bits keeps it from ever being 0xFF, which OnAsyncEvent reads as no
    // bank given.
    dispatch_->Post(this, kTrackProgramEvent, track << 24 | (bankProgram.bank & 0x7F) << 8 | (bankProgram.number & 0x7F),
                    true);
    return;
  }
  const uint8_t pair[2] = {bankProgram.bank, bankProgram.number};
  sections_.multi->SetTrackBankProgram(track, pair);
}

// ---- lists ----

IBankList* CRemoteSynthImpl::GetBankList(int32_t mode) {
  switch (mode) {
    case 0:
    case 1: return &combinations_;
    case 2:
    case 3: return &programs_;
    case 4: return &multis_;
    case 8: return &combinations2_;
    default: return nullptr;
  }
}

IBankList* CRemoteSynthImpl::GetCategoryList(int32_t mode) { return CategoryHolder(mode); }

CCategoryListHolder* CRemoteSynthImpl::CategoryHolder(int32_t mode) {
  if (mode == 0 || mode == 1) return &combiCategories_;
  if (mode == 2 || mode == 3) return &programCategories_;
  return nullptr;
}

const uint8_t* CRemoteSynthImpl::FirstSoundRecord(int32_t mode) {
  // Only the folded modes 0 and 2 have such a record; modes 1 and 3 get null, unlike in the list
  // lookups above.
  return mode == 0 ? firstCombis_.data() : mode == 2 ? firstPrograms_.data() : nullptr;
}

ISection* CRemoteSynthImpl::GetSoundSection(int32_t mode) {
  switch (mode) {
    case 0:
    case 1: return sections_.combiPlay->Section();
    case 2: return sections_.progPlay->Section();
    case 3: return sections_.progEdit->Section();
    case 4: return sections_.multi->Section();
    default: return nullptr;
  }
}

ISection* CRemoteSynthImpl::GetSubSection(int32_t mode, int32_t idBase) {
  // A dynamic_cast of a null pointer gives null, so modes without a sound section, such as 8, pass
  // through the loop unentered and return null.
  auto* sound = dynamic_cast<ISoundSection*>(GetSoundSection(mode));
  ISectionList* list = sound ? sound->GetTimbreList() : nullptr;
  for (int32_t i = 0; list && i < list->GetCount(); ++i) {
    // The part that has the id of its base (its first row is a blank).
    ISection* s = list->GetSection(i);
    if (s && s->GetParamIndex(idBase) >= 0) return s;
  }
  return nullptr;
}

bool CRemoteSynthImpl::GetCurrentSoundRef(int32_t mode, uint8_t out[2]) {
  const SoundRef ref = CurrentSoundOf(mode);
  // 0xFF in both bytes stands for no sound; the caller's buffer is then left untouched.
  if (ref.bank == 0xFF && ref.number == 0xFF) return false;
  out[0] = ref.bank;
  out[1] = ref.number;
  return true;
}

const uint8_t* CRemoteSynthImpl::PresetDrumKitTable() { return GmDrumKits(); }

// ---- sounds ----

uint8_t* CRemoteSynthImpl::GetProgramData(int32_t bank, int32_t number) {
  // The second modulo brings negative numbers into range: -1 gives the last sound of the bank, and
  // kSoundsPerBank gives sound 0.
  const int32_t n = ((number % img::kSoundsPerBank) + img::kSoundsPerBank) % img::kSoundsPerBank;
  if (img::IsUserProgramBank(bank)) return image_.get() + img::ProgramOffset(bank, n);
  if (img::IsPresetProgramBank(bank))
    return presets_.get() + static_cast<size_t>(bank - img::kGmProgramBank) * img::kProgramBankSize +
           static_cast<size_t>(n) * img::kProgramSize;
  return nullptr;
}

uint8_t* CRemoteSynthImpl::GetProgramDataIn(uint8_t* image, int32_t bank, int32_t number) {
  // Preset banks lie in an area of their own, outside any image, so only user banks can be looked
  // up here.
  if (!image || !img::IsUserProgramBank(bank)) return nullptr;
  const int32_t n = ((number % img::kSoundsPerBank) + img::kSoundsPerBank) % img::kSoundsPerBank;
  return image + img::ProgramOffset(bank, n);
}

bool CRemoteSynthImpl::SetProgramData(int32_t bank, int32_t number, const uint8_t* data) {
  // Unlike GetProgramData, this does not wrap the number: one out of range is refused, so a bad
  // index cannot overwrite another sound. Preset banks are refused too.
  if (!data || !img::IsUserProgramBank(bank) || number < 0 || number >= img::kSoundsPerBank) return false;
  std::memcpy(image_.get() + img::ProgramOffset(bank, number), data, img::kProgramSize);
  return true;
}

void CRemoteSynthImpl::CopyMulti(uint8_t* destination, const uint8_t* source) {
  if (!destination || !source || destination == source) return;
  uint8_t* image = image_.get();
  const auto at = reinterpret_cast<uintptr_t>(destination), first = reinterpret_cast<uintptr_t>(image);
  // The addresses are compared as integers because the destination may belong to another buffer.
  // Testing at >= first before subtracting keeps the unsigned difference from wrapping round to a
  // huge value.
  if (at >= first && at - first < static_cast<uintptr_t>(img::kImageSize))
    CopyRecord(static_cast<int32_t>(destination - image), source, img::kMultiSize);
  else
    std::memmove(destination, source, img::kMultiSize);
}

bool CRemoteSynthImpl::IsValidBank(int32_t mode, int32_t bank) {
  switch (mode) {
    case 0:
    // 0 to 6 are the seven names of kCombinationBankNames.
    case 1: return bank >= 0 && bank <= 6;
    case 2:
    case 3: return bank >= 0 && bank <= 21;
    case 8: return bank == 0;
    default: return true;
  }
}

bool CRemoteSynthImpl::IsValidIndex(int32_t mode, int32_t index) {
  if (mode == 8) return index >= 0 && index <= 127;
  if (mode == 4) {
    const int32_t offset = img::MultiRecordOffset(index);
    // A song whose empty flag is set does not count as valid, so SelectSound will not choose it; a
    // negative offset is tested first, so that the image is not read outside its bounds.
    return offset >= 0 && image_[offset + img::kMultiEmptyFlagByte] == 0;
  }
  return true;
}

// A fill leaves the songs the project holds as they are.
void CRemoteSynthImpl::ClearSongs(int32_t index) {
  // A negative index clears the songs as a whole, and then each name is blanked as well. With a
  // single index only the flag is set, and the name bytes stay.
  if (index < 0) {
    for (int32_t m = 0; m < img::kMultiRecordCount; ++m) {
      const int32_t offset = img::MultiRecordOffset(m);
      if (FillKeeps(offset)) continue;
      uint8_t* record = image_.get() + offset;
      record[img::kMultiEmptyFlagByte] = 1;
      std::memset(record, ' ', kSoundNameLength);
      TouchRecords(offset, img::kMultiRecordSize);
    }
    return;
  }
  const int32_t offset = img::MultiRecordOffset(index);
  if (offset < 0 || FillKeeps(offset)) return;
  image_[offset + img::kMultiEmptyFlagByte] = 1;
  TouchRecords(offset, img::kMultiRecordSize);
}

void CRemoteSynthImpl::MarkSongUsed(int32_t index) {
  const int32_t offset = img::MultiRecordOffset(index);
  if (offset < 0 || FillKeeps(offset)) return;
  image_[offset + img::kMultiEmptyFlagByte] = 0;
  TouchRecords(offset, img::kMultiRecordSize);
}

int32_t CRemoteSynthImpl::SongNumber() { return image_[img::CurrentSoundRecordOffset(2) + 1]; }

int32_t CRemoteSynthImpl::GetCurrentTempo() {
  CParamRow row;
  // Gives -1 when the section is missing or does not know the id, which sends the method on to the
  // tempo bytes of the current sound.
  const auto value = [&](ISection* section, int32_t id) {
    return section && section->GetParamInfo(id, row) ? section->GetValue(id) : -1;
  };
  int32_t tempo = -1;
  switch (GetLinkMode()) {
    case 0: tempo = value(sections_.combiPlay->Section(), 0x200); break;
    case 2: tempo = value(sections_.progPlay->Section(), 0x600); break;
    case 4: tempo = value(sections_.multi->Section(), 0x2301); break;
    case 8: tempo = value(sections_.favorite->Section(), 11); break;
    default: break;
  }
  if (tempo >= 0) return tempo;
  // Without the section, the sound's own tempo bytes.
  const uint8_t* record = nullptr;
  switch (GetLinkMode()) {
    case 0: record = image_.get() + img::kCurrentCombinationOffset; break;
    case 2: record = image_.get() + img::kCurrentProgramOffset; break;
    case 4: record = image_.get() + img::kCurrentMultiOffset; break;
    default: return 12000;
  }
  // The low byte comes first: 0xE0 then 0x2E gives 0x2EE0, that is 12000, the same value that
  // modes without a record get. The offset serves all three kinds of record.
  return record[1236] | record[1237] << 8;
}

// ---- host proxy ----

void CRemoteSynthImpl::SetSendMidiToHost(bool on) {
  if (IRTMIDISink* sink = rtSink_.load(std::memory_order_acquire)) sink->SetSendMidiToHost(on);
}

void CRemoteSynthImpl::PostAutomationParamChanged(int32_t id, int32_t value) {
  // The id takes the upper 16 bits and the value is cut to the lower 16: id 5 with value 100 is
  // posted as 0x00050064.
  Post(kNotifyAutomation, (id << 16) | (value & 0xFFFF));
}

void CRemoteSynthImpl::SetBankSelectMode(int32_t mode) { link_->SetBankSelectMode(mode); }
void CRemoteSynthImpl::SetConverterGlobalChannel(int32_t channel) {
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(channel);
}
void CRemoteSynthImpl::PostCurrentSound() {
  const SoundRef current = GetCurrentBankIndex();
  Post(kNotifyCurrentSound, current.bank << 8 | current.number);
}
int32_t CRemoteSynthImpl::GetFavoriteTempo() { return ::GetFavoriteTempo(this); }
bool CRemoteSynthImpl::GetFavoriteSoundFlagA() { return GetFavoriteMiniSwitch1State(this); }
bool CRemoteSynthImpl::GetFavoriteSoundFlagB() { return GetFavoriteMiniSwitch2State(this); }
void CRemoteSynthImpl::SendGlobalArrayParameter(int32_t parameter, int32_t value) {
  link_->SendGlobalArrayParameter(parameter, value);
}
void CRemoteSynthImpl::SendDrumKitParameter(int32_t kit, int32_t key, int32_t parameter, int32_t value) {
  link_->SendDrumKitParameter(kit, key, parameter, value);
}
void CRemoteSynthImpl::SendArpPatternParameter(int32_t pattern, int32_t parameter, int32_t index, int32_t value,
                                               int32_t ab) {
  link_->SendArpPatternParameter(pattern, parameter, index, value, ab);
}
void CRemoteSynthImpl::SendProgramChange(int32_t bank, int32_t number) { link_->SendProgramChange(bank, number); }
void CRemoteSynthImpl::SetGlobalChannel(int32_t channel) { link_->SetGlobalChannel(channel); }
// The nulls say that the names themselves are not wanted, only the return value.
bool CRemoteSynthImpl::HasPortPair() { return link_->GetPortNames(nullptr, nullptr, nullptr, nullptr); }

bool CRemoteSynthImpl::SetupOn(int32_t id) { return SetupSection().GetValue(id) != 0; }

// ---- modes and sounds ----

void CRemoteSynthImpl::ResetBankSelects(int32_t mode) {
  if (IRTMIDISink* sink = rtSink_.load(std::memory_order_acquire)) sink->ResetBankSelectState(mode);
}

int32_t CRemoteSynthImpl::SetMode(int32_t mode) {
  if (mode == 4 || mode == 8) {
    // For sequencer and favorites the instrument is asked first. If the request itself fails, the
    // check is skipped and the mode is set all the same.
    if (link_->RequestMode() != linkstatus::kError) {
      link_->WaitWithProgress(linkpause::Scaled(10));
      const ModeDataBytes data = link_->GetModeData();
      // Either of the bits 0x02 and 0x04 in this byte stops the change: nothing is applied or
      // sent, and the caller gets the unchanged mode.
      if (data[4] & 0x06) return GetMode();
    }
    ApplyModeChanged(mode);
    link_->SendModeChange(mode);
  } else if (!IsConnected()) {
    // No instrument to follow: the image takes the mode asked for, so that every mode's pages
    // stay reachable offline.
    ApplyModeChanged(mode);
  } else {
    const LinkStatus status = link_->SendModeChange(mode);
    // With these two statuses the image stays as it is. Otherwise it takes the mode that the link
    // reports, which need not be the one asked for.
    if (status != 0xC0000004 && status != 0xC0000040) ApplyModeChanged(link_->GetMode());
  }
  // Out of sequencer mode now, the instrument's running sequencer holds no chunk back.
  if (HasWaitingChunk()) TakeOnWaitingChunks();
  // What came in while the link was waiting is applied before the mode is read for the return
  // value.
  ApplyReceived();
  return GetMode();
}

void CRemoteSynthImpl::SetMasterVolume(int32_t volume) {
  // The range is that of a 14-bit MIDI value, so 20000 is sent, stored and reported as 16383.
  const int32_t v = std::clamp(volume, 0, 0x3FFF);
  link_->SendMasterVolume(v);
  masterVolume_.store(v, std::memory_order_release);
  Post(kNotifyMasterVolume, v);
}

SoundRef CRemoteSynthImpl::SelectSound(SoundRef sound) {
  if (!OnMainThread()) {
    // The selection happens later on the main thread, so the sound returned here is still the old
    // one.
    dispatch_->Post(this, kSelectSoundEvent, sound.bank << 8 | sound.number, true);
    return GetCurrentBankIndex();
  }
  const int32_t m = GetLinkMode();
  // In the program modes, bank numbers above 9 move up by one: 10 becomes 11 and 20 becomes 21,
  // the highest that IsValidBank takes.
  const int32_t b = sound.bank > 9 && (m == 2 || m == 3) ? sound.bank + 1 : sound.bank;
  const bool valid = sound.bank != 0xFF && sound.number != 0xFF && IsValidBank(m, b) && IsValidIndex(m, sound.number);
  if (valid) {
    if (m == 8) {
      uint8_t* record = image_.get() + img::CurrentSoundRecordOffset(3);
      record[0] = static_cast<uint8_t>(b);
      record[1] = sound.number;
      sections_.favorite->SelectFavorite(sound.number, 0);
      Post(kNotifyCurrentSound, sound.number);
    } else if (previewKind_.load(std::memory_order_acquire) == 1) {
      // A sound preview only plays the sound; the record follows, the image does not.
      link_->SendProgramChange(b, sound.number);
      preview_.selected = true;
      uint8_t* records = image_.get() + img::kCurrentSoundRecordsOffset;
      if (m == 0) {
        records[8] = sound.bank;
        records[9] = sound.number;
      } else if (m == 4) {
        records[17] = sound.number;
      } else if (m == 2) {
        records[0] = sound.bank;
        records[1] = sound.number;
      }
    } else {
      bool failed = false;
      // If the model's mode differs from the link mode, say 6 against 2, the instrument is put
      // into mode 2 for the program change and sent back to 6 afterwards. The pause stands between
      // the mode change and the program change.
      const bool change = m != GetMode();
      if (change) {
        failed = linkstatus::IsFailure(link_->SendModeChange(m));
        linkpause::Sleep(50);
      }
      if (!failed) {
        link_->SendProgramChange(b, sound.number);
        const int32_t packed = link_->GetCurrentSound();
        // The image follows the sound that the link reports after the change, not the sound that
        // was asked for.
        ApplyProgramChange(packed & 0xFF, (packed >> 8) & 0xFF);
        if (change) link_->SendModeChange(GetMode());
        SetCategorySound(m, sound);
      }
    }
  }
  PublishState();
  return GetCurrentBankIndex();
}

bool CRemoteSynthImpl::SendMIDITimed(int64_t time, const uint8_t* bytes, int32_t length, int32_t source) {
  if (!bytes || length <= 0 || !link_) return false;
  if (link_->IsProgressOpen()) return false;
  // Masking off the channel lets 0xB0 to 0xBF all count as control changes; the length test guards
  // the read of bytes[2].
  if ((bytes[0] & 0xF0) == 0xB0 && length >= 3) {
    // The knobs follow what goes out; their state belongs to the main thread.
    const uint8_t status = bytes[0], controller = bytes[1], value = bytes[2];
    if (OnMainThread())
      RealtimeControl().OnControlChange(status, controller, value, source);
    else
      Enqueue([this, status, controller, value, source] {
        // The task uses its own copies of the three bytes, because the caller's buffer need not
        // outlive this call.
        RealtimeControl().OnControlChange(status, controller, value, source);
      });
  }
  return !linkstatus::IsFailure(link_->SendShortTimed(static_cast<uint64_t>(time), bytes, static_cast<uint32_t>(length)));
}

// ---- streams and files ----

bool CRemoteSynthImpl::LoadFile(const std::string& path, int32_t bank) {
  // Received data still in the queue is older than the file, so it is applied first and cannot
  // land on top of it later.
  ApplyReceived();
  // What the host gave before the file loads first, so that the file is what stays where both
  // have data.
  if (HasWaitingChunk() && !ChunksMustWait()) LoadWaitingChunks();
  // Compared after the load: an unchanged count means that the chunks still waiting are older than
  // the file and can be dropped, while a changed one means that the host gave newer data, which
  // must stay.
  const uint64_t given = chunksKept_;
  // A host chunk given while the file's parts went out is taken on at the end.
  struct End {
    CRemoteSynthImpl& model;
    // As a destructor this runs on every way out, after the return value is made, so a failed load
    // takes on waiting chunks as well.
    ~End() { model.AfterStageList(); }
  } end{*this};
  fileError_.clear();
  const bool loaded = datafile::LoadModelFromFile(*dataFiles_, path, bank, LoadOrigin::kFile, false, &fileError_);
  // The instrument's answer, when it refused the file's data.
  if (!loaded && linkstatus::IsFailure(applyFailure_)) fileError_ += ". " + DescribeLinkFailure(applyFailure_);
  // Chunks that could not load before it would load over it: the file replaces them.
  if (loaded && given == chunksKept_ && HasWaitingChunk()) DropWaitingChunks("a data file loaded after it replaces it");
  return loaded;
}

bool CRemoteSynthImpl::SaveFile(const std::string& path, int32_t fileType, int32_t bank) {
  // Data already received but not yet applied has to be in the image before it is written out.
  ApplyReceived();
  // The whole file is made first and replaces the old one only once it is on disk.
  fileError_.clear();
  if (!datafile::SaveModelToFile(*dataFiles_, path, fileType, bank, &fileError_)) return false;
  TellNeverHadSaved(path, bank);
  return true;
}

bool CRemoteSynthImpl::AutoLoad(const std::string& path) {
  std::string why;
  if (!datafile::LoadModelFromFile(*dataFiles_, path, 0, LoadOrigin::kAutoLoad, true, &why)) {
    // No box at the editor's start: standard error is where this is told.
    std::fprintf(stderr, "%s: the auto-load file did not load: %s\n", GetApplicationTitle(standalone_).c_str(),
                 why.c_str());
    return false;
  }
  // Zeroed records name bank 0, number 0 as the current sound of each kind, which agrees with the
  // copies into the current buffers below.
  std::memset(image_.get() + img::kCurrentSoundRecordsOffset, 0,
              img::kCurrentSoundRecordCount * img::kCurrentSoundRecordSize);
  SetModeByte(2);
  // As the file has them: the instrument plays program and combination A-000 as stored.
  CopyRecord(img::kCurrentProgramOffset, image_.get() + img::ProgramOffset(0, 0), img::kProgramSize);
  CopyRecord(img::kCurrentCombinationOffset, image_.get() + img::CombinationOffset(0, 0), img::kCombinationSize);
  CopyMulti(image_.get() + img::kCurrentMultiOffset, image_.get() + img::MultiRecordOffset(0));
  // The mask keeps the track within 0 to 15, whatever the file holds in that byte.
  sections_.multi->SetCurrentTrack(image_[img::MultiRecordOffset(0) + img::kMultiCurrentTrackByte] & 0x0F);
  // Both modes must agree with the mode byte set above, because CurrentSoundOf and the lookups go
  // by the link mode.
  soundMode_.store(2);
  linkMode_.store(2);
  RefreshAfterDataSync();
  return true;
}

}  // namespace Q52730

// The caller owns the returned object. With no link in the setup, the constructor makes its own,
// and the setup information is sought on the effect.
Q52730::IRemoteSynth* CreateRemoteSynth(AudioEffectX* effect) {
  Q52730::CRemoteSynthImpl::Setup setup;
  setup.effect = effect;
  return new Q52730::CRemoteSynthImpl(std::move(setup));
}
