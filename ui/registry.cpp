#include "registry.h"

#include <utility>
#include <vector>

#include "apperror.h"

namespace {

// Reads of a growing value before it counts as unreadable.
constexpr int kReadAttempts = 4;

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

const char* ValueName(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

}  // namespace

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
    CloseKey();
    std::string relative = path;
    if (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
    UniqueKey opened;
    LONG rc;
    if (canCreate) {
        rc = RegCreateKeyExA(RootKey, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr,
                             HandleOut(opened), nullptr);
    } else {
        rc = RegOpenKeyExA(RootKey, relative.c_str(), 0, Access, HandleOut(opened));
    }
    if (rc != ERROR_SUCCESS) return false;
    key_ = std::move(opened);
    return true;
}

void TRegistry::CloseKey() { key_.reset(); }

bool TRegistry::ValueExists(const std::string& name) const {
    TRegDataInfo info;
    return GetDataInfo(name, info);
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) const {
    if (!key_) return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key_.get(), ValueName(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    info.RegData = type;
    info.DataSize = size;
    return true;
}

TRegistry::TReadResult TRegistry::TryReadString(const std::string& name, std::string& text) const {
    TRegDataInfo info;
    if (!GetDataInfo(name, info)) return TReadResult::Missing;
    if (!IsText(info.RegData)) return TReadResult::WrongType;
    std::vector<char> data;
    DWORD type = info.RegData;
    DWORD size = info.DataSize;
    LONG rc = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < kReadAttempts && rc == ERROR_MORE_DATA; ++attempt) {
        // One byte more than the value holds, so that the text always ends in a zero.
        data.assign(static_cast<std::size_t>(size) + 1, '\0');
        size = static_cast<DWORD>(data.size());
        rc = RegQueryValueExA(key_.get(), ValueName(name), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (rc != ERROR_SUCCESS) return TReadResult::Failed;
    if (!IsText(type)) return TReadResult::WrongType;
    text.assign(data.data(), size);
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return TReadResult::Read;
}

std::string TRegistry::ReadString(const std::string& name) const {
    std::string text;
    switch (TryReadString(name, text)) {
        case TReadResult::Read:
            return text;
        case TReadResult::WrongType:
            throw AppError("Invalid data type for '" + name + "'");
        case TReadResult::Missing:
        case TReadResult::Failed:
            break;
    }
    throw AppError("Failed to get data for '" + name + "'");
}

int TRegistry::ReadInteger(const std::string& name) const {
    DWORD type = REG_NONE, value = 0, size = sizeof(value);
    if (!key_ || RegQueryValueExA(key_.get(), ValueName(name), nullptr, &type,
                                  reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        throw AppError("Failed to get data for '" + name + "'");
    if (type != REG_DWORD) throw AppError("Invalid data type for '" + name + "'");
    return static_cast<int>(value);
}
