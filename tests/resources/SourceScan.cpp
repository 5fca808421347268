/*
 * Reads C++ source as text with a small hand-written scanner, gathers its string literals and
 * keeps those shaped like skin names. ScanSources walks the folder tree and passes each source
 * file to StringLiterals, then filters the result with LooksLikeSkinName and records file and
 * line. Separately, ParseComputedNames reads the declared number patterns, which Expand turns into
 * finished names and Stem cuts down to the part before the number. Expand relies on the pattern
 * check made by the parser, so its input must have passed through there. The functions share no
 * changing state; only the compiled regexes and the folder and extension sets are kept between
 * calls.
 */
#include "tests/resources/SourceScan.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace plimb2::skin::test {
namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can have
// for non-ASCII bytes.
bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads a quoted literal body starting after the opening quote; returns the index after the
// closing quote.
size_t ReadQuoted(const std::string& s, size_t i, char quote, std::string* out, int* line) {
  while (i < s.size() && s[i] != quote) {
    char c = s[i];
    // The newline is left unread so that the caller's loop counts it.
    if (c == '\n') {  // unterminated: stop at the line end
      return i;
    }
    // A backslash that is the very last character of the text has nothing to escape and is kept as
    // it is.
    if (c != '\\' || i + 1 >= s.size()) {
      *out += c;
      ++i;
      continue;
    }
    char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': *out += '\n'; break;
      case 't': *out += '\t'; break;
      case 'r': *out += '\r'; break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        int v = e - '0';
        // At most two more digits, three in all as in C++: \101 gives (1 * 8 + 0) * 8 + 1 = 65, an
        // 'A'.
        for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
        *out += static_cast<char>(v);
        break;
      }
      case 'x': {
        int v = 0;
        // A hex escape takes as many digits as follow: \x41 gives 4 * 16 + 1 = 65. The cast then
        // keeps one char.
        while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
          v = v * 16 + std::stoi(std::string(1, s[i++]), nullptr, 16);
        *out += static_cast<char>(v);
        break;
      }
      case '\n': ++*line; break;  // line continuation
      default: *out += e; break;
    }
  }
  return i < s.size() ? i + 1 : i;
}

}  // namespace

std::vector<Literal> StringLiterals(const std::string& s) {
  std::vector<Literal> out;
  int line = 1;
  bool joinable = false;  // only blanks and comments since the last literal
  size_t i = 0;
  // A joined literal keeps the line of its first piece, since only the text is appended.
  auto add = [&](const std::string& text, int at) {
    if (joinable && !out.empty())
      out.back().text += text;
    else
      out.push_back({text, at});
    joinable = true;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    // '\r' counts as a blank, so files with CRLF line ends scan the same; they are read in binary.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
      // For an unterminated comment this steps past the end of the text, which ends the outer
      // loop.
      i += 2;
      continue;
    }
    if (c == '"') {
      // Taken before the read, which moves the line count on at each continuation inside the
      // literal.
      int at = line;
      std::string text;
      i = ReadQuoted(s, i + 1, '"', &text, &line);
      add(text, at);
      continue;
    }
    // Must come before the identifier branch, which would take the R as a word. For R"d(x)"y)d"
    // the closing mark is )d", so the quote inside stays part of the text. Without an opening
    // parenthesis or a closing mark the R falls through and is read as an identifier.
    if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // Raw string R"delim( ... )delim"; a prefix u8, u, U or L was read as an identifier.
      size_t open = s.find('(', i + 2);
      if (open != std::string::npos) {
        std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
        size_t end = s.find(close, open + 1);
        if (end != std::string::npos) {
          int at = line;
          std::string text = s.substr(open + 1, end - open - 1);
          for (char t : text) line += t == '\n';
          add(text, at);
          i = end + close.size();
          continue;
        }
      }
    }
    if (IsIdent(c)) {
      // An identifier or number, with digit separators ('); prefixes of literals (u8"", L"")
      // keep the next literal joinable.
      size_t start = i;
      // Only a word that starts with a digit may contain separators; elsewhere an apostrophe
      // starts a character literal.
      bool number = std::isdigit(static_cast<unsigned char>(c));
      while (i < s.size() && (IsIdent(s[i]) || (number && s[i] == '\'' && i + 1 < s.size() && IsIdent(s[i + 1]))))
        ++i;
      std::string word = s.substr(start, i - start);
      bool prefix = (word == "u8" || word == "u" || word == "U" || word == "L") && i < s.size() &&
                    (s[i] == '"' || (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"'));
      bool rawPrefix = (word == "u8R" || word == "uR" || word == "UR" || word == "LR") && i < s.size() && s[i] == '"';
      if (rawPrefix) {
        // Steps back onto the R, so the next round enters the raw string branch with joinable
        // unchanged.
        i -= 1;  // re-read as R"
        continue;
      }
      if (!prefix) joinable = false;
      continue;
    }
    if (c == '\'') {
      std::string ignored;
      i = ReadQuoted(s, i + 1, '\'', &ignored, &line);
      joinable = false;
      continue;
    }
    // Any other character, such as a semicolon or comma, ends the joining: "A"; t = "B" stays two
    // literals.
    joinable = false;
    ++i;
  }
  return out;
}

