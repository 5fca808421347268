/*
 * Shortens a text by dropping characters from its end and measuring again after each one, with a
 * width function the caller supplies or one summed from a font's tables.
 */
#include "toolkit/GsvTextFit.h"

#include <algorithm>

#include "toolkit/GsvBitmapFont.h"

std::string GsvFitTextWithDots(std::string text, int room, const std::function<int(const std::string&)>& width) {
  if (width(text) <= room) return text;
  if (!text.empty() && text.find_first_not_of('-') == std::string::npos) {
    while (!text.empty() && width(text) > room) text.pop_back();
    return text;
  }
  if (width("..") > room) return std::string();
  while (!text.empty() && width(text + "..") > room) text.pop_back();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + "..";
}

int GsvGetDrawnTextWidth(const CGsvBitmapFont* font, const std::string& text) {
  if (!font) return 0;
  int pen = 0, right = 0;
  for (const char ch : text) {
    const unsigned char c = CGsvBitmapFont::Code(ch);
    if (c == '\r') continue;
    // The maximum matters where a glyph draws wider than it advances: drawn widths 9 and 2 with
    // advances 5 and 5 give max(9, 5 + 2) = 9.
    right = std::max(right, pen + font->drawWidth[c]);
    pen += font->advance[c];
  }
  return right;
}

std::string GsvFitTextToWidth(const CGsvBitmapFont* font, std::string text, int room) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return GsvFitTextWithDots(std::move(text), room, [font](const std::string& t) { return GsvGetDrawnTextWidth(font, t); });
}
