// What the shell uses of its neighbours: toolkit singletons, process-wide values, the editor
// object and the instance lock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "editor/Q52730VstEditor.h"
#include "model/ProcessGlobals.h"
#include "platform/mainloop/Clock.h"
#include "platform/mainloop/RunLoop.h"
#include "plugin/InstanceLock.h"
#include "tests/plugin/FakeRemoteSynth.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempLockDir.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/FontRegistry.h"
#include "toolkit/GsvContentView.h"
#include "toolkit/GsvPlatform.h"
#include "toolkit/LayoutTable.h"

namespace {

// Takes one counted singleton from no users back to none. A Release with no users must leave the
// count at 0 instead of going negative, the second Acquire must share the first instance, and the
// instance goes away with the last Release. The opening ASSERT is a precondition: whatever
// acquired the singleton earlier in this process has to have given it back.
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

// Both values belong to the whole process, so the test ends with the flag false and the name
// empty, and that is what a later test in the same run finds.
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
  // One program and no parameters are enough, as the editor tests need an effect to attach to and
  // not a sound.
  explicit NamedEffect(audioMasterCallback master) : AudioEffectX(master, 1, 0) {}
  void processReplacing(float**, float**, VstInt32) override {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
};

// The bitmap repository over the built skin, as the plug-in holds it.
class BuiltSkin {
 public:
  BuiltSkin() {
    CBitmapRepository::Acquire();
    GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
  }
  // Gives back the one use the constructor took, since the singleton test expects to start from a
  // count of 0, and clears the process-wide bundle folder so that this skin does not reach later
  // tests.
  ~BuiltSkin() {
    CBitmapRepository::Release();
    GsvSetPluginBundle("");
  }
};

// Follows one editor from construction to deletion. Construction alone makes it the editor
// instance; Init attaches it to the effect, sets the editor flag and adds one sink to the model;
// Release undoes those three; the delete clears the instance. Before Init and after Release there
// is no monitor ring, so a posted event is refused.
TEST(EditorObject, InitAndReleaseRegisterWithModelAndEffect) {
  fakehost::FakeHost host;
  NamedEffect effect(&fakehost::FakeHost::Callback);
  FakeRemoteSynth model;
  BuiltSkin skin;
  // Made on the heap so that the test can look at the editor instance after the delete. The
  // effect, model and skin are locals that outlive it.
  auto* editor = new Q52730VstEditor(&effect, &model);
  EXPECT_EQ(GetEditorInstance(), editor);
  EXPECT_EQ(editor->GetMonitorRing(), nullptr);
  EXPECT_FALSE(editor->PostMidiEvent(0x90, 1, 2));
  EXPECT_TRUE(editor->Init());
  EXPECT_EQ(effect.getEditor(), editor);
  EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
  EXPECT_EQ(model.sinks.size(), 1u);
  EXPECT_TRUE(editor->UsesOwnIdleTimer());
  // The editor is the size of the skin's background.
  ERect* rect = nullptr;
  EXPECT_TRUE(editor->getRect(&rect));
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->right, 820);
  EXPECT_EQ(rect->bottom, 600);

  // The test takes nothing out of the ring, so exactly kMonitorCapacity posts fit and the next one
  // is refused.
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

// A host sizes its window to the editor's rectangle: without the skin's background the editor
// keeps the size the background is drawn at, and opens on the reason instead of its pages.
TEST(EditorObject, WithoutTheBackgroundImageTheHostStillGetsTheEditorsSizeAndCanOpenIt) {
  plimb2::ManualClock clock;
  plimb2::RunLoop loop(&clock);
  // The main loop is now a pointer to a local, so it has to be set back to null before this test
  // returns.
  plimb2::RunLoop::SetMainForTesting(&loop);
  fakehost::FakeHost host;
  NamedEffect effect(&fakehost::FakeHost::Callback);
  CBitmapRepository::Acquire();
  GsvSetPluginBundle("/nonexistent");
  {
    // The inner scope ends the editor's life before the repository is released and the main loop
    // is cleared. The model is null, so Init also has to work without one.
    Q52730VstEditor editor(&effect, nullptr);
    testing::internal::CaptureStderr();
    editor.Init();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Background_Base.png is missing: the folder /nonexistent/Contents/Resources does not exist"),
              std::string::npos)
        << said;
    ERect* rect = nullptr;
    ASSERT_TRUE(editor.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 820);
    EXPECT_EQ(rect->bottom - rect->top, 600);
    // Has to exist before open, because its journal is where the created view is read from. The
    // window handle is just a number, and the journal shows it in decimal: 0x400001 appears as
    // 4194305.
    gsv::HeadlessContentViews views;
    EXPECT_TRUE(editor.open(reinterpret_cast<void*>(uintptr_t{0x400001})));
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(views.TakeJournal().front(), "create(" + std::to_string(0x400001) + ",820x600)");
    editor.close();
    editor.Release();
  }
  CBitmapRepository::Release();
  GsvSetPluginBundle("");
  plimb2::RunLoop::SetMainForTesting(nullptr);
}

