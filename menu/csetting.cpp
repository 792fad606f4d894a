/*
 * Reads string and integer values through one key handle, which OpenKey obtains and CloseKey or
 * the destructor releases. Without an open key ValueExists answers false, while the two readers
 * throw AppError. OpenSettingsKey sets root and path, then leaves the rest to OpenKey.
 */
#include "csetting.h"

#include <vector>

#include "apperror.h"

bool TRegKey::OpenKey(const std::string& path, bool canCreate) {
    // Closing first means that a failed open leaves no key open, rather than the previous one.
    CloseKey();
    std::string relative = path;
    // The registry calls expect a subkey path without a leading backslash; just one is removed.
    if (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
    HKEY opened = nullptr;
    LONG rc;
    if (canCreate) {
        rc = RegCreateKeyExA(RootKey, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr,
                             &opened, nullptr);
    } else {
        rc = RegOpenKeyExA(RootKey, relative.c_str(), 0, Access, &opened);
    }
    if (rc != ERROR_SUCCESS) return false;
    key_ = opened;
    return true;
}

void TRegKey::CloseKey() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

bool TRegKey::ValueExists(const std::string& name) const {
    if (key_ == nullptr) return false;
    return RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string TRegKey::ReadString(const std::string& name) const {
    DWORD type = REG_NONE, size = 0;
    if (key_ == nullptr || RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        throw AppError("Failed to get data for '" + name + "'");
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError("Invalid data type for '" + name + "'");
    // The value may change between the two calls: ask again while the buffer is too small.
    std::vector<char> data;
    LONG rc;
    do {
        // The extra byte keeps the buffer non-empty even for a value of size 0. After
        // ERROR_MORE_DATA size holds the length needed, so the next round grows to fit.
        data.resize(size + 1);
        size = static_cast<DWORD>(data.size());
        rc = RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (rc == ERROR_MORE_DATA);
    if (rc != ERROR_SUCCESS) throw AppError("Failed to get data for '" + name + "'");
    // The type is checked again because the value may have been replaced since the first call.
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw AppError("Invalid data type for '" + name + "'");
    // Stored strings need not end with a zero; the text ends at the first one.
    std::string text(data.data(), size);
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

int TRegKey::ReadInteger(const std::string& name) const {
    // size goes in as 4, so longer data fails with ERROR_MORE_DATA before its type is looked at.
    DWORD type = REG_NONE, value = 0, size = sizeof(value);
    if (key_ == nullptr ||
        RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
        throw AppError("Failed to get data for '" + name + "'");
    if (type != REG_DWORD) throw AppError("Invalid data type for '" + name + "'");
    return static_cast<int>(value);
}

bool OpenSettingsKey(TRegKey& registry, const std::string& appKey, const std::string& subKey, bool canCreate) {
    registry.RootKey = HKEY_CURRENT_USER;
    std::string path = "\\Software\\Orrinwick Software\\" + appKey;
    if (!subKey.empty()) path += "\\" + subKey;
    return registry.OpenKey(path, canCreate);
}
