#pragma once
#include <string>

// What the link tells the musician about messages it dropped or refused: one line on standard
// error, "PLIMB2 Plug-In Editor: " and the text, handed to the toolkit's error log as well (where
// tests watch for it). Any thread.
namespace linknotice {
void Say(const std::string& text);
}  // namespace linknotice
