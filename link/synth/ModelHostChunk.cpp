// The host's chunk: saved with where each record came from, loaded at once or kept until the
// stage list that runs has ended (its sound names answered meanwhile; a save contains it), and the
// chunk as given handed back while it says exactly what the image has. Its transmission is
// ModelChunkTransmit.cpp. Main thread, but for the waiting chunk's names.
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "files/ChunkBuffer.h"
#include "files/ChunkOrigins.h"
#include "files/DataFileService.h"
#include "files/ChunkWrapping.h"
#include "files/DataFileTypes.h"
#include "files/NativeWriter.h"
#include "link/synth/ChunkScratch.h"
#include "link/synth/ChunkSelection.h"
#include "link/synth/RemoteSynthImpl.h"
#include "link/synth/RetryQuestion.h"
#include "model/Sound.h"
#include "toolkit/GsvErrorLog.h"

namespace Q52730 {
namespace img = image;

namespace {

constexpr int kOkCancel = 1;
constexpr int kOk = 1;

bool IsChunkType(int32_t fileType) {
  return fileType == datafile::kSelectedParts || fileType == datafile::kProgram ||
         fileType == datafile::kCombination || fileType == datafile::kMulti ||
         fileType == datafile::kWrappedFavorite;
}

// The bytes from the stream's position on: in place when it reads memory, else read into copy.
std::string_view StreamBytes(std::istream& stream, std::vector<uint8_t>& copy) {
  if (auto* span = dynamic_cast<CSpanInBuffer*>(stream.rdbuf()))
    return {reinterpret_cast<const char*>(span->Current()), span->Left()};
  copy.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return {reinterpret_cast<const char*>(copy.data()), copy.size()};
}

bool IsImageType(int32_t fileType) {
  return fileType == datafile::kAllData || fileType == datafile::kSelectedParts || fileType == datafile::kPcg ||
         fileType == datafile::kPcgEarlierModel;
}

bool IsPcgType(int32_t fileType) { return fileType == datafile::kPcg || fileType == datafile::kPcgEarlierModel; }

bool IsPresetType(int32_t fileType) { return fileType != datafile::kSelectedParts && IsChunkType(fileType); }

// The native type of a chunk that was checked when it was given.
int32_t TypeOfChunk(const uint8_t* data, size_t size) {
  CSpanInBuffer buffer(data, size);
  std::istream in(&buffer);
  int32_t type = 0;
  return ProbeDataStream(in, &type, nullptr) ? type : 0;
}

// The mode a preset chunk's sound is played in; -1 for any other chunk.
int32_t PresetModeOf(int32_t fileType) {
  switch (fileType) {
    case datafile::kProgram: return 2;
    case datafile::kCombination: return 0;
    case datafile::kMulti: return 4;
    case datafile::kFavorite:
    case datafile::kWrappedFavorite: return 8;
    default: return -1;
  }
}

// A chunk that was checked when it was given, read over a copy of image as its load reads it.
bool ReadChunkData(const uint8_t* data, size_t size, int variant, const uint8_t* image, std::vector<uint8_t>& scratch,
                   CDataFileRecord& record, CDataFileLoadInfo& info) {
  scratch.assign(image, image + img::kImageSize);
  record.image = scratch.data();
  std::memcpy(record.transferSelection, datafile::selection::kEverything, sizeof datafile::selection::kEverything);
  CModifiedFlags modified;
  CSpanInBuffer buffer(data, size);
  std::istream in(&buffer);
  return LoadDataFile(in, variant, record, modified, info);
}

// True when the image (with its origins) that a chunk's load leaves has the chunk's records and
// nothing of ours: each record the chunk carries is the chunk's (as read, in parsed, when given),
// each other record it writes initial, and so is each record it does not write that a save of
// ours contains (saved; a preset saves what it writes).
bool LeavesOnlyTheChunk(const CChunkRecords& records, const std::vector<bool>* saved, const CImageOrigins& origins,
                        const uint8_t* image, const uint8_t* parsed) {
  for (int32_t n = 0; n < kRecordCount; ++n) {
    const ImageRecord record(n);
    if (records.Carries(record)) {
      const SliceRange r = RangeOf(record);
      if (parsed && std::memcmp(image + r.offset, parsed + r.offset, static_cast<size_t>(r.size)) != 0) return false;
      if (origins.Of(record, image) == RecordOrigin::kInitial) return false;
      continue;
    }
    if (!records.LeavesOurs(record) && !(saved && (*saved)[static_cast<size_t>(n)])) continue;
    if (origins.Of(record, image) != RecordOrigin::kInitial) return false;
  }
  return true;
}

// The records a bank chunk of selection contains.
std::vector<bool> RecordsSavedWith(const uint8_t* selection) {
  std::vector<bool> saved(static_cast<size_t>(kRecordCount));
  for (const CImageRegion& region : datafile::SelectedPartsRegions(selection))
    ForEachRecordIn(region.offset, region.size,
                    [&](ImageRecord record) { saved[static_cast<size_t>(record.Number())] = true; });
  return saved;
}

}  // namespace

size_t CRemoteSynthImpl::ImageHash() const {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(image_.get()), img::kImageSize));
}

