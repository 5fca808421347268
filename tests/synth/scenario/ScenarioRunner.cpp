#include "tests/synth/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "files/DataFileTypes.h"
#include "link/RemoteSynth.h"
#include "link/synth/ImageTemplates.h"
#include "model/Accessor.h"
#include "model/FavoriteSection.h"
#include "model/GlobalTable.h"
#include "model/ImageLayout.h"
#include "model/ParamRow.h"
#include "model/Section.h"
#include "tests/synth/scenario/ScenarioUtilities.h"
#include "tests/synth/scenario/StderrTee.h"
#include "toolkit/GsvMessageBox.h"
#include "tools/plimb2-sim/SimPattern.h"

namespace scenario {

namespace img = Q52730::image;

namespace {

constexpr int32_t kFlagCurrent = 1, kFlagStored = 2, kFlagWrite = 4;
constexpr int32_t kLevelId = 0x010C;           // a program's mixer level, as its page edits it
constexpr int32_t kNameId = kRecordNameId;     // a record's name
constexpr size_t kAnswers = 64;                // answers a step's questions can take
constexpr int32_t kProgramMode = 2, kCombinationMode = 0, kSequencerMode = 4, kFavoritesMode = 8;
constexpr int32_t kFirstUserPattern = 5;       // the commands' number of arpeggio pattern 0

size_t IndexOf(Instrument i) { return i == Instrument::kX ? 0 : 1; }
const char* NameOf(Instrument i) { return i == Instrument::kX ? "X" : "Y"; }
size_t At(RecordKind kind, int32_t bank = 0, int32_t number = 0) {
  return static_cast<size_t>(RecordIndex(kind, bank, number));
}
bool ProgramModeOf(int mode) { return mode == 2 || mode == 3; }
bool CombinationModeOf(int mode) { return mode == 0 || mode == 1; }

// A few names of a list, and how many more.
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 4; ++i) out += (i ? ", " : "") + names[i];
  return names.size() > 4 ? out + " and " + std::to_string(names.size() - 4) + " more" : out;
}

bool Needs(StepKind k) { return k != StepKind::kNewInstance; }

// What standard error said, but the line every instance made outside a bundle writes about the
// editor's images: it tells nothing of the step.
std::string SaidOfTheStep(const std::string& said) {
  std::string out;
  size_t from = 0;
  while (from < said.size()) {
    size_t end = said.find('\n', from);
    end = end == std::string::npos ? said.size() : end + 1;
    const std::string line = said.substr(from, end - from);
    if (line.find("the editor's images cannot be read") == std::string::npos) out += line;
    from = end;
  }
  return out;
}

// The template a record of its kind is initialized to (null: none).
const uint8_t* TemplateOf(RecordKind kind) {
  namespace tpl = Q52730::templates;
  switch (kind) {
    case RecordKind::kProgram:
    case RecordKind::kCurrentProgram: return tpl::ProgramTemplate();
    case RecordKind::kCombination:
    case RecordKind::kCurrentCombination: return tpl::CombinationTemplate();
    case RecordKind::kDrumKit: return tpl::DrumKitTemplate();
    case RecordKind::kArpPattern: return tpl::ArpPatternTemplate();
    case RecordKind::kFavorite: return tpl::FavoriteTemplate();
    case RecordKind::kGlobal: return tpl::GlobalTemplate();
    default: return nullptr;
  }
}

// The records a bank chunk carries whatever the data selection: every one but the global data,
// which is the instrument's setting.
std::vector<bool> ABankChunksRecords() {
  std::vector<bool> out(AllRecords().size(), true);
  out[At(RecordKind::kGlobal)] = false;
  return out;
}

}  // namespace

bool SaysAFailure(const std::string& said, bool chunk) {
  static const char* const kTransmission[] = {"The project's sounds did not all reach the instrument",
                                              "The instrument did not take the host's preset"};
  static const char* const kChunk[] = {"Host chunk refused", "the host's chunk carries an origin record of version"};
  static const std::string kModel = "PLIMB2 Plug-In Editor: ";
  const auto says = [&](const std::string& line, const auto& texts) {
    return line.rfind(kModel, 0) == 0 && std::any_of(std::begin(texts), std::end(texts), [&](const char* t) {
             return line.compare(kModel.size(), std::strlen(t), t) == 0;
           });
  };
  // A chunk whose origin record does not hold together: a line of the model's that names it.
  const auto damaged = [&](const std::string& line) {
    return line.rfind(kModel, 0) == 0 && line.find("origin record") != std::string::npos &&
           (line.find("damaged") != std::string::npos || line.find("check") != std::string::npos);
  };
  for (size_t from = 0; from < said.size();) {
    const size_t end = std::min(said.find('\n', from), said.size());
    const std::string line = said.substr(from, end - from);
    if (says(line, chunk ? kChunk : kTransmission) || (chunk && damaged(line))) return true;
    from = end + 1;
  }
  return false;
}

bool EndedEarly(const std::string& violation) {
  if (violation.find(" packed bytes, not a whole packing") != std::string::npos) return true;
  static const std::string kBytes = " data bytes, not ";
  const size_t at = violation.find(kBytes);
  if (at == std::string::npos) return false;
  const size_t from = violation.rfind(' ', at - 1);
  const char* got = violation.c_str() + (from == std::string::npos ? 0 : from + 1);
  const char* wanted = violation.c_str() + at + kBytes.size();
  if (!std::isdigit(static_cast<unsigned char>(*got)) || !std::isdigit(static_cast<unsigned char>(*wanted))) return false;
  return std::strtoul(got, nullptr, 10) < std::strtoul(wanted, nullptr, 10);
}

Bytes ChunkVariantOf(const Bytes& chunk, ChunkVariant v, int32_t value) {
  if (v == ChunkVariant::kAsSaved || chunk.size() < 8) return chunk;
  // The native header gives the file's length behind its first 8 bytes; the rest is this
  // version's own record, whose last nine bytes (a version and a tag) every version keeps.
  const size_t native = 8 + (size_t{chunk[4]} << 24 | size_t{chunk[5]} << 16 | size_t{chunk[6]} << 8 | chunk[7]);
  constexpr size_t kTail = 9, kCount = 4;
  Bytes out = chunk;
  const size_t record = chunk.size() > native ? chunk.size() - native : 0;
  switch (v) {
    case ChunkVariant::kOldVersion: out.resize(std::min(native, chunk.size())); break;
    case ChunkVariant::kNewerRecord:
      // A version this one does not know.
      if (record > kTail) out[chunk.size() - kTail] = 0x7F;
      break;
    case ChunkVariant::kCutShort: out.resize(std::min(native, chunk.size()) / 2); break;
    case ChunkVariant::kOriginByteChanged:
      // One byte inside the record, before its version and tag.
      if (record > kTail) out[native + static_cast<size_t>(value) % (record - kTail)] ^= 0x03;
      break;
    case ChunkVariant::kOriginsAllInitial:
    case ChunkVariant::kOriginsAllHeld:
      // The bytes before the count, the version and the tag: one a record (0: initial, 3: the chunk's).
      if (record > kTail + kCount)
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(native), out.end() - static_cast<std::ptrdiff_t>(kTail + kCount),
                  v == ChunkVariant::kOriginsAllHeld ? 3 : 0);
      break;
    case ChunkVariant::kAsSaved: break;
  }
  return out;
}

