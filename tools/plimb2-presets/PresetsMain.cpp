// Writes the preset program area as a C++ source file: plimb2-presets OUT.cpp
#include <cstdio>
#include <string>
#include <vector>

#include "link/synth/ImageTemplates.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& area) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out,
               "// Made by plimb2-presets when the project is built.\n"
               "#include \"link/synth/PresetProgramBytes.h\"\n\n"
               "namespace Q52730::templates {\n\n"
               "alignas(4096) const uint8_t kPresetProgramBytes[%zu] =\n",
               area.size() + 1);
  constexpr size_t kPerLine = 64;
  for (size_t i = 0; i < area.size(); i += kPerLine) {
    std::fputc('"', out);
    for (size_t j = i; j < area.size() && j < i + kPerLine; ++j) std::fprintf(out, "\\x%02x", area[j]);
    std::fputs("\"\n", out);
  }
  std::fputs(";\n\n}  // namespace Q52730::templates\n", out);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimb2-presets OUT.cpp\n");
    return 2;
  }
  std::vector<uint8_t> area(Q52730::templates::kPresetAreaSize);
  Q52730::templates::MakePresetArea(area.data());
  // Written beside, then renamed: a failed run leaves no half file for the build to compile.
  const std::string path = argv[1], part = path + ".part";
  if (!Write(part, area) || std::rename(part.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "plimb2-presets: cannot write %s\n", path.c_str());
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
