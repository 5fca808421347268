#pragma once
#include <string>
#include <string_view>
#include <vector>

// The printf format of a continuous display rule, checked once when the rule is read. A format is
// literal text with conversions %[flags][width][.precision]c, flags from "-+ #0", width and
// precision of at most two digits, c one of f F e E g G a A; "%%" is a literal '%', and so is a
// lone '%' at the very end ("%+04.0f%"). Anything else after a '%' makes the format unsafe: it is
// then never given to snprintf and its text is shown as it stands. Each conversion takes the next
// value, 0 when the values run out.
class CValueFormat {
 public:
  CValueFormat() = default;
  explicit CValueFormat(std::string_view format);

  bool Safe() const { return safe_; }
  // Why the format is unsafe (empty when safe).
  const std::string& Problem() const { return problem_; }
  int Conversions() const { return conversions_; }
  // The literal text before the first conversion and after the last ("R" and "" of "R%03.0f";
  // "U" and "(INT)" of "U%03.0f(INT)"); empty for an unsafe format.
  std::string Prefix() const;
  std::string Suffix() const;

  // The formatted text, at most kMaxLength characters.
  std::string Format(const double* values, size_t count) const;

  static constexpr size_t kMaxLength = 127;

 private:
  struct Piece {
    bool conversion = false;
    std::string text;  // literal text, or one checked conversion such as "%+04.0f"
  };
  std::vector<Piece> pieces_;
  std::string source_;
  std::string problem_;
  int conversions_ = 0;
  bool safe_ = true;
};