Runner::Runner() { oracle_.Forget(); }

Bytes Runner::Image() {
  const uint8_t* image = world_.Model().GetImage();
  return Bytes(image, image + img::kImageSize);
}

Bytes Runner::InstrumentNow() { return world_.SimBeside().Memory().ToImage(); }

void Runner::Note(const std::string& what) { log_.back() += "\n      " + what; }

void Runner::Break(const std::string& what, const std::vector<std::string>& records) {
  std::string text = "after step " + std::to_string(log_.size()) + " (" + log_.back().substr(0, log_.back().find('\n')) +
                     "): " + what;
  for (const std::string& r : records) text += "\n      " + r;
  breaks_.push_back(text);
}

void Runner::BreakIf(const std::string& what, const std::vector<std::string>& records) {
  if (!records.empty()) Break(what, records);
}

std::string Runner::Report() const {
  std::string out = "steps:\n";
  for (size_t i = 0; i < log_.size(); ++i) out += "  " + std::to_string(i + 1) + ". " + log_[i] + "\n";
  out += "replay: " + Describe(ran_) + "\n";
  out += "breaks:\n";
  for (const std::string& b : breaks_) out += "  " + b + "\n";
  return out;
}

bool Runner::RunAll(const std::vector<Step>& steps) {
  for (const Step& s : steps)
    if (!Run(s)) return false;
  return true;
}

bool Runner::Run(const Step& step) {
  ran_.push_back(step);
  log_.push_back(Describe(step));
  if (Needs(step.kind) && !world_.HasInstance()) {
    Note("(no instance: skipped)");
    return true;
  }
  if (!NamesWhatExists(step)) {
    Note("(no such save, preset or file yet: skipped)");
    return true;
  }
  step_ = StepState{};
  for (Instrument i : {Instrument::kX, Instrument::kY}) step_.before[IndexOf(i)] = world_.Sim(i).Memory().ToImage();
  step_.offered.resize(AllRecords().size());
  step_.stderrMark = StderrTee::Get().Mark();
  world_.BeginStep();
  world_.TakeDisturbance();
  world_.TakeSent();
  world_.TakeCurrentDumps();
  gsv::MessageBoxScript script;
  for (size_t i = 0; i < kAnswers; ++i) script.Press(retry_ ? "OK" : "Cancel");
  bool askedSave = false;
  if (saveAtQuestion_)
    script.WhileUp([this, &askedSave] {
      askedSave = true;
      SaveWhileAsked();
    });
  Dispatch(step);
  if (askedSave) saveAtQuestion_ = false;
  step_.retried = !script.calls().empty();
  for (const auto& call : script.calls()) {
    const std::string answer = call.result > 0 ? call.buttons[static_cast<size_t>(call.result - 1)] : "(none)";
    step_.retried = step_.retried && answer == "OK" && call.text.find("Retry?") != std::string::npos;
    Note("question: \"" + call.text.substr(0, 60) + (call.text.size() > 60 ? "...\"" : "\"") + " answered " + answer);
  }
  if (const std::string sent = world_.TakeSent(); !sent.empty()) Note("sent " + sent);
  if (const std::string note = world_.HasInstance() ? world_.Model().GetCommandNote() : ""; step_.command && !note.empty())
    Note("the command said: " + note);
  if (breaks_.empty() && waitingProject_ && world_.HasInstance() && !ChunkWaits()) LoadWaitingProject();
  if (breaks_.empty() && presetSong_ && world_.HasInstance()) TakePresetSong();
  if (breaks_.empty()) CheckAfter();
  if (world_.HasInstance()) oracle_.SeenOn(InstrumentNow());
  return breaks_.empty();
}

bool Runner::NamesWhatExists(const Step& s) const {
  const auto in = [](int32_t item, size_t count) { return item >= 1 && static_cast<size_t>(item) <= count; };
  switch (s.kind) {
    case StepKind::kRestore:
    case StepKind::kGiveChunk: return in(s.item, saves_.size());
    case StepKind::kGiveTwoChunks: return in(s.item, saves_.size()) && in(s.second, saves_.size());
    case StepKind::kGivePreset: return in(s.item, presets_.size());
    case StepKind::kLoadFile: return in(s.item, files_.size());
    default: return true;
  }
}

void Runner::Dispatch(const Step& s) {
  switch (s.kind) {
    case StepKind::kNewInstance: return NewInstance(s);
    case StepKind::kRestore: return Restore(s);
    case StepKind::kGiveChunk: return GiveChunk(s);
    case StepKind::kGiveTwoChunks: return GiveTwoChunks(s);
    case StepKind::kSave: return Save();
    case StepKind::kSavePreset: return SavePreset();
    case StepKind::kGivePreset: return GivePreset(s);
    case StepKind::kSelect: return ApplySelection(s.selection);
    case StepKind::kReceive: return Receive(s.target);
    case StepKind::kReceiveAll: return ReceiveAll();
    case StepKind::kWrite: return Write(s.target);
    case StepKind::kEdit: return Edit(s);
    case StepKind::kSaveFile: return SaveFile(s.target);
    case StepKind::kLoadFile: return LoadFile(s);
    case StepKind::kPanelChange: return PanelChange(s.target);
    case StepKind::kPanelDump: return PanelDump(s.target.bank);
    case StepKind::kFault: return world_.ArmFault(InfoOf(s.message), s.action);
    case StepKind::kCancelAt: return world_.ArmCancel(InfoOf(s.message));
    case StepKind::kAnswer: retry_ = s.retry; return;
    case StepKind::kSaveAtQuestion: saveAtQuestion_ = true; return;
    case StepKind::kSequencerStart: return SequencerStart();
    case StepKind::kSequencerStop: return SequencerStop();
    case StepKind::kUtility: return RunUtility(s);
    case StepKind::kTransmit: return Transmit(s);
    case StepKind::kMode: return ChangeMode(s.value);
    case StepKind::kHostProgram: return HostProgram(s);
    case StepKind::kHostBankSelect: return HostBankSelect(s);
    case StepKind::kPanelSelect: return PanelSelect(s.target);
  }
}

void Runner::Settle() {
  const std::string stuck = world_.Settle();
  if (stuck.empty()) return;
  // What the step said may tell why (a lock or a file the instance could not make).
  std::vector<std::string> said;
  const std::string text = SaidOfTheStep(StderrTee::Get().Since(step_.stderrMark));
  for (size_t from = 0; from < text.size();) {
    const size_t end = std::min(text.find('\n', from), text.size());
    if (end > from) said.push_back("said: " + text.substr(from, std::min<size_t>(end - from, 160)));
    from = end + 1;
  }
  if (said.size() > 4) said.erase(said.begin(), said.end() - 4);  // the newest lines
  Break("stuck: " + stuck, said);
}

// ---- instances and the host's chunks ----

