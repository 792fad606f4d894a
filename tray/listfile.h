#pragma once
// The list file "nimbeck.lst" as a sectioned text file, read in whichever of its four
// encodings it was saved (see listtext.h). Texts go in and come out as UTF-8.
//
// A code-page or UTF-16 file is read through the system's wide profile functions, which
// keep every rule of the file as the system has always applied it. A UTF-8 file is read
// in memory by the same rules (listparse.h); nothing is written anywhere, not even a
// temporary copy.
#include <cstdint>
#include <memory>
#include <string>

#include "cstring.h"
#include "listparse.h"
#include "listtext.h"

// Room for the section names, in units: names beyond it are not seen.
constexpr std::size_t kListSectionNamesChars = 16384;
// Room for one value, in units with its terminating zero: at most 2,047 are seen.
constexpr std::size_t kListValueChars = 2048;

// The largest UTF-8 list read, in bytes. The names' room lists at most 8,191 sections;
// 8,191 entries with all six keys at a full path's length (about 1,700 bytes each) make
// 14 MB. Anything beyond can only be text that is never read, and the list is held in
// memory twice over while it is read (its bytes, then its UTF-16 text with its index).
// A larger code-page or UTF-16 list is read by the profile functions as ever.
constexpr std::int64_t kMaxInMemoryListBytes = 16LL << 20;

class TListFile {
public:
    // Opens the list file at path. A missing file has no sections. Raises AppError
    // rather than read a file wrongly: when it exists but can't be read (not a file on
    // a disk, no access, a failed read) and when a UTF-8 file is larger than
    // kMaxInMemoryListBytes. The system's cached copy of a file that the profile
    // functions read is dropped first, so that it is read as it now stands.
    explicit TListFile(const std::string& path);
    TListFile(const TListFile&) = delete;
    TListFile& operator=(const TListFile&) = delete;

    TListEncoding Encoding() const { return encoding_; }
    // True when the file is read in memory rather than by the profile functions.
    bool ReadsInMemory() const { return text_ != nullptr; }

    // All section names in file order; a name given twice is listed twice.
    TStringArray ReadSections() const;
    // The value of key in section: blanks around it trimmed, a pair of enclosing quotes
    // removed, at most 2,047 units and never half a character. defaultValue when the
    // key (or the section) is missing; the empty text for "key=".
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

private:
    std::wstring path_;
    TListEncoding encoding_ = TListEncoding::CodePage;
    std::unique_ptr<const TListText> text_;  // a UTF-8 file's text; null for the profile functions
};
