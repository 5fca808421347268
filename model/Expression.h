#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One expression of a continuous display rule: operands ('v', numbers, parenthesised
// sub-expressions, each optionally behind one '-' or '!') joined by the operators + - * / < > =
// <= >= != & |, applied strictly from left to right with no precedence. The text is compiled
// once; whether it is well formed does not depend on the value, so a compiled expression either
// always evaluates or always fails.
class CExpression {
 public:
  explicit CExpression(std::string_view text);
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;
  CExpression(CExpression&&) noexcept;
  CExpression& operator=(CExpression&&) noexcept;
  ~CExpression();

  bool Valid() const { return valid_; }
  // The value for input v, computed in single or double precision; false when the expression is
  // not well formed (result then 0).
  bool Evaluate(float v, float& result) const;
  bool Evaluate(double v, double& result) const;

  // Parentheses nest at most this deep; deeper texts fail.
  static constexpr int kMaxNesting = 32;

 private:
  enum class Op : uint8_t { Add, Sub, Mul, Div, Less, Greater, Equal, LessEq, GreaterEq, NotEq, And, Or };
  enum class Prefix : uint8_t { None, Negate, Not };
  enum class Source : uint8_t { Input, Number, Group };
  struct Operand {
    Prefix prefix = Prefix::None;
    Source source = Source::Number;
    uint32_t group = 0;  // index into groups_
    double number = 0;
    float numberF = 0;
  };
  struct Step {
    Op op;
    Operand operand;
  };

  CExpression(std::string_view text, int depth);
  bool Compile(std::string_view text, int depth);
  template <typename T> T Run(T v) const;
  template <typename T> T Value(const Operand& operand, T v) const;
  template <typename T> static T Apply(Op op, T a, T b);

  bool valid_ = false;
  Operand first_;
  std::vector<Step> steps_;
  std::vector<std::unique_ptr<CExpression>> groups_;
};