void Runner::ApplySelection(const Selection& s) {
  CSetupSectionImpl& setup = world_.Model().SetupSection();
  const auto set = [&](int32_t id, bool on) { setup.SetValueEx(id, on ? 1 : 0, kSetNotify | kSetForce, 0); };
  set(SetupId(kSetupAllSw), s.all);
  set(SetupId(kSetupProgSw), s.all || s.programs);
  for (int32_t b = 0; b < kSetupProgBankCount; ++b) set(SetupProgBankId(b), s.all || (s.programBanks & (1u << b)));
  set(SetupId(kSetupCombiSw), s.all || s.combinations);
  for (int32_t b = 0; b < kSetupCombiBankCount; ++b)
    set(SetupCombiBankId(b), s.all || (s.combinationBanks & (1u << b)));
  set(SetupId(kSetupMultiSw), s.all || s.songs);
  set(SetupId(kSetupDrumkitSw), s.all || s.drumKits);
  set(SetupId(kSetupArpPatSw), s.all || s.arpPatterns);
  set(SetupId(kSetupFavoriteSw), s.all || s.favorites);
}

// The instrument's records as they were before the step (a receive leaves them so; one the step
// changed is rule 1's to judge, not a record received), but its edit buffers as they are now.
Bytes Runner::InstrumentAsReceived() {
  Bytes theirs = step_.before[IndexOf(world_.Beside())];
  const Bytes now = InstrumentNow();
  for (const Record& r : AllRecords())
    if (IsEditBuffer(r.kind)) std::memcpy(theirs.data() + r.offset, now.data() + r.offset, static_cast<size_t>(r.size));
  return theirs;
}

void Runner::OpenInstance(Instrument beside) {
  world_.Open(beside);
  presetSong_.reset();
  waitingProject_.reset();
  beforeWaiting_.reset();
  toldRunning_ = false;
  oracle_.Forget();
  named_.clear();
}

void Runner::Synced(const Selection& selection) {
  const Bytes image = Image(), theirs = InstrumentAsReceived();
  const std::vector<bool> selected = RecordsOf(selection);
  const World::Disturbance d = world_.Disturbed();
  const bool disturbed = d.faultMet || d.cancelled;
  const auto& all = AllRecords();
  std::vector<std::string> missed;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!selected[i]) continue;
    const Content c = ContentOf(theirs, all[i]);
    oracle_.Set(i, disturbed ? Holding::Maybe(c) : Holding::Sure(c));
    if (!disturbed && !Same(all[i], image.data() + all[i].offset, c->data())) missed.push_back(RecordName(all[i]));
  }
  const size_t count = static_cast<size_t>(std::count(selected.begin(), selected.end(), true));
  Note(disturbed ? "a disturbed sync: the musician may lack any of the " + std::to_string(count) + " selected records"
                 : "synced " + std::to_string(count) + " selected records");
  // A sync that no fault or Cancel disturbed receives every record its selection names.
  BreakIf("the sync, undisturbed, left selected records unlike the instrument's:", Shortened(missed));
}

void Runner::ChunkLoaded(const Holdings& project) {
  const Bytes theirs = InstrumentAsReceived();
  const auto& all = AllRecords();
  for (size_t i = 0; i < all.size(); ++i)
    if (!oracle_.Had(i)) oracle_.Set(i, Holding::Maybe(ContentOf(theirs, all[i])));
  step_.restored = project;
}

bool Runner::ChunkWaits() { return toldRunning_ && world_.SimBeside().Mode() == kSequencerMode; }

void Runner::LoadWaitingProject() {
  Note("the chunk that waited has loaded");
  ChunkLoaded(*waitingProject_);
  waitingProject_.reset();
  beforeWaiting_.reset();
}

void Runner::NewInstance(const Step& s) {
  OpenInstance(s.beside);
  ApplySelection(s.selection);
  world_.Use();
  Settle();
  if (breaks_.empty()) Synced(s.selection);
}

void Runner::Restore(const Step& s) {
  const Saved& saved = saves_[static_cast<size_t>(s.item - 1)];
  OpenInstance(s.beside);
  if (!s.chunkFirst) {
    // A new instance syncs everything until the musician sets another selection.
    world_.Use();
    Settle();
    if (!breaks_.empty()) return;
    Synced(Selection{});
  }
  const Oracle before = oracle_;
  oracle_.GiveChunk(saved.had, saved.carried);
  if (!world_.SetChunk(saved.bytes, false)) {
    oracle_ = before;
    Break("setChunk refused the saved project");
    return;
  }
  if (s.chunkFirst) world_.Use();
  Settle();
  if (breaks_.empty()) ChunkLoaded(saved.had);
}

void Runner::GiveChunk(const Step& s) {
  const Saved& saved = saves_[static_cast<size_t>(s.item - 1)];
  const Bytes chunk = ChunkVariantOf(saved.bytes, s.variant, s.value);
  if (s.variant == ChunkVariant::kCutShort) {
    step_.mustSay = true;
    if (world_.SetChunk(chunk, false)) Break("a chunk cut short was taken");
    Settle();
    if (breaks_.empty() && !waitingProject_)
      BreakIf("a refused chunk changed the image:", oracle_.CheckRestored(Image(), nullptr, {}));
    return;
  }
  // A chunk read without its origin record, or with one it cannot trust, is said.
  step_.mustSay = s.variant != ChunkVariant::kAsSaved && s.variant != ChunkVariant::kOldVersion;
  const bool waits = ChunkWaits();
  const Oracle before = oracle_;
  // A chunk that waits is replaced by this one: its records never loaded.
  oracle_.GiveChunk(saved.had, saved.carried, waitingProject_ && beforeWaiting_ ? &*beforeWaiting_ : nullptr);
  if (!world_.SetChunk(chunk, false)) {
    oracle_ = before;
    Break("setChunk refused the saved project" +
          std::string(s.variant == ChunkVariant::kAsSaved ? "" : ", whose native file reads"));
    return;
  }
  Settle();
  if (!breaks_.empty()) return;
  if (waits) {
    waitingProject_ = saved.had;
    if (!beforeWaiting_) beforeWaiting_ = before;
    Note("the chunk waits for the sequencer's stop");
    return;
  }
  ChunkLoaded(saved.had);
}

void Runner::GiveTwoChunks(const Step& s) {
  const Saved& first = saves_[static_cast<size_t>(s.item - 1)];
  const Saved& second = saves_[static_cast<size_t>(s.second - 1)];
  const bool waits = ChunkWaits();
  const Oracle before = oracle_;
  // The second comes before the first could load: the first never loads, and leaves what there
  // was before it (or before a chunk that waited already).
  const Oracle& beforeBoth = waitingProject_ && beforeWaiting_ ? *beforeWaiting_ : before;
  if (!world_.SetChunk(first.bytes, false)) Break("setChunk refused the first saved project");
  oracle_.GiveChunk(first.had, first.carried, waitingProject_ && beforeWaiting_ ? &*beforeWaiting_ : nullptr);
  const Oracle beforeSecond = beforeBoth;
  oracle_.GiveChunk(second.had, second.carried, &beforeSecond);
  if (!world_.SetChunk(second.bytes, false)) {
    Break("setChunk refused the saved project");
    return;
  }
  Settle();
  if (!breaks_.empty()) return;
  if (waits) {
    waitingProject_ = second.had;
    if (!beforeWaiting_) beforeWaiting_ = before;
    Note("the chunks wait for the sequencer's stop");
    return;
  }
  ChunkLoaded(second.had);
}

