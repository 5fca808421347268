#pragma once
#include <string>

class CGsvWindow;

// A command that failed or was refused is said twice in the same words: on standard error as
// "caption: text" on one line, then in the editor's alert (OK only) with caption and text as
// they are. style is the alert's style (no effect on the alert's look).
void TellCommandFailure(const std::string& text, const std::string& caption, CGsvWindow* window, int style = 4);
// Standard error only: a failure whose page shows no alert.
void SayCommandFailure(const std::string& text, const std::string& caption);
// An alert's text on one line: its lines joined with ": ", or with a blank after a line that
// ends in a stop ("Error!\nWrite Protected." gives "Error! Write Protected.").
std::string OnOneLine(const std::string& text);
