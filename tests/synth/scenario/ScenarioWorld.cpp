#include "tests/synth/scenario/ScenarioWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "link/LinkPause.h"
#include "link/SysExMessages.h"
#include "link/SysExPacking.h"
#include "link/synth/ImageTemplates.h"
#include "model/Accessor.h"
#include "model/ParamRow.h"
#include "plugin/Q52730Vst.h"
#include "tests/support/TempLockDir.h"
#include "tools/plimb2-sim/SimPattern.h"

namespace scenario {

namespace img = Q52730::image;
using plimb2sim::Fault;
using plimb2sim::Match;

namespace {

// Instrument X's memory: the filled one, its empty favorites changed, so that no
// record of it equals the editor's initial one (a sync cut short would leave such a record
// looking received).
const plimb2sim::SimMemory& MemoryOfX() {
  static const plimb2sim::SimMemory x = [] {
    plimb2sim::SimMemory m = synthtest::FilledMemory();
    for (size_t f = 0; f < plimb2sim::SimMemory::kFavorites; ++f) {
      auto favorite = m.Favorite(f);
      if (std::equal(favorite.begin(), favorite.end(), Q52730::templates::FavoriteTemplate())) favorite[3] = 2;
    }
    return m;
  }();
  return x;
}

// Instrument Y's memory: X's, every named record renamed, so that no record of one equals the other's.
const plimb2sim::SimMemory& MemoryOfY() {
  static const plimb2sim::SimMemory y = [] {
    plimb2sim::SimMemory m = MemoryOfX();
    const auto rename = [](std::span<uint8_t> record) { record[0] = 'Y'; };
    for (size_t b = 0; b < plimb2sim::SimMemory::kProgramBanks; ++b)
      for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) rename(m.Program(b, n));
    for (size_t b = 0; b < plimb2sim::SimMemory::kCombinationBanks; ++b)
      for (size_t n = 0; n < plimb2sim::SimMemory::kSounds; ++n) rename(m.Combination(b, n));
    for (size_t k = 0; k < plimb2sim::SimMemory::kDrumKits; ++k) rename(m.DrumKit(k));
    for (size_t p = 0; p < plimb2sim::SimMemory::kArpPatterns; ++p) rename(m.ArpPattern(p));
    for (auto& multi : m.multis) multi.data[0] = 'Y';
    for (size_t f = 0; f < plimb2sim::SimMemory::kFavorites; ++f) {
      auto favorite = m.Favorite(f);
      favorite[3] = static_cast<uint8_t>((favorite[3] + 1) & 0x7F);
    }
    m.currentProgram = std::vector<uint8_t>(m.Program(0, 0).begin(), m.Program(0, 0).end());
    m.currentCombination = std::vector<uint8_t>(m.Combination(0, 0).begin(), m.Combination(0, 0).end());
    m.currentMulti = m.multis[0].data;
    return m;
  }();
  return y;
}

bool IsDumpFunction(uint8_t fn) { return fn == 0x73 || fn == 0x75 || fn == 0x77; }
// A request, whose answer is a dump (the others are answered with a status).
bool AnsweredWithADump(uint8_t fn) { return fn == 0x72 || fn == 0x74; }

// "Message" is any of the instrument's own System Exclusive messages (not an identity request:
// an instance left offline is no state the search goes on from).
bool Matches(const MessageInfo& m, const Bytes& bytes) {
  if (m.message == Message::kAny) return bytes.size() > 8 && bytes[0] == 0xF0 && bytes[1] == 0x42;
  return bytes.size() > 8 && bytes[0] == 0xF0 && bytes[1] == 0x42 && bytes[6] == m.function &&
         (m.sub < 0 || bytes[7] == m.sub);
}

Match MatchOf(const MessageInfo& m) { return Match::Function(m.function, m.sub); }

void ArmOn(plimb2sim::CSimInstrument& sim, const Match& match, FaultAction action, bool counted) {
  switch (action) {
    case FaultAction::kRefuse: sim.AddFault({match, Fault::Action::kStatus, 0x02, 1}); break;
    case FaultAction::kDrop: sim.AddFault({match, Fault::Action::kSilent, 0, 1}); break;
    case FaultAction::kLate: sim.HoldReplies(match, 1); break;
    case FaultAction::kDamage: sim.AddFault({match, Fault::Action::kCorrupt, 0, 1}); break;
    case FaultAction::kCutShort: sim.AddFault({match, Fault::Action::kTruncate, 100, 1}); break;
    case FaultAction::kRefuseSecond:
      // The world counted the first already, or the instrument counts it.
      if (counted)
        sim.AddFault({match, Fault::Action::kStatus, 0x02, 1});
      else
        sim.AddFaultAfter({match, Fault::Action::kStatus, 0x02, 1}, 1);
      break;
  }
}

}  // namespace

