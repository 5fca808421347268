#include "toolkit/GsvFilePanel.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mainloop/RunLoop.h"
#include "platform/x11/Connection.h"
#include "platform/x11/XErrors.h"

extern char** environ;

namespace gsv {

namespace {

constexpr int64_t kPollMs = 20;
constexpr size_t kMaxOutput = 64 * 1024;

std::string gZenity;
std::string gLastFolder;
FilePanelScript* gScript = nullptr;

std::vector<std::string> PatternsOf(const std::string& patterns) {
  std::vector<std::string> out;
  std::string current;
  for (char c : patterns) {
    if (c == ';' || c == ' ' || c == '\t') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// zenity splits a filter at its first '|'.
std::string FilterName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '|') c = '/';
  return out;
}

// The index a type list printed: digits only, below count; -1 otherwise.
int TypeIndexOf(const std::string& text, int count) {
  if (text.empty() || text.size() > 6) return -1;
  int index = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  return index < count ? index : -1;
}

// The extension of a pattern "*.<extension>" (".PMB2cm"); empty for other patterns.
std::string PatternExtension(const std::string& pattern) {
  if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.') return {};
  if (pattern.find_first_of("*?[]/", 1) != std::string::npos) return {};
  return pattern.substr(1);
}

bool EndsWithLetters(const std::string& name, const std::string& end) {
  if (name.size() < end.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < end.size(); ++i)
    if (lower(name[name.size() - end.size() + i]) != lower(end[i])) return false;
  return true;
}

// A zenity process with its standard output on a pipe, read and reaped from the run loop.
class ZenityPanel final : public FilePanel {
 public:
  static std::unique_ptr<ZenityPanel> Start(const FilePanelRequest& request, FilePanelDone done) {
    std::unique_ptr<ZenityPanel> panel(new ZenityPanel(std::move(done)));
    if (!panel->Spawn(request)) return nullptr;
    return panel;
  }

  ~ZenityPanel() override {
    loop_.Purge(target_);
    CloseOutput();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }

 private:
  explicit ZenityPanel(FilePanelDone done)
      : loop_(plimb2::RunLoop::Main()), target_(loop_.NewTarget()), done_(std::move(done)) {}

  bool Spawn(const FilePanelRequest& request) {
    unsigned long attachTo = 0;
    std::string display;
    if (plimb2::x11::Connection* connection = plimb2::x11::Connection::Shared()) {
      if (const char* name = DisplayString(connection->display())) display = name;
      if (request.owner) attachTo = plimb2::x11::ClientWindowOf(connection->display(), request.owner);
    }
    const std::string program = gZenity.empty() ? std::string("zenity") : gZenity;
    typeChoice_ = request.typeChoice;
    typeCount_ = static_cast<int>(request.types.size());
    std::vector<std::string> args = typeChoice_ ? ZenityTypeListArguments(request, attachTo)
                                                : ZenityFileSelectionArguments(request, attachTo);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment as it is, with the display our windows are on.
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
      if (display.empty() || std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else of the host's process reaches the panel.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int rc = posix_spawnp(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      close(fds[0]);
      return false;
    }
    out_ = fds[0];
    fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
    // Another callback of the same pump may delete the panel before this one runs.
    loop_.AddFd(target_, out_, [this, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) ReadOutput();
    });
    timer_ = loop_.AddTimer(target_, [this] { Poll(); });
    loop_.StartTimer(timer_, kPollMs, kPollMs);
    return true;
  }

