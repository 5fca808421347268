#pragma once
// The write dialog of the current sound and the rename dialog of drum kits and arpeggio
// patterns. For now each is an empty page that keeps what it was opened with; a click beside it
// (or Close) finishes its modal layer.
//
// Main thread only.
#include <string>

#include "editor/CTabPageLayer.h"

// kind 0 program, 1 combination, 2 SEQ.
class WriteBrowser : public CTabPageLayer {
 public:
  WriteBrowser(Q52730::IRemoteSynth* model, int kind, const std::string& title)
      : CTabPageLayer(model, title), kind_(kind) {}
  int GetKind() const { return kind_; }

 private:
  int kind_;
};

// arg 0 drum kits, 1 arpeggio patterns.
class RenameBrowser : public CTabPageLayer {
 public:
  RenameBrowser(Q52730::IRemoteSynth* model, int arg, const std::string& title)
      : CTabPageLayer(model, title), arg_(arg) {}
  int GetArg() const { return arg_; }

 private:
  int arg_;
};
