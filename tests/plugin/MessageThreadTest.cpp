// The plug-in on its own message thread, driven by a host that never idles it: host calls from
// other threads are handed over and answered, also while a progress window's modal loop runs;
// host callbacks made meanwhile come on the calling thread; the audio thread never waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "platform/mainloop/MessageThread.h"
#include "platform/mainloop/RunLoop.h"
#include "platform/progress/AsyncProgressUIDialog.h"
#include "platform/progress/HeadlessProgressWindow.h"
#include "plugin/Q52730Vst.h"
#include "tests/plugin/FakeRemoteSynth.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"

namespace {

using plimb2::MessageThread;
using plimb2::RunLoop;
using Id = std::thread::id;

// Runs fn on a new thread, as a host thread that has never run the audio callbacks, and joins
// it. A call that has not returned within 20 s is a deadlock: the process cannot go on.
template <typename F>
void OnHostThread(F fn, const char* what = "a host call") {
  std::packaged_task<void()> task(fn);
  auto done = task.get_future();
  std::thread thread(std::move(task));
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "deadlock: %s did not return\n", what);
    std::abort();
  }
  thread.join();
  done.get();
}

Id MessageThreadId() {
  Id id;
  RunLoop::Process().Call([&] { id = std::this_thread::get_id(); });
  return id;
}

class MessageThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakehost::UseTempLockDir();
    ASSERT_EQ(&RunLoop::Main(), &RunLoop::Process()) << "a test loop is still installed";
    Q52730Vst::SetModelFactoryForTesting(&FakeRemoteSynth::Create);
  }
  void TearDown() override {
    if (effect) OnHostThread([&] { host.Close(effect); }, "effClose");
    EXPECT_FALSE(MessageThread::IsRunning());
    FakeRemoteSynth::connectHook = nullptr;
    Q52730Vst::SetModelFactoryForTesting(nullptr);
  }

  // Loads the plug-in and uses it as a host does (effMainsChanged(1)), so that it connects.
  void Load() {
    OnHostThread([&] { effect = host.Load(&Q52730VstMain); }, "VSTPluginMain");
    ASSERT_NE(effect, nullptr);
    RunLoop::Process().Call([&] { Plugin()->Model(); });  // FakeRemoteSynth::last is this one's
    OnHostThread([&] { host.Dispatch(effect, effMainsChanged, 0, 1); }, "effMainsChanged");
  }
  Q52730Vst* Plugin() { return static_cast<Q52730Vst*>(AudioEffect::FromAEffect(effect)); }
  // Runs fn on the message thread, as the model's own work does.
  template <typename F>
  void Posted(F fn) {
    std::promise<void> done;
    auto target = RunLoop::Process().NewTarget();
    RunLoop::Process().Post(target, [&] {
      fn();
      done.set_value();
    });
    done.get_future().wait();
  }

  fakehost::FakeHost host;
  AEffect* effect = nullptr;
  ModelJournal& journal = FakeRemoteSynth::journal;
};

TEST_F(MessageThreadTest, AHostThatNeverIdlesSeesTheConnect) {
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect")) << "no connect without idle calls";
  const Id messageThread = MessageThreadId();
  for (const auto& e : journal.Entries()) EXPECT_EQ(e.thread, messageThread) << e.what;
  EXPECT_EQ(host.CountOf(audioMasterNeedIdle), 0);
}

TEST_F(MessageThreadTest, AnInstanceMadeAndClosedOnAnotherThreadFirstLeavesTheNextOneWorking) {
  // As a host's in-process scan: made, asked, closed on a worker thread; it makes no model.
  const int modelsBefore = FakeRemoteSynth::madeEver;
  OnHostThread([&] {
    AEffect* scanned = host.Load(&Q52730VstMain);
    ASSERT_NE(scanned, nullptr);
    char name[256] = {};
    host.Dispatch(scanned, effGetEffectName, 0, 0, name);
    host.Close(scanned);
  });
  EXPECT_FALSE(MessageThread::IsRunning());
  EXPECT_EQ(FakeRemoteSynth::madeEver, modelsBefore);

  Load();
  EXPECT_TRUE(journal.WaitFor("Connect")) << "the second instance never connects";
  VstIntPtr size = 0;
  OnHostThread([&] {
    void* data = nullptr;
    size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
  });
  EXPECT_EQ(size, 5);  // "CHUNK"
  EXPECT_EQ(journal.Count("SaveToStream"), 1);
}