  void ReadOutput() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n > 0) {
        if (output_.size() < kMaxOutput) output_.append(buffer, static_cast<size_t>(n));
        overflow_ = overflow_ || output_.size() >= kMaxOutput;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) CloseOutput();
      return;
    }
  }

  void CloseOutput() {
    if (out_ < 0) return;
    loop_.RemoveFd(out_);
    close(out_);
    out_ = -1;
  }

  void Poll() {
    int status = 0;
    const pid_t rc = waitpid(pid_, &status, WNOHANG);
    if (rc == 0) return;
    if (rc < 0 && errno == EINTR) return;
    // A host that ignores SIGCHLD, or reaps every child itself, leaves no status (ECHILD).
    const bool known = rc == pid_;
    pid_ = -1;
    if (out_ >= 0) ReadOutput();
    CloseOutput();
    loop_.RemoveTimer(timer_);

    FilePanelAnswer answer;
    std::string path = output_;
    if (!path.empty() && path.back() == '\n') path.pop_back();
    const int code = known && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (overflow_) {
      answer.kind = FilePanelAnswer::Kind::kBroken;
    } else if ((known && code == 0) || !known) {
      answer.kind = path.empty() ? FilePanelAnswer::Kind::kCancelled : FilePanelAnswer::Kind::kChosen;
      answer.path = path;
      if (typeChoice_ && !path.empty()) {
        answer.typeIndex = TypeIndexOf(path, typeCount_);
        if (answer.typeIndex < 0) answer.kind = FilePanelAnswer::Kind::kBroken;
      }
    } else if (code == 1) {
      answer.kind = FilePanelAnswer::Kind::kCancelled;
    } else {
      answer.kind = FilePanelAnswer::Kind::kBroken;
      std::fprintf(stderr, "GsvFileDialog: the file panel ended without an answer (status %d)\n", status);
    }
    // done may delete this panel: nothing of it is used afterwards.
    FilePanelDone done = std::move(done_);
    if (done) done(answer);
  }

  plimb2::RunLoop& loop_;
  plimb2::RunLoop::TargetId target_;
  plimb2::RunLoop::TimerId timer_ = 0;
  FilePanelDone done_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  bool overflow_ = false;
  bool typeChoice_ = false;
  int typeCount_ = 0;
};

// A panel of a script: its answer is posted, or held until the test gives it.
class ScriptPanel final : public FilePanel {
 public:
  ScriptPanel(FilePanelScript* script, FilePanelDone done)
      : script_(script), loop_(plimb2::RunLoop::Main()), target_(loop_.NewTarget()), done_(std::move(done)) {}
  ~ScriptPanel() override {
    loop_.Purge(target_);
    if (script_) script_->Forget(this);
  }
  void Deliver(const FilePanelAnswer& answer) {
    loop_.Post(target_, [this, answer] {
      FilePanelDone done = std::move(done_);
      if (done) done(answer);
    });
  }
  void Orphan() { script_ = nullptr; }

 private:
  FilePanelScript* script_;
  plimb2::RunLoop& loop_;
  plimb2::RunLoop::TargetId target_;
  FilePanelDone done_;
};

}  // namespace

