// Start-up, the connect at first use, the single instance and shut-down of the plug-in object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "model/ProcessGlobals.h"
#include "plugin/InstanceLock.h"
#include "plugin/VendorVersion.h"
#include "tests/plugin/PluginFixture.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/LayoutTable.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

class LifecycleTest : public PluginFixture {};

TEST_F(LifecycleTest, ConnectRunsFromTheRunLoopAfterTheFirstUse) {
  Load();
  loop.RunUntilIdle();
  EXPECT_TRUE(model->connects.empty()) << "a loaded instance the host has not used connects";
  host.Dispatch(effect, effMainsChanged, 0, 0);
  loop.RunUntilIdle();
  EXPECT_TRUE(model->connects.empty()) << "suspending is no use";
  host.Dispatch(effect, effMainsChanged, 0, 1);
  EXPECT_TRUE(model->connects.empty());  // after the host call, from the loop
  loop.RunUntilIdle();
  EXPECT_EQ(model->connects, std::vector<bool>{false});
  host.Dispatch(effect, effMainsChanged, 0, 0);
  host.Dispatch(effect, effMainsChanged, 0, 1);
  host.Process(effect, 64);
  loop.RunUntilIdle();
  EXPECT_EQ(model->connects.size(), 1u) << "only the first use connects";
}