TEST_F(MessageThreadTest, HostCallsFromTwoThreadsAtOnceAreAllServedOnTheMessageThread) {
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect"));
  constexpr int kRounds = 60;
  std::atomic<bool> stopAudio{false};
  std::thread audio([&] {
    while (!stopAudio) {
      host.SendMidi(effect, {{0, 0, {0x90, 60, 1}}});
      host.Process(effect, 64);
      effect->setParameter(effect, 1, 0.25f);
      effect->getParameter(effect, 1);
    }
  });
  auto gui = [&](int first) {
    for (int i = 0; i < kRounds; ++i) {
      char text[256] = {};
      void* data = nullptr;
      ERect* rect = nullptr;
      host.Dispatch(effect, effSetProgram, 0, (first + i) % 128);
      host.Dispatch(effect, effGetProgram);
      host.Dispatch(effect, effGetProgramName, 0, 0, text);
      if (i % 10 == 0) host.Dispatch(effect, effGetChunk, 0, 0, &data);
      host.Dispatch(effect, effEditGetRect, 0, 0, &rect);
      effect->setParameter(effect, 0, 0.5f);
      effect->getParameter(effect, 0);
    }
  };
  // Programs other than the current one (0), each a program change.
  std::thread a([&] { gui(1); }), b([&] { gui(65); });
  a.join();
  b.join();
  stopAudio = true;
  audio.join();

  const Id messageThread = MessageThreadId();
  int selects = 0;
  for (const auto& e : journal.Entries()) {
    EXPECT_EQ(e.thread, messageThread) << e.what;
    selects += e.what.rfind("SelectSound", 0) == 0;
  }
  EXPECT_EQ(selects, 2 * kRounds);
  EXPECT_EQ(journal.Count("SaveToStream"), 2 * kRounds / 10);
}

TEST_F(MessageThreadTest, HostCallbacksWhileServingAHostCallComeOnTheCallingThread) {
  Id loader;
  OnHostThread([&] {
    loader = std::this_thread::get_id();
    effect = host.Load(&Q52730VstMain);
  });
  ASSERT_NE(effect, nullptr);
  // Init's questions to the host, asked on the message thread, were answered on the loader's.
  EXPECT_EQ(host.CountOn(audioMasterGetProductString, loader), host.CountOf(audioMasterGetProductString));
  EXPECT_GE(host.CountOf(audioMasterGetProductString), 1);
  EXPECT_EQ(host.CountOn(audioMasterGetVendorVersion, loader), 1);

  RunLoop::Process().Call([&] { static_cast<FakeRemoteSynth*>(Plugin()->Model())->notifyOnSelect = true; });
  Id caller;
  OnHostThread([&] {
    caller = std::this_thread::get_id();
    host.Dispatch(effect, effSetProgram, 0, 5);  // the model tells the plug-in, which tells the host
  });
  EXPECT_EQ(host.CountOn(audioMasterUpdateDisplay, caller), 1);

  // A notification of the model's own (not inside a host call) comes from the message thread.
  Posted([&] { Plugin()->OnModeChanged(FakeRemoteSynth::last, 2); });
  EXPECT_EQ(host.CountOn(audioMasterUpdateDisplay, MessageThreadId()), 1);
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 2);
}

TEST_F(MessageThreadTest, AnUpdateToldFromTheMessageThreadIsToldAgainAtTheHostsNextIdle) {
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect"));
  host.ClearCalls();
  Posted([&] { Plugin()->OnDataReceived(FakeRemoteSynth::last, 2, nullptr); });
  EXPECT_EQ(host.CountOn(audioMasterUpdateDisplay, MessageThreadId()), 1);
  Id gui;
  OnHostThread([&] {
    gui = std::this_thread::get_id();
    host.Dispatch(effect, effEditIdle);
    host.Dispatch(effect, effEditIdle);
  });
  // Once, on the host's thread; later idle calls have nothing new to tell.
  EXPECT_EQ(host.CountOn(audioMasterUpdateDisplay, gui), 1);
  OnHostThread([&] { host.Dispatch(effect, effIdle); });
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 2);
  Posted([&] { Plugin()->OnModeChanged(FakeRemoteSynth::last, 2); });
  OnHostThread([&] { host.Dispatch(effect, effIdle); });
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 4);
}

TEST_F(MessageThreadTest, AHostHoldingItsLockAcrossCallsAndCallingBackInDoesNotDeadlock) {
  // As many hosts do: one recursive lock around every call into the plug-in and in the
  // callback; this host also asks the plug-in for the program name when told to update.
  std::recursive_mutex hostLock;
  std::atomic<bool> armed{false};
  std::atomic<int> namesAsked{0};
  host.onCallback = [&](AEffect* e, VstInt32 opcode) {
    if (!armed || opcode != audioMasterUpdateDisplay) return;
    std::lock_guard<std::recursive_mutex> lock(hostLock);
    char name[256] = {};
    e->dispatcher(e, effGetProgramName, 0, 0, name, 0.0f);
    ++namesAsked;
  };
  Load();
  RunLoop::Process().Call([&] { static_cast<FakeRemoteSynth*>(Plugin()->Model())->notifyOnSelect = true; });
  armed = true;
  OnHostThread(
      [&] {
        std::lock_guard<std::recursive_mutex> lock(hostLock);
        host.Dispatch(effect, effSetProgram, 0, 7);
      },
      "effSetProgram under the host's lock");
  EXPECT_EQ(namesAsked, 1);
  EXPECT_EQ(journal.Count("SelectSound 0:7"), 1);
}