// Queued even on the main thread: the host's call that loads a chunk returns before it is sent.
void CRemoteSynthImpl::PostLater(uint32_t event) {
  if (dispatch_) dispatch_->Post(this, event, 0, true);
}

// ---- saving ----

// Which records of the image are initial: with its bytes, all a chunk of it says.
std::vector<bool> CRemoteSynthImpl::InitialRecords() {
  const std::vector<uint8_t> origins = origins_.Encode(image_.get());
  std::vector<bool> initial(origins.size());
  for (size_t i = 0; i < origins.size(); ++i) initial[i] = origins[i] == static_cast<uint8_t>(RecordOrigin::kInitial);
  return initial;
}

// The parts a bank chunk saved now contains.
std::array<uint8_t, 12> CRemoteSynthImpl::SavedSelection() {
  std::array<uint8_t, 12> selection{};
  SetupSection().GetTransferSelection(selection.data());
  return ChunkSelection(selection.data(), origins_, image_.get());
}

// The bank chunk as the host gave it last, while the image is as its load left it and a save
// would contain the same parts.
bool CRemoteSynthImpl::WriteGivenChunk(std::ostream& stream, int32_t fileType) {
  if (fileType != datafile::kSelectedParts || givenChunk_.empty()) return false;
  if (arrivals_ != givenArrivals_ || ImageHash() != givenHash_ || InitialRecords() != givenInitial_ ||
      SavedSelection() != givenSelection_) {
    givenChunk_.clear();
    return false;
  }
  stream.write(reinterpret_cast<const char*>(givenChunk_.data()), static_cast<std::streamsize>(givenChunk_.size()));
  return true;
}

// getChunk at any moment contains what the image will have once every waiting chunk has loaded:
// the newest chunk with the records it carries, the edits made after it over them, and the
// instance's own records (received, loaded from a file, edited) where it carries none, each with
// the origin the image will give it. Hosts compare the chunk they get with the one they gave, so
// the chunk as given goes back where it says exactly that: the chunk's load leaves nothing of
// ours (each record the chunk's or initial), and nothing changed since (WriteGivenChunk); for a
// chunk that waits alone, the load it will make leaves nothing of ours (SaveOverScratch).
bool CRemoteSynthImpl::SaveToStream(std::ostream& stream, int32_t fileType, int32_t bank) {
  ApplyReceived();
  if (IsChunkType(fileType) && (HasWaitingChunk() || songsAwaited_)) return SaveOverScratch(stream, fileType, bank);
  if (WriteGivenChunk(stream, fileType)) return stream.good();
  // A favorite preset is the current favorite.
  if (fileType == datafile::kWrappedFavorite) bank = ChunkFavorite(image_.get());
  if (!datafile::SaveModelParts(*dataFiles_, stream, fileType, bank, SavedSelection().data())) return false;
  if (!IsChunkType(fileType)) return true;
  std::vector<uint8_t> record;
  const std::vector<uint8_t> origins = origins_.Encode(image_.get());
  datafile::AppendOrigins(record, origins.data(), origins.size());
  stream.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return stream.good();
}