void Runner::Save() {
  const Bytes chunk = world_.GetChunk(false);
  if (chunk.empty()) {
    Break("getChunk gave no project");
    return;
  }
  const Decoded decoded = DecodeChunk(chunk);
  BreakIf("the project lost what the musician has:", oracle_.CheckProject(decoded, ABankChunksRecords()));
  saves_.push_back({chunk, oracle_.Carried(decoded.carried), decoded.carried});
  std::vector<std::string> left;
  for (size_t i = 0; i < decoded.carried.size(); ++i)
    if (!decoded.carried[i]) left.push_back(RecordName(AllRecords()[i]));
  Note("save " + std::to_string(saves_.size()) + " carries " +
       std::to_string(std::count(decoded.carried.begin(), decoded.carried.end(), true)) + " records" +
       (left.empty() ? "" : ", not " + Listed(left)));
}

void Runner::SaveWhileAsked() {
  const Bytes chunk = world_.GetChunk(false);
  if (chunk.empty()) {
    Break("getChunk while a question was up gave no project");
    return;
  }
  const Decoded decoded = DecodeChunk(chunk);
  BreakIf("the project saved while a question was up lost what the musician has:",
          oracle_.CheckProject(decoded, ABankChunksRecords(), step_.inFlux));
  Note("saved while a question was up");
}

void Runner::SavePreset() {
  const Bytes chunk = world_.GetChunk(true);
  const Decoded decoded = DecodeChunk(chunk);
  if (!chunk.empty()) BreakIf("the preset lost what the musician has:", oracle_.CheckProject(decoded));
  presets_.push_back({chunk, oracle_.Carried(decoded.carried), decoded.carried});
  Note(chunk.empty() ? "no preset in this mode" : "preset " + std::to_string(presets_.size()));
}

void Runner::GivePreset(const Step& s) {
  const Saved& preset = presets_[static_cast<size_t>(s.item - 1)];
  if (preset.bytes.empty()) {
    Note("(that preset is empty: skipped)");
    return;
  }
  const Decoded decoded = DecodeChunk(preset.bytes);
  const Oracle before = oracle_;
  oracle_.GiveChunk(preset.had, decoded.carried);
  if (!world_.SetChunk(preset.bytes, true)) {
    oracle_ = before;
    Break("setChunk refused the saved preset");
    return;
  }
  if (decoded.fileType == Q52730::datafile::kMulti) {
    presetSong_ = std::make_shared<const Bytes>(decoded.image.begin() + img::kCurrentMultiOffset,
                                                decoded.image.begin() + img::kCurrentMultiOffset + img::kMultiSize);
    presetSongNumber_ = decoded.image[static_cast<size_t>(img::CurrentSoundRecordOffset(2) + 1)];
  }
  Settle();
}

void Runner::TakePresetSong() {
  const int32_t index = RecordIndex(RecordKind::kSong, 0, presetSongNumber_);
  if (index < 0) {
    presetSong_.reset();
    return;
  }
  const Record& r = AllRecords()[static_cast<size_t>(index)];
  const Bytes theirs = InstrumentNow();
  if (!std::equal(presetSong_->begin(), presetSong_->end(), theirs.begin() + r.offset)) return;
  presetSong_.reset();
  oracle_.Set(static_cast<size_t>(index), Holding::Sure(ContentOf(theirs, r)));
  Note("the preset's song is " + RecordName(r));
}

// ---- the musician's commands ----

void Runner::Receive(const Target& t) {
  CRemoteSynthImpl& m = world_.Model();
  const std::vector<int32_t> records = RecordsOf(t);
  step_.inFlux.assign(AllRecords().size(), false);
  for (int32_t r : records) step_.inFlux[static_cast<size_t>(r)] = true;
  const int32_t one = t.number;
  LinkStatus status = 0;
  bool ok = false;
  switch (t.kind) {
    case RecordKind::kProgram:
      ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 2, t.bank, t.bank < 0 ? -1 : one, kFlagStored, &status);
      break;
    case RecordKind::kCombination:
      ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 0, t.bank, t.bank < 0 ? -1 : one, kFlagStored, &status);
      break;
    case RecordKind::kSong:
      ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 4, one < 0 ? -1 : 0, one, kFlagStored, &status);
      break;
    case RecordKind::kCurrentProgram: ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 2, 0, 0, kFlagCurrent, &status); break;
    case RecordKind::kCurrentCombination:
      ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 0, 0, 0, kFlagCurrent, &status);
      break;
    case RecordKind::kCurrentMulti: ok = m.ExecuteCommand(Q52730::kCmdReceiveSounds, 4, 0, 0, kFlagCurrent, &status); break;
    case RecordKind::kDrumKit: ok = m.ExecuteCommand(Q52730::kCmdReceiveDrumKits, one, 0, 0, 0, &status); break;
    case RecordKind::kArpPattern:
      ok = m.ExecuteCommand(Q52730::kCmdReceiveArpPatterns, one < 0 ? -1 : one + kFirstUserPattern, 0, 0, 0, &status);
      break;
    case RecordKind::kFavorite: ok = m.ExecuteCommand(Q52730::kCmdReceiveFavorites, one, 0, 0, 0, &status); break;
    case RecordKind::kGlobal: ok = m.ExecuteCommand(Q52730::kCmdReceiveGlobal, 0, 0, 0, 0, &status); break;
  }
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "received" : "the receive failed");
  // Received, the musician has the instrument's records, newer than a chunk that waits; a receive
  // that failed may have taken some.
  const Bytes theirs = InstrumentAsReceived();
  for (int32_t r : records) {
    const size_t i = static_cast<size_t>(r);
    const Content c = ContentOf(theirs, AllRecords()[i]);
    if (ok) {
      oracle_.Set(i, Holding::Sure(c));
    } else {
      Holding h = oracle_.Had(i);
      oracle_.Set(i, h.Or(c));
    }
  }
}

void Runner::ReceiveAll() {
  LinkStatus status = 0;
  const bool ok = world_.Model().ExecuteCommand(Q52730::kCmdReceiveAll, 0, 0, 0, 0, &status);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "received" : "the receive failed");
  const Bytes theirs = InstrumentAsReceived();
  for (size_t r = 0; r < AllRecords().size(); ++r) {
    const Content c = ContentOf(theirs, AllRecords()[r]);
    if (ok) {
      oracle_.Set(r, Holding::Sure(c));
    } else {
      Holding h = oracle_.Had(r);
      oracle_.Set(r, h.Or(c));
    }
  }
}

