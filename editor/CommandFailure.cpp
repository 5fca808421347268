/*
 * Reports a failed command: the text is flattened to one line for standard error, then the alert
 * gets it unflattened.
 */
#include "editor/CommandFailure.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/GsvMessageBox.h"

std::string OnOneLine(const std::string& text) {
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // Empty lines add neither text nor separator: "A\n\nB" gives "A: B".
    if (end > start) {
      if (!line.empty()) line += std::string(".!?:").find(line.back()) != std::string::npos ? " " : ": ";
      line.append(text, start, end - start);
    }
    // After the last line end is the text's size, so start passes it and the loop ends.
    start = end + 1;
  }
  return line;
}

void SayCommandFailure(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), OnOneLine(text).c_str());
}

void TellCommandFailure(const std::string& text, const std::string& caption, CGsvWindow* window, int style) {
  SayCommandFailure(text, caption);
  GsvMessageBox(text.c_str(), caption.c_str(), window, 0, style);
}
