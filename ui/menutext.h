#pragma once
// Caption rules of menu items, free of Windows calls: "&" marks the next character as
// the access key, "&&" stands for one literal "&", "-" alone makes a separator line.
#include <string>

// The access key of a caption, lower-cased in the ASCII range; '\0' when it has none.
// The first "&" that is not part of a "&&" pair counts.
char MenuAccessKey(const std::string& caption);
// The access key that a typed character stands for: the character lower-cased in the
// ASCII range, as MenuAccessKey gives keys; '\0' for none.
char TypedAccessKey(char typed);
// The access key of a caption held in UTF-8, as it stands (not lower-cased): the
// character after the same "&" that MenuAccessKey takes, in UTF-16 (one unit, or a
// surrogate pair); empty when the caption has none. A byte that starts no UTF-8
// character stands for the character Utf8ToWide makes of it.
std::wstring MenuAccessCharacter(const std::string& caption);
// True for the caption of a separator line.
bool IsMenuLine(const std::string& caption);