void Runner::Write(const Target& slot) {
  CRemoteSynthImpl& m = world_.Model();
  const bool programs = slot.kind == RecordKind::kProgram;
  const size_t at = At(slot.kind, slot.bank, slot.number);
  const size_t current = At(programs ? RecordKind::kCurrentProgram : RecordKind::kCurrentCombination);
  const Record& buffer = AllRecords()[current];
  // What may land in the slot, and go out as the edit buffer: the musician's edit buffer (when
  // they have one), or the instrument's own (its write request stores what it holds).
  const Content theirs = ContentOf(step_.before[IndexOf(world_.Beside())], buffer);
  std::vector<Shape> offered(oracle_.Had(current).ways.begin(), oracle_.Had(current).ways.end());
  // While a chunk waits, the editor shows the buffer as it was before the chunk came.
  if (beforeWaiting_)
    for (const Content& c : beforeWaiting_->Had(current).ways) offered.emplace_back(c);
  offered.emplace_back(theirs);
  // A name the musician gave the instrument's sound, which they never had whole: its sound under
  // that name.
  if (const Content renamed = NamedByTheMusician(current, theirs)) offered.emplace_back(renamed);
  step_.offered[at] = step_.offered[current] = offered;
  step_.inFlux.assign(AllRecords().size(), false);
  step_.inFlux[at] = step_.inFlux[current] = true;
  // The category the write dialog shows for the sound.
  const uint8_t* image = m.GetImage();
  const int32_t category =
      programs ? image[img::kCurrentProgramOffset + img::kProgramCategoryByte] & 0x1F
               : image[img::kCurrentCombinationOffset + img::kCombinationCategoryByte] & 0x1F;
  LinkStatus status = 0;
  const bool ok = m.ExecuteCommand(Q52730::kCmdWriteSound, programs ? 2 : 0, slot.bank, slot.number, category, &status);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "written" : "the write failed");
  // The musician has what the instrument stored, of what the step offered, even when the write
  // failed after the instrument took it; a slot that holds another is rule 1's break, and the
  // musician keeps what they had.
  const Bytes stored = InstrumentNow();
  const Record& r = AllRecords()[at];
  for (const Shape& c : offered)
    if (c.Matches(r, stored.data() + r.offset)) {
      const Content written = ContentOf(stored, r);
      oracle_.Set(at, Holding::Sure(written));
      if (ok) {
        oracle_.Set(current, Holding::Sure(written));
        named_.erase(current);
      } else {
        Holding h = oracle_.Had(current);
        oracle_.Set(current, h.Or(written));
      }
      if (!ok) Note("the instrument's slot holds what was written");
      return;
    }
}

void Runner::Edit(const Step& s) {
  CRemoteSynthImpl& m = world_.Model();
  const std::string name = "Edit " + std::to_string(s.value);
  size_t record = At(RecordKind::kCurrentProgram);
  Q52730::ISection* section = nullptr;
  int32_t id = kNameId;
  const auto array = [](Q52730::ISection* sec) { return dynamic_cast<Q52730::IGlobalArraySection*>(sec); };
  switch (s.edit) {
    case EditKind::kProgramLevel:
      section = m.GetSoundSection(kProgramMode);
      id = kLevelId;
      break;
    case EditKind::kProgramName: section = m.GetSoundSection(kProgramMode); break;
    case EditKind::kCombinationName:
      record = At(RecordKind::kCurrentCombination);
      section = m.GetSoundSection(kCombinationMode);
      break;
    case EditKind::kMasterTune:
      record = At(RecordKind::kGlobal);
      section = m.GetGlobalSection();
      id = global_id::kMasterTune;
      break;
    case EditKind::kSongName:
      record = At(RecordKind::kCurrentMulti);
      section = m.GetSoundSection(kSequencerMode);
      break;
    case EditKind::kDrumKitName:
      record = At(RecordKind::kDrumKit, 0, s.target.number);
      section = m.GetDrumKitSection();
      if (array(section)) array(section)->Select(s.target.number, 0);
      break;
    case EditKind::kPatternName:
      record = At(RecordKind::kArpPattern, 0, s.target.number);
      section = m.GetArpPatternSection();
      ChoosePattern(s.target.number + kFirstUserPattern);
      break;
    case EditKind::kFavoriteChannel:
      // The favorites page is favorites mode's; its choice of a favorite selects it on the instrument.
      if (!InMode(kFavoritesMode)) return;
      record = At(RecordKind::kFavorite, 0, s.target.number);
      section = m.GetFavoriteSection();
      id = favorite_id::kChannel;
      if (array(section)) array(section)->Select(s.target.number, 0);
      break;
  }
  CParamRow row;
  if (!section || !section->GetParamInfo(id, row)) {
    Note("(no such section: skipped)");
    return;
  }
  const auto* text = dynamic_cast<const IAccessorS*>(row.accessor);
  const auto* number = dynamic_cast<const IAccessorI*>(row.accessor);
  const int32_t value = std::clamp(s.value, row.minimum, row.maximum);
  if (text)
    section->SetValueText(id, name.c_str());
  else
    section->SetValue(id, s.value);
  // The musician's record with the field the edit wrote. A record the musician never had stays
  // the instrument's, which the editor never had; a name given to an edit buffer goes with it to
  // a Write.
  const Holding had = oracle_.Had(record);
  if (!had || (row.flags & kLocalRowFlags) || (!text && !number)) {
    if (!had) Note("an edit of a record the musician never had");
    if (!had && text && IsEditBuffer(AllRecords()[record].kind)) named_[record] = name;
    Settle();
    return;
  }
  const auto write = [&](Bytes& copy) {
    if (text)
      text->SetString(copy.data(), static_cast<uint32_t>(row.offset), name.c_str());
    else
      number->SetValue(copy.data(), static_cast<uint32_t>(row.offset), value);
  };
  EditHeld(record, write);
  // The current multi is the settings of the song the sequencer has: that song holds the edit
  // once the editor stores the multi there (a transmission of the songs), and until then its own.
  if (s.edit == EditKind::kSongName) {
    const int32_t song = RecordIndex(RecordKind::kSong, 0, world_.Song(world_.Beside()));
    if (song >= 0) EditHeld(static_cast<size_t>(song), write, true);
  }
  Settle();
}

void Runner::EditHeld(size_t record, const std::function<void(Bytes&)>& write, bool orAsItWas) {
  const Holding had = oracle_.Had(record);
  Holding edited = orAsItWas ? had : Holding{};
  edited.orNone = had.orNone;
  const auto edit = [&](const Content& c) {
    Bytes copy = *c;
    write(copy);
    edited.Or(std::make_shared<const Bytes>(std::move(copy)));
  };
  for (const Content& c : had.ways) edit(c);
  // While a chunk waits, the editor shows the record as it was before the chunk came.
  if (beforeWaiting_)
    for (const Content& c : beforeWaiting_->Had(record).ways) edit(c);
  if (had) oracle_.Set(record, edited);
}

void Runner::ChoosePattern(int32_t pattern) {
  CRemoteSynthImpl& m = world_.Model();
  auto* patterns = dynamic_cast<Q52730::IGlobalArraySection*>(m.GetArpPatternSection());
  if (!patterns) return;
  // The pattern page edits the current sound's pattern: choosing one sets the sound's pattern
  // field, as on the instrument.
  const int mode = world_.SimBeside().Mode();
  const std::optional<RecordKind> owner = ProgramModeOf(mode)       ? std::optional(RecordKind::kCurrentProgram)
                                          : CombinationModeOf(mode) ? std::optional(RecordKind::kCurrentCombination)
                                          : mode == kSequencerMode  ? std::optional(RecordKind::kCurrentMulti)
                                                                    : std::nullopt;
  CParamRow row;
  const auto* number = owner && m.GetGlobalSection() && m.GetGlobalSection()->GetParamInfo(global_id::kArpPattern, row)
                           ? dynamic_cast<const IAccessorI*>(row.accessor)
                           : nullptr;
  patterns->SelectIndex(pattern);
  if (!number) return;
  const auto write = [&](Bytes& copy) { number->SetValue(copy.data(), static_cast<uint32_t>(row.offset), pattern); };
  EditHeld(At(*owner), write);
  // The current multi's pattern is its song's once the editor stores the multi there.
  if (*owner == RecordKind::kCurrentMulti) {
    const int32_t song = RecordIndex(RecordKind::kSong, 0, world_.Song(world_.Beside()));
    if (song >= 0) EditHeld(static_cast<size_t>(song), write, true);
  }
}

