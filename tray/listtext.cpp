#include "listtext.h"

#include <algorithm>
#include <cstdint>

#include "traycore.h"
#include "utf.h"

namespace {

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16Mark[] = "\xFF\xFE";

// Where a piece's last character starts when the piece ends before that character does;
// otherwise the piece's size. Cutting there never splits a well-formed character, so the
// pieces are each well-formed exactly when the whole is.
std::size_t CompleteLength(const std::string& piece) {
    const std::size_t size = piece.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(piece[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        // A byte that never starts a character is a character of its own here: wrong
        // at once, whatever follows.
        const std::size_t length = byte >= 0xF5   ? 1
                                   : byte >= 0xF0 ? 4
                                   : byte >= 0xE0 ? 3
                                   : byte >= 0xC2 ? 2
                                                  : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace

void TListEncodingScan::Add(const char* data, std::size_t size) {
    if (head_.size() < 3) head_.append(data, std::min<std::size_t>(3 - head_.size(), size));
    if (!wellFormed_) return;
    std::string piece = pending_;
    piece.append(data, size);
    const std::size_t complete = CompleteLength(piece);
    pending_ = piece.substr(complete);
    piece.resize(complete);
    wellFormed_ = IsUtf8(piece);
    nonAscii_ = nonAscii_ || HasNonAscii(piece);
}

TListEncoding TListEncodingScan::Encoding() const {
    if (StartsWith(head_, kUtf16Mark, 2)) return TListEncoding::Utf16Le;
    if (StartsWith(head_, kUtf8Mark, 3)) return TListEncoding::Utf8Bom;
    // Legacy text with letters outside ASCII is almost never well-formed UTF-8; ASCII
    // alone reads the same either way and stays with the code page as before. A
    // character cut short at the end is not well-formed.
    if (wellFormed_ && pending_.empty() && nonAscii_) return TListEncoding::Utf8;
    return TListEncoding::CodePage;
}

bool TListEncodingScan::Decided() const {
    return StartsWith(head_, kUtf16Mark, 2) || StartsWith(head_, kUtf8Mark, 3) ||
           (head_.size() >= 3 && !wellFormed_);
}

TListEncoding DetectListEncoding(const std::string& bytes) {
    TListEncodingScan scan;
    scan.Add(bytes.data(), bytes.size());
    return scan.Encoding();
}

bool ReadsInMemory(TListEncoding encoding) {
    return encoding == TListEncoding::Utf8 || encoding == TListEncoding::Utf8Bom;
}

std::wstring TextOfUtf8List(const std::string& bytes) {
    return Utf8ToWide(StartsWith(bytes, kUtf8Mark, 3) ? bytes.substr(3) : bytes);
}

TStringArray SectionNamesAsRead(const wchar_t* data, std::size_t length) {
    // Zero units stay zero bytes in UTF-8 and a name cut short stays without its zero,
    // so the names come apart by the same rule as the bytes of the 8-bit function.
    const std::string names = WideToUtf8(std::wstring(data, length));
    return SplitSectionNames(names.data(), names.size());
}

std::string ValueAsRead(const wchar_t* data, std::size_t length, std::size_t bufferChars) {
    if (bufferChars == 0) return std::string();
    if (length > bufferChars - 1) length = bufferChars - 1;
    std::wstring value(data, length);
    const bool filled = length == bufferChars - 1;
    if (filled && !value.empty()) {
        const auto last = static_cast<std::uint32_t>(value.back());
        if (last >= 0xD800 && last <= 0xDBFF) value.pop_back();
    }
    return WideToUtf8(value);
}
