// An editor whose skin cannot be read: the host still gets the editor's size, never an empty
// rectangle; standard error names the file and the folder it was looked for in; the opened
// editor shows that reason in place of its pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/BackgroundLayer.h"
#include "editor/Q52730VstEditor.h"
#include "editor/SkinProblemLayer.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vst2/BundlePath.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/GsvColour.h"
#include "toolkit/GsvContentView.h"

namespace {

using namespace editor_test;
namespace fs = std::filesystem;

constexpr GsvNativeWindow kHostWindow = 0x2a00007;
void* HostWindow() { return reinterpret_cast<void*>(static_cast<uintptr_t>(kHostWindow)); }

VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

class Effect : public AudioEffectX {
 public:
  Effect() : AudioEffectX(&Host, 1, 0) {}
  bool getProductString(char* text) override {
    std::strcpy(text, "PLIMB2 Plug-In Editor");
    return true;
  }
  void processReplacing(float**, float**, VstInt32) override {}
};

// Pixels of the view in rows [top, bottom) whose red, green and blue are all at least floor:
// text in the panel's light colours on its dark ground.
int LightPixels(const CGsvHeadlessView& view, int top, int bottom, uint8_t floor) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < view.GetWidth(); ++x) {
      const uint32_t p = view.PixelAt(x, y);
      n += GsvColourByte(p, 0) >= floor && GsvColourByte(p, 1) >= floor && GsvColourByte(p, 2) >= floor;
    }
  return n;
}

class EditorSkinProblem : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    char pattern[] = "/tmp/plimb2-skin-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    bundle_ = root_ + "/Skinless.vst";
    resources_ = bundle_ + "/Contents/Resources";
    fs::create_directories(bundle_ + "/Contents/x86_64-linux");
    GsvSetPluginBundle(bundle_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
    FrameFixture::TearDown();
  }
  void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // The skin's real background with bytes in the middle of its pixel data overwritten: the
  // header still reads, the pixels do not.
  std::string CorruptBackground() {
    std::ifstream in(std::string(PLIMB2_BUNDLE_DIR) + "/Contents/Resources/Background_Base.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 1000u);
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 200 && i < bytes.size(); ++i) bytes[i] = '\xA5';
    return bytes;
  }

  std::string root_, bundle_, resources_;
};

TEST_F(EditorSkinProblem, TheHostGetsTheEditorsSizeTheReasonIsSaidAndShown) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<std::string()> reason;  // what the editor must say, as it says it
    bool saidAtInit;                       // else at the open, which decodes the pixels
  };
  const std::string self = plimb2::LoadedFromPath();
  const Case cases[] = {
      {"no Resources folder", [] {},
       [&] { return "Background_Base.png is missing: the folder " + resources_ + " does not exist"; }, true},
      {"an empty Resources folder", [&] { fs::create_directories(resources_); },
       [&] { return "Background_Base.png is missing from " + resources_; }, true},
      {"a folder in the image's place",
       [&] { fs::create_directories(resources_ + "/Background_Base.png"); },
       [&] { return resources_ + "/Background_Base.png is not a file"; }, true},
      {"a file that cannot be opened",
       [&] {
         fs::create_directories(resources_);
         fs::create_symlink("Background_Base.png", resources_ + "/Background_Base.png");  // a loop
       },
       [&] { return resources_ + "/Background_Base.png cannot be opened: Too many levels of symbolic links"; }, true},
      {"a file that is no PNG",
       [&] {
         fs::create_directories(resources_);
         Write(resources_ + "/Background_Base.png", "<html>not found</html>");
       },
       [&] { return resources_ + "/Background_Base.png is not a PNG image that the editor can read"; }, true},
      {"a PNG whose pixels are corrupt",
       [&] {
         fs::create_directories(resources_);
         Write(resources_ + "/Background_Base.png", CorruptBackground());
       },
       [&] { return "Background_Base.png in " + resources_ + " cannot be decoded"; }, false},
      {"no bundle around the plug-in's file", [] { GsvSetPluginBundle(""); },
       [&] {
         return "Background_Base.png was looked for nowhere: the plug-in's file " + self +
                " does not lie in a bundle folder (<bundle>/Contents/<architecture>/), so its Contents/Resources "
                "folder is unknown";
       },
       true},
  };
  ASSERT_NE(self, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(resources_, ec);
    GsvSetPluginBundle(bundle_);
    c.prepare();
    const std::string line =
        "PLIMB2 Plug-In Editor: the editor's images cannot be read: " + c.reason() +
        "; the editor shows this reason instead of its pages.\n";

    Effect effect;
    auto editor = std::make_unique<Q52730VstEditor>(&effect, &model);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(editor->Init());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, c.saidAtInit ? line : "");
    EXPECT_EQ(effect.getEditor(), editor.get());  // the host still sees an editor

    ERect* rect = nullptr;
    ASSERT_EQ(effect.dispatcher(effEditGetRect, 0, 0, &rect, 0), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, Q52730VstEditor::kBackgroundWidth);
    EXPECT_EQ(rect->bottom - rect->top, Q52730VstEditor::kBackgroundHeight);

    // Opened (twice), it shows the reason on a panel of that size, and no page.
    gsv::HeadlessContentViews views;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      testing::internal::CaptureStderr();
      ASSERT_EQ(effect.dispatcher(effEditOpen, 0, 0, HostWindow(), 0), 1);
      said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(said, !c.saidAtInit && round == 0 ? line : "");
      EXPECT_TRUE(editor->GetRootLayer() == nullptr || !editor->GetRootLayer()->IsCreated());
      ASSERT_EQ(editor->GetLayerCount(), 1);
      auto* panel = dynamic_cast<SkinProblemLayer*>(editor->GetLayer(0));
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->IsVisible());
      EXPECT_EQ(panel->GetWidth(), Q52730VstEditor::kBackgroundWidth);
      EXPECT_EQ(panel->GetHeight(), Q52730VstEditor::kBackgroundHeight);
      EXPECT_EQ(panel->Text().rfind(c.reason() + ".", 0), 0u) << panel->Text();
      const CGsvHeadlessView* view = views.Current();
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->GetWidth(), Q52730VstEditor::kBackgroundWidth);
      EXPECT_EQ(view->GetHeight(), Q52730VstEditor::kBackgroundHeight);
      // The caption (bright) at the top, the reason (light grey) under it, on the dark panel.
      EXPECT_GT(LightPixels(*view, 25, 60, 0xD0), 100);
      EXPECT_GT(LightPixels(*view, 60, 200, 0xA0), 300);
      EXPECT_EQ(LightPixels(*view, 400, 600, 0x60), 0);
      effect.dispatcher(effEditClose, 0, 0, nullptr, 0);
      EXPECT_EQ(editor->GetLayerCount(), 0);
    }
    editor->Release();
  }
}