std::vector<Content> Runner::StartsOf(size_t record) {
  const Holding& h = oracle_.Had(record);
  std::vector<Content> out = h.ways;
  if (!h.orNone) return out;
  const Content theirs = ContentOf(step_.before[IndexOf(world_.Beside())], AllRecords()[record]);
  out.push_back(theirs);
  if (const Content renamed = NamedByTheMusician(record, theirs)) out.push_back(renamed);
  return out;
}

Content Runner::NamedByTheMusician(size_t record, const Content& theirs) {
  const auto named = named_.find(record);
  if (!oracle_.Had(record).orNone || named == named_.end()) return nullptr;
  const RecordKind kind = AllRecords()[record].kind;
  const int32_t mode = kind == RecordKind::kCurrentProgram       ? kProgramMode
                       : kind == RecordKind::kCurrentCombination ? kCombinationMode
                                                                 : kSequencerMode;
  CParamRow row;
  Q52730::ISection* section = world_.Model().GetSoundSection(mode);
  const auto* text = section && section->GetParamInfo(kNameId, row) ? dynamic_cast<const IAccessorS*>(row.accessor) : nullptr;
  if (!text) return nullptr;
  Bytes renamed = *theirs;
  text->SetString(renamed.data(), static_cast<uint32_t>(row.offset), named->second.c_str());
  return std::make_shared<const Bytes>(std::move(renamed));
}

void Runner::RunUtility(const Step& s) {
  CRemoteSynthImpl& m = world_.Model();
  const UtilityCall call = CallOf(s);
  if (call.mode >= 0 && !InMode(call.mode)) return;
  if (call.kit >= 0)
    if (auto* kits = dynamic_cast<Q52730::IGlobalArraySection*>(m.GetDrumKitSection())) kits->Select(call.kit, 0);
  if (call.pattern >= 0) ChoosePattern(call.pattern);
  if (call.step >= 0) m.Sections().arpPattern->SetCurrentStep(call.step);
  const World::Slot playing = world_.Playing(world_.Beside(), true);
  const std::vector<UtilityResult> results =
      ResultsOf(s, [this](size_t r) { return StartsOf(r); }, playing.bank, playing.number, world_.Song(world_.Beside()));
  step_.inFlux.assign(AllRecords().size(), false);
  for (const UtilityResult& r : results) {
    step_.offered[r.record] = r.shapes;
    step_.inFlux[r.record] = true;
  }
  LinkStatus status = 0;
  const bool ok = m.ExecuteCommand(call.command, call.a1, call.a2, call.a3, call.a4, &status);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "done" : "the utility failed or was refused");
  // The musician has what the instrument took of what the utility may leave; what went nowhere
  // (a failure, or data the utility does not send) they have as the editor shows it, where it is
  // what the utility may leave.
  const Bytes now = InstrumentNow(), image = Image();
  for (const UtilityResult& u : results) {
    const Record& r = AllRecords()[u.record];
    std::optional<Bytes> observed;
    if (IsEditBuffer(r.kind)) {
      observed = world_.LastSentInto(world_.Beside(), r.kind == RecordKind::kCurrentProgram       ? 0
                                                      : r.kind == RecordKind::kCurrentCombination ? 1
                                                                                                  : 2);
    } else if (!Same(r, now.data() + r.offset, step_.before[IndexOf(world_.Beside())].data() + r.offset)) {
      observed = Bytes(now.begin() + r.offset, now.begin() + r.offset + r.size);
    }
    const auto fits = [&](const uint8_t* bytes) {
      return std::any_of(u.shapes.begin(), u.shapes.end(), [&](const Shape& sh) { return sh.Matches(r, bytes); });
    };
    if (observed && observed->size() == static_cast<size_t>(r.size) && fits(observed->data())) {
      oracle_.Set(u.record, Holding::Sure(std::make_shared<const Bytes>(*observed)));
    } else if (!observed && fits(image.data() + r.offset) && !oracle_.Had(u.record).Matches(r, image.data() + r.offset)) {
      Holding h = oracle_.Had(u.record);
      if (ok && !h.orNone) h.ways.clear();
      oracle_.Set(u.record, h.Or(ContentOf(image, r)));
    }
  }
  // What the utility read that the musician may lack, the editor may have received from the
  // instrument first: the musician may have the instrument's.
  for (const size_t read : ReadRecordsOf(s, world_.Song(world_.Beside()))) {
    if (!oracle_.Had(read).orNone || step_.inFlux[read]) continue;
    Holding h = oracle_.Had(read);
    oracle_.Set(read, h.Or(ContentOf(step_.before[IndexOf(world_.Beside())], AllRecords()[read])));
  }
  // The current multi is the settings of the song the sequencer has: that song holds the
  // utility's result once the editor stores the multi there (a transmission of the songs).
  const size_t multi = At(RecordKind::kCurrentMulti);
  const int32_t song = RecordIndex(RecordKind::kSong, 0, world_.Song(world_.Beside()));
  const bool multiWritten =
      std::any_of(results.begin(), results.end(), [&](const UtilityResult& u) { return u.record == multi; });
  if (!multiWritten || song < 0) return;
  Holding stored = oracle_.Had(static_cast<size_t>(song));
  const std::vector<Content> songs = stored.ways;
  for (const Content& settings : oracle_.Had(multi).ways)
    for (const Content& own : songs) {
      Bytes b = *own;
      std::memcpy(b.data(), settings->data(), static_cast<size_t>(img::kMultiSize));
      stored.Or(std::make_shared<const Bytes>(std::move(b)));
    }
  oracle_.Set(static_cast<size_t>(song), stored);
}

void Runner::Transmit(const Step& s) {
  CRemoteSynthImpl& m = world_.Model();
  const Target& t = s.target;
  const int32_t write = s.store ? kFlagWrite : 0;
  LinkStatus status = 0;
  bool ok = false;
  if (t.allData) {
    ok = m.ExecuteCommand(Q52730::kCmdTransmitAll, 0, 0, 0, 0, &status);
  } else {
    switch (t.kind) {
      case RecordKind::kProgram:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 2, t.bank, t.bank < 0 ? -1 : t.number, kFlagStored | write, &status);
        break;
      case RecordKind::kCombination:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 0, t.bank, t.bank < 0 ? -1 : t.number, kFlagStored | write, &status);
        break;
      case RecordKind::kSong:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 4, 0, t.number, kFlagStored | write, &status);
        break;
      case RecordKind::kCurrentProgram:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 2, 0, 0, kFlagCurrent, &status);
        break;
      case RecordKind::kCurrentCombination:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 0, 0, 0, kFlagCurrent, &status);
        break;
      case RecordKind::kCurrentMulti:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitSounds, 4, 0, 0, kFlagCurrent, &status);
        break;
      case RecordKind::kDrumKit:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitDrumKits, t.number, write, 0, 0, &status);
        break;
      case RecordKind::kArpPattern:
        ok = m.ExecuteCommand(s.store ? Q52730::kCmdWriteArpPatterns : Q52730::kCmdTransmitArpPatterns,
                              t.number < 0 ? -1 : t.number + kFirstUserPattern, 0, 0, 0, &status);
        break;
      case RecordKind::kFavorite:
        ok = m.ExecuteCommand(Q52730::kCmdTransmitFavorites, t.number, write, 0, 0, &status);
        break;
      case RecordKind::kGlobal: ok = m.ExecuteCommand(Q52730::kCmdTransmitGlobal, 0, 0, 0, 0, &status); break;
    }
  }
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "transmitted" : "the transmit failed");
}

