#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// Replies that come after their request timed out or was cancelled. The user was told the
// request failed, or stopped it (and what it was to replace was put back), so the dump that
// answers it after all must not land in the image as though it had been sent from the
// instrument's panel. For a short while after a dump request timed out or was cancelled, a dump
// of the very kind and numbers it asked for is taken as its late reply and dropped, once; any
// other dump, and the same one after the window, is applied.
//
// A late reply is told by its kind and numbers and by its length: where its kind allows several
// lengths under one header (drum kits of bank 00: 42 kits, or all 58), only a dump of the length
// the request asked for is its late reply, told once the dump has arrived whole.
//
// Every such request is awaited on its own, with its own window: a slow instrument answers in
// order, so the next request often times out too, and its time-out must not let the earlier
// request's reply through. Two requests for the same dump that both timed out await two replies.
//
// A request that asks for the same dump again within the window takes the first such dump as
// its own reply. The late reply may still follow it, or may never come: from then on only a
// dump of the very data that request took is dropped, so the same dump sent from the panel with
// other data lands.
//
// A status reply (24h) carries nothing of the request it answers. A request that may be answered
// with one (a transmission, a store, a dump request the instrument may refuse) and ended without
// its answer once its message had gone out owes one: the instrument answers in order, so the
// first status to come is the oldest owed one's, dropped as its late reply, however late; a later
// request never takes it. A dump request's late dump pays its status too, and its status its
// dump. Owed statuses stay owed until they come or the instrument has answered a later request
// (Passed): an answer comes after every earlier one, so those still owed will not come.
//
// Threads: the caller of requests arms the guard and names the request it runs; the MIDI input
// thread asks about each dump and status it decodes.
class CLateReplies {
 public:
  static constexpr int64_t kWindowMs = 5000;

  // Function byte of the reply, kind (or buffer) and the three parameters.
  using Key = std::array<uint8_t, 5>;
  // Why the request ended without its reply.
  enum class Why : uint8_t { kNone, kTimedOut, kCancelled };

  // The dump a request message asks for: 72h kind p1 p2 p3 is answered by 73h kind p1 p2 p3, 74h
  // buffer by 75h buffer; nothing for any other message.
  static std::optional<Key> ReplyTo(std::span<const uint8_t> request);
  // The key of a dump's header (at least 11 bytes of a 73h dump, 8 of a 75h one).
  static std::optional<Key> KeyOf(std::span<const uint8_t> header);
  // Whether a message whose first bytes are start may still be the dump reply: each of its
  // function and key bytes that has come agrees. A message too short to tell may be.
  static bool MayBeReply(std::span<const uint8_t> start, const Key& reply);
  // The unpacked data size of the dump that answers the request for key; 0 where its kind leaves
  // it open.
  static uint32_t ReplySize(const Key& key);
  // Whether a dump's header alone tells the size of its data (no other size under that header).
  static bool HeaderTellsSize(const Key& key);
  // The size a dump under key's header whose data holds length bytes is of: the largest its kind
  // allows that the data holds whole (a dump may run past its block), else length.
  static uint32_t SizeOf(const Key& key, size_t length);

  // The request running now, whose own reply is never dropped; nullopt when none asks for a dump.
  void SetAsking(const std::optional<Key>& key);
  // The request asking for key timed out (or was cancelled) at nowMs: its reply is awaited until
  // nowMs + kWindowMs, beside those of earlier requests.
  void Arm(const Key& key, int64_t nowMs, Why why = Why::kTimedOut);
  // The same for a request that may also be answered with a status (status), or only with one
  // (no key): it owes that status until one comes or Passed.
  void Arm(const std::optional<Key>& key, bool status, int64_t nowMs, Why why);
  void Clear();
  // Whether any reply may still be awaited (a window that has passed may count until the next
  // Take).
  bool Armed() const { return armed_.load(std::memory_order_acquire); }
  bool OwesStatus();
  // A status reply came: why the request that owes the oldest status ended (the status is its
  // late reply), or kNone when none is owed.
  Why TakeStatus();
  // A request that went out after every request owing a status got its own answer.
  void Passed();
  // Asked as each piece of a dump arrives: once per awaited reply, when header is one awaited
  // and nowMs is within its window, why its request ended; else kNone. kNone too while only the
  // data can tell (TakeWhole decides): its length, or the data a request asking again took.
  Why Take(std::span<const uint8_t> header, int64_t nowMs);
  // Asked once a dump has arrived whole, with its unpacked data: the asking request's own reply
  // is remembered; after one was, a dump of that very data is the late reply (once for each
  // request that awaits it). A dump whose header does not tell its size is the late reply when
  // its data is of the size awaited.
  Why TakeWhole(std::span<const uint8_t> header, std::span<const uint8_t> data, int64_t nowMs);

 private:
  struct Awaited {
    uint64_t id = 0;
    Key key{};
    int64_t untilMs = 0;
    Why why = Why::kNone;
    uint32_t size = 0;            // of the reply's data (ReplySize)
    std::optional<size_t> taken;  // the hash of the data a request asking for key again took
  };

  // Forgets the replies whose window is over, under lock_.
  void ExpireLocked(int64_t nowMs);
  // The reply awaited longest of key whose data taken is (nullopt: none taken yet) and, when
  // size is given, whose data is of that size; or none.
  std::vector<Awaited>::iterator FindLocked(const Key& key, const std::optional<size_t>& taken,
                                            std::optional<uint32_t> size = std::nullopt);
  Why DropLocked(std::vector<Awaited>::iterator awaited);
  void UpdateArmedLocked();

  struct OwedStatus {
    Why why = Why::kNone;
    uint64_t dump = 0;  // the id of the dump the same request awaits; 0: none
  };

  std::atomic<bool> armed_{false};
  std::mutex lock_;  // the fields below
  std::vector<Awaited> awaited_;  // in the order their requests ended
  std::vector<OwedStatus> owed_;  // in the order their requests ended
  uint64_t lastId_ = 0;
  std::optional<Key> asking_;
};
