#pragma once
// The tray loader's logic that needs no Windows call: reading the list file's integer
// values and section-name block, the tooltip text, and the command line an entry starts.
#include <cstddef>
#include <string>

#include "cstring.h"

// What a usable entry of the list file starts.
enum class TEntryKind {
    FolderMenu = 0,  // Type "lk": larkspin with a folder designator
    Program = 1,     // Type "app": the entry's own program
};

// An integer value of the list file: "0x"/"0X" and at least one more character reads
// the rest as hexadecimal; otherwise leading blanks, an optional sign, then a decimal
// number or hexadecimal digits after "$", "x", "X", "0x" or "0X". Any other text (the
// empty text, trailing characters, a number out of the 32-bit range) gives 0.
int ReadListInteger(const std::string& text);

// The section names that GetPrivateProfileString hands back for a null section: names
// each ended by a zero byte. Only the first length bytes are looked at; a name whose
// zero byte lies beyond them did not fit and is left out, and an empty name ends the list.
TStringArray SplitSectionNames(const char* data, std::size_t length);

// The text as one argument of larkspin's command line: unchanged when it holds no blank
// or tab, otherwise in double quotes. larkspin takes a backslash as an ordinary
// character, so a folder path that ends in "\" keeps it as it is.
std::string QuoteArgument(const std::string& text);

// What a tray icon starts: the program file and its parameter text.
struct TTrayRecord {
    std::string ProgramFile;
    std::string Parameters;
    TEntryKind Kind = TEntryKind::Program;
};

// The record for one usable entry. programFolder is the tray loader's own folder (with
// its trailing "\"). A folder menu starts "larkspin.exe" from there with target, its
// designator, as the one argument: a "pidl:" designator as it is, any other in quotes
// when it holds blanks. A program starts target, its path, with parameter unchanged.
TTrayRecord MakeTrayRecord(const std::string& programFolder, TEntryKind kind, const std::string& target,
                           const std::string& parameter);
