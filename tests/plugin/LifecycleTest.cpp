// Start-up, the posted connect, the single instance and shut-down of the plug-in object.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ProcessGlobals.h"
#include "plugin/InstanceLock.h"
#include "plugin/VendorVersion.h"
#include "tests/plugin/PluginFixture.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/LayoutTable.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

class LifecycleTest : public PluginFixture {};

TEST_F(LifecycleTest, ConnectRunsFromTheRunLoopAfterTheHostHasThePlugin) {
  Load();
  EXPECT_TRUE(model->connects.empty());
  loop.RunUntilIdle();
  EXPECT_EQ(model->connects, std::vector<bool>{false});
}

TEST_F(LifecycleTest, StandaloneHostConnectsAsStandalone) {
  Load("PLIMB2 Editor");
  loop.RunUntilIdle();
  EXPECT_EQ(model->connects, std::vector<bool>{true});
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
  EXPECT_EQ(FakeRemoteSynth::connectsEver, connectsBefore);  // posted, not run inside Init
  EXPECT_EQ(loop.PendingTasks(), 1u);                        // the connect's delivery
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
  loop.RunUntilIdle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception at Q52730Vst::OnAsyncEvent()\n");
  EXPECT_EQ(host.Dispatch(effect, effGetVendorVersion), kBuildVendorVersion);  // still loaded
}

TEST_F(LifecycleTest, TeardownRunsEveryStepWhenOneThrows) {
  int threadsBefore = fakehost::BaselineThreadCount();
  Load();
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
  EXPECT_EQ(GetPluginInstance(), Plugin());
  EXPECT_EQ(GetEditorInstance(), Plugin()->GetEditorObject());
}

TEST_F(LifecycleTest, SecondInstanceInTheSameProcessGetsNoPlugin) {
  Load();
  std::string lockPath = Plugin()->GetInstanceLock().Path();
  ASSERT_TRUE(Exists(lockPath));
  EXPECT_EQ(host.Load(&Q52730VstMain), nullptr);
  EXPECT_TRUE(Exists(lockPath));  // the first instance's lock stays
  EXPECT_EQ(GetPluginInstance(), Plugin());
  host.Close(effect);
  EXPECT_FALSE(Exists(lockPath));
  effect = host.Load(&Q52730VstMain);
  EXPECT_NE(effect, nullptr);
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
}

}  // namespace
