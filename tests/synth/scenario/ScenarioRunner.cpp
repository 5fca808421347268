#include "tests/synth/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "files/DataFileTypes.h"
#include "model/GlobalTable.h"
#include "model/ImageLayout.h"
#include "model/Section.h"
#include "tests/synth/scenario/StderrTee.h"
#include "toolkit/GsvMessageBox.h"
#include "tools/plimb2-sim/SimPattern.h"

namespace scenario {

namespace img = Q52730::image;

namespace {

constexpr int32_t kFlagCurrent = 1, kFlagStored = 2;
constexpr int32_t kLevelId = 0x010C;           // a program's mixer level, as its page edits it
constexpr int32_t kNameId = static_cast<int32_t>(0xFFFF0000);  // a sound's name
constexpr size_t kAnswers = 64;                // answers a step's questions can take

size_t IndexOf(Instrument i) { return i == Instrument::kX ? 0 : 1; }
const char* NameOf(Instrument i) { return i == Instrument::kX ? "X" : "Y"; }

// A few names of a list, and how many more.
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < 4; ++i) out += (i ? ", " : "") + names[i];
  return names.size() > 4 ? out + " and " + std::to_string(names.size() - 4) + " more" : out;
}

bool Needs(StepKind k) { return k != StepKind::kNewInstance; }

// The chunk as an older or newer version wrote it, or damaged.
Bytes Variant(const Bytes& chunk, ChunkVariant v) {
  if (v == ChunkVariant::kAsSaved || chunk.size() < 8) return chunk;
  // The native header gives the file's length behind its first 8 bytes; the rest is this
  // version's own record.
  const size_t native = 8 + (size_t{chunk[4]} << 24 | size_t{chunk[5]} << 16 | size_t{chunk[6]} << 8 | chunk[7]);
  Bytes out = chunk;
  switch (v) {
    case ChunkVariant::kOldVersion: out.resize(std::min(native, chunk.size())); break;
    case ChunkVariant::kNewerRecord:
      // The record ends in a version byte and an 8-byte tag: a version this one does not know.
      if (chunk.size() > native + 9) out[chunk.size() - 9] = 0x7F;
      break;
    case ChunkVariant::kCutShort: out.resize(std::min(native, chunk.size()) / 2); break;
    case ChunkVariant::kAsSaved: break;
  }
  return out;
}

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
  for (size_t from = 0; from < said.size();) {
    const size_t end = std::min(said.find('\n', from), said.size());
    if (says(said.substr(from, end - from), chunk ? kChunk : kTransmission)) return true;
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

Runner::Runner() { oracle_.Forget(); }

Bytes Runner::Image() {
  const uint8_t* image = world_.Model().GetImage();
  return Bytes(image, image + img::kImageSize);
}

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
  if (breaks_.empty() && presetSong_ && world_.HasInstance()) TakePresetSong();
  if (breaks_.empty()) CheckAfter();
  if (world_.HasInstance() && world_.Model().IsConnected()) oracle_.SeenOn(world_.SimBeside().Memory().ToImage());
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
  const Bytes now = world_.SimBeside().Memory().ToImage();
  for (const Record& r : AllRecords())
    if (IsEditBuffer(r.kind)) std::memcpy(theirs.data() + r.offset, now.data() + r.offset, static_cast<size_t>(r.size));
  return theirs;
}

Selection Runner::SelectionOfTheInstance() {
  CSetupSectionImpl& setup = world_.Model().SetupSection();
  const auto on = [&](int32_t id) { return setup.GetValue(id) != 0; };
  Selection s;
  s.all = on(SetupId(kSetupAllSw));
  s.programs = on(SetupId(kSetupProgSw));
  for (int32_t b = 0; b < kSetupProgBankCount; ++b)
    if (on(SetupProgBankId(b))) s.programBanks = static_cast<uint16_t>(s.programBanks | 1u << b);
  s.combinations = on(SetupId(kSetupCombiSw));
  for (int32_t b = 0; b < kSetupCombiBankCount; ++b)
    if (on(SetupCombiBankId(b))) s.combinationBanks = static_cast<uint8_t>(s.combinationBanks | 1u << b);
  s.songs = on(SetupId(kSetupMultiSw));
  s.drumKits = on(SetupId(kSetupDrumkitSw));
  s.arpPatterns = on(SetupId(kSetupArpPatSw));
  s.favorites = on(SetupId(kSetupFavoriteSw));
  return s;
}

