#include "toolkit/GsvFileDialog.h"

#include <sys/stat.h>

#include <algorithm>

#include "toolkit/GsvMessageBox.h"
#include "toolkit/GsvWindow.h"

namespace {

// The dialogs whose panel is up.
std::vector<CGsvFileDialog*>& Running() {
  static std::vector<CGsvFileDialog*> running;
  return running;
}

void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder->clear();
    *name = path;
    return;
  }
  *folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  *name = path.substr(slash + 1);
}

}  // namespace

void CGsvFileDialogListener::OnFileDialogClosed(CGsvFileDialog* dialog, void*) {
  dialog->DetachListener();
  delete dialog;
}

void CGsvFileDialogListener::OnFileRefused(CGsvFileDialog* dialog, const char*, void*) {
  GsvMessageBox(CGsvFileDialog::kRefusedFileText, dialog->GetTitle().c_str(), dialog->GetParent(), 0, 4);
}

CGsvFileDialog::CGsvFileDialog() = default;

CGsvFileDialog::~CGsvFileDialog() { EndPanel(); }

bool CGsvFileDialog::Init(CGsvWindow* parent, CGsvFileDialogListener* listener, void* userData) {
  parent_ = parent;
  listener_ = listener;
  userData_ = userData;
  paths_.clear();
  return true;
}

void CGsvFileDialog::AddFileType(const char* name, const char* pattern) {
  types_.push_back({name ? name : "", pattern ? pattern : ""});
}

int CGsvFileDialog::GetFileRef(int index, std::string* out) const {
  if (index < 0 || static_cast<size_t>(index) >= paths_.size()) return kParamErr;
  struct stat st {};
  if (stat(paths_[static_cast<size_t>(index)].c_str(), &st) != 0) return kFileNotFound;
  if (out) *out = paths_[static_cast<size_t>(index)];
  return kNoError;
}

bool CGsvFileDialog::StartPanel(gsv::FilePanelRequest request) {
  if (panel_) return false;
  if (!ContinueWithPanel(std::move(request))) return false;
  Running().push_back(this);
  if (parent_) block_ = std::make_unique<CGsvInputBlock>();
  return true;
}

bool CGsvFileDialog::ContinueWithPanel(gsv::FilePanelRequest request) {
  request.title = title_;
  request.types = types_;
  request.typeIndex = typeIndex_;
  request.folder = gsv::PanelStartFolder();
  request.owner = parent_ ? parent_->GetNativeWindow() : 0;
  // The panel that answered may be the one replaced here; it uses nothing of itself afterwards.
  panel_ = gsv::StartFilePanel(request, [this](const gsv::FilePanelAnswer& answer) {
    // The listener's handlers are toolkit code: a close of the editor from a loop they run
    // waits for them.
    CGsvDispatchScope scope;
    OnAnswer(answer);
  });
  return panel_ != nullptr;
}

void CGsvFileDialog::EndPanel() {
  std::erase(Running(), this);
  block_.reset();
  panel_.reset();
}

void CGsvFileDialog::ReportTypeOf(const std::string& path) {
  const int k = gsv::MatchFileType(types_, path);
  if (k < 0 || k == typeIndex_) return;
  typeIndex_ = k;
  if (listener_) listener_->OnFileTypeSelected(this, k, userData_);
}

void CGsvFileDialog::Report(int result) {
  EndPanel();
  if (listener_ && result >= 0) listener_->OnFileDialogFinished(this, result, userData_);
  if (listener_)
    listener_->OnFileDialogClosed(this, userData_);
  else
    delete this;  // a detached dialog belongs to its panel, which has ended
}

void CGsvFileDialog::EndPanelsOf(CGsvWindow* window) {
  const std::vector<CGsvFileDialog*> running = Running();
  for (CGsvFileDialog* dialog : running) {
    // An earlier report may have ended (or deleted) it.
    if (std::find(Running().begin(), Running().end(), dialog) == Running().end()) continue;
    if (dialog->parent_ != window) continue;
    dialog->Report(0);
  }
}

// --- open ---

bool CGsvOpenFileDialog::Run() { return StartPanel({}); }