TEST_F(MessageThreadTest, AHostCallIsAnsweredWhileAProgressWindowRuns) {
  // Connect shows a progress window and waits in its modal loop until it is closed.
  std::promise<IAsyncProgressUI*> shown;
  FakeRemoteSynth::connectHook = [&](FakeRemoteSynth&) {
    auto log = std::make_shared<ProgressWindowLog>();
    CAsyncProgressUIDialogMac dialog([log](const ProgressWindowSetup& setup) {
      return std::make_unique<HeadlessProgressWindow>(setup, log);
    });
    ASSERT_TRUE(dialog.Open(0, "Synchronizing...", true, nullptr));
    shown.set_value(&dialog);
    dialog.Show();
    FakeRemoteSynth::journal.Note("progress window closed");
  };
  Load();
  auto window = shown.get_future();
  ASSERT_EQ(window.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  IAsyncProgressUI* progress = window.get();

  VstIntPtr size = 0, program = -1;
  char name[256] = {};
  OnHostThread([&] {
    void* data = nullptr;
    size = host.Dispatch(effect, effGetChunk, 0, 0, &data);
    program = host.Dispatch(effect, effGetProgram);
    host.Dispatch(effect, effGetProgramName, 0, 0, name);
  }, "a host call during the progress window");
  EXPECT_EQ(size, 5);
  EXPECT_EQ(program, 0);
  EXPECT_TRUE(progress->IsOpen());
  EXPECT_EQ(journal.Count("progress window closed"), 0);

  progress->RequestClose();
  EXPECT_TRUE(journal.WaitFor("progress window closed"));
  EXPECT_EQ(journal.What(), (std::vector<std::string>{"AddSink plugin", "SetRTMIDISink", "AddSink editor", "Connect",
                                                      "SaveToStream", "progress window closed"}));
}

TEST_F(MessageThreadTest, AHostClosingDuringAProgressWindowWaitsForTheWorkUnderItToUnwind) {
  // Connect shows a progress window; the host closes the plug-in while it is up. The window
  // ends, the connect goes on in a live model (a second window ends at once), and only then
  // is the instance deleted; effClose returns after that.
  std::promise<void> shown;
  std::atomic<int> secondWindowEnded{0};
  FakeRemoteSynth::connectHook = [&](FakeRemoteSynth& synth) {
    auto log = std::make_shared<ProgressWindowLog>();
    CAsyncProgressUIDialogMac dialog([log](const ProgressWindowSetup& setup) {
      return std::make_unique<HeadlessProgressWindow>(setup, log);
    });
    ASSERT_TRUE(dialog.Open(0, "Synchronizing...", true, nullptr));
    shown.set_value();
    dialog.Show();
    synth.notifyOnSelect = false;  // the model is still alive
    FakeRemoteSynth::journal.Note("progress window ended");
    dialog.Close();
    ASSERT_TRUE(dialog.Open(0, "Transmitting...", true, nullptr));
    dialog.Show();
    ++secondWindowEnded;
    // The plug-in tells the host nothing while the host waits in effClose.
    for (auto* sink : synth.sinks) sink->OnModeChanged(&synth, 1);
  };
  Load();
  ASSERT_EQ(shown.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const int updatesBefore = host.CountOf(audioMasterUpdateDisplay);

  OnHostThread([&] { host.Close(effect); }, "effClose during a progress window");
  effect = nullptr;
  EXPECT_EQ(secondWindowEnded, 1);
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), updatesBefore);
  const auto what = journal.What();
  auto at = [&](const char* entry) { return std::find(what.begin(), what.end(), entry) - what.begin(); };
  EXPECT_LT(at("progress window ended"), at("Disconnect"));
  EXPECT_LT(at("Disconnect"), at("deleted"));
  EXPECT_LT(at("deleted"), static_cast<long>(what.size()));
  EXPECT_FALSE(MessageThread::IsRunning());
}

