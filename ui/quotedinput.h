#pragma once
// Pieces of outside input (a registry value, a file path, a list-file value) that an
// error text quotes, bounded so that the message box fits the screen whatever the input
// holds. No Windows call, so the rules build and are tested natively too.
//
// Characters, not bytes, are counted, as Utf8ToWide reads them (Utf8CharBytes): a
// well-formed UTF-8 sequence, or the three-byte form in which a name's lone surrogate is
// held, is one character and is never cut; any other byte is a character of its own (so
// text in a single-byte ANSI code page is cut between any two bytes). The mark of a cut is three ASCII full
// stops, which read the same in every ANSI code page and in UTF-8.
#include <cstddef>
#include <string>

// How many characters of one piece of input an error text quotes at most.
constexpr std::size_t kQuotedInputChars = 64;
// How many characters the error box shows at most, whatever the message.
constexpr std::size_t kErrorBoxChars = 1024;
// The mark that stands for the characters left out.
constexpr char kCutMark[] = "...";

// The text unchanged when it has at most maxChars characters; otherwise its first
// maxChars characters followed by "...".
std::string QuotedInput(const std::string& text, std::size_t maxChars = kQuotedInputChars);

// A path unchanged when it has at most maxChars characters; otherwise its first quarter
// and its last three quarters of maxChars characters around "...", so that the file's
// own name stays readable.
std::string QuotedPath(const std::string& path, std::size_t maxChars = kQuotedInputChars);
