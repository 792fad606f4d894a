#pragma once
// Text rules of the error message box; no Windows call, so they build and are tested
// natively too.
#include <string>

// The text the error box shows for a message in UTF-8: a "." is appended when the
// message's last character comes after "." in character order (letters and digits do;
// a closing quote, ")" or "!" do not). Every character outside ASCII comes after ".",
// whatever its script, as every letter of the upper half of an 8-bit code page always
// did: the last byte of such a character is 0x80 or more in UTF-8 as in a code page,
// so the rule reads that byte and gives the same answer for either text.
std::string ErrorBoxText(const std::string& message);
