#pragma once
// The list file's encodings, decided from its bytes, the text of a UTF-8 list, and the
// texts that the profile functions hand back, taken apart; no Windows call (tested
// natively).
//
// The list file may be saved in any of four encodings:
// - UTF-16 LE with its byte order mark (FF FE): the profile functions read it as it is;
// - UTF-8 with its byte order mark (EF BB BF);
// - UTF-8 without it: a file that is well-formed UTF-8 and holds a byte outside ASCII;
// - the system's code page: every other file (pure ASCII among them), read exactly as
//   the profile functions have always read it.
// The profile functions don't take UTF-8 for UTF-8 (without a byte order mark they read
// it in the code page), so a UTF-8 file is decoded and read in memory by their rules
// (listparse.h).
#include <cstddef>
#include <string>

#include "cstring.h"

enum class TListEncoding { CodePage, Utf8, Utf8Bom, Utf16Le };

// Decides the encoding from a file's bytes handed in piece by piece, in file order, so
// that a file too large to hold at once is decided by the same rule as DetectListEncoding
// applies to all its bytes at once.
class TListEncodingScan {
public:
    void Add(const char* data, std::size_t size);
    // The encoding of the bytes added so far, taken as the whole file.
    TListEncoding Encoding() const;
    // True when no further bytes can change Encoding: a byte order mark was seen, or a
    // byte that is not UTF-8.
    bool Decided() const;

private:
    std::string head_;     // the file's first bytes, up to the three a byte order mark takes
    std::string pending_;  // the start of a character that the last piece cut short
    bool wellFormed_ = true;
    bool nonAscii_ = false;
};

// The encoding of a list file whose bytes are bytes.
TListEncoding DetectListEncoding(const std::string& bytes);

// True when a file of this encoding is read in memory (listparse.h) rather than by the
// profile functions.
bool ReadsInMemory(TListEncoding encoding);

// The text of a UTF-8 list file, in UTF-16 units (utf.h), its own byte order mark left
// out: lines, blanks and everything else as they stand. Only the first mark is the
// file's; a second one is text.
std::wstring TextOfUtf8List(const std::string& bytes);

// The section names that the wide profile function hands back for a null section, as
// UTF-8: names each ended by a zero unit. Only the first length units are looked at; a
// name whose zero lies beyond them did not fit and is left out, and an empty name ends
// the list.
TStringArray SectionNamesAsRead(const wchar_t* data, std::size_t length);

// A value that the wide profile function copied into a buffer of bufferChars units,
// reporting length, as UTF-8: at most bufferChars - 1 units. A value that filled the
// buffer and ends with the first half of a surrogate pair was cut inside a character:
// that half goes too.
std::string ValueAsRead(const wchar_t* data, std::size_t length, std::size_t bufferChars);
