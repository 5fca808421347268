#pragma once
// Keeps a plug-in's shared library loaded for the rest of the process.
//
// JUCE loads the library for the scan's instance, unloads it, and loads it again for the real
// one. Unloading runs the library's and its dependencies' teardown and drops what their
// initialisers allocated (pixman, loaded with cairo, leaks its implementation chain that way);
// loading again runs every static initialiser a second time. Held across the scan and pinned
// once found, the library is loaded once and stays, whatever JUCE does with its own handle.
#include <string>

namespace plimb2::host {

// dlopen with RTLD_NODELETE; false when the library cannot be loaded (JUCE then reports why).
bool PinSharedLibrary(const std::string& path);

// A library held loaded while it is tried: let go again when the object goes, unless pinned.
class LibraryHold {
 public:
  explicit LibraryHold(const std::string& path);
  ~LibraryHold();
  LibraryHold(const LibraryHold&) = delete;
  LibraryHold& operator=(const LibraryHold&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  // Keeps it loaded for the rest of the process; false when it was not loaded.
  bool Pin();

 private:
  std::string path_;
  void* handle_ = nullptr;
};

}  // namespace plimb2::host
