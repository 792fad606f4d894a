/*
 * Turns whichever string a shell name carries into UTF-16. The two narrow kinds are first cut to a
 * bounded string and then pass through AnsiToWide, while the wide kind is copied and its buffer
 * freed. An unhandled kind or a failed conversion gives the empty string, so a caller can't tell
 * failure from an empty name.
 */
#include "widetext.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "handles.h"
#include "textbytes.h"

namespace {

std::wstring ToWide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    // The explicit size keeps a terminator out of the count, so the result needs no trimming.
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

}  // namespace

std::wstring AnsiToWide(const std::string& text) { return ToWide(text, CP_ACP); }

std::wstring StrRetToWide(STRRET& name, PCUITEMID_CHILD item) {
    switch (name.uType) {
        case STRRET_WSTR: {
            // Nulling the field hands over ownership: a second call finds null and returns empty
            // text instead of freeing twice.
            const UniqueCoTaskMem<wchar_t> wide(std::exchange(name.pOleStr, nullptr));
            return wide ? std::wstring(wide.get()) : std::wstring();
        }
        case STRRET_OFFSET: {
            if (item == nullptr) return std::wstring();
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(item);
            const std::size_t size = ReadLe16(bytes);  // the item's byte count, its own two included
            // Keeps the subtraction below from wrapping: a 10-byte item with offset 4 leaves at
            // most 6 bytes to scan.
            if (name.uOffset >= size) return std::wstring();
            const char* text = reinterpret_cast<const char*>(bytes) + name.uOffset;
            return AnsiToWide(std::string(text, strnlen(text, size - name.uOffset)));
        }
        case STRRET_CSTR:
            return AnsiToWide(std::string(name.cStr, strnlen(name.cStr, sizeof(name.cStr))));
        default:
            return std::wstring();
    }
}
