/*
 * Turns manifest text into checked entries and works out the pixel geometry of their images.
 * LoadManifest reads the file and passes its text to ParseManifest, which splits each line into
 * tokens, checks the five fixed fields and then the options, and stops at the first error with its
 * line number. SizeOf and TabCutOf read the tab options when called and count on the frame count
 * and sizes being at least 1, which ParseManifest enforces.
 */
#include "resources/Manifest.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace plimb2::skin {
namespace {

// Splits a line into tokens at blanks; a double-quoted part keeps its blanks (the quotes are
// dropped). Returns false for an unterminated quote.
bool Tokenize(const std::string& line, std::vector<std::string>* out) {
  std::string token;
  bool inToken = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        token += c;
      continue;
    }
    if (c == '"') {
      quoted = true;
      // Set at the quote itself, so that "" yields an empty token. A quote may also open inside a
      // token: labels="A B|C" becomes the single token labels=A B|C.
      inToken = true;
    } else if (c == ' ' || c == '\t') {
      if (inToken) out->push_back(token);
      token.clear();
      inToken = false;
    } else {
      token += c;
      inToken = true;
    }
  }
  if (quoted) return false;
  if (inToken) out->push_back(token);
  return true;
}

// The whole string must be a decimal number that fits an int: "12x", "+5" and " 5" fail. "-3"
// passes, so callers check the range themselves.
bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first lower-case x: "24x16" gives 24 and 16, while "24x16x2" fails because "16x2"
// is not a whole number.
bool ParseSize(const std::string& s, int* w, int* h) {
  size_t x = s.find('x');
  return x != std::string::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h);
}

std::optional<Layout> ParseLayout(const std::string& s) {
  if (s == "vertical") return Layout::Vertical;
  if (s == "side") return Layout::Side;
  if (s == "tabsheet") return Layout::TabSheet;
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& ManifestKinds() {
  static const std::vector<std::string> kinds = {
      "background", "panel",     "tab",      "switch", "knob",      "lcd",    "valuebar",
      "scrollbar",  "keyboard",  "wheel",    "indicator", "picture", "font"};
  return kinds;
}

std::string ManifestEntry::Option(const std::string& key, const std::string& fallback) const {
  auto it = options.find(key);
  return it == options.end() ? fallback : it->second;
}

// An absent option reads as an empty string, which ParseInt refuses, so absent and malformed
// values both give the fallback.
int ManifestEntry::IntOption(const std::string& key, int fallback) const {
  int v = 0;
  return ParseInt(Option(key), &v) ? v : fallback;
}

// No labels option gives an empty list, but a present one gives one label more than it has bars:
// "A||B" gives A, an empty label and B. A backslash before anything but n is kept.
std::vector<std::string> ManifestEntry::Labels() const {
  std::vector<std::string> labels;
  auto it = options.find("labels");
  if (it == options.end()) return labels;
  std::string current;
  const std::string& s = it->second;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '|') {
      labels.push_back(current);
      current.clear();
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      current += '\n';
      ++i;
    } else {
      current += s[i];
    }
  }
  labels.push_back(current);
  return labels;
}

ImageSize SizeOf(const ManifestEntry& e) {
  switch (e.layout) {
    case Layout::Vertical:
      return {e.frameWidth, e.frameHeight * e.frames};
    case Layout::Side:
      return {e.frameWidth * e.frames, e.frameHeight};
    case Layout::TabSheet: {
      int gap = e.IntOption("gap", 0), first = e.IntOption("first", 0), last = e.IntOption("last", 0);
      // Three tabs of width 50 with gap 2, first 4 and last 6 give 4 + 2 * 52 + 50 + 6 = 164. The
      // sheet is two frame rows high.
      int w = first + (e.frames - 1) * (e.frameWidth + gap) + e.frameWidth + last;
      return {w, 2 * e.frameHeight};
    }
  }
  return {};
}

// The cuts adjoin and together cover the width SizeOf gives. With three tabs of width 50, gap 2,
// first 4 and last 6, they are x 0 width 56, x 56 width 52, and x 108 width 56, ending at 164. tab
// must lie in 0..frames - 1.
TabCut TabCutOf(const ManifestEntry& e, int tab) {
  int gap = e.IntOption("gap", 0), first = e.IntOption("first", 0), last = e.IntOption("last", 0);
  int pitch = e.frameWidth + gap;
  if (e.frames == 1) return {0, e.frameWidth + first + last};
  if (tab == 0) return {0, e.frameWidth + first + gap};
  int x = first + tab * pitch;
  return {x, tab == e.frames - 1 ? e.frameWidth + last : pitch};
}

// The pointer refers into entries and holds only until that vector is changed.
const ManifestEntry* Manifest::Find(const std::string& name) const {
  for (const ManifestEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

ParseResult ParseManifest(const std::string& text) {
  // The code needs an underscore before it and an underscore or the end of the name after it:
  // "Knob_24X24_2" is checked, "Knob24x24" is not.
  static const std::regex kSizeCode("_([0-9]+)[Xx]([0-9]+)(_|$)");
  static const std::regex kName("[A-Za-z][A-Za-z0-9_]*");
  Manifest m;
  std::set<std::string> names;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Captures number by reference, so an error carries the line being read at that moment.
  auto fail = [&](const std::string& message) {
    return ParseResult{std::nullopt, ManifestError{number, message}};
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // A # starts a comment only as the first non-blank character; later in a line it is ordinary
    // text.
    if (start == std::string::npos || line[start] == '#') continue;
    std::vector<std::string> t;
    if (!Tokenize(line, &t)) return fail("unterminated quote");
    if (t.size() < 5) return fail("expected: name WxH frames layout kind [options]");
    ManifestEntry e;
    e.line = number;
    e.name = t[0];
    if (!std::regex_match(e.name, kName)) return fail("bad image name '" + e.name + "'");
    if (!ParseSize(t[1], &e.frameWidth, &e.frameHeight) || e.frameWidth < 1 || e.frameHeight < 1)
      return fail("bad frame size '" + t[1] + "'");
    if (!ParseInt(t[2], &e.frames) || e.frames < 1) return fail("bad frame count '" + t[2] + "'");
    auto layout = ParseLayout(t[3]);
    if (!layout) return fail("unknown layout '" + t[3] + "'");
    e.layout = *layout;
    e.kind = t[4];
    const auto& kinds = ManifestKinds();
    if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end())
      return fail("unknown kind '" + e.kind + "'");
    for (size_t i = 5; i < t.size(); ++i) {
      size_t eq = t[i].find('=');
      if (eq == std::string::npos || eq == 0) return fail("option without '=': '" + t[i] + "'");
      // Splits at the first '=', so a value may contain more of them. A repeated key keeps its
      // last value, and keys are not checked against a list.
      e.options[t[i].substr(0, eq)] = t[i].substr(eq + 1);
    }
    std::smatch code;
    if (std::regex_search(e.name, code, kSizeCode)) {
      int w = std::stoi(code[1]), h = std::stoi(code[2]);
      if (w != e.frameWidth || h != e.frameHeight)
        return fail("size code of '" + e.name + "' differs from its frame size " + t[1]);
    }
    if (!names.insert(e.name).second) return fail("duplicate image '" + e.name + "'");
    m.entries.push_back(std::move(e));
  }
  return ParseResult{std::move(m), {}};
}

ParseResult LoadManifest(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return ParseResult{std::nullopt, ManifestError{0, "cannot read " + path}};
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) return ParseResult{std::nullopt, ManifestError{0, "cannot read " + path}};
  return ParseManifest(s.str());
}

}  // namespace plimb2::skin