void Runner::TakeSynced() {
  const Selection selection = SelectionOfTheInstance();
  const Bytes image = Image(), theirs = InstrumentAsReceived();
  const std::vector<bool> selected = RecordsOf(selection);
  const auto& all = AllRecords();
  size_t taken = 0;
  std::vector<std::string> missed;
  for (size_t i = 0; i < all.size(); ++i) {
    if (!selected[i]) continue;
    if (!Same(all[i], image.data() + all[i].offset, theirs.data() + all[i].offset)) {
      missed.push_back(RecordName(all[i]));
      continue;
    }
    oracle_.Take(i, image);
    ++taken;
  }
  Note("synced " + std::to_string(taken) + " of " + std::to_string(std::count(selected.begin(), selected.end(), true)) +
       " selected records" + (missed.empty() ? "" : "; not the same as the instrument's: " + Listed(missed)));
  // A sync that no fault or Cancel disturbed receives every record its selection names.
  const World::Disturbance d = world_.Disturbed();
  if (!d.faultMet && !d.cancelled && !missed.empty())
    Break("the sync, undisturbed, left selected records unlike the instrument's:", Shortened(missed));
}

void Runner::TakeReceivedGaps() {
  const Bytes image = Image(), theirs = InstrumentAsReceived();
  const auto& all = AllRecords();
  std::vector<std::string> taken;
  // An edit buffer the editor sent into holds what it sent, not what it received: that is judged.
  const auto sentInto = [&](RecordKind kind) {
    const uint8_t buffer = kind == RecordKind::kCurrentProgram ? 0 : kind == RecordKind::kCurrentCombination ? 1 : 2;
    return IsEditBuffer(kind) && world_.SentIntoBuffer(world_.Beside(), buffer);
  };
  for (size_t i = 0; i < all.size(); ++i) {
    if (oracle_.Had(i) || !Same(all[i], image.data() + all[i].offset, theirs.data() + all[i].offset)) continue;
    if (sentInto(all[i].kind)) continue;
    oracle_.Take(i, image);
    taken.push_back(RecordName(all[i]));
  }
  if (!taken.empty()) Note("received records the project never held: " + Listed(taken));
}

void Runner::NewInstance(const Step& s) {
  world_.Open(s.beside);
  presetSong_.reset();
  waitingProject_.reset();
  beforeWaiting_.reset();
  ApplySelection(s.selection);
  oracle_.Forget();
  named_.clear();
  world_.Use();
  Settle();
  if (breaks_.empty()) TakeSynced();
}

