/*
 * Turns result codes into UTF-8 text, and throws that text with the code as an AppError.
 */
#include "comerror.h"

#include <cstdio>

#include "handles.h"
#include "utf.h"

std::string SystemErrorText(HRESULT code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // FormatMessageW allocates this buffer itself, so it needs an owner before the conversion
    // below can throw.
    const UniqueLocalMem<wchar_t> owned(buffer);
    std::string text;
    if (length != 0 && buffer != nullptr) text = WideToUtf8(std::wstring(buffer, length));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    // Without a system text, or with one of only blanks and line breaks, 0x1F would give "Error
    // 0x0000001F".
    if (text.empty()) {
        char fallback[48];
        std::snprintf(fallback, sizeof(fallback), "Error 0x%08lX", static_cast<unsigned long>(code));
        text = fallback;
    }
    return text;
}

void RaiseComError(HRESULT code) { throw AppError(SystemErrorText(code), static_cast<long>(code)); }
