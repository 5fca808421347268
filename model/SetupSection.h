#pragma once
#include <cstdint>
#include <string>

#include "model/SectionImplBase.h"
#include "model/SetupTable.h"

// What the setup section asks of the plug-in object.
class ISetupPluginInfo {
 public:
  virtual ~ISetupPluginInfo() = default;
  // True in the standalone host and in the AU wrapper host, where MIDI cannot go to a host.
  virtual bool IsStandaloneOrWrapperHost() const = 0;
};

// The application id under which the setup values are kept, in every host.
extern const char kSetupPreferencesId[];

// The editor's own settings over a 404-byte block of the model, persisted one preference value
// per row (the row's name is its key). Section code 255: nothing is ever sent.
class CSetupSectionImpl : public CSectionImplBaseT<CSetupSectionImpl, Q52730::ISection> {
 public:
  static constexpr size_t kSelectionSize = 12;

  bool Init(IHostProxy* proxy, uint8_t* block, ISetupPluginInfo* plugin);

  // Reads every row from the preferences; false (block unchanged) when they cannot be opened.
  bool LoadPreferences();
  // Writes every row; false when the preferences cannot be opened or written.
  bool SavePreferences();
  // Writes one row; false for an id not in the table or when the preferences fail.
  bool SavePreference(int32_t id);
  // The 12-byte data-selection record of the current values.
  bool GetTransferSelection(uint8_t out[kSelectionSize]);
  // The last preferences problem or refused text, empty when none.
  const std::string& LastMessage() const { return lastMessage_; }

  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override;
  // Refuses a text longer than the row's field (a cut path or port name would name something
  // else): returns the empty text and leaves the value alone.
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override;
  void OnParamChanged(int32_t id, int32_t source) override;
  void SendParamChange(const CParamRow&) override {}

 private:
  bool IsOn(SetupParamId id) const;
  bool ReadOnlyByRule(uint32_t id) const;
  bool SaveRow(class CGsvPreferences& prefs, const CParamRow& row);
  void LoadRow(const class CGsvPreferences& prefs, const CParamRow& row);

  ISetupPluginInfo* plugin_ = nullptr;
  std::string lastMessage_;
};