void CGsvOpenFileDialog::OnAnswer(const gsv::FilePanelAnswer& answer) {
  using Kind = gsv::FilePanelAnswer::Kind;
  if (answer.kind == Kind::kBroken) return Report(-1);
  if (answer.kind == Kind::kCancelled) return Report(0);
  const std::string& path = answer.path;
  ReportTypeOf(path);
  struct stat st {};
  const bool directory = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (GetListener() && !GetListener()->IsFileSelectable(this, path.c_str(), directory, GetUserData())) {
    if (GetListener()) GetListener()->OnFileRefused(this, path.c_str(), GetUserData());
    return Report(0);
  }
  paths_.assign(1, path);
  std::string folder, name;
  SplitPath(path, &folder, &name);
  if (!folder.empty()) gsv::RememberPanelFolder(folder);
  Report(1);
}

// --- save ---

bool CGsvSaveFileDialog::SetFileName(const char* name) {
  fileName_ = name ? name : "";
  return true;
}

void CGsvSaveFileDialog::UpdateFileName(const char* name) { fileName_ = name ? name : ""; }

gsv::FilePanelRequest CGsvSaveFileDialog::NamingRequest() const {
  gsv::FilePanelRequest request;
  request.save = true;
  request.fileName = fileName_;
  return request;
}

bool CGsvSaveFileDialog::Run() {
  if (IsRunning()) return false;
  const int count = static_cast<int>(GetFileTypes().size());
  if (count > 0) {
    // The listener hears the type the panel starts with, which is the one it lists first.
    if (GetFileTypeIndex() < 0 || GetFileTypeIndex() >= count) SetFileTypeIndex(0);
    if (GetListener()) GetListener()->OnFileTypeSelected(this, GetFileTypeIndex(), GetUserData());
  }
  choosingType_ = count > 1;
  if (!choosingType_) return StartPanel(NamingRequest());
  gsv::FilePanelRequest request;
  request.typeChoice = true;
  return StartPanel(request);
}

void CGsvSaveFileDialog::OnAnswer(const gsv::FilePanelAnswer& answer) {
  using Kind = gsv::FilePanelAnswer::Kind;
  if (answer.kind == Kind::kBroken) return Report(-1);
  if (answer.kind == Kind::kCancelled) return Report(0);
  if (choosingType_) return OnTypeChosen(answer);
  OnNameChosen(answer);
}

void CGsvSaveFileDialog::OnTypeChosen(const gsv::FilePanelAnswer& answer) {
  choosingType_ = false;
  const int count = static_cast<int>(GetFileTypes().size());
  if (answer.typeIndex < 0 || answer.typeIndex >= count) return Report(-1);
  SetFileTypeIndex(answer.typeIndex);
  // The listener may propose a name for the type (UpdateFileName), which the panel shows.
  const std::weak_ptr<bool> alive = alive_;
  if (GetListener()) GetListener()->OnFileTypeSelected(this, answer.typeIndex, GetUserData());
  if (alive.expired() || !IsRunning()) return;
  if (!ContinueWithPanel(NamingRequest())) Report(-1);
}

void CGsvSaveFileDialog::OnNameChosen(const gsv::FilePanelAnswer& answer) {
  std::string folder, name;
  SplitPath(answer.path, &folder, &name);
  if (folder.empty() || name.empty()) return Report(0);
  // The chosen type decides; the name follows it, so that the file opens again as that type.
  const std::string typed = name;
  name = gsv::NameForFileType(GetFileTypes(), GetFileTypeIndex(), name);
  if (name != typed) {
    const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      // The panel asked about the typed name only.
      std::string text = kReplaceText;
      text.replace(text.find("%s"), 2, name);
      const std::weak_ptr<bool> alive = alive_;
      const int agreed = GsvMessageBox(text.c_str(), GetTitle().c_str(), GetParent(), 2, 0);
      if (alive.expired() || !IsRunning()) return;  // the editor closed meanwhile
      if (agreed != 1) return Report(0);
    }
  }
  paths_.assign(1, folder);
  fileName_ = name;
  gsv::RememberPanelFolder(folder);
  Report(1);
}
