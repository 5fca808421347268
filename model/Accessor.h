#pragma once
#include <cstdint>
#include <string>

// Reads and writes one parameter's field in a block of bytes. The block and the row's byte
// offset come with every call, so one accessor serves every row with the same field layout.
class IAccessor {
 public:
  virtual ~IAccessor() = default;
};

// Number fields. A null block reads as 0 and is never written.
class IAccessorI : public IAccessor {
 public:
  // The field's number (for coded fields the decoded number).
  virtual int32_t ReadRaw(const uint8_t* data, uint32_t offset) const = 0;
  // Stores value in the field's bits, leaving every other bit alone; returns ReadRaw afterwards.
  virtual int32_t WriteRaw(uint8_t* data, uint32_t offset, int32_t value) const = 0;
  // The editor's value: ReadRaw, except for mapped and expansion-bank fields.
  virtual int32_t GetValue(const uint8_t* data, uint32_t offset) const = 0;
  virtual int32_t SetValue(uint8_t* data, uint32_t offset, int32_t value) const = 0;
};

// Text fields.
class IAccessorS : public IAccessor {
 public:
  virtual std::string GetString(const uint8_t* data, uint32_t offset) const = 0;
  // Stores text (null: empty) and returns it as stored.
  virtual std::string SetString(uint8_t* data, uint32_t offset, const char* text) const = 0;
};