// The whole literal must match, so one blank or dot rules it out. The second regex accepts unknown
// families if they carry a size, as in "Widget_Foo_64X13".
bool LooksLikeSkinName(const std::string& literal) {
  static const std::regex kFamily(
      "(Background_|Container_|Tab_|Switch_|Image_|Knob_|DropdownList_|DropdownSwitch_|SoundSelector_|"
      "EditText_|HorizontalValueBar|Scrollbar_|FxSrc|FxArrow|FxBusSelect|ZoneBar|SlopeBar|ZoneSlopeBarBack|"
      "MidiIndicatorNum|ControllerKeyboard|ControllerWheel|PointName|ArpTrack|Font[A-Z]|TextW[0-9])"
      "[A-Za-z0-9_%]*");
  static const std::regex kSized("[A-Za-z][A-Za-z0-9_%]*_[0-9]+[Xx][0-9]+(_[A-Za-z0-9_%]*)?");
  return std::regex_match(literal, kFamily) || std::regex_match(literal, kSized);
}

std::optional<std::vector<ComputedName>> ParseComputedNames(const std::string& text, std::string* error) {
  // Allows one conversion only, as '%' is missing from the classes around it, and a pad width of a
  // single digit from 1 to 9.
  static const std::regex kPattern("[A-Za-z][A-Za-z0-9_]*%(0[1-9])?d[A-Za-z0-9_]*");
  std::vector<ComputedName> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    ComputedName c;
    // Blank lines and '#' lines are skipped but have been counted, so reported line numbers match
    // the file.
    if (!(words >> c.pattern) || c.pattern[0] == '#') continue;
    std::string rest;
    // The checks run from left to right and also read the words: pattern, two numbers, then a
    // fourth word that must not exist. Equal first and last are accepted and give one name.
    if (!std::regex_match(c.pattern, kPattern) || !(words >> c.first >> c.last) || (words >> rest) ||
        c.first > c.last) {
      *error = "computed-names:" + std::to_string(number) + ": expected: pattern first last";
      return std::nullopt;
    }
    c.line = number;
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> Expand(const ComputedName& c) {
  std::vector<std::string> names;
  size_t pct = c.pattern.find('%');
  size_t d = c.pattern.find('d', pct);
  // For "%02d" the 'd' lies three places after the '%', and the digit between the '0' and the 'd'
  // gives width 2. For "%d" it follows directly and the width is 0, meaning no padding.
  int width = d > pct + 1 ? std::stoi(c.pattern.substr(pct + 2, d - pct - 2)) : 0;
  for (int n = c.first; n <= c.last; ++n) {
    std::string digits = std::to_string(n);
    // Numbers longer than the width are kept whole: with width 2, 7 becomes "07" and 100 stays
    // "100".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    names.push_back(c.pattern.substr(0, pct) + digits + c.pattern.substr(d + 1));
  }
  return names;
}

std::string Stem(const ComputedName& c) { return c.pattern.substr(0, c.pattern.find('%')); }

std::vector<Found> ScanSources(const std::string& root) {
  namespace fs = std::filesystem;
  static const std::set<std::string> kExtensions = {".cpp", ".cc", ".cxx", ".h", ".hh", ".hpp", ".inc", ".ipp"};
  static const std::set<std::string> kSkipped = {"tests", "fuzz", "bench"};
  std::vector<Found> found;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied), end;
  for (; it != end; ++it) {
    std::string leaf = it->path().filename().string();
    if (it->is_directory()) {
      // Depth 0 means directly under root: a deeper folder named tests is scanned, while hidden
      // folders and those starting with "build" are left out at every depth.
      bool top = it.depth() == 0;
      if (leaf.empty() || leaf[0] == '.' || leaf.rfind("build", 0) == 0 || (top && kSkipped.count(leaf)))
        it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !kExtensions.count(it->path().extension().string())) continue;
    std::ifstream f(it->path(), std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string rel = fs::relative(it->path(), root).string();
    for (const Literal& l : StringLiterals(text.str()))
      if (LooksLikeSkinName(l.text)) found.push_back({l.text, rel, l.line});
  }
  // The files come in the order of the directory iterator, which is unspecified, so callers that
  // compare results must sort them.
  return found;
}

}  // namespace plimb2::skin::test
