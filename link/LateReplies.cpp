/*
 * Matches incoming dumps and statuses against requests that ended without their answer. Arm
 * records up to two linked entries for a request, an awaited dump and an owed status, and the
 * arrival of one removes the other. As a dump comes in, Take is asked about its pieces and
 * TakeWhole about the complete data, which settles what Take had to leave open. Both lists and the
 * running request's key are guarded by lock_, while armed_ lets the input thread skip the lock
 * when nothing is pending.
 */
#include "link/LateReplies.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "link/SysExMessages.h"

namespace {
constexpr uint8_t Byte(sysex::Fn fn) { return static_cast<uint8_t>(fn); }

// The hash stands in for the data, so no copy of a dump has to be kept.
size_t HashOf(std::span<const uint8_t> data) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
}  // namespace

// A request 72h 12h 40h 00 00 gives the key 73h 12h 40h 00 00, the same one KeyOf reads from the
// dump that answers it.
std::optional<CLateReplies::Key> CLateReplies::ReplyTo(std::span<const uint8_t> request) {
  if (request.size() >= 12 && request[6] == Byte(sysex::Fn::kDumpRequest))
    return Key{Byte(sysex::Fn::kDump), request[7], request[8], request[9], request[10]};
  if (request.size() >= 9 && request[6] == Byte(sysex::Fn::kCurrentBufferRequest))
    return Key{Byte(sysex::Fn::kCurrentBufferDump), request[7], 0, 0, 0};
  return std::nullopt;
}

std::optional<CLateReplies::Key> CLateReplies::KeyOf(std::span<const uint8_t> header) {
  if (header.size() >= 11 && header[6] == Byte(sysex::Fn::kDump))
    return Key{header[6], header[7], header[8], header[9], header[10]};
  if (header.size() >= 8 && header[6] == Byte(sysex::Fn::kCurrentBufferDump)) return Key{header[6], header[7], 0, 0, 0};
  return std::nullopt;
}

bool CLateReplies::MayBeReply(std::span<const uint8_t> start, const Key& reply) {
  constexpr size_t kFunction = 6;
  // A 73h dump is keyed by four bytes after its function, a 75h dump by one.
  const size_t keyBytes = reply[0] == Byte(sysex::Fn::kDump) ? 4 : 1;
  // Index 0 is the function byte, so a 73h dump is compared over bytes 6 to 10. Bytes that have
  // not come are skipped; a start of six bytes or fewer always passes.
  for (size_t i = 0; i <= keyBytes && kFunction + i < start.size(); ++i)
    if (start[kFunction + i] != reply[i]) return false;
  return true;
}

uint32_t CLateReplies::ReplySize(const Key& key) {
  if (key[0] == Byte(sysex::Fn::kCurrentBufferDump)) return sysex::CurrentBufferDataSize(key[1]);
  const sysex::DumpKindInfo* info = sysex::FindDumpKind(key[1]);
  if (!info) return 0;
  // Drum kits: the request of bank 40h is answered by its 16 kits, that of code 00 by all 58.
  if (key[1] == 0x12) return key[2] == 0x40 ? info->dataSizes[1] : info->dataSizes[2];
  return info->dataSizes[0];
}

bool CLateReplies::HeaderTellsSize(const Key& key) {
  if (key[0] == Byte(sysex::Fn::kCurrentBufferDump)) return true;
  const sysex::DumpKindInfo* info = sysex::FindDumpKind(key[1]);
  if (!info) return true;
  // A zero in dataSizes is an unused place and does not count as a size.
  return std::count_if(info->dataSizes.begin(), info->dataSizes.end(), [](uint32_t s) { return s != 0; }) <= 1;
}

uint32_t CLateReplies::SizeOf(const Key& key, size_t length) {
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
  if (key[0] != Byte(sysex::Fn::kDump)) return n;
  const sysex::DumpKindInfo* info = sysex::FindDumpKind(key[1]);
  // With allowed sizes 100 and 250, 260 bytes count as 250 and 120 as 100; 90 bytes hold neither
  // and stay 90, which matches no reply awaited at 100 or 250.
  uint32_t best = 0;
  if (info)
    for (uint32_t s : info->dataSizes)
      if (s != 0 && s <= n && s > best) best = s;
  return best ? best : n;
}

void CLateReplies::SetAsking(const std::optional<Key>& key) {
  std::lock_guard<std::mutex> lock(lock_);
  asking_ = key;
}

void CLateReplies::Arm(const Key& key, int64_t nowMs, Why why) { Arm(key, false, nowMs, why); }

void CLateReplies::Arm(const std::optional<Key>& key, bool status, int64_t nowMs, Why why) {
  std::lock_guard<std::mutex> lock(lock_);
  ExpireLocked(nowMs);
  // Ids start at 1, so a request that can only be answered with a status keeps 0, which links it
  // to no dump.
  uint64_t id = 0;
  if (key) {
    id = ++lastId_;
    awaited_.push_back({id, *key, nowMs + kWindowMs, why, ReplySize(*key), std::nullopt});
  }
  if (status) owed_.push_back({why, id});
  asking_.reset();  // that request is over
  UpdateArmedLocked();
}

