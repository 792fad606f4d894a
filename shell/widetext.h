#pragma once
// Wide text only where an interface takes it (parsing a path, loading a shortcut file);
// everything else is 8-bit text in the system's ANSI code page.
#include <string>

// The text converted from the ANSI code page to UTF-16; empty when it can't be.
std::wstring AnsiToWide(const std::string& text);
