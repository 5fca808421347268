#pragma once
#include <cstdint>
#include <string>

#include "model/ParamRow.h"

// Flags of SetValueEx and SetValueTextEx.
enum SetValueFlag : uint32_t {
  kSetNotify = 0x1,   // run the section's change hook (which notifies the sinks)
  kSetSend = 0x2,     // send the new value to the synthesizer
  kSetForce = 0x8000, // write read-only rows too
  kSetEdit = 0xFF,    // an ordinary edit: send and notify
};

// Notification types, delivered to the sinks on the main thread.
enum SectionNotification : uint32_t {
  kNotifySectionChanged = 1,  // new data
  kNotifyParamChanged = 2,    // the description of one parameter (range, flags, texts)
  kNotifyValueChanged = 3,    // the value of one parameter
};

// The section code of sections that never reach the synthesizer.
constexpr int32_t kSectionCodeNone = 255;

namespace Q52730 {

class IBank;
class ISection;

// An observer of a section. Called only on the main thread.
class ISectionSink {
 public:
  virtual ~ISectionSink() = default;
  virtual void OnSectionChanged(ISection* section) = 0;
  virtual void OnParamChanged(ISection* section, int32_t id) = 0;
  virtual void OnParamValueChanged(ISection* section, int32_t id) = 0;
};

// A view of one block of bytes through a parameter table.
class ISection {
 public:
  virtual ~ISection() = default;
  // False for null or a sink already added.
  virtual bool AddSink(ISectionSink* sink) = 0;
  virtual bool RemoveSink(ISectionSink* sink) = 0;
  virtual int32_t GetParamCount() = 0;
  // -1 when there is no such row or the row has no id.
  virtual int32_t GetParamId(int32_t index) = 0;
  virtual int32_t GetParamIndex(int32_t id) = 0;
  virtual bool GetParamInfoByIndex(int32_t index, CParamRow& out) = 0;
  virtual bool GetParamInfo(int32_t id, CParamRow& out) = 0;
  // Clamped to the row's range; 0 for an unknown id.
  virtual int32_t GetValue(int32_t id) = 0;
  virtual int32_t GetStoredValue(int32_t id) = 0;
  virtual int32_t SetValue(int32_t id, int32_t value) = 0;
  // Returns the value now stored.
  virtual int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) = 0;
  // A value text (MakeValueText); empty for an unknown id.
  virtual std::string GetValueText(int32_t id) = 0;
  virtual std::string SetValueText(int32_t id, const char* text) = 0;
  virtual std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                                     int32_t source) = 0;
  virtual int32_t GetDataSize() = 0;
  // Copy what fits; 0 for an offset at or past the end, or a negative offset or length.
  virtual int32_t ReadData(void* destination, int32_t offset, int32_t length) = 0;
  virtual int32_t WriteData(const void* source, int32_t offset, int32_t length) = 0;
  virtual int32_t GetOscMode() = 0;
  // The value as its row's bytes hold it: read like GetValue, through the class's row description,
  // but not clamped. Where it lies outside the row's current range it is what the synthesizer
  // holds while GetValue gives the nearest end. Reading changes nothing.
  virtual int32_t GetUnclampedValue(int32_t id) { return GetValue(id); }
};

// A fixed list of sections (the timbres of a combination, the tracks of a multi).
class ISectionList {
 public:
  virtual ~ISectionList() = default;
  virtual int32_t GetCount() = 0;
  // Null at or past the count.
  virtual ISection* GetSection(int32_t index) = 0;
};

// A program, combination or multi with its sub-sections.
class ISoundSection : public ISection {
 public:
  virtual bool FindSectionForParam(int32_t id, ISection** out) = 0;
  virtual ISection* GetIFX1Section() = 0;
  virtual ISection* GetIFX2Section() = 0;
  virtual ISection* GetIFX3Section() = 0;
  virtual ISection* GetIFX4Section() = 0;
  virtual ISection* GetIFX5Section() = 0;
  virtual ISection* GetMFX1Section() = 0;
  virtual ISection* GetMFX2Section() = 0;
  virtual ISection* GetOscSection() = 0;
  virtual ISectionList* GetTimbreList() = 0;
};

// A section over one selected record of an array (drum kits, arpeggio patterns, favorites).
class IGlobalArraySection : public ISection {
 public:
  // Selects a record (clamped to the array) and returns GetSelection. subIndex: the drum kit's
  // key; the favorites' change source (2: the synthesizer's, which is not sent back); the
  // arpeggio patterns ignore it.
  virtual uint64_t Select(int32_t index, int32_t subIndex) = 0;
  // Drum kits and arpeggio patterns: the index in the low 32 bits, the sub-index in the high 32
  // bits; favorites: the index in the high 32 bits.
  virtual uint64_t GetSelection() = 0;
  virtual int32_t GetCurrentIndex() = 0;
  // Select (index, 0); returns the selected index.
  virtual int32_t SelectIndex(int32_t index) = 0;
  virtual IBank* GetBank() = 0;
  virtual int32_t GetExtraQuery() = 0;  // every array section answers 0
  virtual uint8_t* GetCurrentData() = 0;
  virtual int32_t GetCurrentStep() = 0;
};

}  // namespace Q52730
