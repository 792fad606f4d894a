#pragma once
// Wide text only where an interface takes it (parsing a path, loading a shortcut file,
// the system-drawn items of a menu); everything else is 8-bit text.
#include <string>

// The text converted from the ANSI code page to UTF-16; empty when it can't be.
std::wstring AnsiToWide(const std::string& text);
// The text converted from UTF-8 to UTF-16; empty when it can't be.
std::wstring Utf8ToWide(const std::string& text);
