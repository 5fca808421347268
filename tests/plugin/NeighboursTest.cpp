// What the shell uses of its neighbours: toolkit singletons, process-wide values, the editor
// object and the instance lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "editor/ProcessGlobals.h"
#include "editor/Q52730VstEditor.h"
#include "plugin/InstanceLock.h"
#include "tests/plugin/FakeRemoteSynth.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempRuntimeDir.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/LayoutTable.h"

namespace {

template <typename T>
void ExpectCountsEveryUser() {
  ASSERT_EQ(T::UserCount(), 0);
  T::Release();  // nothing to release
  EXPECT_EQ(T::UserCount(), 0);
  EXPECT_TRUE(T::Acquire());
  T* first = T::Instance();
  EXPECT_NE(first, nullptr);
  EXPECT_TRUE(T::Acquire());
  EXPECT_EQ(T::Instance(), first);
  T::Release();
  EXPECT_EQ(T::Instance(), first);  // the other user still has it
  T::Release();
  EXPECT_EQ(T::Instance(), nullptr);
  EXPECT_EQ(T::UserCount(), 0);
}

TEST(ToolkitSingletons, CountEveryAcquire) {
  ExpectCountsEveryUser<CBitmapRepository>();
  ExpectCountsEveryUser<CLayoutTable>();
  ExpectCountsEveryUser<CFontRegistry>();
}

TEST(ProcessGlobals, ApplicationTitle) {
  EXPECT_EQ(GetApplicationTitle(true), "PLIMB2 Editor");
  EXPECT_EQ(GetApplicationTitle(false), "PLIMB2 Plug-In Editor");
}

TEST(ProcessGlobals, CubaseFlagAndProductName) {
  SetCubaseHost(true);
  EXPECT_TRUE(IsCubaseHost());
  SetCubaseHost(false);
  EXPECT_FALSE(IsCubaseHost());
  SetProductName("PLIMB2 Editor");
  EXPECT_EQ(GetProductName(), "PLIMB2 Editor");
  SetProductName("");
  EXPECT_EQ(GetProductName(), "");
}

// An effect that answers product strings like the plug-in does.
class NamedEffect : public AudioEffectX {
 public:
  explicit NamedEffect(audioMasterCallback master) : AudioEffectX(master, 1, 0) {}
  void processReplacing(float**, float**, VstInt32) override {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
};

TEST(EditorObject, InitAndReleaseRegisterWithModelAndEffect) {
  fakehost::FakeHost host;
  NamedEffect effect(&fakehost::FakeHost::Callback);
  FakeRemoteSynth model;
  auto* editor = new Q52730VstEditor(&effect, &model);
  EXPECT_EQ(GetEditorInstance(), editor);
  EXPECT_EQ(editor->GetMonitorRing(), nullptr);
  EXPECT_FALSE(editor->PostMidiEvent(0x90, 1, 2));
  EXPECT_TRUE(editor->Init());
  EXPECT_EQ(effect.getEditor(), editor);
  EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
  EXPECT_EQ(model.sinks.size(), 1u);
  EXPECT_TRUE(editor->UsesOwnIdleTimer());
  ERect* rect = nullptr;
  EXPECT_TRUE(editor->getRect(&rect));
  ASSERT_NE(rect, nullptr);
  EXPECT_GT(rect->right - rect->left, 0);
  EXPECT_GT(rect->bottom - rect->top, 0);

  for (int i = 0; i < Q52730VstEditor::kMonitorCapacity; ++i) ASSERT_TRUE(editor->PostMidiEvent(0x90, 60, 1));
  EXPECT_FALSE(editor->PostMidiEvent(0x90, 61, 1));  // full: dropped

  editor->Release();
  EXPECT_EQ(effect.getEditor(), nullptr);
  EXPECT_FALSE(effect.getAeffect()->flags & effFlagsHasEditor);
  EXPECT_TRUE(model.sinks.empty());
  EXPECT_EQ(editor->GetMonitorRing(), nullptr);
  EXPECT_FALSE(editor->PostMidiEvent(0x90, 1, 2));
  delete editor;
  EXPECT_EQ(GetEditorInstance(), nullptr);
}

TEST(EditorObject, RtasHostDrivesTheTickFromItsIdleCalls) {
  fakehost::FakeHost host;
  host.product = "PLIMB2 Plug-In EditorRTAS";
  NamedEffect effect(&fakehost::FakeHost::Callback);
  Q52730VstEditor editor(&effect, nullptr);
  editor.Init();
  EXPECT_FALSE(editor.UsesOwnIdleTimer());
  editor.Release();
}

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

TEST(InstanceLock, ExcludesASecondHolderInTheSameProcessAndRemovesItsFile) {
  fakehost::UseTempRuntimeDir();
  CInstanceLock first, second;
  ASSERT_TRUE(first.Acquire());
  EXPECT_EQ(first.Path(), fakehost::UseTempRuntimeDir() + "/" + CInstanceLock::kFileName);
  EXPECT_FALSE(second.Acquire());
  second.Release();
  EXPECT_TRUE(Exists(first.Path()));
  first.Release();
  EXPECT_FALSE(Exists(first.Path()));
  EXPECT_TRUE(second.Acquire());
}

TEST(InstanceLock, DoesNotFollowALinkAtThePath) {
  std::string folder = fakehost::UseTempRuntimeDir();
  std::string target = folder + "/target";
  { std::ofstream(target) << "keep"; }
  std::string path = CInstanceLock::LockPath();
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  CInstanceLock lock;
  EXPECT_FALSE(lock.Acquire());
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");
  unlink(path.c_str());
  unlink(target.c_str());
}

TEST(InstanceLock, PrivateFolderUnderTmpWithoutRuntimeDir) {
  std::string saved = fakehost::UseTempRuntimeDir();
  unsetenv("XDG_RUNTIME_DIR");
  std::string folder = CInstanceLock::LockFolder();
  setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  EXPECT_EQ(folder, "/tmp/plimb2-" + std::to_string(getuid()));
  struct stat st{};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
}

}  // namespace
