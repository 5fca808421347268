/*
 * Looks for an instrument by sending an identity request out of one MIDI port and waiting for the
 * reply on another. Each of the three entry points runs Prepare, which drops the earlier link and
 * starts the sender, then opens ports, lets CheckPair do the identity exchange and FollowUp
 * confirm the pair. They differ in their candidates: all pairs of like kind, one pair sharing a
 * display name, or two ports given by name. An attempt that fails after Prepare ends in
 * Disconnect. stateLock_ guards the port records, mode data and state55_.
 */
#include <cstdio>

#include "link/CoreMIDIOut.h"
#include "link/LinkPause.h"
#include "link/PortDisplayName.h"
#include "link/RemoteMIDIImpl.h"
#include "link/RequestTemplates.h"
#include "link/UniversalMessages.h"

// Finding the instrument on a pair of ports, pairing a remembered pair, and disconnecting.
// Main thread.
namespace Q52730 {
namespace {

constexpr uint32_t kSearchPauseMs = 50;
constexpr uint8_t kModeFlagsRefused = 0x1C;  // TryPortPair wants bits 2-4 of the mode flags clear
constexpr int32_t kOutputOpenA = 4, kOutputOpenB = 1024;
constexpr int32_t kInputBuffer = 1024, kInputSysExBuffer = 2048;

}  // namespace

// Both scans fill local vectors first, so the lock is held only for the two moves and a reader
// never waits for an enumeration.
void CRemoteMIDIImpl::RefreshPortLists() {
  std::vector<CMidiPortRecord> ins, outs;
  CCoreMIDIIn(backend_).Enumerate(ins);
  CoreMIDIOut(backend_).Enumerate(outs);
  std::lock_guard<std::mutex> lock(stateLock_);
  inputPorts_ = std::move(ins);
  outputPorts_ = std::move(outs);
}

// Returns null when the port does not open. Until the caller moves the result into inputs_,
// Disconnect does not know of it and the caller has to close it.
std::unique_ptr<CCoreMIDIIn> CRemoteMIDIImpl::OpenInput(const CMidiPortRecord& record) {
  auto input = std::make_unique<CCoreMIDIIn>(backend_);
  if (!input->Open(&record, this, kInputBuffer, kInputSysExBuffer)) return nullptr;
  return input;
}

// Disconnect has to come first: it also clears callback_, the flags and the port records, so
// anything stored before it would be lost.
void CRemoteMIDIImpl::Prepare(IRemoteMIDICallback* callback, bool standalone) {
  Disconnect();
  callback_.store(callback, std::memory_order_release);
  buffer_.Reserve();
  request_.Progress().SetStandalone(standalone);
  // Disconnect signals go_ to wake the old sender; that signal must be gone before a new sender
  // starts.
  go_.Reset();
  // Set before Start, so that the new thread cannot find the false left by Disconnect; taken back
  // when the thread does not start.
  senderRunning_.store(true, std::memory_order_release);
  if (!sender_.Start(this)) senderRunning_.store(false, std::memory_order_release);
  connected_.store(false, std::memory_order_release);
  standalone_.store(standalone, std::memory_order_release);
  if (callback) notify_.Start(callback);
  preparedWindow_ = Open();  // no output is open yet: nothing is sent
  RefreshPortLists();
}

// Has to run before Disconnect, which drops the flag without closing the window. Further calls do
// nothing.
void CRemoteMIDIImpl::CloseWindowIfPrepared() {
  if (!preparedWindow_) return;
  request_.Progress().Close();
  preparedWindow_ = false;
}

// Expects the output to be open already. On success the pair is recorded and the link counts as
// connected; on failure input_ is null again and the ports stay open for the caller to reuse or
// close.
bool CRemoteMIDIImpl::CheckPair(IMIDIIn* input, const CMidiPortRecord& in, const CMidiPortRecord& out,
                                uint32_t position, uint32_t pairs) {
  const std::string text = "\"" + out.name + "\" -> \"" + in.name + "\"";
  UpdateProgress(pairs, position, text.c_str());
  WaitWithProgress(linkpause::Scaled(kSearchPauseMs));
  input_.store(input, std::memory_order_release);
  activity_.Reset();
  const sysex::Bytes request = sysex::BuildIdentityRequest();
  const sysex::Bytes expected = reqtemplate::IdentityReply();
  CSysExRequest::Spec spec;
  spec.flags = CSysExRequest::kSend | CSysExRequest::kWait;
  spec.message = request.data();
  spec.messageLength = static_cast<uint32_t>(request.size());
  spec.expected = expected;
  // The template holds only the first 6 bytes; the whole reply, with family, member, version and
  // the closing F7, is 15 bytes long.
  spec.expectedLength = 15;
  // The instrument may still be sending what an instance before this one asked for (a bank, when
  // that instance closed during a sync): its answer follows that, and is asked for again then.
  if (AskPastBacklog([&] { return Transact(spec, kIdentityTimeoutMs); }) != linkstatus::kDone) {
    input_.store(nullptr, std::memory_order_release);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    connectedIn_ = in;
    connectedOut_ = out;
  }
  // Set after the records, so that whoever sees the link connected finds its ports stored.
  connected_.store(true, std::memory_order_release);
  return true;
}

// Only the mode request decides, plus the mode flags when the caller asks for that. A failed state
// query or state set does not reject the pair.
bool CRemoteMIDIImpl::FollowUp(bool requireFreeModeFlags) {
  SendFunction55(sysex::kStateQuery, 0);  // remembers the instrument's state; its answer does not matter
  linkpause::Sleep(kSearchPauseMs);
  if (!linkstatus::IsFailure(SendFunction55(sysex::kStateSet, 1))) linkpause::Sleep(kSearchPauseMs);
  if (linkstatus::IsFailure(RequestMode())) return false;
  // For example, flags of 04h give 04h & 1Ch = 04h and are refused, while 03h gives 0 and passes.
  if (requireFreeModeFlags && (GetModeData()[4] & kModeFlagsRefused)) return false;
  return true;
}

// Undoes CheckPair and FollowUp only: the sender, the output and the opened inputs stay, so the
// search can go on with the next input. With state55_ at -1 a later Disconnect sends no state
// taken from the rejected pair.
void CRemoteMIDIImpl::ForgetPair() {
  connected_.store(false, std::memory_order_release);
  input_.store(nullptr, std::memory_order_release);
  std::lock_guard<std::mutex> lock(stateLock_);
  connectedIn_ = connectedOut_ = CMidiPortRecord{};
  modeData_ = ModeDataBytes{};
  state55_ = -1;
}

// Opens all usable inputs once, then one output at a time, and tries each output against the
// inputs of its kind. The first pair that passes both checks wins.
bool CRemoteMIDIImpl::SearchDevice(IRemoteMIDICallback* callback, bool standalone) {
  Prepare(callback, standalone);
  const std::vector<CMidiPortRecord> ins = GetInputPorts(), outs = GetOutputPorts();
  struct Opened {
    CMidiPortRecord record;
    // Not owned: inputs_ holds the object, whose address stays the same when that vector grows.
    CCoreMIDIIn* port;
  };
  std::vector<Opened> opened;
  for (const CMidiPortRecord& record : ins) {
    if (record.kind != CMidiPortRecord::kKindCoreMIDI) continue;
    auto input = OpenInput(record);
    if (!input) continue;
    opened.push_back({record, input.get()});
    inputs_.push_back(std::move(input));
  }
  // An upper bound for the progress display: 3 inputs and 2 outputs give 6, though pairs of unlike
  // kind and outputs that do not open are never tried.
  const uint32_t pairs = static_cast<uint32_t>(opened.size() * outs.size());
  SetProgressStage("Searching...", pairs, pairs, 0);

  CCoreMIDIIn* accepted = nullptr;
  uint32_t tried = 0;
  for (const CMidiPortRecord& out : outs) {
    if (IsCancelled() || accepted) break;
    if (!out_.Open(out, kOutputOpenA, kOutputOpenB, CMIDIOut::kDefaultCapacity)) continue;
    {
      std::lock_guard<std::mutex> lock(stateLock_);
      openOut_ = out;
    }
    for (const Opened& in : opened) {
      if (IsCancelled()) break;
      if (in.record.kind != out.kind) continue;
      if (!CheckPair(in.port, in.record, out, tried++, pairs)) continue;
      // An identity reply proves nothing about the pair when it was a late answer to an earlier
      // pair's request that came in on this input: the follow-up confirms it, else the search
      // goes on.
      if (FollowUp(false)) {
        accepted = in.port;
        break;
      }
      ForgetPair();
    }
    // The next round opens out_ again; only an accepted pair leaves it open.
    if (!accepted) out_.Close();
  }
  // Every input but the accepted one goes.
  for (auto it = inputs_.begin(); it != inputs_.end();) {
    // After a search without success accepted is null and matches no entry, so every input is
    // closed here.
    if (it->get() == accepted) {
      ++it;
      continue;
    }
    (*it)->Close();
    it = inputs_.erase(it);
  }
  CloseWindowIfPrepared();
  if (accepted) return true;
  Disconnect();
  return false;
}

// Tests at most one pair. A record whose input or matching output does not open is passed over for
// the next one of that name, but once a pair is open its answer is final. A null or empty name
// returns before Prepare and leaves an existing link alone.
bool CRemoteMIDIImpl::SearchDeviceOnPorts(IRemoteMIDICallback* callback, bool standalone, const char* displayName) {
  if (!displayName || !*displayName) return false;
  Prepare(callback, standalone);
  const std::vector<CMidiPortRecord> ins = GetInputPorts(), outs = GetOutputPorts();
  for (const CMidiPortRecord& record : ins) {
    if (record.kind != CMidiPortRecord::kKindCoreMIDI || PortDisplayName(ins, record) != displayName) continue;
    auto input = OpenInput(record);
    if (!input) continue;
    const CMidiPortRecord* out = nullptr;
    for (const CMidiPortRecord& o : outs) {
      if (o.kind == record.kind && PortDisplayName(outs, o) == displayName) {
        out = &o;
        break;
      }
    }
    if (!out || !out_.Open(*out, kOutputOpenA, kOutputOpenB, CMIDIOut::kDefaultCapacity)) {
      // Not in inputs_ yet, so Disconnect would not close it.
      input->Close();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(stateLock_);
      openOut_ = *out;
    }
    // Taken before the move, which leaves input null.
    CCoreMIDIIn* port = input.get();
    inputs_.push_back(std::move(input));
    SetProgressStage("Searching...", 1, 1, 0);
    const bool answered = CheckPair(port, record, *out, 0, 1);
    CloseWindowIfPrepared();
    if (answered && FollowUp(false)) return true;
    Disconnect();
    return false;
  }
  CloseWindowIfPrepared();
  Disconnect();
  return false;
}

// Compares the raw port names, not the display names, and takes the first match in each list.
// Unlike the searches it also refuses an instrument whose mode flags have any of bits 2-4 set.
bool CRemoteMIDIImpl::TryPortPair(IRemoteMIDICallback* callback, bool standalone, const char* inputName,
                                  const char* outputName) {
  if (!inputName || !*inputName || !outputName || !*outputName) return false;
  Prepare(callback, standalone);
  const std::vector<CMidiPortRecord> ins = GetInputPorts(), outs = GetOutputPorts();
  const CMidiPortRecord* inRecord = nullptr;
  for (const CMidiPortRecord& r : ins) {
    if (r.name == inputName) {
      inRecord = &r;
      break;
    }
  }
  std::unique_ptr<CCoreMIDIIn> input = inRecord ? OpenInput(*inRecord) : nullptr;
  const CMidiPortRecord* outRecord = nullptr;
  for (const CMidiPortRecord& r : outs) {
    if (r.name == outputName) {
      outRecord = &r;
      break;
    }
  }
  // Serves failures on both sides of the move into inputs_: before it, input is closed here; after
  // it, input is null and Disconnect closes the port.
  const auto fail = [&] {
    if (input) input->Close();
    CloseWindowIfPrepared();
    Disconnect();
    return false;
  };
  if (!outRecord || !out_.Open(*outRecord, kOutputOpenA, kOutputOpenB, CMIDIOut::kDefaultCapacity)) return fail();
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    openOut_ = *outRecord;
  }
  if (!input) return fail();
  CCoreMIDIIn* port = input.get();
  inputs_.push_back(std::move(input));
  SetProgressStage("Searching...", 1, 1, 0);
  if (!CheckPair(port, *inRecord, *outRecord, 0, 1)) return fail();
  CloseWindowIfPrepared();
  if (!FollowUp(true)) {
    Disconnect();
    return false;
  }
  return true;
}

