#pragma once
// Text rules of larkspin that need no Windows call.
#include <string>
#include <vector>

// Every "&" doubled, so that a name shows its ampersands instead of access keys.
std::string DoubleAmpersands(const std::string& text);

// A command line split into arguments: blanks (and other characters up to the space)
// separate them; a stretch in double quotes may hold blanks, and the quotes are
// removed. A backslash is an ordinary character, so "C:\My Folder\" stays a path that
// ends in "\". The first element is the program's name as written.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The index an item carries in its Hint: decimal digits only, no sign, at most what an
// int holds. False for anything else.
bool ParseRecordIndex(const std::string& hint, int& index);
