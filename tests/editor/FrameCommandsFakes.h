#pragma once
// The frame's commands under test: a model that records commands and file calls, a root layer
// that builds none of the front panel (only what the commands use, put in by the tests), and a
// fixture with a folder of its own for the file panels.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/CTabControl.h"
#include "editor/BackgroundLayer.h"
#include "editor/CTabPageLayer.h"
#include "editor/ModalLayer.h"
#include "files/DataFileApi.h"
#include "model/ImageLayout.h"
#include "pages/global_browsers/BlueBrowserData.h"
#include "tests/editor/EditorFakes.h"
#include "toolkit/BitmapRepository.h"
#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvSwitches.h"

namespace commands_test {

struct Command {
  int32_t code, a1, a2, a3, a4;
  bool operator==(const Command&) const = default;
};

struct FileCall {
  std::string what;  // "save", "load", "auto"
  std::string path;
  int32_t type;  // the file type for saves, -1 otherwise
  int32_t index;
  bool existed;       // a file stood at the path when the model was called
  int syncsBefore;    // SyncCurrentMulti calls before this one
  bool operator==(const FileCall&) const = default;
};

class CommandModel : public editor_test::FakeModel {
 public:
  bool ExecuteCommand(int32_t code, int32_t a1, int32_t a2, int32_t a3, int32_t a4, LinkStatus* status) override {
    commands.push_back({code, a1, a2, a3, a4});
    if (!commandOk && status) *status = failure;
    return commandOk;
  }
  Q52730::SoundRef GetCurrentBankIndex() override { return current; }
  Q52730::SoundRef GetCurrentSoundRef(int32_t) override { return current; }
  bool SaveFile(const std::string& path, int32_t type, int32_t index) override {
    files.push_back({"save", path, type, index, Exists(path), syncs});
    return fileOk;
  }
  bool LoadFile(const std::string& path, int32_t index) override {
    files.push_back({"load", path, -1, index, Exists(path), syncs});
    return fileOk;
  }
  bool SetAutoLoadFile(const std::string& path, int32_t index) override {
    files.push_back({"auto", path, -1, index, Exists(path), syncs});
    return fileOk;
  }
  std::string GetFileError() override { return fileOk ? std::string() : fileError; }
  std::string GetCommandNote() override { return commandNote; }
  void SyncCurrentMulti() override { ++syncs; }

  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }

  std::vector<Command> commands;
  bool commandOk = true;
  LinkStatus failure = 0;
  std::string commandNote;  // what the last command left out because the editor never had it
  Q52730::SoundRef current{7, 3};
  std::vector<FileCall> files;
  bool fileOk = true;
  std::string fileError;  // why a failing LoadFile or SaveFile failed
  int syncs = 0;
};

// The root layer with none of its own building: tests give it the members they need.
class TestRoot : public BackgroundLayer {
 public:
  using BackgroundLayer::BackgroundLayer;
  ~TestRoot() override {
    Destroy();
    DropGlobalStrip();
  }

  bool Attach() override { return XESynthLayer::Attach(); }
  bool Detach() override {
    CloseModal();
    if (aboutLayer_) {
      if (GetWindow()) GetWindow()->RemoveLayer(aboutLayer_, false);
      delete aboutLayer_;
      aboutLayer_ = nullptr;
    }
    if (blueBrowserData_) {
      GetModel()->RemoveSink(blueBrowserData_->GetSink());
      delete blueBrowserData_;
      blueBrowserData_ = nullptr;
    }
    return XESynthLayer::Detach();
  }

  // The browser data as the root layer's attach registers it.
  void AddBrowserData() {
    blueBrowserData_ = new BlueBrowserData(GetModel());
    GetModel()->AddSink(blueBrowserData_->GetSink());
  }
  void AddBigBrowserButton() {
    CGsvSwitchParams p;
    p.strip = CBitmapRepository::GetInstance()->GetBitmap("Tab_BlueBrowser");
    p.stateCount = 2;
    button_ = std::make_unique<CGsvCtrlSwitch>();
    ASSERT_TRUE(button_->Create(&p, 80168, 0));
    bigBrowserButton_ = button_.get();
  }
  // A global strip of six empty pages showing page.
  void ShowGlobalPage(int page) {
    DropGlobalStrip();
    CTabControlParams p;
    p.tabBitmap = CBitmapRepository::GetInstance()->GetBitmap("Tab_Global_Main");
    ASSERT_NE(p.tabBitmap, nullptr);
    globalStrip_ = std::make_unique<CTabControl>();
    ASSERT_TRUE(globalStrip_->Create(&p, 80172, 0));
    for (int i = 0; i < 6; ++i) {
      auto page = std::make_unique<CTabPageLayer>(nullptr, "page");
      ASSERT_TRUE(page->Create(0, 0, 10, 10, GetWindow()));
      globalStrip_->AddPage(GetWindow(), page.get());
      globalPages_.push_back(std::move(page));
    }
    globalStrip_->SelectTab(page, false);
    globalStrip_->Refresh();
    ASSERT_EQ(globalStrip_->GetCurrentIndex(), page);
    mainTabs_[3] = globalStrip_.get();
  }
  void DropGlobalStrip() {
    mainTabs_[3] = nullptr;
    for (auto& page : globalPages_) {
      if (globalStrip_) globalStrip_->RemovePage(page.get());
      page->Destroy();
    }
    globalPages_.clear();
    globalStrip_.reset();
  }
  using BackgroundLayer::ModalStyle;
  using BackgroundLayer::OpenModalPage;
  void ClearBigBrowserGuard() { bigBrowserOpen_ = false; }
  bool BigBrowserGuard() const { return bigBrowserOpen_; }
  const std::vector<CFileTypeRow>& FileTypes() const { return fileTypes_; }
  CGsvCtrlSwitch* BigBrowserButton() const { return bigBrowserButton_; }

 private:
  std::unique_ptr<CGsvCtrlSwitch> button_;
  std::unique_ptr<CTabControl> globalStrip_;
  std::vector<std::unique_ptr<CTabPageLayer>> globalPages_;
};

// A folder of the test's own, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    char dir[] = "/tmp/plimb2-commands-XXXXXX";
    if (mkdtemp(dir)) path_ = dir;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A native data file of type over an empty image (with the global defaults of image).
inline std::vector<uint8_t> DataFile(int32_t type, int32_t index, uint8_t* image) {
  CDataFileRecord r;
  r.fileType = type;
  r.bankOrIndex = index;
  r.image = image;
  std::vector<uint8_t> out;
  std::string message;
  EXPECT_TRUE(SaveDataFile(out, 0, r, &message)) << message;
  return out;
}

class CommandsFixture : public editor_test::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    model.global = &sections.global;
    model.favorites = &sections.favorites;
    model.drums = &sections.drums;
    model.arp = &sections.arp;
    root = std::make_unique<TestRoot>(nullptr, &model);
    ASSERT_TRUE(root->CreateRootLayer(&window));
    root->Show(false);
  }
  void TearDown() override {
    if (root) window.RemoveLayer(root.get(), false);
    root.reset();
    FrameFixture::TearDown();
  }
  // What the message boxes said, in order.
  static std::vector<std::string> Texts(const gsv::MessageBoxScript& boxes) {
    std::vector<std::string> out;
    for (const gsv::MessageBoxCall& call : boxes.calls()) out.push_back(call.text);
    return out;
  }
  // Runs the run loop until the file panels have answered.
  void AnswerPanels() { sections.host.loop.RunUntilIdle(); }

  CommandModel model;
  std::unique_ptr<TestRoot> root;
};

}  // namespace commands_test
