#pragma once
// Text crosses into the system as UTF-16 and is held everywhere else as UTF-8 in a
// std::string. These are the one pair of conversions between the two, with no Windows
// call, so that they are tested and fuzzed natively.
//
// A std::wstring here holds UTF-16 code units, one per element, whatever the width of
// wchar_t (16 bits on Windows; natively wider, where an element above 0xFFFF can't be
// a code unit and is converted as U+FFFD).
//
// Nothing is dropped either way:
// - UTF-16 to UTF-8: a surrogate that is not part of a pair (file systems allow them in
//   names) is written as the three-byte sequence of its own value (ED A0 80 to ED BF BF),
//   so the name converts back to exactly the same UTF-16 and still opens the file.
// - UTF-8 to UTF-16: such a three-byte surrogate sequence becomes that surrogate again.
//   A byte that starts no well-formed sequence (a stray continuation byte, a cut or
//   overlong sequence, a byte that never occurs in UTF-8) becomes one character of its
//   own: the Windows Western (1252) character of that byte, the legacy text most likely
//   to be met, and U+0081, U+008D, U+008F, U+0090, U+009D for the five bytes that have
//   none there. Decoding goes on with the next byte.
//
// So Utf8ToWide(WideToUtf8(w)) == w for every w, and WideToUtf8(Utf8ToWide(s)) == s for
// every s that IsUtf8 accepts.
#include <cstddef>
#include <string>

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

// True when text is well-formed UTF-8 in the strict sense: no surrogate sequence, no
// overlong form, nothing above U+10FFFF. The empty text and pure ASCII are UTF-8.
bool IsUtf8(const std::string& text);

// True when text holds a byte outside ASCII.
bool HasNonAscii(const std::string& text);

// How many bytes of text, from pos on, Utf8ToWide reads as one character: the whole of a
// well-formed sequence (the three-byte form of a lone surrogate included), otherwise 1;
// 0 at or beyond the end. Cutting a text only where a character starts never splits one.
std::size_t Utf8CharBytes(const std::string& text, std::size_t pos);

// At most maxUnits code units of text from its start, one fewer when the cut would
// leave the first half of a surrogate pair at the end.
std::wstring CutUtf16(const std::wstring& text, std::size_t maxUnits);
