#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "editor/BackgroundLayer.h"
#include "editor/ModalLayer.h"
#include "files/DataFileApi.h"
#include "model/NamingHelpers.h"
#include "model/Section.h"
#include "toolkit/GsvMessageBox.h"

namespace {

// Rows 0 to 14 of the load and save panels, then import, the earlier model's PCG and export.
constexpr CFileTypeRow kFileTypes[] = {
    {1, "All Data (*.PMB2all)", "*.PMB2all"},
    {11, "All DrumKit (*.PMB2adk)", "*.PMB2adk"},
    {14, "DrumKit (*.PMB2dk)", "*.PMB2dk"},
    {12, "All Arpeggio Pattern (*.PMB2aap)", "*.PMB2aap"},
    {15, "Arpeggio Pattern (*.PMB2ap)", "*.PMB2ap"},
    {3, "All Prog (*.PMB2apr)", "*.PMB2apr"},
    {6, "Bank Program (*.PMB2bpr)", "*.PMB2bpr"},
    {8, "Program (*.PMB2pr)", "*.PMB2pr"},
    {4, "All Combi (*.PMB2acm)", "*.PMB2acm"},
    {7, "Bank Combi (*.PMB2bcm)", "*.PMB2bcm"},
    {9, "Combi (*.PMB2cm)", "*.PMB2cm"},
    {5, "All SEQ (*.PMB2asq)", "*.PMB2asq"},
    {10, "SEQ (*.PMB2sq)", "*.PMB2sq"},
    {13, "All Favorites (*.PMB2afr)", "*.PMB2afr"},
    {16, "Favorite (*.PMB2fr)", "*.PMB2fr"},
    {21, "All Files (*.PCG)", "*.PCG"},
    {22, "PLIMB PCG (*.PCG)", "*.PCG"},
    {23, "PLIMB2 PCG (*.PCG)", "*.PCG"},
};
constexpr int kImportRow = 15, kRelatedPcgRow = 16, kExportRow = 17;

// A path longer than this cannot be formed (the platform's limit, its terminator included).
constexpr size_t kMaxPath = 4096;

// The pattern without its '*' (".PMB2all").
std::string Extension(const char* pattern) {
  const std::string p = pattern ? pattern : "";
  return !p.empty() && p[0] == '*' ? p.substr(1) : p;
}

// ASCII letters of either case alike, whatever the process's locale.
bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The last component's extension from its last '.', empty without one.
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

int32_t SelectedIndex(Q52730::ISection* section) {
  auto* array = dynamic_cast<Q52730::IGlobalArraySection*>(section);
  return array ? static_cast<int32_t>(array->GetSelection() & 0xFFFFFFFFu) : 0;
}

// Whether the open panel may hand path on as a file of the type its list shows; why (may be null)
// receives the reason when not, naming the file where one is known.
bool Selectable(const std::vector<CFileTypeRow>& rows, CGsvFileDialog* dialog, const char* path, std::string* why) {
  if (!dialog || !path) return false;
  if (std::strlen(path) >= kMaxPath) {
    if (why) *why = "the file's path is longer than " + std::to_string(kMaxPath - 1) + " characters";
    return false;
  }
  const int index = dialog->GetFileTypeIndex();
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return false;
  const std::string extension = Extension(rows[static_cast<size_t>(index)].pattern);
  if (!SameLetters(ExtensionOf(path), extension)) {
    if (why) *why = "\"" + std::string(path) + "\" does not end in " + extension;
    return false;
  }
  return ::ProbeDataFile(path, nullptr, nullptr, why);
}

// A file that did not load, save or open: the box shows text with why on a line of its own, and
// standard error gets the same on one line.
void TellFileFailure(const char* text, const std::string& why, const std::string& caption, CGsvWindow* window) {
  std::fprintf(stderr, "%s: %s%s%s\n", caption.c_str(), text, why.empty() ? "" : ": ", why.c_str());
  const std::string shown = why.empty() ? std::string(text) : std::string(text) + "\n" + why;
  GsvMessageBox(shown.c_str(), caption.c_str(), window, 0, 4);
}

}  // namespace

void BackgroundLayer::BuildFileTypeList(std::vector<CFileTypeRow>* rows, Q52730::IRemoteSynth* model,
                                        int globalPageKind) {
  if (!rows) return;
  rows->clear();
  rows->push_back(kFileTypes[0]);
  if (!model) return;
  if (model->GetMode() == 6) {
    if (globalPageKind == 1) {
      rows->push_back(kFileTypes[3]);
      if (SelectedIndex(model->GetArpPatternSection()) > 4) rows->push_back(kFileTypes[4]);
    } else if (globalPageKind == 0) {
      rows->push_back(kFileTypes[1]);
      rows->push_back(kFileTypes[2]);
    }
  }
  switch (model->GetLinkMode()) {
    case 0:
      for (int r : {8, 9, 10}) rows->push_back(kFileTypes[r]);
      break;
    case 2: {
      rows->push_back(kFileTypes[5]);
      const Q52730::SoundRef ref = model->GetCurrentSoundRef(2);
      const uint8_t stored[2] = {ref.bank, ref.number};
      int32_t bank = -1, number = -1;
      const bool decoded = DecodeSoundRef(stored, &bank, &number, 2);
      if (!decoded || !IsGmBank(dynamic_cast<Q52730::ISoundLibrary*>(model), 2, bank))
        for (int r : {6, 7}) rows->push_back(kFileTypes[r]);
      break;
    }
    case 4:
      for (int r : {11, 12}) rows->push_back(kFileTypes[r]);
      break;
    case 8:
      for (int r : {13, 14}) rows->push_back(kFileTypes[r]);
      break;
    default: break;
  }
}

