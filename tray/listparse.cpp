#include "listparse.h"

#include <algorithm>
#include <limits>

#include "textbytes.h"

namespace {

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Line ends count as blanks too, which matters only for the names asked for: in the
// text they never stand inside a line.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A || IsLineEnd(c);
}

bool IsQuote(wchar_t c) { return c == L'"' || c == L'\''; }

// Names match without regard to ASCII letter case only.
wchar_t FoldAscii(wchar_t c) {
    return static_cast<std::uint32_t>(c) < 0x80 ? static_cast<wchar_t>(AsciiLower(static_cast<char>(c))) : c;
}

// A stretch of the text: [start, end).
struct TSpan {
    std::size_t start;
    std::size_t end;
};

TSpan TrimBlanks(const std::wstring& text, TSpan span) {
    while (span.start < span.end && IsBlank(text[span.start])) ++span.start;
    while (span.end > span.start && IsBlank(text[span.end - 1])) --span.end;
    return span;
}

// A name or value ends at its first zero unit.
TSpan CutAtZero(const std::wstring& text, TSpan span) {
    for (std::size_t i = span.start; i < span.end; ++i) {
        if (text[i] == L'\0') return TSpan{span.start, i};
    }
    return span;
}

// The next line from pos on, blanks at both ends removed; pos moves past it.
TSpan NextLine(const std::wstring& text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
    const TSpan line{start, pos};
    if (pos < text.size()) ++pos;
    return TrimBlanks(text, line);
}

// The name of a section line, or false for any other line.
bool SectionName(const std::wstring& text, TSpan line, TSpan& name) {
    if (line.start == line.end || text[line.start] != L'[') return false;
    for (std::size_t close = line.end; close > line.start + 1; --close) {
        if (text[close - 1] == L']') {
            name = CutAtZero(text, TrimBlanks(text, TSpan{line.start + 1, close - 1}));
            return true;
        }
    }
    return false;
}