struct World::Side {
  Side() : device(backend, sim) {}
  plimb2::midi::LoopbackBackend backend;
  plimb2sim::CSimInstrument sim;
  plimb2sim::CSimLoopbackDevice device;
};

World::World() {
  fakehost::UseTempLockDir();
  plimb2::RunLoop::SetMainForTesting(&loop_);
  linkpause::SetScale(0);
  sides_[0] = std::make_unique<Side>();
  sides_[1] = std::make_unique<Side>();
  sides_[0]->sim.WithMemory([](plimb2sim::SimMemory& m) { m = MemoryOfX(); });
  sides_[1]->sim.WithMemory([](plimb2sim::SimMemory& m) { m = MemoryOfY(); });
  // Each plays its first program and combination, when its edit buffers hold them.
  for (Instrument i : {Instrument::kX, Instrument::kY}) {
    const plimb2sim::SimMemory m = Sim(i).Memory();
    const auto is = [](const std::vector<uint8_t>& current, std::span<const uint8_t> stored) {
      return std::equal(current.begin(), current.end(), stored.begin(), stored.end());
    };
    plimb2sim::SimMemory copy = m;
    Selecting& s = selecting_[i == Instrument::kX ? 0 : 1];
    s.program = is(m.currentProgram, copy.Program(0, 0)) ? Slot{0, 0} : Slot{-1, -1};
    s.combination = is(m.currentCombination, copy.Combination(0, 0)) ? Slot{0, 0} : Slot{-1, -1};
  }
  for (Instrument i : {Instrument::kX, Instrument::kY})
    Sim(i).SetTranscriptSink([this, i](const plimb2sim::TranscriptEntry& e) { OnMessage(i, e); });
  current_ = this;
  Q52730Vst::SetModelFactoryForTesting(&MakeModel);
  target_ = loop_.NewTarget();
  cancelTimer_ = loop_.AddTimer(target_, [this] { CancelWhenWaiting(); });
}

World::~World() {
  Close();
  for (Instrument i : {Instrument::kX, Instrument::kY}) Sim(i).SetParameterApplier(nullptr);
  loop_.RemoveTimer(cancelTimer_);
  loop_.Purge(target_);
  for (Instrument i : {Instrument::kX, Instrument::kY}) Sim(i).SetTranscriptSink(nullptr);
  Q52730Vst::SetModelFactoryForTesting(nullptr);
  current_ = nullptr;
  sides_[0].reset();
  sides_[1].reset();
  plimb2::RunLoop::SetMainForTesting(nullptr);
  linkpause::SetScale(1);
}

Q52730::IRemoteSynth* World::MakeModel(AudioEffectX* effect) {
  World& w = *current_;
  Q52730::CRemoteMIDIImpl::Setup setup;
  setup.backend = &w.Backend(w.beside_);
  setup.loop = &w.loop_;
  setup.progressUI = w.progress_.MakeDialog(w.loop_);
  Q52730::CRemoteSynthImpl::Setup options;
  options.effect = effect;
  options.link = std::make_unique<Q52730::CRemoteMIDIImpl>(std::move(setup));
  return new Q52730::CRemoteSynthImpl(std::move(options));
}

