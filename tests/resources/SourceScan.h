#pragma once
// Finds the skin image and font names that the C++ sources ask for: every string literal that
// looks like such a name. Names built at run time are declared in resources/computed-names.
#include <optional>
#include <string>
#include <vector>

namespace plimb2::skin::test {

struct Literal {
  std::string text;
  int line = 0;  // line where the literal starts
};

// The string literals of a C++ source, in order: comments and character literals skipped,
// escapes decoded, raw strings read, adjacent literals joined ("a" "b" is "ab").
std::vector<Literal> StringLiterals(const std::string& source);

// True for a literal that names a skin image or font: an identifier of one of the skin's name
// families (Background_, Switch_, Font..., see SourceScan.cpp) or one with a size code
// "_<W>X<H>". A '%' conversion may stand for a number (a name pattern).
bool LooksLikeSkinName(const std::string& literal);

struct ComputedName {
  std::string pattern;  // one %d or %0<width>d
  int first = 0, last = 0;
  int line = 0;
};

// Parses resources/computed-names; nullopt with a message on a malformed line.
std::optional<std::vector<ComputedName>> ParseComputedNames(const std::string& text, std::string* error);
// The names a pattern gives for first..last.
std::vector<std::string> Expand(const ComputedName& c);
// The part of the pattern before its number.
std::string Stem(const ComputedName& c);

struct Found {
  std::string name;
  std::string file;  // relative to the scanned root
  int line = 0;
};

// Every skin-name literal in the C++ sources (.cpp .cc .cxx .h .hh .hpp .inc .ipp) under root,
// leaving out the folders tests, fuzz, bench, build* and hidden ones.
std::vector<Found> ScanSources(const std::string& root);

}  // namespace plimb2::skin::test
