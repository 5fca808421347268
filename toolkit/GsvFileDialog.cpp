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
  request.title = title_;
  request.types = types_;
  request.typeIndex = typeIndex_;
  request.folder = gsv::PanelStartFolder();
  request.owner = parent_ ? parent_->GetNativeWindow() : 0;
  panel_ = gsv::StartFilePanel(request, [this](const gsv::FilePanelAnswer& answer) {
    // The listener's handlers are toolkit code: a close of the editor from a loop they run
    // waits for them.
    CGsvDispatchScope scope;
    OnAnswer(answer);
  });
  if (!panel_) return false;
  Running().push_back(this);
  if (parent_) block_ = std::make_unique<CGsvInputBlock>();
  return true;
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

bool CGsvSaveFileDialog::Run() {
  if (IsRunning()) return false;
  const int count = static_cast<int>(GetFileTypes().size());
  if (count > 0) {
    // The listener hears the type the panel starts with, which is the one it lists first.
    if (GetFileTypeIndex() < 0 || GetFileTypeIndex() >= count) SetFileTypeIndex(0);
    if (GetListener()) GetListener()->OnFileTypeSelected(this, GetFileTypeIndex(), GetUserData());
  }
  gsv::FilePanelRequest request;
  request.save = true;
  request.fileName = fileName_;
  return StartPanel(request);
}

void CGsvSaveFileDialog::OnAnswer(const gsv::FilePanelAnswer& answer) {
  using Kind = gsv::FilePanelAnswer::Kind;
  if (answer.kind == Kind::kBroken) return Report(-1);
  if (answer.kind == Kind::kCancelled) return Report(0);
  std::string folder, name;
  SplitPath(answer.path, &folder, &name);
  if (folder.empty() || name.empty()) return Report(0);
  // The type first: a listener that proposes a name for it does not replace the chosen one.
  ReportTypeOf(answer.path);
  paths_.assign(1, folder);
  fileName_ = name;
  gsv::RememberPanelFolder(folder);
  Report(1);
}