CRemoteSynthImpl& World::Model() {
  auto* plugin = static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect_));
  return *dynamic_cast<CRemoteSynthImpl*>(plugin->Model());
}

CRemoteSynthImpl& World::Open(Instrument beside) {
  Close();
  {
    // A Cancel whose message the closing instance sent is pressed in no window of the next one.
    std::lock_guard<std::mutex> lock(armedLock_);
    cancelDue_ = false;
  }
  beside_ = beside;
  effect_ = host_.Load(&Q52730VstMain);
  ApplyEditsAsTheInstrumentDoes();
  return Model();
}

// The instrument applies a parameter change of its program or combination to the edit buffer,
// by the row the editor sends it from: the editor's edits are in the buffer a write stores. The
// rows' accessors are the process's shared tables, so the instruments' threads may keep them.
void World::ApplyEditsAsTheInstrumentDoes() {
  auto rows = std::make_shared<std::map<std::pair<uint8_t, uint32_t>, CParamRow>>();
  for (const int32_t mode : {0, 2}) {
    Q52730::ISection* play = Model().GetSoundSection(mode);
    for (int32_t i = 0; play && i < play->GetParamCount(); ++i) {
      CParamRow row;
      if (play->GetParamInfoByIndex(i, row) && row.id >= 0 && row.id < 0x10000 &&
          dynamic_cast<const IAccessorI*>(row.accessor))
        (*rows)[{static_cast<uint8_t>(mode), static_cast<uint32_t>(row.id)}] = row;
    }
  }
  for (Instrument i : {Instrument::kX, Instrument::kY})
    Sim(i).SetParameterApplier(
        [rows](plimb2sim::SimMemory& m, uint8_t fn, uint8_t section, uint32_t number, uint32_t value) {
          const auto found = rows->find({section, number});
          if (fn != 0x41 || found == rows->end()) return;
          const CParamRow& row = found->second;
          std::vector<uint8_t>& buffer = section == 2 ? m.currentProgram : m.currentCombination;
          if (row.offset >= 0 && static_cast<size_t>(row.offset) < buffer.size())
            dynamic_cast<const IAccessorI*>(row.accessor)
                ->WriteRaw(buffer.data(), static_cast<uint32_t>(row.offset), static_cast<int32_t>(value));
        });
}

void World::Close() {
  if (effect_) host_.Close(effect_);
  effect_ = nullptr;
}

void World::Use() { host_.Dispatch(effect_, effMainsChanged, 0, 1); }

Bytes World::GetChunk(bool preset) {
  void* data = nullptr;
  const VstIntPtr size = host_.Dispatch(effect_, effGetChunk, preset ? 1 : 0, 0, &data);
  return size > 0 ? Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size) : Bytes();
}

bool World::SetChunk(const Bytes& chunk, bool preset) {
  Bytes copy = chunk;  // the host's buffer
  return host_.Dispatch(effect_, effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(copy.size()), copy.data()) == 1;
}

int32_t World::GetProgram() { return static_cast<int32_t>(host_.Dispatch(effect_, effGetProgram)); }

void World::SetProgram(int32_t program) { host_.Dispatch(effect_, effSetProgram, 0, program); }

void World::SendHostMidi(const std::vector<std::vector<uint8_t>>& messages) {
  std::vector<fakehost::MidiOut> events;
  for (const auto& m : messages) {
    fakehost::MidiOut e{0, 0, {0, 0, 0}};
    std::copy_n(m.begin(), std::min<size_t>(m.size(), 3), e.bytes);
    events.push_back(e);
  }
  host_.SendMidi(effect_, events);
  host_.Process(effect_, 64);
}

plimb2sim::CSimInstrument& World::Sim(Instrument which) { return sides_[which == Instrument::kX ? 0 : 1]->sim; }