bool Runner::InMode(int32_t mode) {
  const auto in = [&] {
    const int now = world_.SimBeside().Mode();
    return now == mode || (mode == kProgramMode && ProgramModeOf(now)) || (mode == kCombinationMode && CombinationModeOf(now));
  };
  if (in()) return true;
  world_.Model().SetMode(mode);
  Settle();
  if (!breaks_.empty()) return false;
  if (in()) return true;
  Note("(the instrument did not change to that mode: skipped)");
  return false;
}

void Runner::ChangeMode(int32_t mode) {
  world_.Model().SetMode(mode);
  Settle();
}

void Runner::Selected(bool programs, int32_t bank, int32_t number) {
  const size_t buffer = At(programs ? RecordKind::kCurrentProgram : RecordKind::kCurrentCombination);
  const Bytes now = InstrumentNow();
  Holding h = Holding::Maybe(ContentOf(now, AllRecords()[buffer]));
  if (bank >= 0) {
    const int32_t slot = RecordIndex(programs ? RecordKind::kProgram : RecordKind::kCombination, bank, number);
    if (slot >= 0)
      for (const Content& c : oracle_.Had(static_cast<size_t>(slot)).ways) h.Or(c);
  }
  oracle_.Set(buffer, h);
}

void Runner::HostProgram(const Step& s) {
  const int mode = world_.SimBeside().Mode();
  const bool programs = ProgramModeOf(mode);
  const World::Slot playing = world_.Playing(world_.Beside(), programs);
  const int32_t program = s.value < 0 ? world_.GetProgram() : s.value;
  world_.SetProgram(program);
  Settle();
  if (!breaks_.empty()) return;
  Note("effSetProgram(" + std::to_string(program) + ")");
  // The host asks for the program that plays (one effGetProgram named, or its number): no
  // program change, and the musician keeps the edit buffer. Another is a program change.
  if (s.value < 0 || program == playing.number || !(programs || CombinationModeOf(mode))) return;
  Selected(programs, playing.bank, program);
}

void Runner::HostBankSelect(const Step& s) {
  const int mode = world_.SimBeside().Mode();
  const bool programs = ProgramModeOf(mode);
  const World::Slot before = world_.Playing(world_.Beside(), programs);
  const uint8_t n = world_.SimBeside().Channel();
  world_.SendHostMidi({{static_cast<uint8_t>(0xB0 | n), 0x00, static_cast<uint8_t>(s.second & 0x7F)},
                       {static_cast<uint8_t>(0xB0 | n), 0x20, static_cast<uint8_t>(s.target.bank & 0x7F)},
                       {static_cast<uint8_t>(0xC0 | n), static_cast<uint8_t>(s.value & 0x7F), 0}});
  Settle();
  if (!breaks_.empty()) return;
  const World::Slot after = world_.Playing(world_.Beside(), programs);
  if (after == before || !(programs || CombinationModeOf(mode))) return;
  Note("the instrument plays another sound");
  Selected(programs, after.bank, after.number);
}

void Runner::SaveFile(const Target& t) {
  const FileKind kind = FileKindOf(t);
  SavedFile file;
  file.path = world_.Folder() + "/file-" + std::to_string(files_.size() + 1);
  file.bank = kind.bank;
  file.saved = world_.Model().SaveFile(file.path, kind.type, kind.bank);
  if (file.saved) {
    const Decoded decoded = DecodeFile(file.path, file.bank);
    if (!decoded.ok) {
      Break("a file this editor saved does not read: " + decoded.error);
      return;
    }
    BreakIf("the file lost what the musician has:", oracle_.CheckProject(decoded));
    file.had = oracle_.Carried(decoded.carried);
  }
  files_.push_back(file);
  Note((file.saved ? "file " : "not saved: file ") + std::to_string(files_.size()));
}

void Runner::LoadFile(const Step& s) {
  const SavedFile& file = files_[static_cast<size_t>(s.item - 1)];
  if (!file.saved) {
    Note("(that file was not saved: skipped)");
    return;
  }
  const Decoded decoded = DecodeFile(file.path, file.bank);
  if (!decoded.ok) {
    Break("a file this editor saved does not read: " + decoded.error);
    return;
  }
  // The musician's records of the file: those they had as it was saved. The others it holds are
  // placeholders (what the editor held for records it never had), never the musician's. A record
  // equal to its kind's template the editor may take for one.
  const auto& all = AllRecords();
  Holdings loaded(all.size());
  size_t placeholders = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!decoded.carried[i]) continue;
    const Content c = ContentOf(decoded.image, all[i]);
    if (i >= file.had.size() || !file.had[i].Matches(all[i], c->data())) {
      ++placeholders;
      continue;
    }
    const uint8_t* initial = TemplateOf(all[i].kind);
    loaded[i] = initial && std::equal(c->begin(), c->end(), initial) ? Holding::Maybe(c) : Holding::Sure(c);
    step_.offered[i] = {c};
  }
  // A bank loaded that holds the sound the instrument plays: its edit buffer may take it.
  for (const bool programs : {true, false}) {
    const World::Slot playing = world_.Playing(world_.Beside(), programs);
    const int32_t slot = playing.bank < 0 ? -1 : RecordIndex(programs ? RecordKind::kProgram : RecordKind::kCombination,
                                                             playing.bank, playing.number);
    const size_t buffer = At(programs ? RecordKind::kCurrentProgram : RecordKind::kCurrentCombination);
    if (slot >= 0 && loaded[static_cast<size_t>(slot)])
      step_.offered[buffer].push_back(loaded[static_cast<size_t>(slot)].ways.front());
  }
  step_.inFlux = decoded.carried;
  if (placeholders) Note(std::to_string(placeholders) + " records of the file are placeholders, not the musician's");
  const bool ok = world_.Model().LoadFile(file.path, file.bank);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "loaded" : "the load failed");
  for (size_t i = 0; i < all.size(); ++i) {
    if (!loaded[i]) continue;
    if (ok) {
      oracle_.Set(i, loaded[i]);
    } else {
      Holding h = oracle_.Had(i);
      oracle_.Set(i, h.Or(loaded[i].ways.front()));
    }
  }
  for (const bool programs : {true, false}) {
    const size_t buffer = At(programs ? RecordKind::kCurrentProgram : RecordKind::kCurrentCombination);
    if (!step_.offered[buffer].empty() && !decoded.carried[buffer]) {
      Holding h = oracle_.Had(buffer);
      oracle_.Set(buffer, h.Or(step_.offered[buffer].front().base));
    }
  }
}

// ---- the instrument ----

