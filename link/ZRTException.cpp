/*
 * Composes each exception's text up front and owns it, so what() only returns a pointer, valid
 * while the exception lives. Derived classes pass their finished text to the protected string
 * constructor.
 */
#include "link/ZRTException.h"

namespace {
// Constructing a std::string from a null pointer is undefined, so null becomes empty.
std::string OrEmpty(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

ZRTException::ZRTException(const char* message, const char* detail)
    : message_(OrEmpty(message)), detail_(OrEmpty(detail)) {}

ZRTException::ZRTException(std::string message, const char* detail)
    : message_(std::move(message)), detail_(OrEmpty(detail)) {}

ZRTNullException::ZRTNullException(const char* name, const char* detail)
    : ZRTException(OrEmpty(name).append(" is NULL"), detail) {}

ZRTIfNotException::ZRTIfNotException(const char* expression, const char* detail)
    : ZRTException(std::string(1, '(').append(OrEmpty(expression)).append(") is not"), detail) {}

// Status -50 reads "MacOS Error ID=-50".
ZRTMacOSException::ZRTMacOSException(int32_t status, const char* detail)
    : ZRTException(std::string("MacOS Error ID=").append(std::to_string(status)), detail), status_(status) {}
