#pragma once
// The plug-in's own message thread. Hosts on Linux do not drive a plug-in's loop (no idle calls
// while the editor is closed), so the plug-in runs RunLoop::Process() on a thread of its own:
// the first user starts it, the last one ends it, and while it runs it owns the loop. Host
// threads hand their calls to it with RunLoop::Call (see RunLoop.h).
//
// While a test has installed its own loop (RunLoop::SetMainForTesting), no thread is started:
// the test's thread plays the message thread. Users are still counted.

namespace plimb2 {

class MessageThread {
 public:
  // Any thread. The first user starts the thread and returns once it owns the process loop.
  static void Acquire();
  // Any thread. The last user stops the thread and joins it; called on the message thread
  // itself, the thread ends after the work it is running, and is joined by the next Acquire or
  // at exit.
  static void Release();
  static bool IsRunning();
  static int Users();
};

}  // namespace plimb2
