#pragma once
#include <string>

// A sound or parameter selector shows the converter's "name:value" as "name : value", without
// doubling a blank the text already has after its colon ("Mod Wheel: #01").
inline std::string SpacedColon(std::string text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return text;
  const bool blankAfter = colon + 1 < text.size() && text[colon + 1] == ' ';
  text.replace(colon, 1, blankAfter ? " :" : " : ");
  return text;
}