void Runner::PanelChange(const Target& t) {
  const Instrument at = world_.Beside();
  step_.panel = at;
  const std::string name = "Panel " + std::to_string(++panelEdits_);
  const size_t n = static_cast<size_t>(t.number), bank = static_cast<size_t>(t.bank);
  world_.Sim(at).WithMemory([&](plimb2sim::SimMemory& m) {
    switch (t.kind) {
      case RecordKind::kProgram: plimb2sim::PatternName(m.Program(bank, n), name); break;
      case RecordKind::kCombination: plimb2sim::PatternName(m.Combination(bank, n), name); break;
      case RecordKind::kDrumKit: plimb2sim::PatternName(m.DrumKit(n), name); break;
      case RecordKind::kArpPattern: plimb2sim::PatternName(m.ArpPattern(n), name); break;
      case RecordKind::kSong: plimb2sim::PatternName(m.multis[n].data, name); break;
      case RecordKind::kFavorite: m.Favorite(n)[3] = static_cast<uint8_t>((m.Favorite(n)[3] + 1) & 0x7F); break;
      default: break;
    }
  });
}

void Runner::PanelDump(int32_t bank) {
  world_.SimBeside().SendProgramBankDump(static_cast<uint8_t>(bank));
  Settle();
  if (!breaks_.empty()) return;
  // What the panel sends is the musician's: the editor takes it, newer than a chunk that waits.
  const Bytes theirs = InstrumentNow();
  for (int32_t r : RecordsOf(Target{RecordKind::kProgram, bank, -1, false}))
    oracle_.Set(static_cast<size_t>(r), Holding::Sure(ContentOf(theirs, AllRecords()[static_cast<size_t>(r)])));
}

void Runner::PanelSelect(const Target& t) {
  const bool programs = t.kind == RecordKind::kProgram;
  plimb2sim::CSimInstrument& sim = world_.SimBeside();
  const int mode = sim.Mode();
  if (programs ? !ProgramModeOf(mode) : !CombinationModeOf(mode)) {
    sim.SendModeChange(static_cast<uint8_t>(programs ? kProgramMode : kCombinationMode));
    Settle();
    if (!breaks_.empty()) return;
  }
  sim.SelectOnPanel(0, static_cast<uint8_t>(t.bank), static_cast<uint8_t>(t.number));
  Settle();
  if (breaks_.empty()) Selected(programs, t.bank, t.number);
}

void Runner::SequencerStart() {
  CRemoteSynthImpl& m = world_.Model();
  if (!InMode(kSequencerMode)) return;
  world_.SimBeside().SendShort({0xFA});
  if (!world_.PumpUntil([&] { return m.IsSequencerRunning(); }, 20000)) Note("the sequencer start did not arrive");
  Settle();
  toldRunning_ = true;
}

void Runner::SequencerStop() {
  CRemoteSynthImpl& m = world_.Model();
  world_.SimBeside().SendShort({0xFC});
  world_.PumpUntil([&] { return !m.IsSequencerRunning(); }, 20000);
  toldRunning_ = false;
  Settle();
  if (breaks_.empty() && waitingProject_) LoadWaitingProject();
}

// ---- the checks after each step ----

void Runner::CheckAfter() {
  const World::Disturbance d = world_.TakeDisturbance();
  const std::string said = SaidOfTheStep(StderrTee::Get().Since(step_.stderrMark));
  // Rule 1, on each instrument: what changed is what the musician has (or what the step offered);
  // the instrument that no instance stood beside keeps what it had.
  for (Instrument i : {Instrument::kX, Instrument::kY}) {
    if (step_.panel == i) continue;
    const Bytes after = world_.Sim(i).Memory().ToImage();
    if (i == world_.Beside() && world_.HasInstance()) {
      BreakIf(std::string("instrument ") + NameOf(i) + " got records the musician did not have:",
              oracle_.CheckSent(step_.before[IndexOf(i)], after, step_.offered));
    } else {
      Oracle untouched;  // no instance beside it: nothing may change
      untouched.Forget();
      BreakIf(std::string("instrument ") + NameOf(i) + " changed with no instance beside it:",
              untouched.CheckSent(step_.before[IndexOf(i)], after, {}));
    }
    const std::vector<std::string> violations = world_.Sim(i).Violations();
    const bool cancelledSend = d.cancelled && !d.cancelledReceive && i == world_.Beside();
    for (size_t v = violationsSeen_[IndexOf(i)]; v < violations.size(); ++v) {
      if (cancelledSend && EndedEarly(violations[v])) {
        Note(std::string("instrument ") + NameOf(i) + " refused a dump the Cancel ended: " + violations[v]);
        continue;
      }
      Break(std::string("instrument ") + NameOf(i) + " saw a malformed message: " + violations[v]);
    }
    violationsSeen_[IndexOf(i)] = violations.size();
  }
  // After a restore: the image holds what the musician has; undisturbed, the instrument holds
  // the project's records too. Answers that only came late may have been waited out: where they
  // were not, the restore stopped.
  const bool disturbed = (d.faultMet && !d.onlyLate) || d.cancelled;
  bool stoppedLate = false;
  if (step_.restored && world_.HasInstance()) {
    const Bytes image = Image(), theirs = InstrumentNow();
    const bool late = d.faultMet && !disturbed;
    BreakIf(std::string(disturbed || late ? "after a disturbed restore, the project's records are not where they belong:"
                                          : "after the restore, the project's records are not where they belong:"),
            oracle_.CheckRestored(image, disturbed || late ? nullptr : &theirs, *step_.restored));
    stoppedLate = late && !oracle_.ProjectOn(theirs, *step_.restored);
  }
  // Rule 1 on the edit buffers: the instrument selects into them itself, so what the editor sent
  // into them is judged, as it went out.
  for (const World::CurrentDump& dump : world_.TakeCurrentDumps()) {
    const RecordKind kind = dump.buffer == 0   ? RecordKind::kCurrentProgram
                            : dump.buffer == 1 ? RecordKind::kCurrentCombination
                                               : RecordKind::kCurrentMulti;
    BreakIf(std::string("the editor sent instrument ") + NameOf(dump.to) + " an edit buffer the musician did not have:",
            oracle_.CheckSentBuffer(At(kind), dump.data, step_.before[IndexOf(dump.to)], step_.offered));
  }
  // Rule 3: a refused or cancelled transmission, or a refused or damaged chunk, is said on
  // standard error, whatever boxes were shown (a Retry question says nothing of what was not
  // done). A transmission that Retry got across in the end needs no word; a command that failed
  // tells its caller (the page or menu that ran it shows the failure). A Cancel that met a
  // request stopped a receive: the project's records stay where they were, in the image and on
  // the instrument, and the musician, who pressed it, is told nothing.
  // Every question a Retry question answered Retry: the transmission went on, after a Cancel in
  // its progress window too, until it got across (or another question came).
  const bool recovered = step_.retried;
  const bool stopped = d.dumpFailed || stoppedLate || (d.cancelled && !d.cancelledReceive);
  const bool mustTell = step_.mustSay || (stopped && !recovered && !step_.commandFailed);
  if (mustTell && !SaysAFailure(said, step_.mustSay))
    Break(step_.mustSay  ? "a refused, damaged or newer chunk was not said on standard error"
          : step_.command ? "a refused or cancelled transmission was reported as done, and nothing was said"
                          : "a refused or cancelled transmission was not said on standard error");
  if (d.faultMet) Note("a fault met its message");
  if (d.cancelled)
    Note(std::string("Cancel pressed in the progress window (") + (d.cancelledReceive ? "a receive" : "a transmission") +
         ", showing \"" + d.cancelledIn.substr(0, d.cancelledIn.find('\n')) + "\")");
}

}  // namespace scenario
