#include "platform/base/AsyncDispatch.h"

IAsyncDispatch* CreateAsyncDispatch() { return new AsyncDispatchMac::CAsyncDispatchMac(plimb2::RunLoop::Main()); }

namespace AsyncDispatchMac {

CAsyncDispatchMac::CAsyncDispatchMac(plimb2::RunLoop& loop) : loop_(loop), target_(loop.NewTarget()) {
  queueLock_.Init(CXMutex::kRecursive);
}

CAsyncDispatchMac::~CAsyncDispatchMac() {
  {
    CXMutexLock lock(queueLock_);
    dying_ = true;
    *alive_ = false;
    queue_.clear();
  }
  // No queued delivery and no timer of ours can run after this.
  loop_.Purge(target_);
  timers_.clear();
}

void CAsyncDispatchMac::Post(IAsyncDispatchHandler* handler, uint32_t code, int32_t param, bool force) {
  if (!force && loop_.IsOwnerThread()) {
    {
      CXMutexLock lock(queueLock_);
      if (dying_) return;
    }
    if (handler) handler->OnAsyncEvent(code, param);
    return;
  }
  CXMutexLock lock(queueLock_);
  if (dying_) return;
  queue_.push_back({handler, code, param});
  // One delivery per queued post; the first drains everything, the rest find nothing. Posting
  // under the lock keeps the destructor's purge after this post.
  loop_.Post(target_, [this] { Drain(); });
}

void CAsyncDispatchMac::Drain() {
  std::shared_ptr<bool> alive = alive_;  // a handler may delete this dispatcher
  while (*alive) {
    Node node;
    {
      CXMutexLock lock(queueLock_);
      if (dying_ || queue_.empty()) return;
      node = queue_.front();
      queue_.pop_front();
    }
    // Handlers run outside the lock, in post order, and may post again.
    if (node.handler) node.handler->OnAsyncEvent(node.code, node.param);
  }
}

void CAsyncDispatchMac::Forget(IAsyncDispatchHandler* handler) {
  {
    CXMutexLock lock(queueLock_);
    queue_.remove_if([handler](const Node& node) { return node.handler == handler; });
  }
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.handler == handler) {
      loop_.RemoveTimer(it->second.loopTimer);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t CAsyncDispatchMac::QueuedCount() {
  CXMutexLock lock(queueLock_);
  return queue_.size();
}

bool CAsyncDispatchMac::CreateTimer(IAsyncDispatchHandler* handler, uint32_t& id) {
  for (uint32_t candidate = kFirstTimerId; candidate <= kLastTimerId; ++candidate) {
    if (timers_.count(candidate)) continue;
    auto loopTimer = loop_.AddTimer(target_, [this, candidate] { Fire(candidate); });
    timers_[candidate] = Registration{handler, 0, loopTimer};
    id = candidate;
    return true;
  }
  return false;
}

bool CAsyncDispatchMac::StartTimer(uint32_t id, int32_t ms) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  if (ms <= 0) {
    loop_.StopTimer(it->second.loopTimer);
    it->second.interval = 0;
    return true;
  }
  loop_.StartTimer(it->second.loopTimer, ms, ms);
  it->second.interval = ms;
  return true;
}

bool CAsyncDispatchMac::DeleteTimer(uint32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  loop_.RemoveTimer(it->second.loopTimer);
  timers_.erase(it);
  return true;
}

void CAsyncDispatchMac::Fire(uint32_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end() || !it->second.handler) return;
  it->second.handler->OnAsyncTimer(id);
}

}  // namespace AsyncDispatchMac