int CompareNames(const wchar_t* a, std::size_t aLength, const wchar_t* b, std::size_t bLength) {
    const std::size_t common = std::min(aLength, bLength);
    for (std::size_t i = 0; i < common; ++i) {
        const wchar_t x = FoldAscii(a[i]);
        const wchar_t y = FoldAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

// A name as asked for: up to its first zero unit, blanks at both ends removed.
std::wstring AskedName(const std::wstring& name) {
    const TSpan span = TrimBlanks(name, CutAtZero(name, TSpan{0, name.size()}));
    return name.substr(span.start, span.end - span.start);
}

// The units that the system copies of value into a buffer of bufferChars: a quoted
// value loses its opening quotation mark, and its closing one only when that was copied.
std::wstring CopiedValue(const wchar_t* value, std::size_t length, std::size_t bufferChars) {
    if (bufferChars == 0) return std::wstring();
    if (length >= 2 && IsQuote(value[0]) && value[length - 1] == value[0]) {
        const std::size_t rest = length - 1;  // with the closing mark
        std::size_t copied = std::min(rest, bufferChars - 1);
        if (rest <= bufferChars && copied > 0) --copied;
        return std::wstring(value + 1, copied);
    }
    return std::wstring(value, std::min(length, bufferChars - 1));
}

}  // namespace

TListText::TListText(std::wstring text) : text_(std::move(text)) {
    // Positions are 32 bits: a longer text is read up to there (a list file is bounded
    // far below it before it is read).
    if (text_.size() > std::numeric_limits<TPos>::max()) text_.resize(std::numeric_limits<TPos>::max());
    const auto end = static_cast<TPos>(text_.size());

    // Each section runs from its own line to the next section's line; the block before
    // the first one has no line of its own.
    std::vector<TSection> all;
    TSection section{0, 0, 0, end};
    bool first = true;
    bool reachable = false;
    std::size_t pos = 0;
    while (pos < text_.size()) {
        const std::size_t lineStart = pos;
        const TSpan line = NextLine(text_, pos);
        TSpan name{};
        if (!SectionName(text_, line, name)) continue;
        section.bodyEnd = static_cast<TPos>(lineStart);
        if (first) beforeSections_ = section;
        if (reachable) all.push_back(section);
        first = false;
        reachable = name.end > name.start;
        section = TSection{static_cast<TPos>(name.start), static_cast<TPos>(name.end - name.start),
                           static_cast<TPos>(pos), end};
    }
    if (first) beforeSections_ = section;
    if (reachable) all.push_back(section);

    // The first section of each name, found by halving: sorted by name, file order kept
    // among equal names, and only the first of them kept.
    const auto less = [this](const TSection& a, const TSection& b) {
        return CompareNames(&text_[a.nameStart], a.nameLength, &text_[b.nameStart], b.nameLength) < 0;
    };
    std::stable_sort(all.begin(), all.end(), less);
    const auto same = [&less](const TSection& a, const TSection& b) { return !less(a, b) && !less(b, a); };
    all.erase(std::unique(all.begin(), all.end(), same), all.end());
    sections_ = std::move(all);
}

std::wstring TListText::SectionNames(std::size_t bufferChars) const {
    std::wstring names;
    std::size_t pos = 0;
    // Once the names leave no two units to spare, the rest can't change what is copied.
    while (pos < text_.size() && names.size() + 1 < bufferChars) {
        TSpan name{};
        if (!SectionName(text_, NextLine(text_, pos), name) || name.end == name.start) continue;
        names.append(text_, name.start, name.end - name.start);
        names.push_back(L'\0');
    }
    if (bufferChars < 2) return std::wstring();
    if (names.size() + 1 < bufferChars) return names;
    names.resize(bufferChars - 2);
    return names;
}

std::wstring TListText::Value(const std::wstring& section, const std::wstring& key,
                              const std::wstring& defaultValue, std::size_t bufferChars) const {
    const std::wstring sectionName = AskedName(section);
    const TSection* found = nullptr;
    if (sectionName.empty()) {
        found = &beforeSections_;
    } else {
        const auto at = std::lower_bound(sections_.begin(), sections_.end(), sectionName,
                                         [this](const TSection& s, const std::wstring& name) {
                                             return CompareNames(&text_[s.nameStart], s.nameLength,
                                                                 name.data(), name.size()) < 0;
                                         });
        if (at != sections_.end() && CompareNames(&text_[at->nameStart], at->nameLength, sectionName.data(),
                                                  sectionName.size()) == 0) {
            found = &*at;
        }
    }
    if (found != nullptr) {
        const TFound value = FindKey(*found, AskedName(key));
        if (value.hasValue)
            return CopiedValue(text_.data() + value.valueStart, value.valueLength, bufferChars);
    }
    // The default up to its first zero unit, without the spaces at its end.
    std::size_t length = std::min(defaultValue.find(L'\0'), defaultValue.size());
    while (length > 1 && defaultValue[length - 1] == L' ') --length;
    return CopiedValue(defaultValue.data(), length, bufferChars);
}

TListText::TFound TListText::FindKey(const TSection& section, const std::wstring& key) const {
    std::wstring folded(key);
    for (wchar_t& c : folded) c = FoldAscii(c);
    const auto cached = found_.find(std::make_pair(section.bodyStart, folded));
    if (cached != found_.end()) return cached->second;

    TFound result;
    std::size_t pos = section.bodyStart;
    while (pos < section.bodyEnd) {
        const TSpan line = NextLine(text_, pos);
        if (line.start == line.end) continue;
        std::size_t equals = line.start;
        while (equals < line.end && text_[equals] != L'=') ++equals;
        const TSpan name = CutAtZero(text_, TrimBlanks(text_, TSpan{line.start, equals}));
        if (CompareNames(&text_[name.start], name.end - name.start, key.data(), key.size()) != 0) continue;
        if (equals < line.end) {
            const TSpan value = CutAtZero(text_, TrimBlanks(text_, TSpan{equals + 1, line.end}));
            result.hasValue = true;
            result.valueStart = static_cast<TPos>(value.start);
            result.valueLength = static_cast<TPos>(value.end - value.start);
        }
        break;
    }
    found_.emplace(std::make_pair(section.bodyStart, std::move(folded)), result);
    return result;
}
