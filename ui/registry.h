#pragma once
// The registry object of both programs: one root key and at most one open key. The
// programs only read; each reports a bad value with its own texts (ReadString and
// ReadInteger raise the texts larkspin shows; TryReadString raises nothing). Key paths,
// value names and texts are UTF-8; the registry is read through its wide calls.
#include <windows.h>

#include <string>

#include "handles.h"

// The type (REG_*) and size in bytes of a stored value (a text's size is that of its
// UTF-16 form).
struct TRegDataInfo {
    DWORD RegData = REG_NONE;
    DWORD DataSize = 0;
};

class TRegistry {
public:
    TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    // Access right used to open keys. Reading is all the programs do.
    REGSAM Access = KEY_READ;

    // Opens path below RootKey (a leading "\" is allowed), creating it when canCreate.
    // Any key open before is closed first.
    bool OpenKey(const std::string& path, bool canCreate);
    void CloseKey();
    HKEY CurrentKey() const { return key_.get(); }

    // Value names: the empty name is the key's default value.
    bool ValueExists(const std::string& name) const;
    // False when the value is missing or no key is open.
    bool GetDataInfo(const std::string& name, TRegDataInfo& info) const;

    enum class TReadResult {
        Read,       // text holds the value
        Missing,    // no such value, or no key open
        WrongType,  // neither REG_SZ nor REG_EXPAND_SZ
        Failed,     // there, but it could not be read
    };
    // A REG_SZ or REG_EXPAND_SZ value, not expanded, as text up to its first zero (a
    // stored string need not end with one). The value may change between the query of
    // its size and the read: it is read again, a few times at most, while it grows.
    TReadResult TryReadString(const std::string& name, std::string& text) const;

    // TryReadString, raising AppError "Invalid data type for '<name>'" for another type
    // and "Failed to get data for '<name>'" when the value is missing or unreadable.
    std::string ReadString(const std::string& name) const;
    // REG_DWORD. Data longer than 4 bytes: "Failed to get data for '<name>'"; any other
    // type: "Invalid data type for '<name>'".
    int ReadInteger(const std::string& name) const;

private:
    UniqueKey key_;
};
