#pragma once
// Caption rules of menu items, free of Windows calls: "&" marks the next character as
// the access key, "&&" stands for one literal "&", "-" alone makes a separator line.
#include <functional>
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

// The text that stands between the kept start and end of a cut caption.
constexpr char kCaptionEllipsis[] = "...";

// The caption as drawn within maxWidth: unchanged when widthOf(caption) <= maxWidth,
// otherwise its start, kCaptionEllipsis and its end, with as much of both kept as
// fits (the start gets the odd character). widthOf measures a caption as it is drawn
// ("&&" one "&", "&x" an underlined "x"). A "&&" pair, an access key's "&" with its
// character, and a character of several UTF-8 bytes (as Utf8CharBytes reads it) are
// never split. When not even the ellipsis fits, the ellipsis alone.
std::string CutCaptionMiddle(const std::string& caption, int maxWidth,
                             const std::function<int(const std::string&)>& widthOf);
