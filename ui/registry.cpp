/*
 * Reads values through the one key that OpenKey leaves in key_; with no key open, the reads report
 * a missing value or raise AppError. TryReadString takes type and size from GetDataInfo, then
 * reads into a buffer of that size, and ReadString turns its result into text or an error.
 * ReadInteger needs no size query, since it reads straight into four bytes.
 */
#include "registry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "apperror.h"
#include "utf.h"

namespace {

// Reads of a growing value before it counts as unreadable.
constexpr int kReadAttempts = 4;

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A value name as the wide calls take it: null for the key's default value.
class TValueName {
public:
    explicit TValueName(const std::string& name) : wide_(Utf8ToWide(name)) {}
    // The pointer is into wide_, so it holds only while this object lives; a temporary in a call's
    // arguments lasts until that call returns.
    operator LPCWSTR() const { return wide_.empty() ? nullptr : wide_.c_str(); }

private:
    std::wstring wide_;
};

}  // namespace

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
    // The old key goes even when the new one can't be opened: after a false return no key is open.
    CloseKey();
    std::string relative = path;
    if (!relative.empty() && relative[0] == '\\') relative.erase(0, 1);
    const std::wstring wide = Utf8ToWide(relative);
    UniqueKey opened;
    LONG rc;
    if (canCreate) {
        rc = RegCreateKeyExW(RootKey, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, Access, nullptr,
                             HandleOut(opened), nullptr);
    } else {
        rc = RegOpenKeyExW(RootKey, wide.c_str(), 0, Access, HandleOut(opened));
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
    if (RegQueryValueExW(key_.get(), TValueName(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    info.RegData = type;
    info.DataSize = size;
    return true;
}

TRegistry::TReadResult TRegistry::TryReadString(const std::string& name, std::string& text) const {
    TRegDataInfo info;
    if (!GetDataInfo(name, info)) return TReadResult::Missing;
    if (!IsText(info.RegData)) return TReadResult::WrongType;
    const TValueName valueName(name);
    std::vector<wchar_t> data;
    DWORD type = info.RegData;
    DWORD size = info.DataSize;
    // Set so that the loop runs at least once.
    LONG rc = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < kReadAttempts && rc == ERROR_MORE_DATA; ++attempt) {
        // The text is UTF-16 in bytes: room for every unit the value holds (a last odd
        // byte included) and one zero more, so that the text always ends in a zero.
        data.assign(static_cast<std::size_t>(size) / sizeof(wchar_t) + 2, L'\0');
        // For a stored size of 7 bytes the buffer has 7 / 2 + 2 = 5 units, so 10 bytes are
        // offered. On ERROR_MORE_DATA the call puts the size it needs here, and the next round
        // allocates from that.
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        rc = RegQueryValueExW(key_.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                              &size);
    }
    if (rc != ERROR_SUCCESS) return TReadResult::Failed;
    // The type is checked again because the value may have been replaced since GetDataInfo saw it.
    if (!IsText(type)) return TReadResult::WrongType;
    // Whole units only (a last odd byte is no character), up to the first zero.
    std::wstring wide(data.data(), std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
    // "ab" stored with its zero is 6 bytes, so 3 units, cut here to 2. Stored without a zero, it
    // is 2 units and stays whole.
    const std::size_t end = wide.find(L'\0');
    if (end != std::wstring::npos) wide.resize(end);
    text = WideToUtf8(wide);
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
    // The size check comes before the type check: a REG_SZ "12" with its zero takes 6 bytes and
    // fails here, while "1" takes 4, fits, and is turned down for its type below.
    if (!key_ || RegQueryValueExW(key_.get(), TValueName(name), nullptr, &type,
                                  reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        throw AppError("Failed to get data for '" + name + "'");
    if (type != REG_DWORD) throw AppError("Invalid data type for '" + name + "'");
    // Values above 0x7FFFFFFF come out negative: 0xFFFFFFFF gives -1.
    return static_cast<int>(value);
}