void BackgroundLayer::AddFileTypes(CGsvFileDialog* dialog, const std::vector<CFileTypeRow>& rows) {
  if (!dialog) return;
  for (const CFileTypeRow& row : rows) dialog->AddFileType(row.label, row.pattern);
}

void BackgroundLayer::OpenFilePanel(int commandId) {
  // The rows stay as they are until the open panel has reported.
  if (filePanelOpen_) return;
  const int globalPage = GetGlobalPage();
  const int globalPageKind = globalPage == 5 ? 0 : globalPage == 4 ? 1 : -1;
  std::unique_ptr<CGsvFileDialog> dialog;
  std::vector<CFileTypeRow> rows;
  const char* title = nullptr;
  switch (commandId) {
    case 1008:
      dialog = std::make_unique<CGsvOpenFileDialog>();
      BuildFileTypeList(&rows, GetModel(), globalPageKind);
      break;
    case 1009:
      dialog = std::make_unique<XESaveFileDialog>();
      BuildFileTypeList(&rows, GetModel(), globalPageKind);
      break;
    case 1010:
      dialog = std::make_unique<CGsvOpenFileDialog>();
      title = "Import";
      rows.push_back(kFileTypes[kImportRow]);
      break;
    case 1011:
      dialog = std::make_unique<XESaveFileDialog>();
      title = "Export";
      rows.push_back(kFileTypes[kExportRow]);
      break;
    case 1074:
      dialog = std::make_unique<XEFileSelectDialog>();
      title = "Select Auto Load File";
      rows = {kFileTypes[0], kFileTypes[kRelatedPcgRow], kFileTypes[kExportRow]};
      break;
    default: return;
  }
  fileTypes_ = rows;
  dialog->Init(GetWindow(), this, nullptr);
  if (title) dialog->SetTitle(title);
  AddFileTypes(dialog.get(), fileTypes_);
  dialog->SetFileTypeIndex(0);
  if (commandId == 1009) dialog->SetFileName(("Untitled" + Extension(fileTypes_[0].pattern)).c_str());
  if (!dialog->Run()) return;  // closed and deleted here
  filePanelOpen_ = true;
  dialog.release();  // the panel's until OnFileDialogClosed
}

void BackgroundLayer::OnFileTypeSelected(CGsvFileDialog* dialog, int index, void*) {
  if (!dynamic_cast<XESaveFileDialog*>(dialog)) return;
  if (index < 0 || static_cast<size_t>(index) >= fileTypes_.size()) return;
  const std::string name = "Untitled" + Extension(fileTypes_[static_cast<size_t>(index)].pattern);
  dialog->UpdateFileName(name.c_str());
  dialog->SetFileName(name.c_str());
}

bool BackgroundLayer::IsFileSelectable(CGsvFileDialog* dialog, const char* path, bool isDirectory, void*) {
  return isDirectory || Selectable(fileTypes_, dialog, path, nullptr);
}

void BackgroundLayer::OnFileRefused(CGsvFileDialog* dialog, const char* path, void*) {
  if (!dialog) return;
  std::string why;
  Selectable(fileTypes_, dialog, path, &why);
  // Titled as every other file failure: the Load panel has no title of its own.
  TellFileFailure(CGsvFileDialog::kRefusedFileText, why, GetProductName(), dialog->GetParent());
}

void BackgroundLayer::OnFileDialogClosed(CGsvFileDialog* dialog, void* userData) {
  filePanelOpen_ = false;
  CGsvFileDialogListener::OnFileDialogClosed(dialog, userData);
}

void BackgroundLayer::OnFileDialogFinished(CGsvFileDialog* dialog, int result, void*) {
  Q52730::IRemoteSynth* model = GetModel();
  if (result != 1 || !dialog || !model) return;
  const bool save = dynamic_cast<CGsvSaveFileDialog*>(dialog) != nullptr;
  std::string path;
  if (save) {
    // The model writes the whole file beside the target and renames it over; nothing is made
    // here, so a failed save leaves no file behind and an old file as it was.
    const char* name = dialog->GetFileNameString();
    if (dialog->GetPaths().empty() || !name || !*name) return;
    const std::string& folder = dialog->GetPaths()[0];
    path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  } else if (dialog->GetFileRef(0, &path) != CGsvFileDialog::kNoError || path.size() >= kMaxPath) {
    return;
  }
  const int typeIndex = dialog->GetFileTypeIndex();
  if (path.empty() || typeIndex < 0 || static_cast<size_t>(typeIndex) >= fileTypes_.size()) return;
  const int32_t type = fileTypes_[static_cast<size_t>(typeIndex)].fileType;

  int32_t index = 0;
  switch (type) {
    case 6:
    case 7: index = model->GetCurrentBankIndex().bank; break;
    case 14: index = SelectedIndex(model->GetDrumKitSection()); break;
    case 15: index = SelectedIndex(model->GetArpPatternSection()); break;
    case 16:
      if (Q52730::ISection* favorites = model->GetFavoriteSection()) index = favorites->GetValue(0);
      break;
    default: break;
  }

  const std::string product = GetProductName();
  const auto fail = [&](const char* text, const std::string& why) {
    TellFileFailure(text, why, product, GetWindow());
  };
  if (save) {
    if (type == 10) {
      model->SyncCurrentMulti();
      index = 0;
    }
    if (!model->SaveFile(path, type, index)) fail("Save Error", model->GetFileError());
    return;
  }
  std::string why;
  if (!::ProbeDataFile(path, nullptr, nullptr, &why)) return fail("Error: Invalid data file", why);
  if (dynamic_cast<XEFileSelectDialog*>(dialog)) {
    if (!model->SetAutoLoadFile(path, index)) fail("Select file Error", {});
    return;
  }
  if (!model->LoadFile(path, index)) fail("Load Error", model->GetFileError());
}
