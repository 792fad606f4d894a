#pragma once
// The settings key of the programs under HKEY_CURRENT_USER and a small registry reader.
#include <windows.h>

#include <string>

// A registry object: one root key and at most one open key, read only. Reading a value
// of the wrong type raises AppError with the text the user sees.
class TRegKey {
public:
    TRegKey() = default;
    ~TRegKey() { CloseKey(); }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    // Access right used to open keys. Reading is all the programs do.
    REGSAM Access = KEY_READ;

    // Opens path below RootKey (a leading "\" is allowed), creating it when canCreate.
    // Any key open before is closed first.
    bool OpenKey(const std::string& path, bool canCreate);
    void CloseKey();
    HKEY CurrentKey() const { return key_; }

    bool ValueExists(const std::string& name) const;
    // REG_SZ or REG_EXPAND_SZ (not expanded); otherwise "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name) const;
    // REG_DWORD. Data longer than 4 bytes: "Failed to get data for '<name>'"; any other
    // type: "Invalid data type for '<name>'".
    int ReadInteger(const std::string& name) const;

private:
    HKEY key_ = nullptr;
};

// Opens "\Software\Orrinwick Software\<appKey>[\<subKey>]" under HKEY_CURRENT_USER in
// registry, creating it only when canCreate; returns whether the key is open.
bool OpenSettingsKey(TRegKey& registry, const std::string& appKey, const std::string& subKey, bool canCreate);
