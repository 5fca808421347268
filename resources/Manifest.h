#pragma once
// The skin manifest: one entry per image (see resources/manifest for the line format).
// Plain values; parsing touches no global state, so any thread may parse.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plimb2::skin {

enum class Layout { Vertical, Side, TabSheet };

struct ManifestEntry {
  std::string name;
  int frameWidth = 0;
  int frameHeight = 0;
  int frames = 0;
  Layout layout = Layout::Vertical;
  std::string kind;
  std::map<std::string, std::string> options;
  int line = 0;  // line number in the manifest

  // Option value, or fallback when absent.
  std::string Option(const std::string& key, const std::string& fallback = "") const;
  int IntOption(const std::string& key, int fallback) const;
  // The labels option split at "|" ("\n" inside a label is a line break).
  std::vector<std::string> Labels() const;
};

// Width and height of the whole PNG of an entry.
struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};
ImageSize SizeOf(const ManifestEntry& e);
// Left edge and width of tab i inside a tab sheet (the cut the tab strip makes for a strip of
// more than one tab).
struct TabCut {
  int x = 0;
  int width = 0;
};
TabCut TabCutOf(const ManifestEntry& e, int tab);

struct Manifest {
  std::vector<ManifestEntry> entries;
  const ManifestEntry* Find(const std::string& name) const;
};

struct ManifestError {
  int line = 0;
  std::string message;
};

// Parses the manifest text; on a malformed line returns the error instead and no manifest.
// Rejects unknown layouts and kinds, sizes below 1, duplicate names, and a size code in the name
// ("_<W>X<H>", either case of X) that differs from the frame size.
struct ParseResult {
  std::optional<Manifest> manifest;
  ManifestError error;
};
ParseResult ParseManifest(const std::string& text);
// Reads and parses a file; a file that cannot be read is an error at line 0.
ParseResult LoadManifest(const std::string& path);

// The kinds the manifest may name.
const std::vector<std::string>& ManifestKinds();

}  // namespace plimb2::skin
