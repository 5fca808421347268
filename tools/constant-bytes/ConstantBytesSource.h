#pragma once
// Writes bytes made by a tool at build time as a C++ source file that defines them as a constant
// array, which the build compiles into read-only data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ConstantBytesSource {
  std::string header;     // the header that declares the array ("link/synth/PresetProgramBytes.h")
  std::string space;      // its namespace ("Q52730::templates")
  std::string name;       // its name ("kPresetProgramBytes")
  size_t arraySize = 0;   // at least bytes.size() + 1; what lies past the bytes is zero
};

// Writes path from bytes: beside it first (path.part), then renamed, so that a failed run leaves
// no half file for the build to compile. The array starts on a page. False, said on standard
// error, when the file cannot be written.
bool WriteConstantBytesSource(const std::string& path, const ConstantBytesSource& source,
                              const std::vector<uint8_t>& bytes);
