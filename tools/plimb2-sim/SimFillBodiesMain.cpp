// plimb2-sim-bodies OUTPUT: writes the fitted bodies of the simulator's filled memory as C++
// source (SimFillBodies.h), replacing OUTPUT only once the whole file is written.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/plimb2-sim/SimFill.h"
#include "tools/plimb2-sim/SimFillBodies.h"
#include "tools/plimb2-sim/SimPattern.h"

namespace {

using plimb2sim::BodyKind;

// Sends a record to the fit of its kind, which changes it in place; record must have the size
// BodySize gives for that kind.
void Fit(BodyKind kind, std::span<uint8_t> record) {
  switch (kind) {
    case BodyKind::kDrumKit: plimb2sim::FitDrumKit(record); return;
    case BodyKind::kArpPattern: plimb2sim::FitArpPattern(record); return;
    case BodyKind::kProgram: plimb2sim::FitProgram(record); return;
    case BodyKind::kCombination: plimb2sim::FitCombination(record); return;
    case BodyKind::kMulti: plimb2sim::FitMulti(record); return;
  }
}

// Writes one two-dimensional array per kind, then a table of their first bytes and the function
// that reads it. Errors of single prints are not looked at; ferror keeps them until the end.
bool Write(std::FILE* out) {
  std::fprintf(out, "// Made by plimb2-sim-bodies when the simulator is built.\n");
  std::fprintf(out, "#include \"tools/plimb2-sim/SimFillBodies.h\"\n#include \"tools/plimb2-sim/SimPattern.h\"\n\nnamespace plimb2sim {\nnamespace {\n\n");
  for (BodyKind kind : plimb2sim::kBodyKinds) {
    const size_t size = plimb2sim::BodySize(kind);
    std::fprintf(out, "const uint8_t %s[%u][%zu] = {\n", plimb2sim::BodyArrayName(kind), plimb2sim::kPatternBodies, size);
    for (uint32_t b = 0; b < plimb2sim::kPatternBodies; ++b) {
      std::vector<uint8_t> record(size);
      plimb2sim::PatternBody(record, b);
      // A blank name: the filled memory names each record.
      plimb2sim::PatternName(record, "");
      Fit(kind, record);
      std::fprintf(out, "  {");
      // Breaks the line before each value whose index is a multiple of 32, except the first: value
      // 32 opens the second line.
      for (size_t i = 0; i < size; ++i) std::fprintf(out, "%s%u", i == 0 ? "" : i % 32 == 0 ? ",\n   " : ",", record[i]);
      std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n\n");
  }
  // The bodies by kind, in the order of BodyKind.
  std::fprintf(out, "const uint8_t* const kBodies[] = {");
  // The printed function indexes this table with the enumeration's value, so kBodyKinds must list
  // the kinds in the order BodyKind declares them.
  for (BodyKind kind : plimb2sim::kBodyKinds) std::fprintf(out, "&%s[0][0], ", plimb2sim::BodyArrayName(kind));
  std::fprintf(out, "};\n\n}  // namespace\n\n");
  // The doubled percent sign prints as one. The printed function wraps the body number, so body
  // kPatternBodies is body 0 again.
  std::fprintf(out,
               "std::span<const uint8_t> FittedBody(BodyKind kind, uint32_t body) {\n"
               "  const size_t size = BodySize(kind);\n"
               "  return {kBodies[static_cast<size_t>(kind)] + size * (body %% kPatternBodies), size};\n"
               "}\n\n}  // namespace plimb2sim\n");
  return std::ferror(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plimb2-sim-bodies OUTPUT\n");
    return 2;
  }
  const std::string path = argv[1], part = path + ".part";
  std::FILE* out = std::fopen(part.c_str(), "w");
  if (!out) {
    std::perror(part.c_str());
    return 1;
  }
  const bool written = Write(out);
  // The file is closed first, whatever Write returned, because buffered bytes may fail only then.
  // The rename comes last, and any failure removes the partial file.
  if (std::fclose(out) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
