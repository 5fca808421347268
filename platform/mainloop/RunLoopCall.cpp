// RunLoop::Call and RunLoop::OnCaller: work handed between a waiting thread and the loop's
// owner, in both directions, as one chain of calls.
#include <condition_variable>
#include <exception>

#include "platform/mainloop/RunLoop.h"

namespace plimb2 {

namespace {

struct Request {
  void (*invoke)(void*);
  void* fn;
  bool done = false;  // under the rendezvous' mutex
  std::exception_ptr error;
};

// One Call in progress: the caller waits in it, the owner runs its work and may hand work back.
// Each side hands over at most one request at a time, since it waits for the request it handed.
struct Rendezvous {
  std::mutex mutex;
  std::condition_variable changed;
  Request* forOwner = nullptr;   // the caller calling in again
  Request* forCaller = nullptr;  // work the owner hands back
};

enum class Side { kOwner, kCaller };

// What the current thread is doing for a Call: the owner running its work, or the caller
// running work the owner handed back. Nested Calls save and restore it.
struct Role {
  Rendezvous* rendezvous = nullptr;
  Side side = Side::kOwner;
};

thread_local Role tRole;

void Run(Request& request, Rendezvous& rendezvous, Side side) {
  const Role saved = tRole;
  tRole = {&rendezvous, side};
  try {
    request.invoke(request.fn);
  } catch (...) {
    request.error = std::current_exception();
  }
  tRole = saved;
}

void Finish(Request& request, Rendezvous& rendezvous) {
  std::lock_guard<std::mutex> lock(rendezvous.mutex);
  request.done = true;
  rendezvous.changed.notify_all();
}

// Waits until mine is done, running meanwhile what the other side hands this side.
void WaitFor(Request& mine, Rendezvous& rendezvous, Side side) {
  std::unique_lock<std::mutex> lock(rendezvous.mutex);
  Request*& incoming = side == Side::kCaller ? rendezvous.forCaller : rendezvous.forOwner;
  while (!mine.done) {
    if (Request* request = incoming) {
      incoming = nullptr;
      lock.unlock();
      Run(*request, rendezvous, side);
      lock.lock();
      request->done = true;
      rendezvous.changed.notify_all();
      continue;
    }
    rendezvous.changed.wait(lock);
  }
}

// Hands request to the other side of a Call in progress and waits for it.
void HandOver(Request& request, Rendezvous& rendezvous, Side from) {
  {
    std::lock_guard<std::mutex> lock(rendezvous.mutex);
    (from == Side::kCaller ? rendezvous.forOwner : rendezvous.forCaller) = &request;
    rendezvous.changed.notify_all();
  }
  WaitFor(request, rendezvous, from);
}

}  // namespace

void RunLoop::CallImpl(InvokeFn invoke, void* fn) {
  const std::thread::id owner = owner_.load(std::memory_order_acquire);
  if (owner == std::this_thread::get_id() || owner == std::thread::id()) {
    invoke(fn);
    return;
  }
  Request request{invoke, fn, false, nullptr};
  if (tRole.rendezvous && tRole.side == Side::kCaller) {
    // Work the owner handed back calls in again: the owner waits in that Call and runs it there.
    HandOver(request, *tRole.rendezvous, Side::kCaller);
  } else {
    Rendezvous rendezvous;
    Post(callTarget_, [&request, &rendezvous] {
      Run(request, rendezvous, Side::kOwner);
      Finish(request, rendezvous);
    });
    WaitFor(request, rendezvous, Side::kCaller);
  }
  if (request.error) std::rethrow_exception(request.error);
}

void RunLoop::OnCallerImpl(InvokeFn invoke, void* fn) {
  if (!tRole.rendezvous || tRole.side != Side::kOwner) {
    invoke(fn);
    return;
  }
  Request request{invoke, fn, false, nullptr};
  HandOver(request, *tRole.rendezvous, Side::kOwner);
  if (request.error) std::rethrow_exception(request.error);
}

}  // namespace plimb2