void Runner::Restore(const Step& s) {
  const Saved& saved = saves_[static_cast<size_t>(s.item - 1)];
  world_.Open(s.beside);
  presetSong_.reset();
  waitingProject_.reset();
  beforeWaiting_.reset();
  oracle_.Forget();
  named_.clear();
  if (!s.chunkFirst) {
    world_.Use();
    Settle();
    if (!breaks_.empty()) return;
    TakeSynced();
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
  if (!breaks_.empty()) return;
  TakeReceivedGaps();
  step_.restored = saved.had;
}

void Runner::GiveChunk(const Step& s) {
  const Saved& saved = saves_[static_cast<size_t>(s.item - 1)];
  const Bytes chunk = Variant(saved.bytes, s.variant);
  CRemoteSynthImpl& m = world_.Model();
  const bool waited = m.HasWaitingChunk();
  const Oracle before = oracle_;
  if (s.variant == ChunkVariant::kCutShort) {
    step_.mustSay = true;
    if (world_.SetChunk(chunk, false)) Break("a chunk cut short was taken");
    Settle();
    if (breaks_.empty())
      BreakIf("a refused chunk changed the image:", oracle_.CheckRestored(Image(), nullptr, {}));
    return;
  }
  if (s.variant == ChunkVariant::kNewerRecord) step_.mustSay = true;
  // A chunk that waits is replaced by this one: its records never loaded.
  oracle_.GiveChunk(saved.had, saved.carried, waited && beforeWaiting_ ? &*beforeWaiting_ : nullptr);
  if (!world_.SetChunk(chunk, false)) {
    oracle_ = before;
    Break("setChunk refused the saved project" +
          std::string(s.variant == ChunkVariant::kAsSaved ? "" : ", whose native file reads"));
    return;
  }
  Settle();
  ChunkGiven(saved.had, waited, before);
}

void Runner::GiveTwoChunks(const Step& s) {
  const Saved& first = saves_[static_cast<size_t>(s.item - 1)];
  const Saved& second = saves_[static_cast<size_t>(s.second - 1)];
  CRemoteSynthImpl& m = world_.Model();
  const bool waited = m.HasWaitingChunk();
  const Oracle before = oracle_;
  const Oracle* replaced = waited && beforeWaiting_ ? &*beforeWaiting_ : nullptr;
  oracle_.GiveChunk(first.had, first.carried, replaced);
  const bool firstTaken = world_.SetChunk(first.bytes, false);
  if (!firstTaken) oracle_ = before;
  const Oracle afterFirst = oracle_;
  // The second replaces the first where the first waits.
  if (m.HasWaitingChunk() && !replaced) replaced = &before;
  oracle_.GiveChunk(second.had, second.carried, m.HasWaitingChunk() ? replaced : nullptr);
  if (!world_.SetChunk(second.bytes, false)) {
    oracle_ = afterFirst;
    Break("setChunk refused the saved project");
    return;
  }
  if (!firstTaken) Break("setChunk refused the first saved project");
  Settle();
  ChunkGiven(second.had, waited, before);
}

// After a given chunk settled: one the running sequencer holds is checked once it has loaded;
// one that loaded is the project the next checks judge.
void Runner::ChunkGiven(const Holdings& had, bool waited, const Oracle& before) {
  if (!breaks_.empty()) return;
  if (world_.Model().HasWaitingChunk()) {
    waitingProject_ = had;
    if (!waited) beforeWaiting_ = before;
    Note("the chunk waits");
    return;
  }
  TakeReceivedGaps();
  step_.restored = had;
}

void Runner::Save() {
  const Bytes chunk = world_.GetChunk(false);
  if (chunk.empty()) {
    Break("getChunk gave no project");
    return;
  }
  const Decoded decoded = DecodeChunk(chunk);
  BreakIf("the project lost what the musician has:", oracle_.CheckProject(decoded));
  saves_.push_back({chunk, oracle_.Carried(decoded), decoded.carried});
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
          oracle_.CheckProject(decoded, step_.inFlux));
  Note("saved while a question was up");
}

void Runner::SavePreset() {
  const Bytes chunk = world_.GetChunk(true);
  const Decoded decoded = DecodeChunk(chunk);
  if (!chunk.empty())
    BreakIf("the preset lost what the musician has:", oracle_.CheckProject(decoded));
  presets_.push_back({chunk, oracle_.Carried(decoded), decoded.carried});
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
  if (decoded.fileType == Q52730::datafile::kMulti)
    presetSong_ = std::make_shared<const Bytes>(decoded.image.begin() + img::kCurrentMultiOffset,
                                                decoded.image.begin() + img::kCurrentMultiOffset + img::kMultiSize);
  Settle();
}

