// The preferences file over arbitrary bytes, in a folder of this process's own. A damaged file
// gives the defaults and is kept whole as "preferences.bad" by the next write; a file that reads
// is written again with every value it held: read and written once more, the text is the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/TempFolder.h"
#include "toolkit/GsvPreferences.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr const char* kId = "fuzz";
constexpr const char* kMark = "fuzz.mark";

// XDG_CONFIG_HOME for the whole run.
struct Folder {
  Folder() {
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    fs::create_directories(temp.Path() / kId);
  }
  fs::path File() const { return temp.Path() / kId / "preferences"; }
  fs::path Bad() const { return temp.Path() / kId / "preferences.bad"; }
  fuzzsupport::TempFolder temp{"plimb2-prefs-fuzz"};
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opens the file, sets the mark to value and writes; returns the text written.
std::string Rewrite(const Folder& folder, int value) {
  CGsvPreferences p;
  Check(p.Open(kId) && p.LastError().empty());
  p.SetInt(kMark, value);
  Check(p.Sync());
  return Read(folder.File());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  std::error_code ec;
  fs::remove(folder.Bad(), ec);
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(folder.File(), std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  CGsvPreferences first;
  Check(first.Open(kId));
  if (!first.LastError().empty()) {
    Check(first.GetInt(kMark, -7) == -7);
    first.SetInt(kMark, 1);
    Check(first.Sync());
    Check(Read(folder.Bad()) == input);
    CGsvPreferences again;
    Check(again.Open(kId) && again.LastError().empty() && again.GetInt(kMark, 0) == 1);
    return 0;
  }
  const int value = first.GetInt(kMark, 0) == 1 ? 2 : 1;
  first.SetInt(kMark, value);
  Check(first.Sync());
  Check(!fs::exists(folder.Bad()));
  const std::string written = Read(folder.File());
  Check(Rewrite(folder, value + 10).size() > 0);
  Check(Rewrite(folder, value) == written);
  return 0;
}
