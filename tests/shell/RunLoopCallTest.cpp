// Work handed to a loop's owner thread and waited for (Call), work handed back to the waiting
// thread (OnCaller), and the plug-in's message thread that owns the process loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/mainloop/MessageThread.h"
#include "platform/mainloop/RunLoop.h"

using plimb2::MessageThread;
using plimb2::RunLoop;

namespace {

using Id = std::thread::id;

// A loop with an owner thread of its own that pumps it until the object goes.
class LoopThread {
 public:
  LoopThread() {
    std::promise<void> bound;
    thread_ = std::thread([this, &bound] {
      loop.BindOwner();
      bound.set_value();
      while (!stop_) loop.Pump(-1);
    });
    bound.get_future().wait();
    id = thread_.get_id();
  }
  ~LoopThread() {
    stop_ = true;
    loop.Wake();
    thread_.join();
  }
  RunLoop loop;
  Id id;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs fn on a thread of its own and fails (ending the process, which could not go on) when it
// has not returned within 20 s: what a deadlock looks like.
template <typename F>
void OnOtherThreadWithDeadline(F fn, const char* what) {
  std::packaged_task<void()> task(fn);
  auto done = task.get_future();
  std::thread thread(std::move(task));
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "deadlock: %s\n", what);
    std::abort();
  }
  thread.join();
  done.get();
}

TEST(RunLoopCall, RunsOnTheOwnerAndReturnsAfterIt) {
  LoopThread owner;
  std::vector<Id> ranOn;
  int value = 0;
  owner.loop.Call([&] {
    ranOn.push_back(std::this_thread::get_id());
    value = 42;
  });
  EXPECT_EQ(value, 42);
  EXPECT_EQ(ranOn, std::vector<Id>{owner.id});
}