TEST(EditorObject, RtasHostDrivesTheTickFromItsIdleCalls) {
  fakehost::FakeHost host;
  // With this product string, which ends in RTAS, the editor must not run an idle timer of its
  // own.
  host.product = "PLIMB2 Plug-In EditorRTAS";
  NamedEffect effect(&fakehost::FakeHost::Callback);
  Q52730VstEditor editor(&effect, nullptr);
  editor.Init();
  EXPECT_FALSE(editor.UsesOwnIdleTimer());
  editor.Release();
}

bool Exists(const std::string& path) {
  // lstat looks at the entry itself, so a link whose target is missing still counts as existing.
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

TEST(InstanceLock, ExcludesASecondHolderInTheSameProcessAndRemovesItsFile) {
  fakehost::UseTempLockDir();
  CInstanceLock first, second;
  ASSERT_TRUE(first.Acquire());
  EXPECT_EQ(first.Path(), fakehost::UseTempLockDir() + "/" + CInstanceLock::kFileName);
  EXPECT_FALSE(second.Acquire());
  // Releasing a lock that was never acquired must not remove the file of the one that holds it.
  second.Release();
  EXPECT_TRUE(Exists(first.Path()));
  first.Release();
  EXPECT_FALSE(Exists(first.Path()));
  EXPECT_TRUE(second.Acquire());
}

TEST(InstanceLock, RefusesALinkOrAFifoAtThePathAndLeavesThemAlone) {
  const std::string folder = fakehost::UseTempLockDir();
  // The link case points here. An Acquire that followed the link and wrote to the file would
  // change the word "keep", which is read back below.
  const std::string target = folder + "/target";
  const std::string path = CInstanceLock::LockPath();
  struct Case {
    const char* what;
    std::function<int()> make;
    mode_t type;
  };
  const Case cases[] = {
      {"link", [&] { return symlink(target.c_str(), path.c_str()); }, S_IFLNK},
      {"fifo", [&] { return mkfifo(path.c_str(), 0600); }, S_IFIFO},
  };
  for (const Case& c : cases) {
    { std::ofstream(target) << "keep"; }
    ASSERT_EQ(c.make(), 0) << c.what;
    CInstanceLock lock;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lock.Acquire()) << c.what;
    testing::internal::GetCapturedStderr();
    lock.Release();
    struct stat st{};
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.what;
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep") << c.what;
    // Both symlink and mkfifo fail when the path exists, so the next case needs it cleared.
    unlink(path.c_str());
    unlink(target.c_str());
  }
}

TEST(InstanceLock, TheFolderMustBeAPrivateFolderOfThisUser) {
  const std::string base = fakehost::UseTempLockDir();
  const std::string missing = base + "/made", open = base + "/open", file = base + "/file",
                    link = base + "/link";
  mkdir(open.c_str(), 0755);
  // mkdir's mode is cut by the umask: under 077 the folder would come out as 0700, which is
  // acceptable, and the case would test nothing. chmod is not affected by the umask.
  chmod(open.c_str(), 0755);
  { std::ofstream(file) << "x"; }
  // The link dangles at first, but the next call makes its target a good private folder. When the
  // link is tried in the loop, being a link is the one thing left to refuse it for.
  ASSERT_EQ(symlink(missing.c_str(), link.c_str()), 0);
  EXPECT_EQ(CInstanceLock::UsableFolder(missing), missing);  // made, private
  struct stat st{};
  ASSERT_EQ(lstat(missing.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const std::string& bad : {open, file, link}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(CInstanceLock::UsableFolder(bad), "") << bad;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot use " + bad), std::string::npos) << bad;
  }
  unlink(link.c_str());
  unlink(file.c_str());
  rmdir(open.c_str());
  rmdir(missing.c_str());
}

}  // namespace