void CLateReplies::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  awaited_.clear();
  owed_.clear();
  UpdateArmedLocked();
  asking_.reset();
}

// Needed under lock_ after each change to either list: Take and TakeStatus read the flag before
// locking and would overlook an entry added without it.
void CLateReplies::UpdateArmedLocked() {
  armed_.store(!awaited_.empty() || !owed_.empty(), std::memory_order_release);
}

void CLateReplies::ExpireLocked(int64_t nowMs) {
  // The end of the window is exclusive: a request armed at 1000 still claims a dump at 5999, but
  // not at 6000. The erase below must use the same bound as this loop.
  for (const Awaited& a : awaited_) {
    if (nowMs < a.untilMs) continue;
    // Its dump is no longer awaited; a status it may be answered with still is.
    for (OwedStatus& o : owed_)
      if (o.dump == a.id) o.dump = 0;
  }
  std::erase_if(awaited_, [nowMs](const Awaited& a) { return nowMs >= a.untilMs; });
  UpdateArmedLocked();
}

bool CLateReplies::OwesStatus() {
  std::lock_guard<std::mutex> lock(lock_);
  return !owed_.empty();
}

CLateReplies::Why CLateReplies::TakeStatus() {
  if (!Armed()) return Why::kNone;
  std::lock_guard<std::mutex> lock(lock_);
  // The flag also stands for awaited dumps, so being armed does not prove that a status is owed.
  if (owed_.empty()) return Why::kNone;
  // A copy, because the erase shifts the vector and a reference would then name the next entry.
  const OwedStatus owed = owed_.front();
  owed_.erase(owed_.begin());
  // That request's answer came: its dump will not.
  if (owed.dump) std::erase_if(awaited_, [&](const Awaited& a) { return a.id == owed.dump; });
  UpdateArmedLocked();
  return owed.why;
}

// Awaited dumps are left alone; they go when they are matched, expire or are cleared.
void CLateReplies::Passed() {
  if (!Armed()) return;
  std::lock_guard<std::mutex> lock(lock_);
  owed_.clear();
  UpdateArmedLocked();
}

std::vector<CLateReplies::Awaited>::iterator CLateReplies::FindLocked(const Key& key,
                                                                      const std::optional<size_t>& taken,
                                                                      std::optional<uint32_t> size) {
  // An awaited size of 0 fits any length, as its kind gave none to compare.
  return std::find_if(awaited_.begin(), awaited_.end(), [&](const Awaited& a) {
    return a.key == key && a.taken == taken && (!size || a.size == 0 || a.size == *size);
  });
}

CLateReplies::Why CLateReplies::DropLocked(std::vector<Awaited>::iterator awaited) {
  // Both values are copied out first because the erase invalidates the iterator.
  const Why why = awaited->why;
  const uint64_t id = awaited->id;
  awaited_.erase(awaited);
  // That request's answer came: it owes no status either.
  std::erase_if(owed_, [id](const OwedStatus& o) { return o.dump == id; });
  UpdateArmedLocked();
  return why;
}

CLateReplies::Why CLateReplies::Take(std::span<const uint8_t> header, int64_t nowMs) {
  if (!Armed()) return Why::kNone;
  const std::optional<Key> key = KeyOf(header);
  if (!key) return Why::kNone;
  std::lock_guard<std::mutex> lock(lock_);
  ExpireLocked(nowMs);
  // A request asking for the same dump again takes it as its own reply.
  if (asking_ == key) return Why::kNone;
  // Where its header does not tell a dump's size, its length does, once it has come.
  if (!HeaderTellsSize(*key)) return Why::kNone;
  // Entries already bound to a hash are passed over here, since a header cannot show whether the
  // data is the same.
  const auto awaited = FindLocked(*key, std::nullopt);
  return awaited == awaited_.end() ? Why::kNone : DropLocked(awaited);
}

CLateReplies::Why CLateReplies::TakeWhole(std::span<const uint8_t> header, std::span<const uint8_t> data,
                                          int64_t nowMs) {
  if (!Armed()) return Why::kNone;
  const std::optional<Key> key = KeyOf(header);
  if (!key) return Why::kNone;
  std::lock_guard<std::mutex> lock(lock_);
  ExpireLocked(nowMs);
  const size_t hash = HashOf(data);
  // Only where the header leaves it open does the size tell one reply from another.
  const std::optional<uint32_t> size =
      HeaderTellsSize(*key) ? std::nullopt : std::optional<uint32_t>(SizeOf(*key, data.size()));
  // The running request's own reply binds every fitting entry to this data. After two earlier
  // time-outs, and once asking_ has moved on, two more dumps with this hash are dropped, one for
  // each entry, while other data is applied.
  if (asking_ == key) {
    for (Awaited& a : awaited_)
      if (a.key == *key && (!size || a.size == 0 || a.size == *size)) a.taken = hash;
    return Why::kNone;
  }
  auto awaited = FindLocked(*key, hash, size);
  // Entries not yet bound are tried only when the size had to be measured; for the other kinds
  // Take has already judged them by the header.
  if (awaited == awaited_.end() && size) awaited = FindLocked(*key, std::nullopt, size);
  return awaited == awaited_.end() ? Why::kNone : DropLocked(awaited);
}