TEST_F(MessageThreadTest, AHostClosingDuringTheConnectCancelsItBeforeWaiting) {
  // The connect is busy on the message thread, where no host call can be served; effClose
  // cancels it from the host thread first, so the connect ends and the close goes through.
  std::promise<void> connecting;
  std::atomic<bool> sawCancel{false};
  FakeRemoteSynth::connectHook = [&](FakeRemoteSynth& synth) {
    connecting.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (synth.cancels == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawCancel = synth.cancels > 0;
  };
  Load();
  ASSERT_EQ(connecting.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  OnHostThread([&] { host.Close(effect); }, "effClose during the connect");
  effect = nullptr;
  EXPECT_TRUE(sawCancel) << "the connect ran on while the host waited in effClose";
  EXPECT_TRUE(journal.WaitFor("deleted"));
}

TEST_F(MessageThreadTest, AHostClosingFromItsCallbackOnTheMessageThreadLetsTheRunningWorkEndFirst) {
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect"));
  std::atomic<bool> armed{true};
  host.onCallback = [&](AEffect* e, VstInt32 opcode) {
    if (opcode != audioMasterUpdateDisplay || !armed.exchange(false)) return;
    AEffect* closing = e;
    host.Close(closing);
  };
  auto target = RunLoop::Process().NewTarget();
  RunLoop::Process().Post(target, [this] {
    Q52730Vst* plugin = Plugin();
    plugin->OnModeChanged(FakeRemoteSynth::last, 2);  // the host closes the plug-in in here
    plugin->getParameter(0);                          // and the work goes on in it
    journal.Note("work done");
  });
  ASSERT_TRUE(journal.WaitFor("deleted"));
  EXPECT_FALSE(MessageThread::IsRunning());
  const auto what = journal.What();
  auto at = [&](const char* entry) { return std::find(what.begin(), what.end(), entry) - what.begin(); };
  EXPECT_LT(at("work done"), at("deleted"));
  EXPECT_LT(at("deleted"), static_cast<long>(what.size()));
  effect = nullptr;
  MessageThread::Acquire();  // joins the ended thread
  MessageThread::Release();
}

TEST_F(MessageThreadTest, AnEditorClosedInsideANestedLoopKeepsItsLayersUntilTheLoopUnwinds) {
  // Work of the editor (a dialog's command) runs a nested loop on the message thread; the host
  // closes the editor from its own thread meanwhile. The window goes at once, the root layer
  // stays for the work that goes on in it, and the editor is closed once the work has returned.
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect"));
  OnHostThread([&] { EXPECT_EQ(host.Dispatch(effect, effEditOpen, 0, 0, nullptr), 1); }, "effEditOpen");
  Q52730VstEditor* editor = Plugin()->GetEditorObject();
  ASSERT_NE(editor, nullptr);
  Posted([&] {
    BackgroundLayer* root = editor->GetRootLayer();
    ASSERT_NE(root, nullptr);
    std::thread closer([&] { host.Dispatch(effect, effEditClose); });
    RunLoop::Process().RunModal([&] { return editor->IsClosePending() || editor->GetRootLayer() != root; });
    closer.join();
    EXPECT_EQ(editor->GetRootLayer(), root);
    root->SetRedraw(true);  // the work goes on in its layer
    journal.Note("work done");
  });
  bool closed = false;
  RunLoop::Process().Call([&] { closed = editor->GetRootLayer() == nullptr && !editor->IsClosePending(); });
  EXPECT_TRUE(closed) << "the editor is still open after the work under the loop returned";

  // Opened and closed again outside any nested work, it closes at once.
  OnHostThread([&] { EXPECT_EQ(host.Dispatch(effect, effEditOpen, 0, 0, nullptr), 1); }, "effEditOpen");
  OnHostThread([&] { host.Dispatch(effect, effEditClose); }, "effEditClose");
  RunLoop::Process().Call([&] { closed = editor->GetRootLayer() == nullptr && !editor->IsClosePending(); });
  EXPECT_TRUE(closed);
}

TEST_F(MessageThreadTest, TheAudioThreadNeverWaitsForTheMessageThread) {
  Load();
  ASSERT_TRUE(journal.WaitFor("Connect"));
  // The message thread is busy (a long step of a transfer) until the audio thread is done.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> busy;
  auto target = RunLoop::Process().NewTarget();
  RunLoop::Process().Post(target, [&, released] {
    busy.set_value();
    released.wait();
  });
  busy.get_future().wait();

  float read = -1.0f;
  VstIntPtr programResult = -1;
  OnHostThread([&] {
    host.SendMidi(effect, {{0, 0, {0x90, 64, 100}}});
    host.Process(effect, 128);
    effect->setParameter(effect, 2, 0.75f);
    read = effect->getParameter(effect, 2);
    programResult = host.Dispatch(effect, effSetProgram, 0, 9);
  }, "the audio thread while the message thread is busy");
  EXPECT_EQ(read, 0.75f);  // the value just set, known without asking the model
  EXPECT_EQ(programResult, 0);
  EXPECT_EQ(journal.Count("SelectSound 0:9"), 0);  // queued

  release.set_value();
  EXPECT_TRUE(journal.WaitFor("SelectSound 0:9"));
  EXPECT_EQ(journal.Entries().back().thread, MessageThreadId());
}

}  // namespace
