/*
 * Prepares the settings the banner tests read and turns the finished bitmap back into comparable
 * pixels. The typed setters all go through one function that creates the key when needed and
 * throws on failure, so a test stops before it runs on incomplete settings. The key is shared by
 * all tests of the user's account, so it has to be cleared between them.
 */
#pragma once
// Registry values and pixel access for the banner tests under Wine.
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "banner.h"

namespace bannertest {

constexpr const char* kSettingsPath = "Software\\Orrinwick Software\\Larkspin";

// The result is ignored, so a missing key is no error.
inline void DeleteSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsPath); }

inline void SetValue(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot create the settings key");
    const LONG rc = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the result is checked, so that the throw below does not leak the handle.
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) throw std::runtime_error(std::string("cannot set ") + name);
}
inline void SetString(const char* name, const std::string& text, DWORD type = REG_SZ) {
    // The size includes the terminating zero, as the registry expects for strings: "abc" is stored
    // as 4 bytes.
    SetValue(name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
inline void SetDword(const char* name, DWORD value) { SetValue(name, REG_DWORD, &value, sizeof(value)); }
inline void SetBinary(const char* name, const std::vector<std::uint8_t>& bytes) {
    SetValue(name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Pixels of a 32-bit top-down DIB section as 0x00RRGGBB.
struct DibPixels {
    int width = 0, height = 0;
    // Points into the bitmap's own memory, so it is valid only while the bitmap exists; stays null
    // without a DIB section.
    const std::uint32_t* bits = nullptr;
    explicit DibPixels(HBITMAP bitmap) {
        DIBSECTION ds{};
        // For a bitmap that is no DIB section the call fills only the smaller BITMAP part and
        // returns that size, so the comparison fails.
        if (bitmap != nullptr && GetObjectA(bitmap, sizeof(ds), &ds) == sizeof(ds)) {
            width = ds.dsBm.bmWidth;
            height = ds.dsBm.bmHeight;
            bits = static_cast<const std::uint32_t*>(ds.dsBm.bmBits);
        }
    }
    std::uint32_t At(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

// 0x00RRGGBB of a COLORREF (0x00BBGGRR).
inline std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace bannertest