plimb2::midi::LoopbackBackend& World::Backend(Instrument which) {
  return sides_[which == Instrument::kX ? 0 : 1]->backend;
}

// ---- faults and Cancel ----

void World::ArmFault(const MessageInfo& message, FaultAction action) {
  const bool any = message.message == Message::kAny;
  // A status cut short is the status still: no fault.
  if (action == FaultAction::kCutShort && !any && !AnsweredWithADump(message.function)) return;
  if (!any) ArmOn(SimBeside(), MatchOf(message), action, false);
  std::lock_guard<std::mutex> lock(armedLock_);
  const bool counting = action == FaultAction::kRefuseSecond;
  faults_.push_back({beside_, message, IsDumpFunction(message.function), counting ? 1 : 0,
                     any ? std::optional(action) : std::nullopt, action == FaultAction::kLate, counting});
}

void World::ArmCancel(const MessageInfo& message) {
  const bool any = message.message == Message::kAny;
  if (!any) ArmOn(SimBeside(), MatchOf(message), FaultAction::kDrop, false);
  std::lock_guard<std::mutex> lock(armedLock_);
  faults_.push_back({beside_, message, IsDumpFunction(message.function), 0,
                     any ? std::optional(FaultAction::kDrop) : std::nullopt, false, false});
  cancels_.push_back({beside_, message, IsDumpFunction(message.function), 0, std::nullopt, false, false});
  if (!loop_.IsTimerRunning(cancelTimer_)) loop_.StartTimer(cancelTimer_, 1, 1);
}

World::Disturbance World::TakeDisturbance() {
  std::lock_guard<std::mutex> lock(armedLock_);
  return std::exchange(disturbance_, Disturbance{});
}

World::Disturbance World::Disturbed() {
  std::lock_guard<std::mutex> lock(armedLock_);
  return disturbance_;
}

void World::BeginStep() {
  std::lock_guard<std::mutex> lock(armedLock_);
  cancelDue_ = false;
  if (cancels_.empty()) loop_.StopTimer(cancelTimer_);
}

std::vector<World::CurrentDump> World::TakeCurrentDumps() {
  std::lock_guard<std::mutex> lock(armedLock_);
  return std::exchange(currentDumps_, {});
}

bool World::SentIntoBuffer(Instrument to, uint8_t buffer) {
  std::lock_guard<std::mutex> lock(armedLock_);
  return std::any_of(currentDumps_.begin(), currentDumps_.end(),
                     [&](const CurrentDump& d) { return d.to == to && d.buffer == buffer; });
}

std::optional<Bytes> World::LastSentInto(Instrument to, uint8_t buffer) {
  std::lock_guard<std::mutex> lock(armedLock_);
  for (auto it = currentDumps_.rbegin(); it != currentDumps_.rend(); ++it)
    if (it->to == to && it->buffer == buffer) return it->data;
  return std::nullopt;
}

World::Slot World::Playing(Instrument which, bool programs) {
  std::lock_guard<std::mutex> lock(armedLock_);
  const Selecting& s = selecting_[which == Instrument::kX ? 0 : 1];
  return programs ? s.program : s.combination;
}

int32_t World::Song(Instrument which) {
  std::lock_guard<std::mutex> lock(armedLock_);
  return selecting_[which == Instrument::kX ? 0 : 1].song;
}

std::string World::TakeSent() {
  std::lock_guard<std::mutex> lock(armedLock_);
  std::string out;
  for (const auto& [key, count] : sent_) out += (out.empty() ? "" : ", ") + key + " x" + std::to_string(count);
  sent_.clear();
  return out;
}

