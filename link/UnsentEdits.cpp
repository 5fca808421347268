/*
 * Queues edits in a vector under one mutex and mirrors its size in an atomic, so Empty takes no
 * lock. Keep adds at the back, Take empties the queue, and PutBack returns what was not sent to
 * the front.
 */
#include "link/UnsentEdits.h"

#include <iterator>

#include "link/SysExMessages.h"

namespace {
constexpr uint8_t kUniversalRealTime = 0x7F;
constexpr size_t kValueBytes = 5;  // before the F7
}  // namespace

bool CUnsentEdits::Keep(Edit edit) {
  std::lock_guard<std::mutex> lock(lock_);
  // Only the newest edit is compared: keys A, B, A stay three edits, which preserves their order.
  if (!edits_.empty() && edits_.back().key == edit.key) {
    edits_.back() = std::move(edit);
  } else {
    if (edits_.size() == kMost) {
      edits_.erase(edits_.begin());
      ++dropped_;
    }
    edits_.push_back(std::move(edit));
  }
  count_.store(edits_.size(), std::memory_order_release);
  // True once until Take clears told_; PutBack leaves it as it is.
  const bool first = !told_;
  told_ = true;
  return first;
}

std::vector<CUnsentEdits::Edit> CUnsentEdits::Take() {
  std::lock_guard<std::mutex> lock(lock_);
  std::vector<Edit> out;
  out.swap(edits_);
  told_ = false;
  count_.store(0, std::memory_order_release);
  return out;
}

void CUnsentEdits::PutBack(std::vector<Edit> edits) {
  std::lock_guard<std::mutex> lock(lock_);
  edits.insert(edits.end(), std::make_move_iterator(edits_.begin()), std::make_move_iterator(edits_.end()));
  edits_.swap(edits);
  count_.store(edits_.size(), std::memory_order_release);
}

// Reading the count clears it; Take does not.
size_t CUnsentEdits::Dropped() {
  std::lock_guard<std::mutex> lock(lock_);
  const size_t n = dropped_;
  dropped_ = 0;
  return n;
}

CUnsentEdits::Edit CUnsentEdits::OfParameter(Bytes message) {
  Edit edit;
  edit.key = message;
  // A 12-byte message loses bytes 6 to 10 and keeps its F7, giving a 7-byte key; one of six bytes
  // or fewer is its own key.
  if (edit.key.size() > kValueBytes + 1) edit.key.erase(edit.key.end() - 1 - kValueBytes, edit.key.end() - 1);
  edit.messages.push_back(std::move(message));
  return edit;
}

CUnsentEdits::Bytes CUnsentEdits::OnChannel(Bytes message, uint8_t channel) {
  channel &= 0x0F;
  if (message.size() > 2 && message[0] == sysex::kStart) {
    if (message[1] == sysex::kManufacturer) message[2] = static_cast<uint8_t>(0x30 | channel);
    else if (message[1] == kUniversalRealTime) message[2] = channel;
  } else if (!message.empty() && message[0] >= 0x80 && message[0] < 0xF0) {
    // Status 93h on channel 5 becomes 95h.
    message[0] = static_cast<uint8_t>((message[0] & 0xF0) | channel);
  }
  return message;
}