TEST(RunLoopCall, OnTheOwnerOrWithoutOneItRunsAtOnce) {
  RunLoop loop;  // owned by this thread
  Id ranOn;
  loop.Call([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  loop.UnbindOwner();
  std::thread([&] { loop.Call([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_NE(ranOn, std::this_thread::get_id());  // ran on that thread, not queued for nobody
  EXPECT_EQ(loop.PendingTasks(), 0u);
}

TEST(RunLoopCall, AnExceptionReachesTheCaller) {
  LoopThread owner;
  EXPECT_THROW(owner.loop.Call([] { throw std::runtime_error("no"); }), std::runtime_error);
  int after = 0;
  owner.loop.Call([&] { after = 1; });  // the owner goes on
  EXPECT_EQ(after, 1);
}

TEST(RunLoopCall, AModalLoopOnTheOwnerServesCalls) {
  // Declared before the owner: its modal loop reads them until the owner's thread has ended.
  std::atomic<bool> modal{false}, end{false};
  LoopThread owner;
  auto target = owner.loop.NewTarget();
  int modalDepthSeen = -1;
  owner.loop.Post(target, [&] {
    modal = true;
    owner.loop.RunModal([&] { return end.load(); });
  });
  while (!modal) std::this_thread::yield();
  owner.loop.Call([&] { modalDepthSeen = owner.loop.ModalDepth(); });
  EXPECT_EQ(modalDepthSeen, 1);
  end = true;
  owner.loop.Wake();
}

TEST(RunLoopCall, WorkHandedBackRunsOnTheWaitingThreadWhichMayCallInAgain) {
  LoopThread owner;
  std::vector<std::string> chain;
  OnOtherThreadWithDeadline(
      [&] {
        const Id caller = std::this_thread::get_id();
        owner.loop.Call([&] {
          chain.push_back(std::this_thread::get_id() == owner.id ? "owner" : "?");
          RunLoop::OnCaller([&] {
            chain.push_back(std::this_thread::get_id() == caller ? "caller" : "?");
            owner.loop.Call([&] {
              chain.push_back(std::this_thread::get_id() == owner.id ? "owner again" : "?");
              RunLoop::OnCaller([&] { chain.push_back(std::this_thread::get_id() == caller ? "caller again" : "?"); });
            });
          });
          chain.push_back("owner done");
        });
      },
      "a chain of calls between two threads");
  EXPECT_EQ(chain, (std::vector<std::string>{"owner", "caller", "owner again", "caller again", "owner done"}));
}

TEST(RunLoopCall, OutsideACallWorkHandedBackRunsAtOnce) {
  LoopThread owner;
  Id ranOn;
  auto target = owner.loop.NewTarget();
  std::promise<void> done;
  owner.loop.Post(target, [&] {
    RunLoop::OnCaller([&] { ranOn = std::this_thread::get_id(); });
    done.set_value();
  });
  done.get_future().wait();
  EXPECT_EQ(ranOn, owner.id);
}

TEST(RunLoopCall, WorkHandedBackFromAModalLoopGoesToTheCallThatStartedIt) {
  LoopThread owner;
  std::atomic<bool> end{false};
  Id first, handedBackTo;
  std::promise<void> modalRunning;
  std::thread outer([&] {
    first = std::this_thread::get_id();
    owner.loop.Call([&] {
      modalRunning.set_value();
      owner.loop.RunModal([&] { return end.load(); });
    });
  });
  modalRunning.get_future().wait();
  // A second caller is served inside that modal loop; its work goes back to it, not to the first.
  Id second;
  std::thread inner([&] {
    second = std::this_thread::get_id();
    owner.loop.Call([&] { RunLoop::OnCaller([&] { handedBackTo = std::this_thread::get_id(); }); });
  });
  inner.join();
  EXPECT_EQ(handedBackTo, second);
  end = true;
  owner.loop.Wake();
  outer.join();
  EXPECT_NE(first, second);
}

TEST(RunLoopCall, CallsFromSeveralThreadsAtOnceRunOneAtATimeOnTheOwner) {
  LoopThread owner;
  constexpr int kThreads = 4, kCalls = 500;
  int inside = 0, most = 0, total = 0;
  bool allOnOwner = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i)
        owner.loop.Call([&] {
          most = std::max(most, ++inside);
          allOnOwner = allOnOwner && std::this_thread::get_id() == owner.id;
          ++total;
          --inside;
        });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(total, kThreads * kCalls);
  EXPECT_EQ(most, 1);
  EXPECT_TRUE(allOnOwner);
}

// The process loop's owner while the message thread runs, and after it ended.
Id OwnerOfProcessLoop() {
  Id id;
  RunLoop::Process().Call([&] { id = std::this_thread::get_id(); });
  return id;
}

TEST(MessageThread, FirstUserStartsItLastEndsItAndTheNextStartsAgain) {
  ASSERT_EQ(&RunLoop::Main(), &RunLoop::Process());
  ASSERT_EQ(MessageThread::Users(), 0);
  Id firstThread;
  // A first user on a thread that ends before the next one comes.
  std::thread([&] {
    MessageThread::Acquire();
    EXPECT_TRUE(MessageThread::IsRunning());
    firstThread = OwnerOfProcessLoop();
    EXPECT_NE(firstThread, std::this_thread::get_id());
    MessageThread::Release();
  }).join();
  EXPECT_FALSE(MessageThread::IsRunning());
  EXPECT_FALSE(RunLoop::Process().IsOwnerThread());

  MessageThread::Acquire();
  MessageThread::Acquire();
  const Id second = OwnerOfProcessLoop();
  EXPECT_NE(second, std::this_thread::get_id());
  // Timers and posts run without anyone pumping from outside.
  std::promise<void> fired;
  auto target = RunLoop::Process().NewTarget();
  RunLoop::Process().Call([&] {
    auto timer = RunLoop::Process().AddTimer(target, [&] { fired.set_value(); });
    RunLoop::Process().StartTimer(timer, 10, 0);
  });
  EXPECT_EQ(fired.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  RunLoop::Process().Purge(target);
  MessageThread::Release();
  EXPECT_TRUE(MessageThread::IsRunning());  // one user left
  MessageThread::Release();
  EXPECT_FALSE(MessageThread::IsRunning());
  EXPECT_EQ(MessageThread::Users(), 0);
}

TEST(MessageThread, ReleasedFromItsOwnWorkItEndsAfterThatWork) {
  MessageThread::Acquire();
  bool ranAfterRelease = false;
  RunLoop::Process().Call([&] {
    MessageThread::Release();
    ranAfterRelease = true;
  });
  EXPECT_TRUE(ranAfterRelease);
  EXPECT_FALSE(MessageThread::IsRunning());
  MessageThread::Acquire();  // joins the ended thread and starts a new one
  EXPECT_TRUE(MessageThread::IsRunning());
  int value = 0;
  RunLoop::Process().Call([&] { value = 7; });
  EXPECT_EQ(value, 7);
  MessageThread::Release();
}

TEST(MessageThread, WithATestLoopInstalledNoThreadStarts) {
  RunLoop mine;
  RunLoop::SetMainForTesting(&mine);
  MessageThread::Acquire();
  EXPECT_FALSE(MessageThread::IsRunning());
  EXPECT_EQ(MessageThread::Users(), 1);
  MessageThread::Release();
  RunLoop::SetMainForTesting(nullptr);
  EXPECT_EQ(MessageThread::Users(), 0);
}

}  // namespace
