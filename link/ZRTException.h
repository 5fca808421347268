#pragma once
#include <cstdint>
#include <exception>
#include <string>

// Failures inside the MIDI ports. They never leave a port method: each catches them and answers
// false.
class ZRTException : public std::exception {
 public:
  // Either string may be null.
  ZRTException(const char* message, const char* detail);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& detail() const { return detail_; }

 protected:
  ZRTException(std::string message, const char* detail);

 private:
  std::string message_;
  std::string detail_;
};

// message: name + " is NULL"
class ZRTNullException : public ZRTException {
 public:
  ZRTNullException(const char* name, const char* detail);
};

// message: "(" + expression + ") is not"
class ZRTIfNotException : public ZRTException {
 public:
  ZRTIfNotException(const char* expression, const char* detail);
};

// A platform call that failed, with its status; message: "MacOS Error ID=" + status in decimal.
class ZRTMacOSException : public ZRTException {
 public:
  ZRTMacOSException(int32_t status, const char* detail);
  int32_t status() const { return status_; }

 private:
  int32_t status_;
};
