#pragma once
// A list file's text read in memory by the rules that the system's profile functions
// apply to a UTF-16 file, as measured on the system; no Windows call (tested natively
// and fuzzed). A UTF-8 list is read this way: the profile functions would take its
// bytes for the code page.
//
// The rules, unit by unit (a "blank" is a space, tab, vertical tab, form feed or the
// end-of-file mark 0x1A; nothing else, no other space of Unicode):
// - Lines end at CR or LF. Blanks at both ends of a line are not part of it; an empty
//   line is nothing.
// - A line that starts with "[" and holds a "]" opens a section: its name is the text
//   between that "[" and the line's last "]", blanks at both ends removed. A line with
//   "[" and no "]" is a key line.
// - Any other line gives a key: the text before the line's first "=" (its blanks at the
//   end removed) is the key, the text after it (its blanks at the start removed) the
//   value. A line without "=" is a key without a value: it reads as missing and hides a
//   later key of its name. Comment lines (";") are keys like any other.
// - Every name and value ends at its first zero unit.
// - Key lines before the first section form a block that only the empty section name
//   reaches. A section whose name is empty is neither listed nor reached.
// - A name asked for loses its blanks (and line ends) at both ends first. Names match without regard to
//   the case of the ASCII letters A to Z; every other character must match exactly. The
//   first section of a name is the one read: a later one is listed, its keys are never
//   read. In a section, the first key of a name is the one read.
// - A value, or a default, that starts and ends with the same quotation mark (' or ")
//   and is at least two units long is handed back without them, copied as the system
//   copies it into the caller's buffer (see Value). A default loses the spaces at its
//   end first (though never its first character).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TListText {
public:
    // text holds UTF-16 code units, one an element (utf.h), without a byte order mark.
    explicit TListText(std::wstring text);

    // What the profile function copies for all section names into a buffer of
    // bufferChars units, up to the count it reports: the names in file order (a name
    // given twice listed twice), each followed by a zero unit. When the names do not fit
    // with two units to spare, the count is bufferChars - 2 and the last name is cut
    // short there.
    std::wstring SectionNames(std::size_t bufferChars) const;

    // What the profile function copies for key in section into a buffer of bufferChars
    // units, up to the count it reports: at most bufferChars - 1 units of the value, or
    // of defaultValue when the section or the key is missing or the key has no value. A
    // value in quotation marks loses the opening one, and the closing one only when it
    // was copied, so a quoted value that exactly fills the buffer loses its last unit.
    std::wstring Value(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                       std::size_t bufferChars) const;

private:
    // Units of text_; lists are read from files far smaller than 4 GiB units.
    using TPos = std::uint32_t;
    struct TSection {
        TPos nameStart;
        TPos nameLength;
        TPos bodyStart;  // the lines after the section's own line,
        TPos bodyEnd;    // up to the next section's line
    };
    // A key found: where its value stands; hasValue false for a key without "=" or none.
    struct TFound {
        bool hasValue = false;
        TPos valueStart = 0;
        TPos valueLength = 0;
    };

    TFound FindKey(const TSection& section, const std::wstring& key) const;

    std::wstring text_;
    TSection beforeSections_{};       // the key lines before the first section
    std::vector<TSection> sections_;  // the first section of each name, sorted by name
    // Keys already looked up, by section body and key: a section listed many times is
    // searched once for each key.
    mutable std::map<std::pair<TPos, std::wstring>, TFound> found_;
};
