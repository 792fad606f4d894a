#pragma once
// Text rules of the error message box; no Windows call, so they build and are tested
// natively too.
#include <string>

// The text the error box shows for a message: a "." is appended when the message's
// last character comes after "." in character order (letters and digits do; a closing
// quote, ")" or "!" do not). Characters count as unsigned bytes, so the letters of the
// upper half of the ANSI code page also get their ".".
std::string ErrorBoxText(const std::string& message);