void Runner::TakePresetSong() {
  if (world_.Model().HasWaitingChunk()) return;
  const Content song = std::move(presetSong_);
  presetSong_.reset();
  const Bytes image = Image();
  const int32_t number = image[static_cast<size_t>(img::CurrentSoundRecordOffset(2) + 1)];
  const int32_t index = RecordIndex(RecordKind::kSong, 0, number);
  if (index < 0) return;
  const Record& r = AllRecords()[static_cast<size_t>(index)];
  // A preset refused or superseded left the song as it was; the checks judge what it holds.
  if (!std::equal(song->begin(), song->end(), image.begin() + r.offset)) return;
  oracle_.Take(static_cast<size_t>(index), image);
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
      ok = m.ExecuteCommand(Q52730::kCmdReceiveArpPatterns, one < 0 ? -1 : one + 5, 0, 0, 0, &status);
      break;
    case RecordKind::kFavorite: ok = m.ExecuteCommand(Q52730::kCmdReceiveFavorites, one, 0, 0, 0, &status); break;
    case RecordKind::kGlobal: ok = m.ExecuteCommand(Q52730::kCmdReceiveGlobal, 0, 0, 0, 0, &status); break;
  }
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "received" : "the receive failed");
  if (!ok) return;
  const Bytes theirs = InstrumentAsReceived();
  for (int32_t r : records) oracle_.Take(static_cast<size_t>(r), theirs);
}

void Runner::ReceiveAll() {
  LinkStatus status = 0;
  const bool ok = world_.Model().ExecuteCommand(Q52730::kCmdReceiveAll, 0, 0, 0, 0, &status);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "received" : "the receive failed");
  if (!ok) return;
  const Bytes theirs = InstrumentAsReceived();
  for (size_t r = 0; r < AllRecords().size(); ++r) oracle_.Take(r, theirs);
}

void Runner::Write(const Target& slot) {
  CRemoteSynthImpl& m = world_.Model();
  const bool programs = slot.kind == RecordKind::kProgram;
  const size_t at = static_cast<size_t>(RecordIndex(slot.kind, slot.bank, slot.number));
  const size_t current = static_cast<size_t>(
      RecordIndex(programs ? RecordKind::kCurrentProgram : RecordKind::kCurrentCombination, 0, 0));
  const Record& buffer = AllRecords()[current];
  const Bytes image = Image();
  // What may land in the slot, and go out as the edit buffer: the musician's edit buffer (when
  // they have one), or the instrument's own (its write request stores what it holds).
  const Content mine = oracle_.Had(current);
  const Content theirs = ContentOf(step_.before[IndexOf(world_.Beside())], buffer);
  step_.offered[at] = step_.offered[current] = mine ? std::vector<Content>{mine, theirs} : std::vector<Content>{theirs};
  // A name the musician gave the instrument's sound, which they never had whole: its sound under
  // that name.
  if (!mine && named_.count(current)) {
    Bytes renamed = *theirs;
    std::copy_n(image.begin() + buffer.offset, plimb2sim::kPatternNameBytes, renamed.begin());
    step_.offered[at].push_back(std::make_shared<const Bytes>(std::move(renamed)));
    step_.offered[current] = step_.offered[at];
  }
  step_.inFlux.assign(AllRecords().size(), false);
  step_.inFlux[at] = step_.inFlux[current] = true;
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
  if (!ok) return;
  // The musician has what the instrument stored, of what the step offered; a slot that holds
  // another is rule 1's break, and the musician keeps what they had.
  const Bytes stored = world_.SimBeside().Memory().ToImage();
  for (const Content& c : step_.offered[at])
    if (Holds(stored, AllRecords()[at], c)) {
      oracle_.Set(at, c);
      oracle_.Set(current, c);
      named_.erase(current);
      return;
    }
}

