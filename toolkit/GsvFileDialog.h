#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GsvFilePanel.h"
#include "toolkit/GsvViewInput.h"

class CGsvFileDialog;
class CGsvWindow;

// What a file dialog reports, on the main thread, after Run has returned. Per run: for an open
// panel the type the chosen file's name shows (OnFileTypeSelected, when it differs from the
// dialog's index) and IsFileSelectable on the chosen file (a refusal gives OnFileRefused and the
// run counts as cancelled); for a save panel the type chosen in its type list
// (OnFileTypeSelected); then OnFileDialogFinished (1: paths filled; 0: cancelled), then
// OnFileDialogClosed. A panel that breaks down (its process failed) reports only
// OnFileDialogClosed.
class CGsvFileDialogListener {
 public:
  virtual ~CGsvFileDialogListener() = default;
  virtual void OnFileDialogFinished(CGsvFileDialog* /*dialog*/, int /*result*/, void* /*userData*/) {}
  // The panel is gone. By default the dialog is detached and deleted.
  virtual void OnFileDialogClosed(CGsvFileDialog* dialog, void* userData);
  virtual void OnFileTypeSelected(CGsvFileDialog* /*dialog*/, int /*index*/, void* /*userData*/) {}
  virtual bool IsFileSelectable(CGsvFileDialog* /*dialog*/, const char* /*path*/, bool /*isDirectory*/,
                                void* /*userData*/) {
    return true;
  }
  // The chosen file was refused. By default the error box "Error: Invalid data file" (titled with
  // the dialog's title).
  virtual void OnFileRefused(CGsvFileDialog* dialog, const char* path, void* userData);
};

// What the open and save dialogs share: title, the file types offered, the type index, the
// chosen paths, the listener. A dialog is made with new, given Init, its title and types (and for
// saving a file name), then Run; from then on it belongs to its panel until the listener's
// OnFileDialogClosed (which by default deletes it). A dialog whose listener was detached is
// deleted by the toolkit when its panel ends. Closing the editor window that a dialog belongs to
// ends the panel as cancelled (Finished 0, then Closed). While a panel is up the editor's views
// take no input. Deleting a dialog whose panel is up takes the panel down without a report.
//
// Main thread only.
class CGsvFileDialog {
 public:
  // GetFileRef results.
  static constexpr int kNoError = 0;
  static constexpr int kParamErr = -50;
  static constexpr int kFileNotFound = -43;
  static constexpr const char* kRefusedFileText = "Error: Invalid data file";

  CGsvFileDialog();
  virtual ~CGsvFileDialog();
  CGsvFileDialog(const CGsvFileDialog&) = delete;
  CGsvFileDialog& operator=(const CGsvFileDialog&) = delete;

  // Stores the three and clears the paths. True.
  virtual bool Init(CGsvWindow* parent, CGsvFileDialogListener* listener, void* userData);
  // No further reports.
  virtual void DetachListener() { listener_ = nullptr; }
  // The save dialog's proposed name; false and nothing here.
  virtual bool SetFileName(const char* /*name*/) { return false; }
  virtual void UpdateFileName(const char* /*name*/) {}
  virtual const char* GetFileNameString() const { return nullptr; }
  // Shows the panel; false (nothing reported) when none could be started.
  virtual bool Run() = 0;

  void SetTitle(const char* title) { title_ = title ? title : ""; }
  // name shows in the panel's filter list; pattern ("*.PMB2all") filters it and tells the type
  // of the chosen file.
  void AddFileType(const char* name, const char* pattern);
  void SetFileTypeIndex(int index) { typeIndex_ = index; }
  // The path of paths[index] in out: kNoError; kParamErr (out untouched) for an index outside
  // the paths; kFileNotFound when nothing is there (any more).
  int GetFileRef(int index, std::string* out) const;

  int GetFileTypeIndex() const { return typeIndex_; }
  const std::vector<std::string>& GetPaths() const { return paths_; }
  const std::vector<gsv::FileType>& GetFileTypes() const { return types_; }
  const std::string& GetTitle() const { return title_; }
  CGsvWindow* GetParent() const { return parent_; }
  CGsvFileDialogListener* GetListener() const { return listener_; }
  void* GetUserData() const { return userData_; }
  bool IsRunning() const { return panel_ != nullptr; }

  // Ends every panel of window as cancelled (the editor's close).
  static void EndPanelsOf(CGsvWindow* window);

 protected:
  // Starts the panel of request (filled here with what the dialog holds).
  bool StartPanel(gsv::FilePanelRequest request);
  // From OnAnswer: the next panel of the same run in place of the one that answered; false (the
  // run goes on without a panel) when none could be started.
  bool ContinueWithPanel(gsv::FilePanelRequest request);
  // The panel's answer: the subclass fills paths and names, then Report runs the listener.
  virtual void OnAnswer(const gsv::FilePanelAnswer& answer) = 0;
  // Tells the listener which type the chosen name shows, when it differs from the index.
  void ReportTypeOf(const std::string& path);
  // Finished (unless result < 0), then Closed; nothing of the dialog is used afterwards.
  void Report(int result);

  std::vector<std::string> paths_;

 private:
  void EndPanel();

  CGsvFileDialogListener* listener_ = nullptr;
  int typeIndex_ = 0;
  void* userData_ = nullptr;
  CGsvWindow* parent_ = nullptr;
  std::vector<gsv::FileType> types_;
  std::string title_;
  std::unique_ptr<gsv::FilePanel> panel_;
  std::unique_ptr<CGsvInputBlock> block_;
};

// The open panel: one existing file. The chosen file is offered to IsFileSelectable; a refused
// one is reported with OnFileRefused and the run ends as cancelled.
class CGsvOpenFileDialog : public CGsvFileDialog {
 public:
  bool Run() override;

 protected:
  void OnAnswer(const gsv::FilePanelAnswer& answer) override;
};

// The save panel: a name in a folder, an existing file replaced only once the user agreed. On OK
// paths holds the folder alone and the name is GetFileNameString. The type chosen decides: with
// more than one type the user first chooses one in a list (OnFileTypeSelected reports it), then
// names the file in a panel that offers that type alone; the name gets the type's extension
// (gsv::NameForFileType), and when that makes it the name of a file that exists, the user is asked
// whether to replace it ("No" cancels). So what is saved opens again as the chosen type.
class CGsvSaveFileDialog : public CGsvFileDialog {
 public:
  static constexpr const char* kReplaceText = "A file named \"%s\" already exists. Do you want to replace it?";

  bool SetFileName(const char* name) override;
  // Stores the name; a panel that is up keeps the name it showed.
  void UpdateFileName(const char* name) override;
  const char* GetFileNameString() const override { return fileName_.c_str(); }
  // Reports OnFileTypeSelected with the type index first (the listener may propose a name for
  // it), then shows the type list (more than one type) or the panel.
  bool Run() override;

 protected:
  void OnAnswer(const gsv::FilePanelAnswer& answer) override;

 private:
  void OnTypeChosen(const gsv::FilePanelAnswer& answer);
  void OnNameChosen(const gsv::FilePanelAnswer& answer);
  gsv::FilePanelRequest NamingRequest() const;

  std::string fileName_;
  bool choosingType_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
