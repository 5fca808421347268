#pragma once
#include <map>
#include <string>

// The user's preferences under an application id, kept in
// $XDG_CONFIG_HOME/<application id>/preferences (default ~/.config). Values are 32-bit ints or
// strings; a key holds one of them. The file is read by Open and written atomically by Sync and
// by the destructor when something changed.
//
// An instance works on the snapshot that Open read: Sync writes that snapshot with this
// instance's changes, replacing whatever another instance or process saved in between. Keep an
// instance for one load or one save (open, read or write, close), as the setup section does.
// Numbers are written and read the same way whatever the process's C or C++ locale.
class CGsvPreferences {
 public:
  CGsvPreferences() = default;
  ~CGsvPreferences();
  CGsvPreferences(const CGsvPreferences&) = delete;
  CGsvPreferences& operator=(const CGsvPreferences&) = delete;

  // False when no folder for the id can be named (no home); every later call then does nothing
  // and reads give their defaults. An unreadable or corrupt file gives the defaults and a message
  // on standard error; it is kept as "preferences.bad" when the next write replaces it.
  bool Open(const char* applicationId);
  int GetInt(const char* key, int defaultValue) const;
  // Copies the stored text when it fits outSize bytes with its terminator, else the default cut to
  // outSize - 1 characters.
  void GetString(const char* key, char* out, int outSize, const char* defaultValue) const;
  void SetInt(const char* key, int value);
  void SetString(const char* key, const char* value);
  // Writes the file when something changed; false when the write failed (the old file is kept,
  // no temporary file is left) or the file is read-only (no write permission for anyone). A write
  // past the file-size limit fails without ending the process.
  bool Sync();

  bool IsOpen() const { return open_; }
  const std::string& FilePath() const { return path_; }
  // The text of the last failure to read or write, empty when none.
  const std::string& LastError() const { return lastError_; }

 private:
  struct Value {
    bool isInt = false;
    int intValue = 0;
    std::string text;
  };

  bool Load();

  bool open_ = false;
  bool dirty_ = false;
  bool keepBadFile_ = false;
  std::string path_;
  std::string lastError_;
  std::map<std::string, Value> values_;
};