void Runner::Edit(const Step& s) {
  CRemoteSynthImpl& m = world_.Model();
  const std::string name = "Edit " + std::to_string(s.value);
  RecordKind edited = RecordKind::kCurrentProgram;
  Q52730::ISection* section = nullptr;
  switch (s.edit) {
    case EditKind::kProgramLevel:
      if ((section = m.GetSoundSection(2))) section->SetValue(kLevelId, s.value);
      break;
    case EditKind::kProgramName:
      if ((section = m.GetSoundSection(2))) section->SetValueText(kNameId, name.c_str());
      break;
    case EditKind::kCombinationName:
      edited = RecordKind::kCurrentCombination;
      if ((section = m.GetSoundSection(0))) section->SetValueText(kNameId, name.c_str());
      break;
    case EditKind::kMasterTune:
      edited = RecordKind::kGlobal;
      if ((section = m.GetGlobalSection())) section->SetValue(global_id::kMasterTune, s.value);
      break;
  }
  if (!section) {
    Note("(no such section: skipped)");
    return;
  }
  ForgetDroppedChunk();
  // An edit beside the instrument of a record the musician never had changes the instrument's
  // copy, or one field of it kept for a Write (a name): the musician still lacks the record whole.
  const size_t record = static_cast<size_t>(RecordIndex(edited, 0, 0));
  if (oracle_.Had(record) || !m.IsConnected() || waitingProject_) {
    oracle_.Take(record, Image());
  } else {
    Note("an edit of a record the musician never had");
    if (s.edit == EditKind::kProgramName || s.edit == EditKind::kCombinationName) named_.insert(record);
  }
  Settle();
}

void Runner::SaveFile(const Target& t) {
  const FileKind kind = FileKindOf(t);
  SavedFile file;
  file.path = world_.Folder() + "/file-" + std::to_string(files_.size() + 1);
  file.bank = kind.bank;
  file.saved = world_.Model().SaveFile(file.path, kind.type, kind.bank);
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
  step_.inFlux = decoded.carried;
  for (size_t i = 0; i < decoded.carried.size(); ++i)
    if (decoded.carried[i]) step_.offered[i] = {ContentOf(decoded.image, AllRecords()[i])};
  const bool ok = world_.Model().LoadFile(file.path, file.bank);
  Settle();
  if (!breaks_.empty()) return;
  step_.command = true;
  step_.commandFailed = !ok;
  Note(ok ? "loaded" : "the load failed");
  if (!ok) return;
  ForgetDroppedChunk();
  for (size_t i = 0; i < decoded.carried.size(); ++i)
    if (decoded.carried[i]) oracle_.Set(i, step_.offered[i].front());
}

void Runner::ForgetDroppedChunk() {
  if (!waitingProject_ || world_.Model().HasWaitingChunk()) return;
  const std::string said = StderrTee::Get().Since(step_.stderrMark);
  if (said.find("Host chunk dropped") == std::string::npos) return;
  Note("the waiting chunk was dropped, and that was said");
  if (beforeWaiting_) oracle_ = *beforeWaiting_;
  waitingProject_.reset();
  beforeWaiting_.reset();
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
  plimb2sim::CSimInstrument& sim = world_.SimBeside();
  const int32_t at = img::ProgramOffset(bank, 0);
  const auto taken = [&] {
    const Bytes theirs = sim.Memory().ToImage();
    return std::memcmp(world_.Model().GetImage() + at, theirs.data() + at, img::kProgramBankSize) == 0;
  };
  sim.SendProgramBankDump(static_cast<uint8_t>(bank));
  // Bounded by the dump's arrival, but decided once everything has settled.
  world_.PumpUntil(taken, 20000);
  Settle();
  if (!breaks_.empty()) return;
  const bool took = taken();
  Note(took ? "the image took it" : "the image did not take it");
  if (!took) return;
  const Bytes image = Image(), theirs = sim.Memory().ToImage();
  for (int32_t r : RecordsOf(Target{RecordKind::kProgram, bank, -1, false})) {
    const Record& record = AllRecords()[static_cast<size_t>(r)];
    if (Same(record, image.data() + record.offset, theirs.data() + record.offset)) oracle_.Take(static_cast<size_t>(r), image);
  }
}