// The chunk that waits alone, of the kind asked for, when what its load will leave (in scratch)
// is the chunk's records and nothing of ours; null otherwise.
const CRemoteSynthImpl::Bytes* CRemoteSynthImpl::WaitingAsItLoads(int32_t fileType, CChunkScratch& scratch) {
  if (songsAwaited_) return nullptr;
  const bool bank = waitingPreset_.empty() && fileType == datafile::kSelectedParts;
  const bool preset = waitingBank_.empty() && IsPresetType(fileType);
  if (!bank && !preset) return nullptr;
  const Bytes& chunk = bank ? waitingBank_ : waitingPreset_;
  datafile::ChunkTail tail;
  if (!ReadTail(chunk.data(), chunk.size(), tail, false)) return nullptr;
  std::vector<uint8_t> parsed;
  CDataFileRecord record;
  CDataFileLoadInfo info;
  if (!ReadChunkData(chunk.data(), chunk.size(), modelVariant_, image_.get(), parsed, record, info)) return nullptr;
  CChunkRecords records(tail, parsed.data(), info.regions);
  YieldEditedSince(records, bank ? waitingBankEdits_ : waitingPresetEdits_);
  const std::vector<bool> saved = RecordsSavedWith(scratch.SavedSelection().data());
  return LeavesOnlyTheChunk(records, bank ? &saved : nullptr, scratch.Origins(), scratch.GetImage(), parsed.data())
             ? &chunk
             : nullptr;
}

// What the waiting chunks will leave once they load, in the order given, over the songs as they
// were before a receive that has not ended.
bool CRemoteSynthImpl::SaveOverScratch(std::ostream& stream, int32_t fileType, int32_t bank) {
  CChunkScratch scratch(*this);
  if (songsAwaited_) scratch.PutBackSongs(*songsAwaited_);
  if (presetBeforeBank_ && !waitingPreset_.empty()) scratch.Load(waitingPreset_, waitingPresetEdits_);
  if (!waitingBank_.empty()) scratch.Load(waitingBank_, waitingBankEdits_);
  if (!presetBeforeBank_ && !waitingPreset_.empty()) scratch.Load(waitingPreset_, waitingPresetEdits_);
  if (const Bytes* alone = WaitingAsItLoads(fileType, scratch)) {
    stream.write(reinterpret_cast<const char*>(alone->data()), static_cast<std::streamsize>(alone->size()));
    return stream.good();
  }
  // A preset is the current sound of the mode the waiting chunks leave.
  if (IsPresetType(fileType) && HasWaitingChunk())
    fileType = datafile::PresetChunkType(scratch.GetImage()[img::kModeByteOffset]);
  if (fileType == datafile::kWrappedFavorite) bank = ChunkFavorite(scratch.GetImage());
  return scratch.Save(stream, fileType, bank);
}

// ---- loading ----

bool CRemoteSynthImpl::StageListRunning() const {
  return stageLists_ > 0 || busy_.load(std::memory_order_acquire) > 0 || link_->IsProgressOpen();
}

// The instrument's own mode, as it last said or was told: a loaded project's mode byte is where the
// transmission will take it, not where it is.
bool CRemoteSynthImpl::SequencerDelaysChunks() const {
  return link_ && link_->GetMode() == 4 && link_->IsSequencerRunning();
}

bool CRemoteSynthImpl::ChunksMustWait() const { return StageListRunning() || SequencerDelaysChunks(); }

void CRemoteSynthImpl::TakeOnWaitingChunks() {
  if (ChunksMustWait()) return;
  if (HasWaitingChunk()) PostLater(kWaitingChunkEvent);
  if (IsTransferring() && IsConnected()) PostLater(kTransmitChunkEvent);
}

void CRemoteSynthImpl::DropWaitingChunks(const char* why) {
  waitingBank_.clear();
  waitingPreset_.clear();
  NoteOriginContext();
  presetBeforeBank_ = false;
  SetWaitingNames(nullptr);
  LogDroppedChunk(why);
}

void CRemoteSynthImpl::LogDroppedChunk(const char* why) {
  Tell(std::string("Host chunk dropped before it loaded: ") + why);
}

