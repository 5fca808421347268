#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "link/RemoteMIDI.h"
#include "model/Accessor.h"
#include "model/AccessorFactory.h"
#include "model/HostProxy.h"
#include "model/ParamRow.h"
#include "model/ParamTable.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "model/ValueText.h"
#include "platform/base/AsyncDispatch.h"
#include "toolkit/GsvLock.h"

// What every section shares: the binding to a block of bytes and a parameter table, the get, set
// and format paths, and the sink list. Impl is the implementing class, Iface the interface it
// implements (ISection, ISoundSection or IGlobalArraySection).
//
// Sinks are called only on the main thread: every notification is posted to the model's
// dispatcher, which delivers it at once on the main thread and queues it from any other.
//
// Assumes that the host proxy and its dispatcher outlive the section: the destructor asks the
// dispatcher to forget the section's queued notifications. The model owns both and deletes its
// sections first.
template <typename Impl, typename Iface>
class CSectionImplBaseT : public Iface, public IAsyncDispatchHandler {
 public:
  CSectionImplBaseT() = default;
  ~CSectionImplBaseT() override {
    // A notification queued from another thread must not reach a deleted section.
    if (IAsyncDispatch* dispatch = proxy_ ? proxy_->GetDispatch() : nullptr) dispatch->Forget(this);
  }
  CSectionImplBaseT(const CSectionImplBaseT&) = delete;
  CSectionImplBaseT& operator=(const CSectionImplBaseT&) = delete;