// The instruments' threads: what passes, and the first message each armed fault meets (the one
// the instrument applies it to).
void World::OnMessage(Instrument from, const plimb2sim::TranscriptEntry& e) {
  messages_.fetch_add(1);
  const Bytes& m = e.bytes;
  // A bank select and program change on the global channel, from the editor or the panel: what
  // the instrument plays in its mode (called under the instrument's lock, which Mode and Channel
  // take again).
  if (m.size() >= 2 && ((m[0] & 0xF0) == 0xB0 || (m[0] & 0xF0) == 0xC0) && (m[0] & 0x0F) == Sim(from).Channel()) {
    const int mode = Sim(from).Mode();
    std::lock_guard<std::mutex> lock(armedLock_);
    Selecting& s = selecting_[from == Instrument::kX ? 0 : 1];
    if ((m[0] & 0xF0) == 0xB0 && m.size() >= 3 && m[1] == 0x00) s.msb = m[2];
    if ((m[0] & 0xF0) == 0xB0 && m.size() >= 3 && m[1] == 0x20) s.lsb = m[2];
    if ((m[0] & 0xF0) == 0xC0) {
      const bool user = s.msb == 0 || s.msb == 63;
      if (mode == 2 || mode == 3) s.program = {user && s.lsb < 10 ? s.lsb : -1, m[1] & 0x7F};
      if (mode == 0 || mode == 1) s.combination = {user && s.lsb < 7 ? s.lsb : -1, m[1] & 0x7F};
    }
  }
  if (m.size() >= 2 && m[0] == 0xF3 && Sim(from).Mode() == 4) {
    std::lock_guard<std::mutex> lock(armedLock_);
    selecting_[from == Instrument::kX ? 0 : 1].song = m[1];
  }
  if (!e.fromEditor) return;
  // A fault on "the next message" is armed on the instrument for this one: it handles the message
  // after this call. Armed once armedLock_ is let go (the instrument's lock is held here already).
  std::vector<FaultAction> armNow;
  MeetFaults(from, e, armNow);
  for (const FaultAction action : armNow) ArmOn(Sim(from), Match::Function(m[6], m[7]), action, true);
}

void World::MeetFaults(Instrument from, const plimb2sim::TranscriptEntry& e, std::vector<FaultAction>& armNow) {
  std::lock_guard<std::mutex> lock(armedLock_);
  if (e.bytes.size() > 8 && e.bytes[0] == 0xF0 && (IsDumpFunction(e.bytes[6]) || e.bytes[6] == 0x76)) {
    char key[16];
    std::snprintf(key, sizeof key, "%s: %02X %02X", from == Instrument::kX ? "X" : "Y", e.bytes[6], e.bytes[7]);
    ++sent_[key];
  }
  if (e.bytes.size() > sysex::kCurrentBufferHeaderLength && e.bytes[0] == 0xF0 && e.bytes[6] == 0x75) {
    CurrentDump dump{from, e.bytes[7], {}};
    // The data between the header and F7; a dump that does not unpack is the simulator's to report.
    if (sysex::Unpack(e.bytes.data() + sysex::kCurrentBufferHeaderLength,
                      e.bytes.size() - sysex::kCurrentBufferHeaderLength - 1, dump.data))
      currentDumps_.push_back(std::move(dump));
  }
  const auto matches = [&](const Armed& a) {
    return a.on == from && Matches(a.message, e.bytes) &&
           !(a.onMeeting == FaultAction::kCutShort && !AnsweredWithADump(e.bytes[6]));
  };
  // As the instrument takes them: a fault that lets messages by counts each, and once done meets
  // the next one before the others; of the others the first armed meets it; and an answer held
  // back besides.
  std::optional<size_t> fault, late;
  for (size_t i = 0; i < faults_.size(); ++i) {
    Armed& a = faults_[i];
    if (!matches(a) || !a.counting) continue;
    if (a.pass > 0) {
      --a.pass;
    } else if (!fault) {
      fault = i;
    }
  }
  for (size_t i = 0; i < faults_.size(); ++i) {
    const Armed& a = faults_[i];
    if (!matches(a) || a.counting) continue;
    std::optional<size_t>& slot = a.late ? late : fault;
    if (!slot) slot = i;
  }
  for (const std::optional<size_t>& met : {fault, late}) {
    if (!met) continue;
    const Armed& a = faults_[*met];
    const bool dump = a.onMeeting ? IsDumpFunction(e.bytes[6]) : a.dump;
    if (a.onMeeting) armNow.push_back(*a.onMeeting);
    disturbance_.faultMet = true;
    disturbance_.onlyLate = disturbance_.onlyLate && a.late;
    // A late answer stops nothing by itself: the link may wait it out.
    disturbance_.dumpFailed = disturbance_.dumpFailed || (dump && !a.late);
    for (auto c = cancels_.begin(); c != cancels_.end(); ++c)
      if (c->on == from && c->message.message == a.message.message) {
        cancels_.erase(c);
        cancelDue_ = true;
        cancelDueDump_ = dump;
        break;
      }
  }
  if (fault && late && *late > *fault) std::swap(fault, late);
  for (const std::optional<size_t>& met : {fault, late})
    if (met) faults_.erase(faults_.begin() + static_cast<std::ptrdiff_t>(*met));
}