std::string AnyCasePattern(const std::string& pattern) {
  std::string out;
  bool inClass = false;
  for (char c : pattern) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '[') inClass = true;
    if (c == ']') inClass = false;
    if (!inClass && std::isalpha(u) && u < 0x80) {
      out += '[';
      out += static_cast<char>(std::toupper(u));
      out += static_cast<char>(std::tolower(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> ZenityFileSelectionArguments(const FilePanelRequest& request, unsigned long attachTo) {
  std::vector<std::string> args = {"--file-selection"};
  if (request.save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  std::string start = request.folder.empty() ? PanelStartFolder() : request.folder;
  if (start.empty() || start.back() != '/') start += '/';
  if (request.save) start += LastComponent(request.fileName);
  args.push_back("--filename=" + start);
  const int count = static_cast<int>(request.types.size());
  const int first = request.typeIndex >= 0 && request.typeIndex < count ? request.typeIndex : 0;
  // A save is of the type chosen before: the panel offers that one alone.
  const int shown = request.save ? std::min(count, 1) : count;
  for (int k = 0; k < shown; ++k) {
    const FileType& type = request.types[static_cast<size_t>((first + k) % count)];
    std::string filter = "--file-filter=" + FilterName(type.name) + " |";
    for (const std::string& p : PatternsOf(type.pattern)) filter += " " + AnyCasePattern(p);
    args.push_back(filter);
  }
  if (attachTo) args.push_back("--attach=" + std::to_string(attachTo));
  return args;
}

std::vector<std::string> ZenityTypeListArguments(const FilePanelRequest& request, unsigned long attachTo) {
  std::vector<std::string> args = {"--list", "--radiolist"};
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  args.insert(args.end(), {"--text=File type:", "--column=", "--column=Index", "--column=Type", "--hide-column=2",
                           "--print-column=2", "--hide-header"});
  if (attachTo) args.push_back("--attach=" + std::to_string(attachTo));
  const int count = static_cast<int>(request.types.size());
  const int chosen = request.typeIndex >= 0 && request.typeIndex < count ? request.typeIndex : 0;
  for (int k = 0; k < count; ++k) {
    args.push_back(k == chosen ? "TRUE" : "FALSE");
    args.push_back(std::to_string(k));
    args.push_back(request.types[static_cast<size_t>(k)].name);
  }
  return args;
}

void SetZenityProgramForTesting(const std::string& program) { gZenity = program; }

int MatchFileType(const std::vector<FileType>& types, const std::string& path) {
  const std::string name = LastComponent(path);
  if (name.empty()) return -1;
  for (size_t k = 0; k < types.size(); ++k)
    for (const std::string& p : PatternsOf(types[k].pattern))
      if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return static_cast<int>(k);
  return -1;
}

std::string NameForFileType(const std::vector<FileType>& types, int index, const std::string& name) {
  if (index < 0 || static_cast<size_t>(index) >= types.size()) return name;
  const std::vector<std::string> own = PatternsOf(types[static_cast<size_t>(index)].pattern);
  const std::string extension = own.empty() ? std::string() : PatternExtension(own[0]);
  if (extension.empty() || MatchFileType({types[static_cast<size_t>(index)]}, name) == 0) return name;
  const int other = MatchFileType(types, name);
  if (other >= 0)
    for (const std::string& p : PatternsOf(types[static_cast<size_t>(other)].pattern)) {
      const std::string theirs = PatternExtension(p);
      if (!theirs.empty() && name.size() > theirs.size() && EndsWithLetters(name, theirs))
        return name.substr(0, name.size() - theirs.size()) + extension;
    }
  std::string base = name;
  if (!base.empty() && base.back() == '.') base.pop_back();
  return base + extension;
}

std::string PanelStartFolder() {
  if (!gLastFolder.empty()) return gLastFolder;
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

void RememberPanelFolder(const std::string& folder) { gLastFolder = folder; }

std::unique_ptr<FilePanel> StartFilePanel(const FilePanelRequest& request, FilePanelDone done) {
  if (gScript) return gScript->Start(request, std::move(done));
  return ZenityPanel::Start(request, std::move(done));
}

// --- script ---

FilePanelScript::FilePanelScript() : previous_(gScript) { gScript = this; }

FilePanelScript::~FilePanelScript() {
  gScript = previous_;
  for (FilePanel* panel : held_) static_cast<ScriptPanel*>(panel)->Orphan();
}

FilePanelScript& FilePanelScript::Choose(std::string path) {
  answers_.push_back({Step::kAnswer, {FilePanelAnswer::Kind::kChosen, std::move(path)}});
  return *this;
}

FilePanelScript& FilePanelScript::ChooseType(int index) {
  FilePanelAnswer answer{FilePanelAnswer::Kind::kChosen, std::to_string(index)};
  answer.typeIndex = index;
  answers_.push_back({Step::kAnswer, answer});
  return *this;
}

FilePanelScript& FilePanelScript::Cancel() {
  answers_.push_back({Step::kAnswer, {FilePanelAnswer::Kind::kCancelled, {}}});
  return *this;
}

FilePanelScript& FilePanelScript::FailToStart() {
  answers_.push_back({Step::kFail, {}});
  return *this;
}

FilePanelScript& FilePanelScript::Break() {
  answers_.push_back({Step::kAnswer, {FilePanelAnswer::Kind::kBroken, {}}});
  return *this;
}

FilePanelScript& FilePanelScript::Hold() {
  answers_.push_back({Step::kHold, {}});
  return *this;
}

std::unique_ptr<FilePanel> FilePanelScript::Start(const FilePanelRequest& request, FilePanelDone done) {
  requests_.push_back(request);
  Entry entry{Step::kAnswer, {FilePanelAnswer::Kind::kCancelled, {}}};
  if (!answers_.empty()) {
    entry = std::move(answers_.front());
    answers_.pop_front();
  }
  if (entry.step == Step::kFail) return nullptr;
  auto panel = std::make_unique<ScriptPanel>(this, std::move(done));
  if (entry.step == Step::kHold) {
    held_.push_back(panel.get());
  } else {
    panel->Orphan();
    panel->Deliver(entry.answer);
  }
  return panel;
}

bool FilePanelScript::AnswerHeld(const FilePanelAnswer& answer) {
  if (held_.empty()) return false;
  auto* panel = static_cast<ScriptPanel*>(held_.front());
  held_.erase(held_.begin());
  panel->Orphan();
  panel->Deliver(answer);
  return true;
}

size_t FilePanelScript::held() const { return held_.size(); }

void FilePanelScript::Forget(FilePanel* panel) { std::erase(held_, panel); }

}  // namespace gsv