  // Q52730::ISection
  bool AddSink(Q52730::ISectionSink* sink) override {
    if (!sink) return false;
    CGsvLockGuard guard(sinkLock_);
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return false;
    sinks_.push_back(sink);
    return true;
  }
  bool RemoveSink(Q52730::ISectionSink* sink) override {
    if (!sink) return false;
    CGsvLockGuard guard(sinkLock_);
    auto found = std::find(sinks_.begin(), sinks_.end(), sink);
    if (found == sinks_.end()) return false;
    sinks_.erase(found);
    return true;
  }
  int32_t GetParamCount() override { return table_ ? static_cast<int32_t>(table_->RowCount()) : 0; }
  int32_t GetParamId(int32_t index) override {
    if (!table_ || index < 0) return -1;
    const CParamRow* row = table_->Row(static_cast<uint32_t>(index));
    if (!row || row->id == kNoParamId) return -1;
    return SectionId(row->id, idBase_);
  }
  int32_t GetParamIndex(int32_t id) override {
    const int32_t local = LocalId(id, idBase_);
    if (!table_ || local == kNoParamId) return -1;
    auto index = table_->FindIndex(local);
    return index ? static_cast<int32_t>(*index) : -1;
  }
  bool GetParamInfoByIndex(int32_t index, CParamRow& out) override {
    return DescribeRow(index, out);
  }
  bool GetParamInfo(int32_t id, CParamRow& out) override {
    const int32_t index = GetParamIndex(id);
    return index >= 0 && GetParamInfoByIndex(index, out);
  }
  int32_t GetValue(int32_t id) override {
    CParamRow row;
    if (!GetParamInfo(id, row)) return 0;
    return ReadClampedValue(row);
  }
  int32_t GetUnclampedValue(int32_t id) override {
    CParamRow row;
    if (!GetParamInfo(id, row)) return 0;
    return ReadUnclampedValue(row);
  }
  int32_t GetStoredValue(int32_t id) override {
    const int32_t index = GetParamIndex(id);
    CParamRow row;
    if (index < 0 || !DescribeRow(index, row) || row.kind == kParamPlaceholder) return 0;
    if (row.kind == kParamString) return ReadStringAsValue(row);
    const IAccessorI* accessor = NumberAccessor(row);
    return accessor ? accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)) : 0;
  }
  int32_t SetValue(int32_t id, int32_t value) override { return this->SetValueEx(id, value, kSetEdit, 0); }
  int32_t SetValueEx(int32_t id, int32_t value, uint32_t flags, int32_t source) override {
    CParamRow row;
    if (!GetParamInfo(id, row)) return 0;
    if (!(flags & kSetForce) && IsReadOnly(row)) return 0;
    int32_t result = 0;
    if (row.kind == kParamString) {
      const IAccessorS* accessor = StringAccessor(row);
      if (accessor && row.converter) {
        const std::string text = row.converter->ValueToText(value);
        const std::string stored =
            accessor->SetString(FieldData(row), static_cast<uint32_t>(row.offset), text.c_str());
        result = row.converter->TextToValue(stored.c_str());
      }
    } else if (row.kind != kParamPlaceholder) {
      const IAccessorI* accessor = NumberAccessor(row);
      if (accessor) {
        result = accessor->SetValue(FieldData(row), static_cast<uint32_t>(row.offset),
                                    Clamp(value, row));
        if (flags & kSetSend) SendParamChange(row);
      }
    }
    if (flags & kSetNotify) OnParamChanged(id, source);
    return result;
  }
  std::string GetValueText(int32_t id) override {
    CParamRow row;
    if (!GetParamInfo(id, row) || row.kind == kParamPlaceholder) return EmptyText();
    if (row.kind == kParamString) {
      const IAccessorS* accessor = StringAccessor(row);
      return accessor ? accessor->GetString(FieldData(row), static_cast<uint32_t>(row.offset))
                      : EmptyText();
    }
    const IAccessorI* accessor = NumberAccessor(row);
    if (!accessor || !row.converter) return EmptyText();
    return row.converter->ValueToText(
        accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)));
  }
  std::string SetValueText(int32_t id, const char* text) override {
    return this->SetValueTextEx(id, text, kSetEdit, 0);
  }
  std::string SetValueTextEx(int32_t id, const char* text, uint32_t flags,
                             int32_t source) override {
    CParamRow row;
    if (!GetParamInfo(id, row)) return EmptyText();
    if (!(flags & kSetForce) && IsReadOnly(row)) return EmptyText();
    std::string result = EmptyText();
    if (row.kind == kParamString) {
      const IAccessorS* accessor = StringAccessor(row);
      if (accessor) {
        result = accessor->SetString(FieldData(row), static_cast<uint32_t>(row.offset), text);
      }
    } else if (row.kind != kParamPlaceholder) {
      const IAccessorI* accessor = NumberAccessor(row);
      if (accessor && row.converter) {
        const int32_t value = Clamp(row.converter->TextToValue(text ? text : ""), row);
        const int32_t stored =
            accessor->SetValue(FieldData(row), static_cast<uint32_t>(row.offset), value);
        result = row.converter->ValueToText(stored);
        if (flags & kSetSend) SendParamChange(row);
      }
    }
    if (flags & kSetNotify) OnParamChanged(id, source);
    return result;
  }
  int32_t GetDataSize() override { return size_; }
  int32_t ReadData(void* destination, int32_t offset, int32_t length) override {
    const int32_t count = CopyCount(offset, length);
    if (count <= 0 || !destination) return 0;
    std::memcpy(destination, data_ + offset, static_cast<size_t>(count));
    return count;
  }
  int32_t WriteData(const void* source, int32_t offset, int32_t length) override {
    const int32_t count = CopyCount(offset, length);
    if (count <= 0 || !source) return 0;
    std::memmove(data_ + offset, source, static_cast<size_t>(count));
    OnDataReplaced(0);
    return count;
  }
  int32_t GetOscMode() override { return 0; }

  // IAsyncDispatchHandler
  void OnAsyncTimer(uint32_t) override {}
  void OnAsyncEvent(uint32_t code, int32_t param) override { Notify(code, param); }

  // Own operations.
  virtual void Reserved() {}
  // Calls the sinks (main thread): under the sink lock, each sink in the order it was added. A
  // sink removed by an earlier sink of the same walk is not called.
  virtual void Notify(uint32_t type, int32_t id) {
    if (type != kNotifySectionChanged && type != kNotifyParamChanged &&
        type != kNotifyValueChanged)
      return;
    CGsvLockGuard guard(sinkLock_);
    const std::vector<Q52730::ISectionSink*> snapshot(sinks_.begin(), sinks_.end());
    for (Q52730::ISectionSink* sink : snapshot) {
      if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) continue;
      if (type == kNotifyValueChanged)
        sink->OnParamValueChanged(this, id);
      else if (type == kNotifyParamChanged)
        sink->OnParamChanged(this, id);
      else
        sink->OnSectionChanged(this);
    }
  }

  // Class hooks.
  // The block was replaced: re-derive dependent state and announce it.
  virtual void OnDataReplaced(int32_t) { PostNotification(kNotifySectionChanged, 0); }
  // One value changed.
  virtual void OnParamChanged(int32_t id, int32_t) { PostNotification(kNotifyValueChanged, id); }
  // Sends the row's raw value to the synthesizer.
  virtual void SendParamChange(const CParamRow& row) {
    const IAccessorI* accessor = SendableAccessor(row);
    if (!accessor) return;
    SendRaw(row.id, accessor->ReadRaw(FieldData(row), static_cast<uint32_t>(row.offset)));
  }
  // Writes a value received from the synthesizer and runs the change hook.
  virtual void ApplyReceivedValue(int32_t id, int32_t raw, int32_t source) {
    CParamRow row;
    if (!GetParamInfo(id, row) || IsReadOnly(row)) return;
    if (row.kind == kParamPlaceholder || row.kind == kParamString) return;
    const IAccessorI* accessor = NumberAccessor(row);
    if (!accessor) return;
    accessor->WriteRaw(FieldData(row), static_cast<uint32_t>(row.offset), raw);
    OnParamChanged(id, source);
  }

  // The parameter-changed notification (type 2) of one id to the sinks (the model re-announces
  // the rows that show expansion sample names).
  void AnnounceParam(int32_t id) { PostNotification(kNotifyParamChanged, id); }

  // Binding, for the tests and the model.
  IHostProxy* HostProxy() const { return proxy_; }
  const CParamTable* Table() const { return table_; }
  int32_t IdBase() const { return idBase_; }
  int32_t SectionCode() const { return code_ & 0xFF; }
  uint8_t* Data() const { return data_; }
  const uint8_t* InitTemplate() const { return initTemplate_; }

 protected:
  // What Init binds.
  void Bind(IHostProxy* proxy, const CParamTable* table, int32_t code, int32_t idBase,
            uint8_t* data, int32_t size, const uint8_t* initTemplate) {
    proxy_ = proxy;
    table_ = table;
    code_ = code;
    idBase_ = idBase;
    data_ = data;
    size_ = data ? std::max<int32_t>(size, 0) : 0;
    initTemplate_ = initTemplate;
  }

  // The template's row description, without the class's own rules.
  bool DescribeRow(int32_t index, CParamRow& out) const {
    if (!table_ || index < 0) return false;
    const CParamRow* row = table_->Row(static_cast<uint32_t>(index));
    if (!row) return false;
    out = *row;
    out.id = SectionId(out.id, idBase_);
    out.data = data_;
    if (out.kind >= kParamNumber && out.kind <= kParamNumberText) {
      const IAccessorI* accessor = NumberAccessor(out);
      if (!(out.flags & kFlagDefaultIsInitial) && initTemplate_ && accessor &&
          FieldFits(out, size_))
        out.initialValue = accessor->GetValue(initTemplate_, static_cast<uint32_t>(out.offset));
      else
        out.initialValue = out.defaultValue;
    }
    return true;
  }

  // Posts a notification to this section's sinks through the dispatcher.
  void PostNotification(uint32_t type, int32_t id) {
    IAsyncDispatch* dispatch = proxy_ ? proxy_->GetDispatch() : nullptr;
    if (dispatch) dispatch->Post(this, type, id, false);
  }

  // The accessor of a row that may be sent, or null (code 255, no proxy, no id, kinds 0 and 4).
  const IAccessorI* SendableAccessor(const CParamRow& row) const {
    if ((code_ & 0xFF) == kSectionCodeNone || !proxy_ || row.id < 0) return nullptr;
    if (row.kind == kParamPlaceholder || row.kind == kParamString) return nullptr;
    return NumberAccessor(row);
  }
  void SendRaw(int32_t id, int32_t raw) {
    Q52730::IRemoteMIDI* link = proxy_ ? proxy_->GetRemoteMIDI() : nullptr;
    if (link) link->SendParameterChange(code_ & 0xFF, id, raw);
  }

  // Ids are 32-bit on both sides of the base: a section id whose local id would lie outside them
  // (a global 0x8000xxxx id asked of a based section) names no row, and neither does a row whose
  // section id would.
  static int32_t LocalId(int32_t id, int32_t base) {
    if (id == kNoParamId) return kNoParamId;
    const int64_t local = int64_t{id} - base;
    return local < INT32_MIN || local > INT32_MAX ? kNoParamId : static_cast<int32_t>(local);
  }
  static int32_t SectionId(int32_t local, int32_t base) {
    if (local == kNoParamId) return kNoParamId;
    const int64_t id = int64_t{local} + base;
    return id < INT32_MIN || id > INT32_MAX ? kNoParamId : static_cast<int32_t>(id);
  }

  static bool IsReadOnly(const CParamRow& row) {
    return (row.flags & (kFlagReadOnly | kFlagReadOnly2)) != 0;
  }
  static int32_t Clamp(int32_t value, const CParamRow& row) {
    return std::max(std::min(value, row.maximum), row.minimum);
  }
  static std::string EmptyText() { return MakeValueText("", ""); }
  static const IAccessorI* NumberAccessor(const CParamRow& row) {
    return dynamic_cast<const IAccessorI*>(row.accessor);
  }
  static const IAccessorS* StringAccessor(const CParamRow& row) {
    return dynamic_cast<const IAccessorS*>(row.accessor);
  }
  // The bytes a description points at, or null when the field would leave this section's block
  // (a table that does not fit its block reads 0 there and is never written).
  uint8_t* FieldData(const CParamRow& row) const {
    if (!row.data) return nullptr;
    if (row.data == data_ && !FieldFits(row, size_)) return nullptr;
    return row.data;
  }
  static bool FieldFits(const CParamRow& row, int32_t size) {
    const int64_t end = int64_t{row.offset} + AccessorWidth(row.type) +
                        std::max<int32_t>(AccessorMirrorDistance(row.type), 0);
    return row.offset >= 0 && end <= size &&
           row.offset + int64_t{std::min<int32_t>(AccessorMirrorDistance(row.type), 0)} >= 0;
  }
  int32_t ReadClampedValue(const CParamRow& row) const {
    const int32_t value = ReadUnclampedValue(row);
    return row.kind == kParamPlaceholder || row.kind == kParamString ? value : Clamp(value, row);
  }
  int32_t ReadUnclampedValue(const CParamRow& row) const {
    if (row.kind == kParamPlaceholder) return 0;
    if (row.kind == kParamString) return ReadStringAsValue(row);
    const IAccessorI* accessor = NumberAccessor(row);
    return accessor ? accessor->GetValue(FieldData(row), static_cast<uint32_t>(row.offset)) : 0;
  }
  int32_t ReadStringAsValue(const CParamRow& row) const {
    const IAccessorS* accessor = StringAccessor(row);
    if (!accessor || !row.converter) return 0;
    return row.converter->TextToValue(
        accessor->GetString(FieldData(row), static_cast<uint32_t>(row.offset)).c_str());
  }
  int32_t CopyCount(int32_t offset, int32_t length) const {
    if (!data_ || offset < 0 || length <= 0 || offset >= size_) return 0;
    return std::min(length, size_ - offset);
  }

  IHostProxy* proxy_ = nullptr;
  std::list<Q52730::ISectionSink*> sinks_;
  CGsvCriticalSection sinkLock_;
  const CParamTable* table_ = nullptr;
  int32_t idBase_ = 0;
  int32_t code_ = 0;
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  const uint8_t* initTemplate_ = nullptr;
};

// A list of sections held by value.
template <typename T>
class CSectionListImplBaseT : public Q52730::ISectionList {
 public:
  explicit CSectionListImplBaseT(size_t count = 0) : sections_(count) {}
  int32_t GetCount() override { return static_cast<int32_t>(sections_.size()); }
  Q52730::ISection* GetSection(int32_t index) override {
    if (index < 0 || static_cast<size_t>(index) >= sections_.size()) return nullptr;
    return &sections_[static_cast<size_t>(index)];
  }
  T& At(size_t index) { return sections_.at(index); }
  size_t Size() const { return sections_.size(); }

 private:
  std::vector<T> sections_;
};
