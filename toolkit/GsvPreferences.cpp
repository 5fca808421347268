/*
 * Keeps a map of typed values in a text file below the user's configuration folder. Open names the
 * file and Load parses it into values_, all or nothing; the getters and setters then work on that
 * map alone. The setters raise dirty_ only on a real change, and Sync writes the whole map through
 * a temporary file when dirty_ is set, so an instance that only reads writes nothing. A failed
 * read sets keepBadFile_, which tells Sync to move the old file aside before a new one takes its
 * place.
 */
#include "toolkit/GsvPreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/fs/FileSizeSignal.h"

// File format: a first line "PLIMB2-PREFERENCES 1", then one line a key:
//   i <key> <decimal value>
//   s <key> <text>
// with '\\', '\n', '\r', '\t', ' ' in keys and '\\' and control characters in texts escaped as
// "\\", "\n", "\r", "\t", "\s" or "\xNN".

namespace {

constexpr const char* kHeader = "PLIMB2-PREFERENCES 1";

// A space separates the fields of a line, so it must be escaped in a key but can stay as it is in
// the text, the last field. The unsigned loop variable matters: bytes from 0x80 up (UTF-8) would
// be negative as signed chars, pass the test for control characters and be escaped.
std::string Escape(const std::string& in, bool isKey) {
  std::string out;
  for (unsigned char c : in) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case ' ':
        out += isKey ? "\\s" : " ";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Room for four characters and the terminator: byte 0x07 becomes "\x07".
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// Reverses Escape. On false, out holds the part decoded so far, so callers must not use it.
bool Unescape(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash that ends the text has nothing to escape.
    if (++i >= in.size()) return false;
    switch (in[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case 'x': {
        if (i + 2 >= in.size()) return false;
        char hex[3] = {in[i + 1], in[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        // Both characters must have been consumed as hex digits; "4G" stops after one and is
        // refused.
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// Integers are read and written without the C++ or C locale: the plug-in shares its process with
// a host that may group digits ("123.456").
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value, 10);
  // The whole text must be the number: "12x" leaves next before end, and a value outside int gives
  // an error code.
  return error == std::errc() && next == end && !text.empty();
}

std::string IntText(int value) {
  // The longest int, "-2147483648", takes 11 characters. to_chars writes no terminator, hence the
  // length taken from result.ptr.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The file whole, or an errno. Only a regular file up to kMaxFileBytes is read, and opening does
// not wait: a FIFO or device in the file's place must not stall the host that loads us.
constexpr off_t kMaxFileBytes = 1 << 20;

int ReadPreferencesFile(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  // Checked on the open descriptor, not on the path, so the file tested is the one read below.
  if (fstat(fd, &st) != 0) error = errno;
  else if (!S_ISREG(st.st_mode)) error = EINVAL;
  else if (st.st_size > kMaxFileBytes) error = EFBIG;
  std::string text;
  while (error == 0) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // Checked again while reading, because the file may grow after fstat.
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) error = EFBIG;
  }
  close(fd);
  if (error == 0) out = std::move(text);
  return error;
}

// Creates each missing folder from the top down: "/a/b" makes "/a", then "/a/b". Starting at 1
// skips the root slash. On false, errno is still mkdir's, and Sync puts it in its message.
bool MakeFolders(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

CGsvPreferences::~CGsvPreferences() { Sync(); }

// Opening again drops changes that were not synced. The id becomes one folder name, so a slash or
// ".." is refused. The result of Load is not passed on: with a damaged file Open still returns
// true and reads give their defaults.
bool CGsvPreferences::Open(const char* applicationId) {
  open_ = false;
  values_.clear();
  dirty_ = false;
  if (!applicationId || !*applicationId || std::strchr(applicationId, '/') || std::strcmp(applicationId, "..") == 0)
    return false;
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as if unset; otherwise the file's place would depend on
  // the host's working directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    base = std::string(home) + "/.config";
  }
  path_ = base + "/" + applicationId + "/preferences";
  open_ = true;
  Load();
  return true;
}

bool CGsvPreferences::Load() {
  std::string contents;
  const int error = ReadPreferencesFile(path_, contents);
  if (error == ENOENT) return true;  // no file yet: all defaults
  if (error != 0) {
    const char* why = error == EINVAL ? "not a regular file" : error == EFBIG ? "too large" : std::strerror(error);
    lastError_ = "The preferences file \"" + path_ + "\" cannot be read (" + why + "); the default settings are used.";
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    keepBadFile_ = true;
    return false;
  }
  std::istringstream in(contents);
  std::string line;
  // Filled apart from values_ and moved there only after the last line parsed, so a damaged file
  // never leaves half its settings in force.
  std::map<std::string, Value> loaded;
  bool ok = static_cast<bool>(std::getline(in, line)) && line == kHeader;
  int lineNo = 1;
  while (ok && std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    // For "i Zoom 12" sp1 is 1 and sp2 is 6, giving key "Zoom" and text "12". Later spaces belong
    // to the text, and an empty text still needs the second space.
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 != 1 || sp2 == std::string::npos) {
      ok = false;
      break;
    }
    std::string key, text;
    if (!Unescape(line.substr(sp1 + 1, sp2 - sp1 - 1), key) || !Unescape(line.substr(sp2 + 1), text) || key.empty()) {
      ok = false;
      break;
    }
    Value v;
    if (line[0] == 'i') {
      v.isInt = true;
      if (!ParseInt(text, v.intValue)) ok = false;
    } else if (line[0] == 's') {
      v.text = text;
    } else {
      ok = false;
    }
    // When a key appears twice the later line wins.
    if (ok) loaded[key] = v;
  }
  if (!ok) {
    lastError_ = "The preferences file \"" + path_ + "\" is damaged (line " + std::to_string(lineNo) +
                 "); the default settings are used.";
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    keepBadFile_ = true;
    return false;
  }
  values_ = std::move(loaded);
  return true;
}

int CGsvPreferences::GetInt(const char* key, int defaultValue) const {
  if (!open_ || !key) return defaultValue;
  auto it = values_.find(key);
  if (it == values_.end() || !it->second.isInt) return defaultValue;
  return it->second.intValue;
}

void CGsvPreferences::GetString(const char* key, char* out, int outSize, const char* defaultValue) const {
  if (!out || outSize <= 0) return;
  if (open_ && key) {
    auto it = values_.find(key);
    // A text of 4 characters needs outSize 5. One with a zero byte inside, possible through
    // "\x00", would reach the caller cut short, so the default is given instead.
    if (it != values_.end() && !it->second.isInt && it->second.text.size() < static_cast<size_t>(outSize) &&
        it->second.text.find('\0') == std::string::npos) {
      std::memcpy(out, it->second.text.c_str(), it->second.text.size() + 1);
      return;
    }
  }
  const char* def = defaultValue ? defaultValue : "";
  size_t n = std::min(std::strlen(def), static_cast<size_t>(outSize - 1));
  std::memcpy(out, def, n);
  out[n] = '\0';
}

void CGsvPreferences::SetInt(const char* key, int value) {
  if (!open_ || !key || !*key) return;
  Value v;
  v.isInt = true;
  v.intValue = value;
  // An equal value leaves dirty_ alone and spares a write. A key that held a string is replaced by
  // the int.
  auto it = values_.find(key);
  if (it != values_.end() && it->second.isInt && it->second.intValue == value) return;
  values_[key] = v;
  dirty_ = true;
}

void CGsvPreferences::SetString(const char* key, const char* value) {
  if (!open_ || !key || !*key || !value) return;
  auto it = values_.find(key);
  if (it != values_.end() && !it->second.isInt && it->second.text == value) return;
  Value v;
  v.text = value;
  values_[key] = v;
  dirty_ = true;
}

// On failure dirty_ stays set, so a later call, at the latest the destructor's, tries again.
bool CGsvPreferences::Sync() {
  if (!open_ || !dirty_) return true;
  std::string folder = path_.substr(0, path_.rfind('/'));
  if (!MakeFolders(folder)) {
    lastError_ = "Cannot create the folder \"" + folder + "\": " + std::strerror(errno);
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    return false;
  }
  std::string body = std::string(kHeader) + '\n';
  for (const auto& [key, v] : values_) {
    if (v.isInt)
      body += "i " + Escape(key, true) + ' ' + IntText(v.intValue) + '\n';
    else
      body += "s " + Escape(key, true) + ' ' + Escape(v.text, false) + '\n';
  }
  const std::string& text = body;
  // A file the user made read-only stays; one that is only another user's is replaced like an
  // unreadable one.
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    lastError_ = "The preferences file \"" + path_ + "\" is read-only; it was not replaced";
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    return false;
  }
  // A write past the file-size limit fails with EFBIG instead of ending the process.
  plimb2::fs::FileSizeSignalBlock sizeSignal;
  // The temporary file lies in the same folder, so the final rename stays within one file system
  // and swaps the file in one step.
  std::string tmp = path_ + ".XXXXXX";
  // Close-on-exec from the start: a program started meanwhile (a file panel) never holds it.
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  bool ok = fd >= 0;
  if (ok) {
    size_t done = 0;
    while (ok && done < text.size()) {
      ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // A write of zero bytes counts as a failure; otherwise the loop might never end.
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // empty file.
    ok = ok && fsync(fd) == 0;
    // close stands first so that it also runs after a failed write.
    ok = close(fd) == 0 && ok;
  }
  // Done only once the new file is complete, so a failed write leaves the unreadable file where it
  // was. ENOENT means it is already gone.
  if (ok && keepBadFile_) {
    std::string bad = path_ + ".bad";
    if (std::rename(path_.c_str(), bad.c_str()) == 0 || errno == ENOENT) keepBadFile_ = false;
  }
  ok = ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    lastError_ = "Cannot write the preferences file \"" + path_ + "\": " + std::strerror(errno);
    std::fprintf(stderr, "%s\n", lastError_.c_str());
    if (fd >= 0) unlink(tmp.c_str());
    return false;
  }
  // Flushing the folder makes the rename itself last through a crash. The new file is already in
  // place, so a failure here is not reported.
  int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  dirty_ = false;
  return true;
}