void CRemoteSynthImpl::TellChunkRefused(const std::string& why) {
  Tell("Host chunk refused: " + why);
}

bool CRemoteSynthImpl::ReadTail(const uint8_t* data, size_t size, datafile::ChunkTail& tail, bool tell) {
  if (!datafile::ReadChunkTail(data, size, tail)) {
    if (tell) TellChunkRefused("it is damaged: what follows its data is no origin record");
    return false;
  }
  if (const std::string problem = ChunkTailProblem(tail); tell && !problem.empty())
    Tell("the host's chunk carries " + problem + "; it loads as a chunk without one, record by record by its bytes");
  return true;
}

bool CRemoteSynthImpl::LoadFromStream(std::istream& stream, bool skipTransmit, bool) {
  ApplyReceived();
  std::vector<uint8_t> copy;
  const std::string_view bytes = StreamBytes(stream, copy);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < 5) return true;
  if (bytes.size() > datafile::kMaxDataFileBytes) {
    TellChunkRefused("it holds " + std::to_string(bytes.size()) + " bytes, more than the " +
                     std::to_string(datafile::kMaxDataFileBytes >> 20) + " MiB a data file may hold");
    return false;
  }
  datafile::ChunkTail tail;
  if (!ReadTail(data, bytes.size(), tail, true)) return false;
  // A stage list owns the image: it receives into it, or the sender reads it; a running sequencer
  // in sequencer mode takes no data (and loaded now, the chunk would take the pages to its mode
  // while the instrument plays on in sequencer mode). A preset given to a connected instance
  // sends its sound, which is done after the host's call. Each waits; edits made meanwhile are
  // newer than the chunk and stay when it loads.
  if (!ChunksMustWait() && !HasWaitingChunk() && !(skipTransmit && IsConnected())) {
    std::string why;
    if (!LoadChunkNow(data, bytes.size(), skipTransmit, false, &why)) {
      TellChunkRefused(why);
      return false;
    }
    ++chunksGiven_;
    // Not connected: the connect's sync would take the instrument's sound over the preset's, so
    // it loads (and goes out) again once the sync has ended.
    if (skipTransmit) connectPreset_.assign(data, data + bytes.size());
    return true;
  }
  // The chunk is checked now, kept, and loaded once the list has ended. A newer chunk of the same
  // kind replaces the waiting one; a bank and a preset load in the order they were given.
  // Over a copy of the image, as its load will be: the names it leaves current are answered
  // until it loads.
  std::vector<uint8_t> scratch;
  CDataFileRecord record;
  CDataFileLoadInfo info;
  if (!ReadChunkData(data, bytes.size(), modelVariant_, image_.get(), scratch, record, info)) {
    TellChunkRefused(info.message.empty() ? std::string("its data cannot be read") : info.message);
    return false;
  }
  // A favorite chunk goes to the favorite its record names, and a bank makes the favorite its
  // record names current: one that does not exist refuses either.
  const bool favorite = record.fileType == datafile::kFavorite || record.fileType == datafile::kWrappedFavorite;
  if ((favorite || IsImageType(record.fileType)) && NamedFavorite(scratch.data()) < 0) {
    TellChunkRefused(loadRefusal_);
    return false;
  }
  if (!skipTransmit) {
    const CChunkRecords records(tail, scratch.data(), info.regions);
    SetWaitingNames(NamesOfChunk(scratch.data(), record.fileType, &records));
  }
  if (!(skipTransmit ? waitingPreset_ : waitingBank_).empty()) LogDroppedChunk("the host gave a newer one");
  ++chunksKept_;
  ++chunksGiven_;
  // Edits made from now on are newer than the chunk: its load leaves them.
  const uint64_t changes = origins_.ChangeCountNow(image_.get());
  if (skipTransmit) {
    waitingPreset_.assign(data, data + bytes.size());
    waitingPresetEdits_ = changes;
    presetBeforeBank_ = false;
  } else {
    waitingBank_.assign(data, data + bytes.size());
    waitingBankEdits_ = changes;
    presetBeforeBank_ = !waitingPreset_.empty();
  }
  NoteOriginContext();
  // No list to end: the load is queued from here too (a waiting chunk's own may be missing).
  if (!ChunksMustWait()) PostLater(kWaitingChunkEvent);
  return true;
}