// The loop's timer while a Cancel is armed: presses it once its message waits in an open window.
void World::CancelWhenWaiting() {
  bool due = false, armed = false;
  {
    std::lock_guard<std::mutex> lock(armedLock_);
    due = cancelDue_;
    armed = !cancels_.empty();
  }
  if (due) {
    const auto window = progress_.Last();
    if (!window || !window->open) return;
    const std::string title = window->title + " | " + window->text;
    if (!window->PressCancel()) return;
    std::lock_guard<std::mutex> lock(armedLock_);
    cancelDue_ = false;
    disturbance_.cancelled = true;
    disturbance_.cancelledReceive = !cancelDueDump_;
    disturbance_.cancelledIn = title;
    armed = !cancels_.empty();
  }
  if (!armed) loop_.StopTimer(cancelTimer_);
}

// ---- settling ----

bool World::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done() && std::chrono::steady_clock::now() < end) loop_.Pump(5);
  return done();
}

std::string World::Settle() {
  using Clock = std::chrono::steady_clock;
  // The link's own silence watch ends a request after 10 s: a longer silence is a stuck instance.
  constexpr auto kQuiet = std::chrono::seconds(30);
  constexpr auto kLongest = std::chrono::minutes(5);
  const auto busy = [this]() -> std::string {
    if (!effect_) return {};
    CRemoteSynthImpl& m = Model();
    if (!m.IsConnected()) return "not connected";
    const bool held = m.GetMode() == 4 && m.IsSequencerRunning();
    if (m.IsTransferring() && !held) return "a chunk's transmission still to come";
    if (m.HasWaitingChunk() && !held) return "a chunk still waits";
    if (m.Link()->IsProgressOpen()) return "a progress window open";
    return {};
  };
  const Clock::time_point start = Clock::now();
  Clock::time_point lastMessage = start;
  uint64_t seen = messages_.load();
  for (int calm = 0; calm < 2;) {
    std::string what = busy();
    while (!what.empty()) {
      loop_.Pump(5);
      const Clock::time_point now = Clock::now();
      if (const uint64_t count = messages_.load(); count != seen) {
        seen = count;
        lastMessage = now;
      }
      if (now - lastMessage > kQuiet || now - start > kLongest) return what;
      what = busy();
    }
    // What either instrument still has to say arrives, and the loop applies it: replies kept
    // back come now, after the editor gave up on them.
    const uint64_t before = messages_.load();
    for (Instrument i : {Instrument::kX, Instrument::kY}) Sim(i).ReleaseHeld();
    for (Instrument i : {Instrument::kX, Instrument::kY}) {
      Sim(i).WaitIdle(30000);
      Backend(i).Flush(10000);
    }
    loop_.RunUntilIdle();
    calm = busy().empty() && messages_.load() == before ? calm + 1 : 0;
    if (Clock::now() - start > kLongest) return "still busy after 5 minutes";
  }
  return {};
}

}  // namespace scenario
