/*
 * Splits a printf format into literal pieces and checked conversions when constructed, then prints
 * from those pieces. Format hands each conversion to the number formatter on its own with one
 * value, so the formatter meets no unchecked '%'. A rejected format is left with its source text,
 * which Format returns cut to kMaxLength, and the reason for the refusal.
 */
#include "model/ValueFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/NumberText.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

CValueFormat::CValueFormat(std::string_view format) : source_(format) {
  std::string literal;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      literal.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 == format.size()) {  // a lone '%' at the end stands for itself
      literal.push_back('%');
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      literal.push_back('%');
      i += 2;
      continue;
    }
    // strchr also finds the terminating NUL, so a NUL inside the format needs its own test, here
    // and at the conversion letter.
    size_t j = i + 1;
    while (j < format.size() && std::strchr("-+ #0", format[j]) && format[j] != '\0') ++j;
    size_t digits = 0;
    while (j < format.size() && IsDigit(format[j])) ++j, ++digits;
    bool ok = digits <= 2;
    if (ok && j < format.size() && format[j] == '.') {
      ++j;
      digits = 0;
      while (j < format.size() && IsDigit(format[j])) ++j, ++digits;
      ok = digits <= 2;
    }
    ok = ok && j < format.size() && std::strchr("fFeEgGaA", format[j]) && format[j] != '\0';
    if (!ok) {
      safe_ = false;
      problem_ = "unsupported conversion at character " + std::to_string(i) + " of \"" +
                 std::string(format) + "\"";
      // Pieces read so far are dropped, so Prefix and Suffix are empty even for a format that
      // fails late.
      pieces_.clear();
      conversions_ = 0;
      return;
    }
    if (!literal.empty()) pieces_.push_back({false, std::move(literal)});
    literal.clear();
    pieces_.push_back({true, std::string(format.substr(i, j + 1 - i))});
    ++conversions_;
    i = j + 1;
  }
  if (!literal.empty()) pieces_.push_back({false, std::move(literal)});
}

std::string CValueFormat::Prefix() const {
  return !pieces_.empty() && !pieces_.front().conversion ? pieces_.front().text : std::string();
}

// A format of one literal counts as prefix only; without the size test "abc" would come back as
// both.
std::string CValueFormat::Suffix() const {
  return pieces_.size() > 1 && !pieces_.back().conversion ? pieces_.back().text : std::string();
}

std::string CValueFormat::Format(const double* values, size_t count) const {
  if (!safe_) return source_.substr(0, kMaxLength);
  std::string out;
  size_t next = 0;
  for (const Piece& piece : pieces_) {
    if (!piece.conversion) {
      out.append(piece.text);
    } else {
      const double value = next < count ? values[next] : 0.0;
      ++next;
      // Width and precision are at most 99, so 512 bytes hold any double.
      char buffer[512];
      // The longest number, the largest double negated under %.99f, takes 1 + 309 + 1 + 99 = 410
      // characters.
      const int n = numtext::FormatDouble(buffer, sizeof buffer, piece.text.c_str(), value);
      if (n > 0) out.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    }
    if (out.size() >= kMaxLength) break;
  }
  if (out.size() > kMaxLength) out.resize(kMaxLength);
  return out;
}
