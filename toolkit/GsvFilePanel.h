#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/GsvView.h"

// The platform's open and save panels, behind the file dialogs (GsvFileDialog.h). On Linux a
// panel is a zenity process (an argument vector, never a shell) whose answer the run loop polls,
// so the loop and the host's calls keep running while the user browses. zenity tells neither
// which file filter was chosen nor anything while it is up: it gives the chosen path or nothing.
// So a save whose type must be chosen asks for it first in a panel of its own (a list of the
// types), then shows the file panel with that type alone.
//
// Main thread (the run loop's owner) only.

namespace gsv {

struct FileType {
  std::string name;     // shown in the panel's filter list
  std::string pattern;  // "*.PMB2all"; several may be given, separated by ';' or blanks
};

struct FilePanelRequest {
  bool save = false;
  bool typeChoice = false;  // a list of the types, one to choose (FilePanelAnswer::typeIndex)
  std::string title;  // empty: the panel's own
  std::vector<FileType> types;
  int typeIndex = 0;          // the filter shown first
  std::string folder;         // where the panel starts
  std::string fileName;       // save: the proposed name
  GsvNativeWindow owner = 0;  // a window of the editor; the panel stays above its top level
};

struct FilePanelAnswer {
  enum class Kind {
    kChosen,     // path holds the chosen file (save: the name may not exist yet)
    kCancelled,  // the user closed the panel without a choice
    kBroken,     // the panel ended without an answer (zenity failed)
  };
  Kind kind = Kind::kCancelled;
  std::string path;
  int typeIndex = -1;  // a type choice: the chosen type
};

// A panel that is up. Deleting it takes the panel down; its answer is not delivered then.
class FilePanel {
 public:
  virtual ~FilePanel() = default;
};

using FilePanelDone = std::function<void(const FilePanelAnswer&)>;

// Shows a panel; done runs once, later, from the run loop (never inside this call), unless the
// panel is deleted first. Null when no panel could be started (zenity missing); a script, while
// one exists, answers instead (FilePanelScript).
std::unique_ptr<FilePanel> StartFilePanel(const FilePanelRequest& request, FilePanelDone done);

// zenity's arguments for request (without the program name): --file-selection, for saving
// --save and --confirm-overwrite, --title when one is given, --filename=<folder>/<name>, a
// --file-filter per type with the requested one first (zenity shows its first filter; patterns
// match letters of either case) or, for saving, the requested type's filter alone, and
// --attach=<attachTo> unless 0.
std::vector<std::string> ZenityFileSelectionArguments(const FilePanelRequest& request, unsigned long attachTo);
// The arguments of a type choice: a radio list of the types' names with the requested one
// chosen, which prints the chosen type's index.
std::vector<std::string> ZenityTypeListArguments(const FilePanelRequest& request, unsigned long attachTo);
// "*.PMB2all" -> "*.[Pp][Mm][Bb]2[Aa][Ll][Ll]".
std::string AnyCasePattern(const std::string& pattern);
// The program run for panels ("zenity" on the PATH unless a test names another; "" restores it).
void SetZenityProgramForTesting(const std::string& program);

// The first type one of whose patterns the last component of path matches, letters of either
// case alike; -1 when none does. Patterns are globs ('*', '?', '[...]').
int MatchFileType(const std::vector<FileType>& types, const std::string& path);
// name as a file of types[index]: unchanged when it matches the type (or the type's first pattern
// is not "*.<extension>"); with another type's extension, that extension replaced by the type's;
// otherwise with the type's extension added ("Foo" and "Foo." become "Foo.PMB2cm").
std::string NameForFileType(const std::vector<FileType>& types, int index, const std::string& name);

// The folder a panel starts in: the folder of the last file chosen in a panel, else the home
// folder.
std::string PanelStartFolder();
void RememberPanelFolder(const std::string& folder);

// Scripted answers for the panels of a test, one per panel, in order: while a script exists no
// process is started. A panel finding the script empty is cancelled. Scripts nest.
class FilePanelScript {
 public:
  FilePanelScript();
  ~FilePanelScript();
  FilePanelScript(const FilePanelScript&) = delete;
  FilePanelScript& operator=(const FilePanelScript&) = delete;

  FilePanelScript& Choose(std::string path);
  // A type choice answered with the type at index.
  FilePanelScript& ChooseType(int index);
  FilePanelScript& Cancel();
  // The panel cannot be started (StartFilePanel answers null).
  FilePanelScript& FailToStart();
  // The panel ends without an answer.
  FilePanelScript& Break();
  // The panel stays up until AnswerHeld (or until it is deleted).
  FilePanelScript& Hold();

  const std::vector<FilePanelRequest>& requests() const { return requests_; }
  size_t pending() const { return answers_.size(); }
  // Answers the oldest held panel; false when none is held.
  bool AnswerHeld(const FilePanelAnswer& answer);
  size_t held() const;

  // For StartFilePanel.
  std::unique_ptr<FilePanel> Start(const FilePanelRequest& request, FilePanelDone done);
  void Forget(FilePanel* panel);

 private:
  enum class Step { kAnswer, kFail, kHold };
  struct Entry {
    Step step;
    FilePanelAnswer answer;
  };
  FilePanelScript* previous_;
  std::deque<Entry> answers_;
  std::vector<FilePanelRequest> requests_;
  std::vector<FilePanel*> held_;
};

}  // namespace gsv
