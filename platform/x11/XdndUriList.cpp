/*
 * Turns the bytes of a text/uri-list into absolute local paths. LocalPathsOfUriList splits the
 * lines and ReadUri judges each one by scheme, host and path, handing the path to DecodePath. One
 * malformed line discards the whole list, while a well-formed URI that is no local file is passed
 * over.
 */
#include "platform/x11/XdndUriList.h"

#include <limits.h>

#include <algorithm>
#include <cstring>

namespace plimb2::x11 {

namespace {

// kSkip drops one line, kMalformed the whole list.
enum class Verdict { kPath, kSkip, kMalformed };

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The characters a URI's path may hold as they are (RFC 3986 pchar and '/'), '%' apart.
bool IsPathChar(char c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  // strchr also finds the terminating zero of its string, so '\0' has to be ruled out first.
  return c != '\0' && std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr;
}

// What a URI may hold anywhere: the path's characters, '%', and the delimiters of the other parts.
bool IsUriChar(char c) { return IsPathChar(c) || c == '%' || c == '?' || c == '#' || c == '[' || c == ']'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A path of the URI percent-decoded, or nullopt when it is malformed.
std::optional<std::string> DecodePath(std::string_view encoded) {
  std::string out;
  out.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c != '%') {
      if (!IsPathChar(c)) return std::nullopt;
      out += c;
      continue;
    }
    // Both digits must lie inside the text. In "/a%41" the '%' is at 2 and the size is 5, so 4 is
    // still a valid index and the result is "/aA"; "/a%4" is refused.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = HexValue(encoded[i + 1]), low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high * 16 + low);
    // A decoded '/' would add a separator the URI did not have, and a zero would cut the path
    // short in C calls.
    if (decoded == '\0' || decoded == '/') return std::nullopt;
    out += decoded;
    i += 2;
  }
  return out;
}

// Works on the decoded path, so "/a/%2E%2E/b" is caught as well as "/a/../b". Names that merely
// contain dots, such as "..a", pass.
bool HasDotSegment(std::string_view path) {
  size_t at = 0;
  while (at < path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, end - at);
    if (segment == "." || segment == "..") return true;
    at = end + 1;
  }
  return false;
}

Verdict ReadUri(std::string_view uri, std::string& path) {
  // Spaces and bytes outside ASCII must come percent-encoded; a raw one makes the URI malformed,
  // whatever its scheme.
  for (char c : uri)
    if (!IsUriChar(c)) return Verdict::kMalformed;
  // The scheme: a letter, then letters, digits, '+', '-', '.', up to ':'.
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(uri[0])) return Verdict::kMalformed;
  for (size_t i = 1; i < colon; ++i)
    if (!IsAlpha(uri[i]) && !IsDigit(uri[i]) && uri[i] != '+' && uri[i] != '-' && uri[i] != '.')
      return Verdict::kMalformed;
  if (!EqualsIgnoringCase(uri.substr(0, colon), "file")) return Verdict::kSkip;
  std::string_view rest = uri.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return Verdict::kSkip;  // no host part: not a file:// URI
  rest.remove_prefix(2);
  const size_t slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) return Verdict::kSkip;
  if (slash == std::string_view::npos) return Verdict::kMalformed;  // no absolute path
  const std::string_view encoded = rest.substr(slash);
  if (encoded.find_first_of("?#[]") != std::string_view::npos) return Verdict::kMalformed;
  std::optional<std::string> decoded = DecodePath(encoded);
  // PATH_MAX counts the terminating zero, so a path of exactly that size is already too long.
  if (!decoded || decoded->size() >= PATH_MAX || HasDotSegment(*decoded)) return Verdict::kMalformed;
  path = std::move(*decoded);
  return Verdict::kPath;
}

}  // namespace

// An empty vector means a readable list without local files; nullopt means the list was refused.
// Input of no bytes gives the empty vector.
std::optional<std::vector<std::string>> LocalPathsOfUriList(std::string_view bytes) {
  if (bytes.size() > kMaxUriListBytes || bytes.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> paths;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string path;
    switch (ReadUri(line, path)) {
      case Verdict::kMalformed:
        return std::nullopt;
      case Verdict::kSkip:
        break;
      case Verdict::kPath:
        // One path too many refuses the list instead of returning its first part. Skipped lines
        // and comments do not count.
        if (paths.size() == kMaxUriListPaths) return std::nullopt;
        paths.push_back(std::move(path));
        break;
    }
  }
  return paths;
}

}  // namespace plimb2::x11
