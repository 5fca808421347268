/*
 * Compiles a display rule's expression into a first operand and a list of operator steps, then
 * runs them for a given value. NextToken cuts the text into tokens, Compile turns them into
 * operands and steps, and each parenthesised group becomes a nested CExpression. Run walks the
 * steps with one running result, using Value to fetch an operand and Apply to join it. Numbers are
 * kept in both precisions, so the float and double evaluations each stay in their own.
 */
#include "model/Expression.h"

#include <cstdlib>
#include <string>

#include "model/NumberText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

enum class TokenType { Operator, Input, Number, Group, Bad };

struct Token {
  TokenType type = TokenType::Bad;
  std::string_view text;  // operator text or group contents
  double number = 0;
  float numberF = 0;
};

// Reads the token at pos (white space skipped first); Bad at the end of the text or when nothing
// can be read there.
Token NextToken(std::string_view text, size_t& pos) {
  Token token;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos >= text.size()) return token;
  const char c = text[pos];
  // Two-character operators come first; otherwise "<=" would be read as "<" and the "=" would then
  // fail as an operand.
  if (pos + 1 < text.size() && text[pos + 1] == '=' && (c == '<' || c == '>' || c == '!')) {
    token.type = TokenType::Operator;
    token.text = text.substr(pos, 2);
    pos += 2;
    return token;
  }
  switch (c) {
    case '<': case '=': case '>': case '!': case '&': case '*': case '+': case '-': case '/':
    case '|':
      // A minus sign ends up here even before a digit, so "-5" is an operator and a number;
      // readOperand joins them.
      token.type = TokenType::Operator;
      token.text = text.substr(pos, 1);
      ++pos;
      return token;
    case 'v':
      token.type = TokenType::Input;
      ++pos;
      return token;
    case '(': {
      // Finds the matching bracket: "(v+(1-v))*2" yields the contents "v+(1-v)" and leaves pos at
      // the "*".
      int depth = 1;
      size_t end = pos + 1;
      for (; end < text.size(); ++end) {
        if (text[end] == '(') ++depth;
        if (text[end] == ')' && --depth == 0) break;
      }
      if (depth != 0) return token;
      token.type = TokenType::Group;
      token.text = text.substr(pos + 1, end - pos - 1);
      pos = end + 1;
      return token;
    }
    default:
      break;
  }
  // The view need not end in a terminator, so the number parsers get a copy that does.
  const std::string rest(text.substr(pos));
  char* end = nullptr;
  const double number = numtext::ParseDouble(rest.c_str(), &end);
  if (end == rest.c_str()) return token;
  char* endF = nullptr;
  // Parsed again as float rather than narrowed from the double, which could round twice.
  token.numberF = numtext::ParseFloat(rest.c_str(), &endF);
  token.type = TokenType::Number;
  token.number = number;
  pos += static_cast<size_t>(end - rest.c_str());
  return token;
}

}  // namespace

CExpression::CExpression(std::string_view text) : CExpression(text, 0) {}

CExpression::CExpression(std::string_view text, int depth) {
  valid_ = Compile(text, depth);
  if (!valid_) {
    steps_.clear();
    groups_.clear();
  }
}

CExpression::CExpression(CExpression&&) noexcept = default;
CExpression& CExpression::operator=(CExpression&&) noexcept = default;
CExpression::~CExpression() = default;

bool CExpression::Compile(std::string_view text, int depth) {
  // The outermost text has depth 0, so 32 nested brackets pass and a 33rd fails.
  if (depth > kMaxNesting) return false;
  size_t pos = 0;
  auto readOperand = [&](Operand& operand) {
    Token token = NextToken(text, pos);
    // Takes one prefix only: "--v" fails, while "v--1" is v minus -1.
    if (token.type == TokenType::Operator && (token.text == "-" || token.text == "!")) {
      operand.prefix = token.text == "-" ? Prefix::Negate : Prefix::Not;
      token = NextToken(text, pos);
    }
    switch (token.type) {
      case TokenType::Input:
        operand.source = Source::Input;
        return true;
      case TokenType::Number:
        operand.source = Source::Number;
        operand.number = token.number;
        operand.numberF = token.numberF;
        return true;
      case TokenType::Group: {
        // The constructor with a depth is private, so make_unique cannot call it.
        auto group = std::unique_ptr<CExpression>(new CExpression(token.text, depth + 1));
        if (!group->Valid()) return false;
        operand.source = Source::Group;
        operand.group = static_cast<uint32_t>(groups_.size());
        groups_.push_back(std::move(group));
        return true;
      }
      default:
        return false;
    }
  };
  if (!readOperand(first_)) return false;
  // From here operators and operands must alternate; a text that ends in an operator or in blanks
  // fails.
  while (pos < text.size()) {
    const Token token = NextToken(text, pos);
    if (token.type != TokenType::Operator) return false;
    Op op;
    const std::string_view t = token.text;
    if (t == "+") op = Op::Add;
    else if (t == "-") op = Op::Sub;
    else if (t == "*") op = Op::Mul;
    else if (t == "/") op = Op::Div;
    else if (t == "<") op = Op::Less;
    else if (t == ">") op = Op::Greater;
    else if (t == "=") op = Op::Equal;
    else if (t == "<=") op = Op::LessEq;
    else if (t == ">=") op = Op::GreaterEq;
    else if (t == "!=") op = Op::NotEq;
    else if (t == "&") op = Op::And;
    else if (t == "|") op = Op::Or;
    else return false;  // '!' between two operands
    Step step{op, {}};
    if (!readOperand(step.operand)) return false;
    steps_.push_back(step);
  }
  return true;
}

template <typename T>
T CExpression::Apply(Op op, T a, T b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: return a / b;
    case Op::Less: return a < b ? T(1) : T(0);
    case Op::Greater: return a > b ? T(1) : T(0);
    case Op::Equal: return a == b ? T(1) : T(0);
    case Op::LessEq: return a <= b ? T(1) : T(0);
    case Op::GreaterEq: return a >= b ? T(1) : T(0);
    case Op::NotEq: return a != b ? T(1) : T(0);
    // Any value other than 0 counts as true, and the result is exactly 1 or 0.
    case Op::And: return (a == T(0) || b == T(0)) ? T(0) : T(1);
    case Op::Or: return (a == T(0) && b == T(0)) ? T(0) : T(1);
  }
  return T(0);
}

template <typename T>
T CExpression::Value(const Operand& operand, T v) const {
  T value;
  switch (operand.source) {
    case Source::Input: value = v; break;
    case Source::Group: value = groups_[operand.group]->Run(v); break;
    default:
      if constexpr (sizeof(T) == sizeof(float)) value = operand.numberF;
      else value = operand.number;
      break;
  }
  // The prefix works on the finished operand, so "-(v+1)" negates the whole group's result.
  if (operand.prefix == Prefix::Negate) return -value;
  if (operand.prefix == Prefix::Not) return value == T(0) ? T(1) : T(0);
  return value;
}

template <typename T>
T CExpression::Run(T v) const {
  T result = Value(first_, v);
  // "v+1*2" for v = 3 gives (3 + 1) * 2 = 8, and "v>63*2" for v = 100 gives 1 * 2 = 2.
  for (const Step& step : steps_) result = Apply(step.op, result, Value(step.operand, v));
  return result;
}

bool CExpression::Evaluate(float v, float& result) const {
  result = valid_ ? Run(v) : 0.0f;
  return valid_;
}

bool CExpression::Evaluate(double v, double& result) const {
  result = valid_ ? Run(v) : 0.0;
  return valid_;
}
