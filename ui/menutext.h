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
// True for the caption of a separator line.
bool IsMenuLine(const std::string& caption);
