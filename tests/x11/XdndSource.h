#pragma once
// A drag source of the X drag-and-drop protocol, as another program (a file manager) would be:
// a client of its own with a window that owns XdndSelection, finds the target as real sources
// do, sends the messages the test asks for and answers the target's selection requests the way
// the test set. Everything it receives is kept for the test to read.
#include <X11/Xlib.h>

#include <string>
#include <vector>

class XdndSource {
 public:
  // How the source finds where to send its messages, given the top-level under the pointer.
  enum class Finding {
    kTopLevelNamed,  // the top-level's XdndProxy, messages naming the top-level
    kProxyNamed,     // the same, messages naming the proxy
    kWalkDown,       // down from the top-level to the first XdndAware window, then its XdndProxy
  };
  // How it answers a request for its data.
  enum class Answer { kData, kRefuse, kNever, kIncremental };

  struct Target {
    ::Window named = 0;       // the window the messages name
    ::Window deliveredTo = 0;  // where they are sent
    long version = 0;          // XdndAware of the window that answers (0: none found)
  };
  struct Message {
    std::string type;  // "XdndStatus", "XdndFinished"
    ::Window window = 0;
    long l[5] = {};
  };

  explicit XdndSource(const std::string& displayName);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }
  ::Window window() const { return window_; }
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  void SetData(const std::string& bytes) { data_ = bytes; }
  void SetAnswer(Answer answer) { answer_ = answer; }

  Target Find(::Window topLevel, int rootX, int rootY, Finding finding);
  // Types beyond three go in XdndTypeList, as the protocol has it. from: 0 for our own window,
  // else the window the message claims to come from.
  void Enter(const Target& target, const std::vector<std::string>& types, long version = 5, ::Window from = 0);
  void Position(const Target& target, int rootX, int rootY, unsigned long time, ::Window from = 0);
  void Leave(const Target& target, ::Window from = 0);
  void Drop(const Target& target, unsigned long time, ::Window from = 0);

  // Handles what has arrived: answers selection requests, keeps the client messages.
  void Process();
  std::vector<Message> Take();
  int Requests() const { return requests_; }

 private:
  void Send(const Target& target, const char* type, ::Window from, long l1, long l2, long l3, long l4);
  void AnswerRequest(XSelectionRequestEvent& request);

  Display* display_ = nullptr;
  ::Window window_ = 0;
  std::string data_;
  Answer answer_ = Answer::kData;
  std::vector<Message> messages_;
  int requests_ = 0;
};
