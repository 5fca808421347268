#pragma once
// Copy a stored sound into the sound being edited: a program into one timbre or track with,
// as chosen, its effects, step sequencer, arpeggiator and drum track (command 24); a
// combination into the current multi (20); a song over the current song (28). Each tests
// memory protect (by mode; the song copy the Song setting).
//
// Main thread only.
#include <cstdint>
#include <string>

#include "dialogs/SourceChooser.h"
#include "dialogs/UtilityDialogBase.h"

class CopyFromProgramBrowser : public UtilityDialogPage {
 public:
  enum Ids : int32_t {
    kCategoryId = 0,
    kNameId = 1,
    kIfxId = 2,
    kMfxId = 3,
    kArpId = 4,
    kDrumTrackId = 5,
    kStepSeqId = 6,
    kDestinationId = 7,
    kArpChoiceId = 8,
    kDrumDestinationId = 9,
  };
  static constexpr int kTimbres = 16;

  CopyFromProgramBrowser(Q52730::IRemoteSynth* model, const std::string& title);

  SourceChooser& GetChooser() { return chooser_; }
  void UpdateArpState();
  void UpdateDrumTrackState();
  int32_t GetDestination() const { return destination_; }
  int32_t GetDrumTrackDestination() const { return drumDestination_; }

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override;
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  utility::Protect GetProtect() const override { return utility::Protect::kByMode; }
  const char* FailureText() const override { return "Copy From Program Error!"; }
  const char* ProtectedText() const override { return "Copy From Program Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  // Items 14 and 15 (timbre or track 15 and 16) as the sound allows.
  void ApplyTimbreFlags(char* enables) const;
  int32_t BoxValue(int32_t id);

  SourceChooser chooser_;
  int32_t timbre15_ = 1;
  int32_t timbre16_ = 1;
  int32_t destination_ = 0;
  int32_t drumDestination_ = 9;
  char destinationEnables_[kTimbres] = {};
  char drumEnables_[kTimbres] = {};
  XEDropdownList* destinationList_ = nullptr;
  XEDropdownList* arpList_ = nullptr;
  XEDropdownList* drumList_ = nullptr;
};

class CopyFromCombiBrowser : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kCategoryId = 1, kNameId = 2, kIfxId = 3, kMfxId = 4 };

  CopyFromCombiBrowser(Q52730::IRemoteSynth* model, const std::string& title);

  SourceChooser& GetChooser() { return chooser_; }

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { chooser_.Refresh(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  utility::Protect GetProtect() const override { return utility::Protect::kByMode; }
  const char* FailureText() const override { return "Copy From Combi Error!"; }
  const char* ProtectedText() const override { return "Copy From Combi Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  SourceChooser chooser_;
  CGsvCtrlSwitch* ifx_ = nullptr;
  CGsvCtrlSwitch* mfx_ = nullptr;
};

class CopyFromSongBrowser : public UtilityDialogPage {
 public:
  enum Ids : int32_t { kSongId = 0 };
  static constexpr int32_t kLastSong = 127;

  using UtilityDialogPage::UtilityDialogPage;

  void UpdateNameField();

 protected:
  void BuildControls(const XEControlCreater& factory) override;
  void AfterBuild() override { UpdateNameField(); }
  void OnValue(CGsvControl* control, int32_t id, int value) override;
  void OnText(CGsvControl* control, int32_t id, const char* text) override;
  utility::Protect GetProtect() const override { return utility::Protect::kSong; }
  const char* FailureText() const override { return "Copy From Song Error!"; }
  const char* ProtectedText() const override { return "Copy From Song Error!\nWrite Protected."; }
  bool Execute(std::string* note) override;

 private:
  CGsvCtrlCharEditText* song_ = nullptr;
};