int32_t CRemoteSynthImpl::ChunkFavorite(const uint8_t* image) { return image[img::CurrentSoundRecordOffset(3) + 1]; }

int32_t CRemoteSynthImpl::NamedFavorite(const uint8_t* scratch, bool chunk) {
  const uint8_t favorite = scratch[img::CurrentSoundRecordOffset(3) + 1];
  if (favorite < img::kFavoriteCount) return favorite;
  loadRefusal_ = "it names favorite " + std::to_string(favorite) + ", which does not exist";
  // A chunk's refusal is told by its loader.
  if (!chunk) GsvErrorLog(("Data file refused: " + loadRefusal_).c_str());
  return -1;
}

uint8_t CRemoteSynthImpl::SettleLoadedImage(uint8_t* loaded, const uint8_t* ours, int32_t fileType,
                                            const CChunkRecords* records, const CImageOrigins* origins) {
  if (records && origins) records->Settle(loaded, ours, *origins);
  uint8_t& mode = loaded[img::kModeByteOffset];
  if (IsPcgType(fileType) && GetMode() == 8)
    mode = 8;
  else if (mode > 4 && mode != 8)
    mode = 0;
  uint8_t* programRecord = loaded + img::CurrentSoundRecordOffset(0);
  if (programRecord[0] > 20) programRecord[0] = 0;
  if (IsPcgType(fileType)) TakeCurrentSounds(loaded);
  return mode;
}

// The follow-ups of ApplyLoaded that choose the mode and the current sound, on the scratch image.
std::shared_ptr<const CRemoteSynthImpl::WaitingNames> CRemoteSynthImpl::NamesOfChunk(uint8_t* scratch,
                                                                                     int32_t fileType,
                                                                                     const CChunkRecords* records) {
  if (!IsImageType(fileType)) return nullptr;
  const uint8_t mode = SettleLoadedImage(scratch, image_.get(), fileType, records, &origins_);

  const uint8_t* soundRecords = scratch + img::kCurrentSoundRecordsOffset;
  CBankListImpl list;
  SoundRef current{};
  switch (LinkModeOf(mode)) {
    case 0:
      list.Build(img::kCombinationBankCount, img::kSoundsPerBank, "", scratch + img::kCombinationBanksOffset,
                 int64_t{img::kCombinationBankCount} * img::kCombinationBankSize);
      current = SoundRef{soundRecords[8], soundRecords[9]};
      break;
    case 2:
      list.Build(img::kUserProgramBankCount, img::kSoundsPerBank, "", scratch + img::kProgramBanksOffset,
                 int64_t{img::kUserProgramBankCount} * img::kProgramBankSize);
      list.Build(img::kPresetProgramBankCount, img::kSoundsPerBank, "", presets_.get(), kPresetAreaSize);
      current = SoundRef{soundRecords[0], soundRecords[1]};
      break;
    case 4:
      list.Build(1, img::kMultiRecordCount, "", scratch + img::kMultiBankOffset,
                 int64_t{img::kMultiRecordCount} * img::kMultiRecordSize);
      current = SoundRef{0, soundRecords[17]};
      break;
    default: return nullptr;  // a favorite's name is that of the sound it points to
  }
  IBank* bank = list.GetBank(current.bank);
  if (!bank) return nullptr;
  auto names = std::make_shared<WaitingNames>();
  names->names.reserve(static_cast<size_t>(bank->GetCount()));
  for (int32_t i = 0; i < bank->GetCount(); ++i) names->names.push_back(bank->GetSound(i)->GetName());
  names->current = current.number < bank->GetCount() ? current.number : -1;
  return names;
}

void CRemoteSynthImpl::SetWaitingNames(std::shared_ptr<const WaitingNames> names) {
  std::lock_guard<std::mutex> lock(waitingNamesLock_);
  waitingNames_ = std::move(names);
}