void Runner::SequencerStart() {
  CRemoteSynthImpl& m = world_.Model();
  if (m.GetLinkMode() != 4) m.SetMode(4);
  Settle();
  if (!breaks_.empty()) return;
  if (m.GetLinkMode() != 4) {
    Note("(sequencer mode refused: skipped)");
    return;
  }
  world_.SimBeside().SendShort({0xFA});
  if (!world_.PumpUntil([&] { return m.IsSequencerRunning(); }, 20000)) Note("the sequencer start did not arrive");
  Settle();
}

void Runner::SequencerStop() {
  CRemoteSynthImpl& m = world_.Model();
  world_.SimBeside().SendShort({0xFC});
  world_.PumpUntil([&] { return !m.IsSequencerRunning(); }, 20000);
  Settle();
  if (!breaks_.empty() || !waitingProject_ || m.HasWaitingChunk()) return;
  // The chunk that waited has loaded and gone out.
  TakeReceivedGaps();
  step_.restored = *waitingProject_;
  waitingProject_.reset();
  beforeWaiting_.reset();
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
  // the project's records too.
  const bool disturbed = d.faultMet || d.cancelled;
  if (step_.restored && world_.HasInstance()) {
    const Bytes image = Image(), theirs = world_.SimBeside().Memory().ToImage();
    BreakIf(std::string(disturbed ? "after a disturbed restore, the project's records are not where they belong:"
                                   : "after the restore, the project's records are not where they belong:"),
            oracle_.CheckRestored(image, disturbed ? nullptr : &theirs, *step_.restored));
  }
  // Rule 1 on the edit buffers: the instrument selects into them itself, so what the editor sent
  // into them is judged, as it went out.
  for (const World::CurrentDump& dump : world_.TakeCurrentDumps()) {
    const RecordKind kind = dump.buffer == 0   ? RecordKind::kCurrentProgram
                            : dump.buffer == 1 ? RecordKind::kCurrentCombination
                                               : RecordKind::kCurrentMulti;
    BreakIf(std::string("the editor sent instrument ") + NameOf(dump.to) + " an edit buffer the musician did not have:",
            oracle_.CheckSentBuffer(static_cast<size_t>(RecordIndex(kind, 0, 0)), dump.data,
                                    step_.before[IndexOf(dump.to)], step_.offered));
  }
  // Rule 3: a refused or cancelled transmission, or a refused chunk, is said on standard error,
  // whatever boxes were shown (a Retry question says nothing of what was not done). A
  // transmission that Retry got across in the end needs no word; a command that failed tells its
  // caller (the page or menu that ran it shows the failure). A Cancel that met a request stopped
  // a receive: the project's records stay where they were, in the image and on the instrument,
  // and the musician, who pressed it, is told nothing.
  // Every question a Retry question answered Retry: the transmission went on, after a Cancel in
  // its progress window too, until it got across (or another question came).
  const bool recovered = step_.retried;
  const bool stopped = d.dumpFailed || (d.cancelled && !d.cancelledReceive);
  const bool mustTell = step_.mustSay || (stopped && !recovered && !step_.commandFailed);
  if (mustTell && !SaysAFailure(said, step_.mustSay))
    Break(step_.mustSay  ? "a refused or newer chunk was not said on standard error"
          : step_.command ? "a refused or cancelled transmission was reported as done, and nothing was said"
                          : "a refused or cancelled transmission was not said on standard error");
  if (d.faultMet) Note("a fault met its message");
  if (d.cancelled)
    Note(std::string("Cancel pressed in the progress window (") + (d.cancelledReceive ? "a receive" : "a transmission") +
         ", showing \"" + d.cancelledIn.substr(0, d.cancelledIn.find('\n')) + "\")");
}

}  // namespace scenario