// Also runs when nothing is connected, since Prepare calls it. The order matters: the instrument's
// state goes out while sender and ports still work, then the threads stop, then the ports close,
// and only then are the remembered values reset.
void CRemoteMIDIImpl::Disconnect() {
  int32_t state;
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    // Copied out so that the lock is not held during the send below.
    state = state55_;
  }
  // What the instrument had before the link set its state; not looked for on a channel in doubt.
  if (IsConnected() && !IsChannelInDoubt() && (state == 0 || state == 1))
    SendFunction55(sysex::kStateSet, state != 0);

  ForgetUnsentEdits();
  // A request still running on another thread, or further out on this one, ends by itself.
  if (request_.IsActive()) request_.Progress().Complete(linkstatus::kError);
  // Cleared before the signal, so that a sender woken by it finds the flag false.
  senderRunning_.store(false, std::memory_order_release);
  go_.Signal();
  sender_.Stop();
  notify_.Stop();

  // Cleared before the inputs are destroyed, so that it never points to a deleted port.
  input_.store(nullptr, std::memory_order_release);
  for (auto& input : inputs_) input->Close();
  inputs_.clear();
  out_.Close();

  connected_.store(false, std::memory_order_release);
  standalone_.store(false, std::memory_order_release);
  buffer_.Release();
  late_.Clear();
  activity_.Reset();
  channel_.store(0, std::memory_order_release);
  doubt_.Settle();
  lostAtMs_.store(kNeverLost, std::memory_order_release);
  mode_.store(0, std::memory_order_release);
  for (CurrentSound* s : {&programSound_, &combinationSound_, &sequencerSound_, &favoriteSound_})
    s->packed.store(0xFFFF, std::memory_order_release);
  bankSelectMode_.store(false, std::memory_order_release);
  sequencerRunning_.store(false, std::memory_order_release);
  bankSelect_ = Pair{};
  ResetBankState();
  {
    std::lock_guard<std::mutex> lock(stateLock_);
    identity_ = IdentityBytes{};
    identity_[0] = sysex::kManufacturer;
    modeData_ = ModeDataBytes{};
    state55_ = -1;  // the next connection reads its own
    connectedIn_ = connectedOut_ = openOut_ = CMidiPortRecord{};
  }
  callback_.store(nullptr, std::memory_order_release);
  preparedWindow_ = false;
}

}  // namespace Q52730
