// Faults further on and late answers: a fault that waits for the n-th matching message, and
// replies kept back as a slow instrument's backlog until the editor's next message or a release.
#include <algorithm>

#include "tools/plimb2-sim/SimInstrument.h"

namespace plimb2sim {

namespace {

bool IsInstrumentMessage(const Bytes& m) {
  return m.size() >= 8 && m[0] == 0xF0 && m[1] == 0x42 && (m[2] & 0xF0) == 0x30 && m[3] == 0x00 && m[4] == 0x01 &&
         m[5] == 0x49;
}

}  // namespace

bool CSimInstrument::Hits(const Match& match, const Bytes& m) {
  switch (match.kind) {
    case Match::Kind::kAny: return true;
    case Match::Kind::kIdentity:
      return m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01;
    case Match::Kind::kFunction:
      return IsInstrumentMessage(m) && m[6] == match.function && (match.sub < 0 || (m.size() > 8 && m[7] == match.sub));
  }
  return false;
}

void CSimInstrument::AddFaultAfter(const Fault& fault, int passing) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  if (passing <= 0)
    faults_.push_back(fault);
  else
    laterFaults_.push_back({fault, passing});
}

void CSimInstrument::HoldReplies(const Match& match, int times) {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  holds_.push_back({match, times});
}

size_t CSimInstrument::ReleaseHeld() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  const size_t count = held_.size();
  SendHeld();
  holdingReplies_ = false;
  return count;
}

size_t CSimInstrument::HeldReplies() {
  std::lock_guard<std::recursive_mutex> lock(lock_);
  return held_.size();
}

void CSimInstrument::BeforeHandling(const Bytes& m) {
  // The backlog goes out before this message is answered.
  SendHeld();
  holdingReplies_ = false;
  // A fault that has seen its last passing message goes first among the faults this one meets.
  for (auto it = laterFaults_.begin(); it != laterFaults_.end();) {
    if (!Hits(it->fault.match, m)) {
      ++it;
    } else if (it->passing > 0) {
      --it->passing;
      ++it;
    } else {
      faults_.insert(faults_.begin(), it->fault);
      it = laterFaults_.erase(it);
    }
  }
  for (auto it = holds_.begin(); it != holds_.end(); ++it) {
    if (!Hits(it->match, m)) continue;
    holdingReplies_ = true;
    if (it->times > 0 && --it->times == 0) holds_.erase(it);
    break;
  }
}

bool CSimInstrument::KeepBack(const Bytes& reply, size_t piece) {
  if (!holdingReplies_) return false;
  held_.push_back({reply, piece});
  return true;
}

void CSimInstrument::SendHeld() {
  std::vector<HeldReply> held;
  held.swap(held_);
  for (const HeldReply& h : held) {
    Record(false, h.reply);
    std::vector<PacketList> lists;
    Split(h.reply, h.piece, lists);
    for (const PacketList& list : lists) Out(list, NowMs());
  }
}

}  // namespace plimb2sim
