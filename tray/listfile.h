#pragma once
// The list file "nimbeck.lst" as a sectioned text file, read through the system's wide
// profile functions in whichever of its four encodings it was saved (see listtext.h).
// Texts go in and come out as UTF-8.
//
// The profile functions keep every rule of the file as the system has always applied
// it: section order, trimming, quotes, case-insensitive names, the first of two equal
// keys, comment lines. A UTF-8 file is read from a UTF-16 copy in the user's temporary
// folder, made when the file is opened and removed when it is closed; when no copy can
// be made, the file is read as the system reads it (in the code page, as before).
#include <string>

#include "cstring.h"
#include "listtext.h"

// Room for the section names, in units: names beyond it are not seen.
constexpr std::size_t kListSectionNamesChars = 16384;
// Room for one value, in units with its terminating zero: at most 2,047 are seen.
constexpr std::size_t kListValueChars = 2048;

class TListFile {
public:
    // Opens the list file at path (it need not exist: a missing file has no sections).
    // Drops the system's cached copy of it first, so that it is read as it now stands.
    explicit TListFile(const std::string& path);
    ~TListFile();
    TListFile(const TListFile&) = delete;
    TListFile& operator=(const TListFile&) = delete;

    TListEncoding Encoding() const { return encoding_; }
    // True when the file is read from a UTF-16 copy.
    bool ReadsCopy() const { return !copy_.empty(); }

    // All section names in file order; a name given twice is listed twice.
    TStringArray ReadSections() const;
    // The value of key in section: blanks around it trimmed, a pair of enclosing quotes
    // removed, at most 2,047 units and never half a character. defaultValue when the
    // key (or the section) is missing; the empty text for "key=".
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

private:
    std::wstring source_;  // the file the profile functions read: the list file or its copy
    std::wstring copy_;    // the UTF-16 copy, removed on closing; empty when there is none
    TListEncoding encoding_ = TListEncoding::CodePage;
};
