#pragma once
// What the host scan tests check after a host's scanner has run beside the simulator program.
#include <fstream>
#include <sstream>
#include <string>

namespace plimb2::test {

// Lines of the simulator's transcript that came from the editor.
inline int MessagesFromTheEditor(const std::string& transcript) {
  std::ifstream in(transcript);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string direction;
    if (fields >> ms >> direction && direction == "in") ++n;
  }
  return n;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace plimb2::test