// Each of the host's ways of first using an instance connects it, once.
TEST_F(LifecycleTest, EveryKindOfFirstUseConnectsOnce) {
  struct Case {
    const char* what;
    std::function<void(fakehost::FakeHost&, AEffect*)> use;
  };
  const Case cases[] = {
      {"effMainsChanged(1)", [](fakehost::FakeHost& h, AEffect* e) { h.Dispatch(e, effMainsChanged, 0, 1); }},
      {"processReplacing", [](fakehost::FakeHost& h, AEffect* e) { h.Process(e, 64); }},
      {"effProcessEvents", [](fakehost::FakeHost& h, AEffect* e) { h.SendMidi(e, {{0, 0, {0x90, 60, 1}}}); }},
      {"process", [](fakehost::FakeHost&, AEffect* e) { e->process(e, nullptr, nullptr, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    EXPECT_FALSE(Plugin()->IsUsed());
    c.use(host, effect);
    c.use(host, effect);
    loop.RunUntilIdle();
    EXPECT_TRUE(Plugin()->IsUsed());
    EXPECT_EQ(model->connects.size(), 1u);
    host.Close(effect);
  }
}

TEST_F(LifecycleTest, StandaloneHostConnectsAsStandalone) {
  Load("PLIMB2 Editor");
  Use();
  EXPECT_EQ(model->connects, std::vector<bool>{true});
}

// A host's scan: created, asked its fixed answers, closed. Nothing heavy is made, the lock is
// never touched and nothing connects.
TEST_F(LifecycleTest, AScanMakesNoModelTakesNoLockAndConnectsNothing) {
  const int modelsBefore = FakeRemoteSynth::madeEver;
  const int connectsBefore = FakeRemoteSynth::connectsEver;
  effect = host.Load(&Q52730VstMain);
  ASSERT_NE(effect, nullptr);
  char text[256] = {};
  host.Dispatch(effect, effGetEffectName, 0, 0, text);
  host.Dispatch(effect, effGetVendorString, 0, 0, text);
  host.Dispatch(effect, effGetProductString, 0, 0, text);
  host.Dispatch(effect, effGetPlugCategory);
  host.Dispatch(effect, effGetVstVersion);
  host.Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent"));
  ERect* rect = nullptr;
  host.Dispatch(effect, effEditGetRect, 0, 0, &rect);
  loop.RunUntilIdle();
  EXPECT_EQ(CFontRegistry::UserCount(), 0) << "the fonts are loaded at first use";
  EXPECT_FALSE(Exists(CInstanceLock::LockPath()));
  host.Close(effect);
  loop.RunUntilIdle();
  EXPECT_EQ(FakeRemoteSynth::madeEver, modelsBefore);
  EXPECT_EQ(FakeRemoteSynth::connectsEver, connectsBefore);
  EXPECT_FALSE(Exists(CInstanceLock::LockPath()));
}

TEST_F(LifecycleTest, IdleCallsOnlyAnswer) {
  Load();
  Resume();
  EXPECT_EQ(host.CountOf(audioMasterWantMidi), 1);
  EXPECT_EQ(host.CountOf(audioMasterNeedIdle), 0);  // the message thread needs no idle calls
  EXPECT_EQ(host.Dispatch(effect, effIdle), 0);
  EXPECT_EQ(host.Dispatch(effect, effEditIdle), 0);
  EXPECT_TRUE(model->connects.empty());  // the loop's own thread runs it, not the host's idle
  loop.RunUntilIdle();
  EXPECT_EQ(model->connects.size(), 1u);
}

TEST_F(LifecycleTest, ClosingBeforeThePumpDropsTheConnect) {
  const int connectsBefore = FakeRemoteSynth::connectsEver;
  Load();
  host.Dispatch(effect, effMainsChanged, 0, 1);
  EXPECT_EQ(FakeRemoteSynth::connectsEver, connectsBefore);  // posted, not run inside the host call
  EXPECT_EQ(loop.PendingTasks(), 1u);                        // the first use's follow-up
  host.Close(effect);
  EXPECT_TRUE(FakeRemoteSynth::lastDeleted);
  EXPECT_EQ(loop.PendingTasks(), 0u);  // dropped with the dispatcher
  loop.RunUntilIdle();
  EXPECT_EQ(FakeRemoteSynth::connectsEver, connectsBefore);
}

TEST_F(LifecycleTest, AConnectThatThrowsIsReported) {
  Load();
  model->throwOnConnect = true;
  testing::internal::CaptureStdout();
  Use();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception at Q52730Vst::OnAsyncEvent()\n");
  EXPECT_EQ(host.Dispatch(effect, effGetVendorVersion), kBuildVendorVersion);  // still loaded
}

TEST_F(LifecycleTest, TeardownRunsEveryStepWhenOneThrows) {
  int threadsBefore = fakehost::BaselineThreadCount();
  Load();
  Use();
  EXPECT_EQ(fakehost::SettledThreadCount(threadsBefore + 1), threadsBefore + 1);  // the worker
  std::string lockPath = Plugin()->GetInstanceLock().Path();
  model->throwOnDisconnect = true;
  host.Close(effect);
  EXPECT_TRUE(FakeRemoteSynth::lastDeleted);
  EXPECT_EQ(fakehost::SettledThreadCount(threadsBefore), threadsBefore);
  EXPECT_FALSE(Exists(lockPath));
  EXPECT_EQ(GetPluginInstance(), nullptr);
  EXPECT_EQ(GetEditorInstance(), nullptr);
  EXPECT_EQ(CBitmapRepository::UserCount(), 0);
  EXPECT_EQ(CLayoutTable::UserCount(), 0);
  EXPECT_EQ(CFontRegistry::UserCount(), 0);
}

TEST_F(LifecycleTest, ShutDownWithdrawsFromTheModelInOrder) {
  Load();
  EXPECT_EQ(FakeRemoteSynth::journal.What(),
            (std::vector<std::string>{"AddSink plugin", "SetRTMIDISink", "AddSink editor"}));
  FakeRemoteSynth::journal.Clear();
  host.Close(effect);
  EXPECT_TRUE(FakeRemoteSynth::lastDeleted);
  // Disconnect, the real-time sink, the plug-in's sink; the editor's sink goes with the editor,
  // after the dispatcher; the model last.
  EXPECT_EQ(FakeRemoteSynth::journal.What(),
            (std::vector<std::string>{"Disconnect", "SetRTMIDISink null", "RemoveSink plugin", "RemoveSink editor",
                                      "deleted"}));
}

TEST_F(LifecycleTest, DeclarationToTheHost) {
  Load();
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->numPrograms, 128);
  EXPECT_EQ(effect->numParams, 8);
  EXPECT_EQ(effect->numInputs, 0);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->uniqueID, 0x504D4232);
  EXPECT_EQ(effect->flags, effFlagsIsSynth | effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks |
                               effFlagsHasEditor);
  EXPECT_NE(effect->object, nullptr);
  EXPECT_EQ(effect->resvd2, 0);
  EXPECT_EQ(GetEditorInstance(), Plugin()->GetEditorObject());
  EXPECT_EQ(GetPluginInstance(), nullptr) << "the process's plug-in is the one that holds the lock";
  Use();
  EXPECT_EQ(GetPluginInstance(), Plugin());
}

// A second instance loads beside a connected one, stays offline (no connect, one line on standard
// error), and connects through its Retry once the first has gone.
TEST_F(LifecycleTest, ASecondInstanceLoadsStaysOfflineAndConnectsAfterTheFirstCloses) {
  Load();
  Use();
  AEffect* first = effect;
  FakeRemoteSynth* firstModel = model;
  ASSERT_EQ(firstModel->connects.size(), 1u);
  const std::string lockPath = Plugin()->GetInstanceLock().Path();
  ASSERT_TRUE(Exists(lockPath));

  Load();  // the second
  ASSERT_NE(effect, first);
  FakeRemoteSynth* second = model;
  testing::internal::CaptureStderr();
  Use();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Plugin()->IsOffline());
  EXPECT_TRUE(second->connects.empty());
  EXPECT_NE(said.find("another instance of the editor is running"), std::string::npos) << said;
  EXPECT_EQ(GetPluginInstance(), AudioEffect::FromAEffect(first));
  EXPECT_TRUE(Exists(lockPath));

  // Retry while the first lives: still offline, and the box comes again until Cancel.
  {
    gsv::MessageBoxScript script;
    script.Press("OK").Press("Cancel");
    Plugin()->OfferRetry();
    EXPECT_EQ(script.calls().size(), 2u);
    ASSERT_FALSE(script.calls().empty());
    EXPECT_NE(script.calls()[0].text.find("Another instance of the editor is running"), std::string::npos);
  }
  loop.RunUntilIdle();
  EXPECT_TRUE(second->connects.empty());

  AEffect* secondEffect = effect;
  host.Close(first);
  EXPECT_FALSE(Exists(lockPath));
  effect = secondEffect;
  {
    gsv::MessageBoxScript script;
    script.Press("OK");
    Plugin()->OfferRetry();
    EXPECT_EQ(script.calls().size(), 1u);
  }
  loop.RunUntilIdle();
  EXPECT_FALSE(Plugin()->IsOffline());
  EXPECT_EQ(second->connects.size(), 1u);
  EXPECT_EQ(GetPluginInstance(), Plugin());
  EXPECT_TRUE(Exists(lockPath));
}

