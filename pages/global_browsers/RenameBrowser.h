#pragma once
// The rename dialog of the drum kit or the user arpeggio pattern selected on its global page:
// OK stores the typed name in the record and transmits the record. The built-in arpeggio
// patterns (0-4) are the instrument's own and cannot be renamed: OK refuses them with
// "Rename Error!" and changes nothing.
//
// Main thread only.
#include <string>

#include "editor/CTabPageLayer.h"

class CGsvCtrlCharEditText;
class CGsvCtrlSwitch;

namespace Q52730 {
class IGlobalArraySection;
}

// arg 0 drum kits, 1 arpeggio patterns.
class RenameBrowser : public CTabPageLayer {
 public:
  static constexpr int kNameId = 0, kOkId = 1010, kCancelId = 1011;
  static constexpr int kNameLength = 24;
  static constexpr int kPresetPatterns = 5;

  RenameBrowser(Q52730::IRemoteSynth* model, int arg, const std::string& title);
  ~RenameBrowser() override;

  int GetArg() const { return arg_; }
  bool Attach() override;
  bool Detach() override;
  void OnControlTextEntered(CGsvControl* control, const void* data) override;
  bool OnControlClicked(CGsvControl* control, int x, int y, uint32_t modifiers) override;

  CGsvCtrlCharEditText* GetNameField() const { return name_; }
  CGsvCtrlSwitch* GetOkSwitch() const { return ok_; }
  CGsvCtrlSwitch* GetCancelSwitch() const { return cancel_; }

 private:
  Q52730::IGlobalArraySection* Target() const;
  int32_t SelectedIndex() const;
  void Rename();

  int arg_;
  bool pressed_ = false;
  CGsvCtrlCharEditText* name_ = nullptr;
  CGsvCtrlSwitch* ok_ = nullptr;
  CGsvCtrlSwitch* cancel_ = nullptr;
};