bool CRemoteSynthImpl::GetWaitingSoundName(int32_t index, std::string& name, bool& exists) {
  std::shared_ptr<const WaitingNames> names;
  {
    std::lock_guard<std::mutex> lock(waitingNamesLock_);
    names = waitingNames_;
  }
  if (!names) return false;
  const int32_t i = index < 0 ? names->current : index;
  exists = i >= 0 && static_cast<size_t>(i) < names->names.size();
  name = exists ? names->names[static_cast<size_t>(i)] : std::string();
  return true;
}

bool CRemoteSynthImpl::LoadChunkNow(const uint8_t* data, size_t size, bool skipTransmit, bool send, std::string* why,
                                    std::optional<uint64_t> editsSince) {
  datafile::ChunkTail tail;
  if (!ReadTail(data, size, tail, false)) {
    if (why) *why = "it is damaged: what follows its data is no origin record";
    return false;
  }
  loadingTail_ = &tail;
  loadingEditsSince_ = editsSince;
  std::string message;
  loadRefusal_.clear();
  presetLeftOurs_ = false;
  // Into the image at once; a bank chunk goes out after the host's call.
  const bool goesOut = !skipTransmit && IsConnected() && !warmUp_.load(std::memory_order_acquire);
  std::optional<EarlierChunk> before;
  if (goesOut) before = ImageBeforeChunk();
  const bool loaded = datafile::LoadModel(*dataFiles_, data, size, 0, LoadOrigin::kChunk, !send, &message);
  if (loaded) NoteChunkLoaded(!skipTransmit, std::move(before));
  // A bank's own bytes stand for the image only while its load left nothing of ours there.
  const std::array<uint8_t, 12> selection = SavedSelection();
  bool alone = false;
  if (loaded && !skipTransmit && loadingRecords_) {
    const std::vector<bool> saved = RecordsSavedWith(selection.data());
    alone = LeavesOnlyTheChunk(*loadingRecords_, &saved, origins_, image_.get(), nullptr);
  }
  loadingTail_ = nullptr;
  loadingRecords_.reset();
  loadingEditsSince_.reset();
  if (!loaded) {
    // The model's own reason is the closer one.
    if (why) *why = !loadRefusal_.empty() ? loadRefusal_ : !message.empty() ? message : "its data cannot be read";
    return false;
  }
  if (skipTransmit) {
    // Offline the mode goes into the image, and the connect's warm-up takes the instrument there;
    // a preset that left its sound ours loads nothing, its mode included.
    if (!IsConnected() && !presetLeftOurs_) TakePresetMode(TypeOfChunk(data, size));
    return true;
  }
  connectPreset_.clear();  // the bank's sound is the later one
  if (alone) {
    givenChunk_.assign(data, data + size);
    givenHash_ = ImageHash();
    givenInitial_ = InitialRecords();
    givenSelection_ = selection;
    givenArrivals_ = arrivals_;
  } else {
    givenChunk_.clear();
  }
  SetChunkPending(true);
  // While the sequencer plays, its stop sends it.
  if (goesOut) PostLater(kTransmitChunkEvent);
  return true;
}

void CRemoteSynthImpl::LoadWaitingChunks() {
  // The list's end, or the sequencer's stop, posts again; so does a preset's Retry question.
  if (ChunksMustWait() || presetInFlight_) return;
  Bytes bank, preset;
  bank.swap(waitingBank_);
  const bool presetFirst = presetBeforeBank_;
  presetBeforeBank_ = false;
  // What the host gave last is what stays: a bank given after a preset loads over it, and its
  // transmission carries the sound.
  if (presetFirst && !waitingPreset_.empty()) {
    preset.swap(waitingPreset_);
    LoadChunkNow(preset.data(), preset.size(), true, false, nullptr, waitingPresetEdits_);
    preset.clear();
  }
  if (!bank.empty()) {
    std::string why;
    if (!LoadChunkNow(bank.data(), bank.size(), false, false, &why, waitingBankEdits_)) TellChunkRefused(why);
  }
  SetWaitingNames(nullptr);  // the image has what the chunk left
  if (!waitingPreset_.empty()) LoadWaitingPreset();
  NoteOriginContext();
}