// The first instance goes while the second's Retry box is up: its effClose ends every modal loop,
// but the second's box comes back once the first has gone. Its OK connects; after its Cancel, the
// editor's next open asks again.
TEST_F(LifecycleTest, ASecondInstancesRetryBoxOutlivesTheFirstsClose) {
  for (const char* answer : {"OK", "Cancel"}) {
    SCOPED_TRACE(answer);
    Load();
    Use();
    AEffect* first = effect;
    Load();
    FakeRemoteSynth* second = model;
    testing::internal::CaptureStderr();
    Use();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Plugin()->IsOffline());

    gsv::MessageBoxScript script;
    // The box, up from the loop like the one effEditOpen posts, is ended by the first's close.
    script.WhileUp([&] { host.Close(first); }).Fail().Press(answer);
    loop.Post(loop.NewTarget(), [this] { Plugin()->OfferRetry(); });
    loop.RunUntilIdle();
    EXPECT_EQ(first, nullptr);
    ASSERT_EQ(script.calls().size(), 2u) << "the box ended under it is not shown again";
    EXPECT_NE(script.calls()[1].text.find("Another instance of the editor is running"), std::string::npos);
    if (std::string(answer) == "Cancel") {
      EXPECT_TRUE(second->connects.empty());
      script.Press("OK");
      ASSERT_EQ(host.Dispatch(effect, effEditOpen, 0, 0, nullptr), 1);
      loop.RunUntilIdle();
      EXPECT_EQ(script.calls().size(), 3u) << "the editor's open asks again";
      host.Dispatch(effect, effEditClose);
    }
    EXPECT_FALSE(Plugin()->IsOffline());
    EXPECT_EQ(second->connects.size(), 1u);
    EXPECT_EQ(GetPluginInstance(), Plugin());
    host.Close(effect);
  }
}

// A lock folder others may enter is not another instance: the instance stays offline and says so,
// on standard error and in its Retry box.
TEST_F(LifecycleTest, ALockFolderThatCannotBeUsedIsNotCalledAnotherInstance) {
  const char* variable = CInstanceLock::kTestFolderVariable;
  const char* before = std::getenv(variable);
  const std::string saved = before ? before : "";
  char open[] = "/tmp/plimb2-open-lock-XXXXXX";
  ASSERT_NE(mkdtemp(open), nullptr);
  ASSERT_EQ(chmod(open, 0755), 0);
  setenv(variable, open, 1);
  Load();
  testing::internal::CaptureStderr();
  Use();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Plugin()->IsOffline());
  EXPECT_TRUE(model->connects.empty());
  EXPECT_NE(said.find("others may enter it"), std::string::npos) << said;
  EXPECT_NE(said.find("the instance lock cannot be taken; this one stays offline"), std::string::npos) << said;
  EXPECT_EQ(said.find("another instance"), std::string::npos) << said;
  {
    gsv::MessageBoxScript script;
    script.Press("Cancel");
    testing::internal::CaptureStderr();
    Plugin()->OfferRetry();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_NE(script.calls()[0].text.find("instance lock cannot be taken"), std::string::npos) << script.calls()[0].text;
  }
  host.Close(effect);
  if (before)
    setenv(variable, saved.c_str(), 1);
  else
    unsetenv(variable);
  rmdir(open);
}

TEST_F(LifecycleTest, HostWithoutVersionGetsNothing) {
  host.version = 0;
  EXPECT_EQ(host.Load(&Q52730VstMain), nullptr);
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].opcode, audioMasterVersion);
  EXPECT_FALSE(Exists(CInstanceLock::LockPath()));
  EXPECT_EQ(GetPluginInstance(), nullptr);
}

TEST_F(LifecycleTest, ModelNotificationsRefreshTheHostDisplay) {
  Load();
  const uint8_t ref[2] = {0, 1};
  host.ClearCalls();
  Plugin()->OnModeChanged(model, 2);
  Plugin()->OnCurrentSoundChanged(model, ref);
  Plugin()->OnDataReceived(model, 2, ref);
  Plugin()->OnRunningChanged(model, true);
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 3);
  // The end of a connect, whose sync has replaced the image: the host reads the names again.
  Plugin()->OnConnectionChanged(model, false, true);
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 3);
  Plugin()->OnConnectionChanged(model, true, true);
  EXPECT_EQ(host.CountOf(audioMasterUpdateDisplay), 4);
}

}  // namespace
