/*
 * Turns bytes into the text of a C++ file that defines them as a page-aligned array, spelled as
 * string literals. The public function checks the size, lets Write fill a file beside the target
 * and renames it only when writing and closing both succeeded.
 */
#include "tools/constant-bytes/ConstantBytesSource.h"

#include <cstdio>

namespace {

bool Write(FILE* out, const ConstantBytesSource& source, const std::vector<uint8_t>& bytes) {
  std::fprintf(out,
               "// Made by a tool of the project when the project is built.\n"
               "#include \"%s\"\n\n"
               "namespace %s {\n\n"
               "alignas(4096) const uint8_t %s[%zu] =\n",
               source.header.c_str(), source.space.c_str(), source.name.c_str(), source.arraySize);
  // Each byte as the shortest octal escape: the next escape's backslash ends it.
  constexpr size_t kPerLine = 64;
  for (size_t i = 0; i < bytes.size(); i += kPerLine) {
    std::fputc('"', out);
    // Byte 65 becomes \101 and zero becomes \0. The compiler joins the lines into one literal.
    for (size_t j = i; j < bytes.size() && j < i + kPerLine; ++j) std::fprintf(out, "\\%o", bytes[j]);
    std::fputs("\"\n", out);
  }
  if (bytes.empty()) std::fputs("\"\"\n", out);
  std::fprintf(out, ";\n\n}  // namespace %s\n", source.space.c_str());
  return std::ferror(out) == 0;
}

}  // namespace

bool WriteConstantBytesSource(const std::string& path, const ConstantBytesSource& source,
                              const std::vector<uint8_t>& bytes) {
  const std::string part = path + ".part";
  // Strictly greater, because the literal ends in a zero that needs a place too: 3 bytes need an
  // array of 4.
  bool written = source.arraySize > bytes.size();
  if (FILE* out = written ? std::fopen(part.c_str(), "w") : nullptr) {
    written = Write(out, source, bytes);
    // Closing comes first in the test so that it happens even after a failed Write; it can also
    // report errors of buffered output.
    written = std::fclose(out) == 0 && written;
  } else {
    written = false;
  }
  if (written && std::rename(part.c_str(), path.c_str()) == 0) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  std::remove(part.c_str());
  return false;
}
