#pragma once
// The names by which Windows users know folders, as far as reading them needs no
// Windows call: a known folder's name with a path below it, a class identifier in
// braces, the legacy names of the special folders and their numbers, and environment
// variables in a path. resolver.cpp asks the system for the folders themselves.
#include <cstddef>
#include <functional>
#include <string>

// A known folder's canonical name is a short word ("Personal", "My Music",
// "CommonPictures"); a longer name (in UTF-8 bytes) names none, and the system is not
// asked about it.
constexpr std::size_t kMaxKnownFolderName = 256;

// The longest path the system takes, in UTF-16 units.
constexpr std::size_t kMaxPathUnits = 32767;

// A folder's name and the path below it: the text up to the first "\" and the text
// after it. No "\": all of it is the name and nothing lies below.
struct TFolderName {
    std::string Name;
    std::string Below;
};

TFolderName SplitFolderName(const std::string& text);

// True for a class identifier as the shell writes it: "{", 8 hexadecimal digits, "-",
// 4, "-", 4, "-", 4, "-", 12, "}"; the digits in either letter case.
bool IsClassIdText(const std::string& text);

// The number of the special folder that an older system knows by this name (the names
// that "shell:" took before the known-folder manager), ASCII letter case ignored; -1
// for any other name.
int LegacyFolderNumber(const std::string& name);

// True when text is no longer than kMaxPathUnits UTF-16 units.
bool FitsPath(const std::string& text);

// The value of an environment variable; false when it is not defined.
using TVariableLookup = std::function<bool(const std::string& name, std::string& value)>;

// text with each "%NAME%" replaced by the value of the variable NAME, as the system
// expands a path: a "%" opens a name that runs to the next "%"; a name that is empty or
// not defined stays as written, both "%" signs included, and the text goes on after it;
// a "%" without a second one stays as written. Nothing in a value is expanded again.
// False, result unspecified, when the result would be longer than maxBytes (a value
// may be used many times over).
bool ExpandVariables(const std::string& text, const TVariableLookup& lookup, std::size_t maxBytes,
                     std::string& result);