// The waiting preset of a current program, combination, song or favorite: on a connected
// instance it goes out, then loads; a bank's transmission still to come carries it instead. Not
// connected, it loads and is kept for the next connect. Until it has loaded (or was refused) it
// stays the waiting preset, which a save contains.
void CRemoteSynthImpl::LoadWaitingPreset() {
  const Bytes preset = waitingPreset_;
  const uint64_t edits = waitingPresetEdits_;
  const int32_t type = TypeOfChunk(preset.data(), preset.size());
  // The instrument goes to the preset's mode before its sound goes out (its load does that), but
  // not for a preset that loads nothing.
  const bool sent = type == datafile::kProgram || type == datafile::kCombination || type == datafile::kMulti ||
                    type == datafile::kFavorite || type == datafile::kWrappedFavorite;
  if (!IsConnected() || warmUp_.load(std::memory_order_acquire) || IsTransferring() || !sent) {
    waitingPreset_.clear();
    NoteOriginContext();
    if (LoadChunkNow(preset.data(), preset.size(), true, false, nullptr, edits) && IsConnected() && !presetLeftOurs_)
      TakePresetMode(type);
    if (!IsConnected()) connectPreset_ = preset;
    return;
  }
  const uint64_t given = chunksGiven_;
  presetInFlight_ = true;
  struct Landed {
    CRemoteSynthImpl& model;
    ~Landed() {
      model.presetInFlight_ = false;
      // A chunk the host gave while the question was up waits: it loads now.
      if (model.HasWaitingChunk()) model.PostLater(kWaitingChunkEvent);
    }
  } landed{*this};
  StopBy stop = StopBy::kNone;
  for (;;) {
    if (LoadChunkNow(preset.data(), preset.size(), true, true, nullptr, edits)) {
      waitingPreset_.clear();
      NoteOriginContext();
      return;
    }
    if ((stop = StopOf(applyFailure_, link_->IsCancelled())) != StopBy::kNone) break;
    const int answer = ApplicationBox(RetryQuestion(applyFailure_).c_str(), kOkCancel);
    // The host gave a newer chunk while the question was up: it stands, whatever the answer.
    if (chunksGiven_ != given) return;
    if (IsCancelAnswer(answer)) stop = StopBy::kQuestionCancel;
    if (answer != kOk) break;
  }
  const LinkStatus failure = applyFailure_;
  // Refused: the image keeps what the host gave.
  waitingPreset_.clear();
  NoteOriginContext();
  LoadChunkNow(preset.data(), preset.size(), true, false, nullptr, edits);
  const std::string why = DescribeStop(failure, stop);
  Tell("The instrument did not take the host's preset; the editor holds it, the instrument does not." +
       (why.empty() ? why : " " + why));
}

void CRemoteSynthImpl::TakePresetMode(int32_t fileType) {
  const int32_t mode = PresetModeOf(fileType);
  // The image's mode byte is what the warm-up sends; after a reset it may differ from the link mode.
  if (mode < 0 || (LinkModeOf(static_cast<uint8_t>(GetMode())) == mode && GetLinkMode() == mode)) return;
  // While a warm-up or a bank's transmission runs, that list sends the image's mode.
  if (IsConnected() && !warmUp_.load(std::memory_order_acquire) && !IsTransferring())
    SetMode(mode);
  else
    ApplyModeChanged(mode);
}

void CRemoteSynthImpl::AfterStageList() {
  if (stageLists_ > 0) return;
  // A mode or sound the instrument chose while the list ran.
  FollowTheInstrument();
  // A preset given before the connect loads again over what the sync received, unless the host
  // has given a newer one meanwhile.
  if (!connectPreset_.empty() && IsConnected()) {
    if (waitingPreset_.empty()) {
      waitingPresetEdits_ = origins_.ChangeCountNow(image_.get());
      waitingPreset_.swap(connectPreset_);
      presetBeforeBank_ = !waitingBank_.empty();
      NoteOriginContext();
    }
    connectPreset_.clear();
  }
  if (HasWaitingChunk()) PostLater(kWaitingChunkEvent);
  if (IsTransferring() && IsConnected()) PostLater(kTransmitChunkEvent);
}

}  // namespace Q52730