// An image of the skin other than the background that cannot be read: the editor opens with its
// pages and says which image it lacks and why, once, when the open first meets it.
TEST_F(EditorSkinProblem, AnotherUnreadableImageIsSaidWhenTheEditorOpens) {
  fs::create_directories(resources_);
  const fs::path skin = std::string(PLIMB2_BUNDLE_DIR) + "/Contents/Resources";
  for (const fs::directory_entry& entry : fs::directory_iterator(skin))
    fs::create_symlink(entry.path(), resources_ + "/" + entry.path().filename().string());
  fs::remove(resources_ + "/Switch_Arrow_Up.png");
  Write(resources_ + "/Switch_Arrow_Up.png", "<html>not found</html>");

  Effect effect;
  Q52730VstEditor editor(&effect, &model);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(editor.Init());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  gsv::HeadlessContentViews views;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(editor.open(HostWindow()));
    editor.OnTimer();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(editor.GetRootLayer(), nullptr);
    EXPECT_TRUE(editor.GetRootLayer()->IsVisible()) << "the pages, without the image";
    EXPECT_EQ(said, round == 0 ? "PLIMB2 Plug-In Editor: an image of the editor's cannot be read: " + resources_ +
                                     "/Switch_Arrow_Up.png is not a PNG image that the editor can read; the editor "
                                     "shows nothing in its place.\n"
                               : "");
    editor.close();
  }
  editor.Release();
}

// The skin put back after the editor was made (a bundle mended while the host runs): the next
// open builds the pages, on the size the editor kept.
TEST_F(EditorSkinProblem, ASkinPutBackBeforeAnOpenGivesThePages) {
  Effect effect;
  Q52730VstEditor editor(&effect, &model);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(editor.Init());
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(editor.GetSkinProblem(), "");
  GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
  gsv::HeadlessContentViews views;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(editor.open(HostWindow()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(editor.GetSkinProblem(), "");
  ASSERT_NE(editor.GetRootLayer(), nullptr);
  EXPECT_TRUE(editor.GetRootLayer()->IsVisible());
  for (int i = 0; i < editor.GetLayerCount(); ++i)
    EXPECT_EQ(dynamic_cast<SkinProblemLayer*>(editor.GetLayer(i)), nullptr) << i;
  ASSERT_NE(views.Current(), nullptr);
  EXPECT_EQ(views.Current()->GetWidth(), Q52730VstEditor::kBackgroundWidth);
  editor.close();
  editor.Release();
}

// The fixed size is the skin's: with the skin readable, the editor takes the image's size, which
// is the one it keeps when the image cannot be read, and says nothing.
TEST_F(EditorSkinProblem, AReadableSkinSizesTheEditorAsTheFixedSizeAndNothingIsSaid) {
  GsvSetPluginBundle(PLIMB2_BUNDLE_DIR);
  Effect effect;
  Q52730VstEditor editor(&effect, &model);
  int width = 0, height = 0;
  ASSERT_TRUE(editor.GetContentSize(&width, &height));
  EXPECT_EQ(width, Q52730VstEditor::kBackgroundWidth);
  EXPECT_EQ(height, Q52730VstEditor::kBackgroundHeight);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(editor.Init());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(editor.GetSkinProblem(), "");
  editor.Release();
}

}  // namespace
