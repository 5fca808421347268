#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimb2::x11 {

// The largest text/uri-list a drop may carry, and the most paths in it.
inline constexpr size_t kMaxUriListBytes = 256 * 1024;
inline constexpr size_t kMaxUriListPaths = 4096;

// The local file paths of a text/uri-list (one URI a line, CRLF or LF, '#' lines are comments),
// in order. The bytes come from any client, so the reading is strict:
// - a URI of another scheme, or a file URI of another host (only an empty host and "localhost"
//   are this machine's), is skipped;
// - anything malformed refuses the whole list (nullopt): a NUL byte, a character a URI may not
//   hold, a '%' without two hex digits after it, an escape that decodes to NUL or '/', a query or
//   fragment, a relative reference, a file URI without an absolute path, a "." or ".." segment, a
//   path of PATH_MAX bytes or more, more than kMaxUriListBytes bytes or kMaxUriListPaths paths.
std::optional<std::vector<std::string>> LocalPathsOfUriList(std::string_view bytes);

}  // namespace plimb2::x11
