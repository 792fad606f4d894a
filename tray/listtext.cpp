#include "listtext.h"

#include <cstdint>

#include "traycore.h"
#include "utf.h"

namespace {

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

}  // namespace

TListEncoding DetectListEncoding(const std::string& bytes) {
    if (StartsWith(bytes, "\xFF\xFE", 2)) return TListEncoding::Utf16Le;
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) return TListEncoding::Utf8Bom;
    // Legacy text with letters outside ASCII is almost never well-formed UTF-8; ASCII
    // alone reads the same either way and stays with the code page as before.
    if (HasNonAscii(bytes) && IsUtf8(bytes)) return TListEncoding::Utf8;
    return TListEncoding::CodePage;
}

bool NeedsUtf16Copy(TListEncoding encoding) {
    return encoding == TListEncoding::Utf8 || encoding == TListEncoding::Utf8Bom;
}

std::string Utf16CopyOfUtf8(const std::string& bytes) {
    const std::size_t start = StartsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    const std::wstring text = Utf8ToWide(bytes.substr(start));
    std::string copy = "\xFF\xFE";
    copy.reserve(2 + 2 * text.size());
    for (const wchar_t c : text) {
        const auto unit = static_cast<std::uint32_t>(c);
        copy += static_cast<char>(unit & 0xFF);
        copy += static_cast<char>((unit >> 8) & 0xFF);
    }
    return copy;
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
