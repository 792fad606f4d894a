#include "listfile.h"

#include <windows.h>

#include <vector>

#include "handles.h"
#include "utf.h"

namespace {

// A list file is a few kilobytes; one beyond this is not looked into and is read as the
// system reads it.
constexpr LONGLONG kMaxInspectedBytes = 64LL << 20;

UniqueHandle OpenFile(const std::wstring& path, DWORD access, DWORD creation, DWORD attributes) {
    return FileHandle(CreateFileW(path.c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, creation,
                                  attributes, nullptr));
}

// The whole file; false when it can't be opened, is too large or can't be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    const UniqueHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxInspectedBytes) return false;
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), &bytes[filled], static_cast<DWORD>(bytes.size() - filled), &read,
                      nullptr)) {
            return false;
        }
        if (read == 0) break;  // the file became shorter while we read it
        filled += read;
    }
    bytes.resize(filled);
    return true;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    const UniqueHandle file = OpenFile(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY);
    if (!file) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// A new file in the user's temporary folder holding bytes; its path, or empty when it
// can't be made (nothing is left behind then).
std::wstring MakeTemporaryFile(const std::string& bytes) {
    std::vector<wchar_t> folder(MAX_PATH + 1);
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length >= folder.size()) return std::wstring();
    std::vector<wchar_t> name(MAX_PATH + 1);
    if (GetTempFileNameW(folder.data(), L"nbk", 0, name.data()) == 0) return std::wstring();
    const std::wstring path(name.data());
    if (!WriteWholeFile(path, bytes)) {
        DeleteFileW(path.c_str());
        return std::wstring();
    }
    return path;
}

// Drops the system's cached copy of a profile file. (Wine reports failure here although
// it flushes; the result says nothing we need.)
void FlushProfileCache(const std::wstring& path) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

}  // namespace

TListFile::TListFile(const std::string& path) : source_(Utf8ToWide(path)) {
    FlushProfileCache(source_);
    std::string bytes;
    if (!ReadWholeFile(source_, bytes)) return;  // missing or unreadable: as the system finds it
    encoding_ = DetectListEncoding(bytes);
    if (!NeedsUtf16Copy(encoding_)) return;
    copy_ = MakeTemporaryFile(Utf16CopyOfUtf8(bytes));
    if (copy_.empty()) return;
    FlushProfileCache(copy_);  // a temporary name may have been used before
    source_ = copy_;
}

TListFile::~TListFile() {
    if (copy_.empty()) return;
    FlushProfileCache(copy_);
    DeleteFileW(copy_.c_str());
}

TStringArray TListFile::ReadSections() const {
    std::vector<wchar_t> buffer(kListSectionNamesChars);
    const DWORD length = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), source_.c_str());
    return SectionNamesAsRead(buffer.data(), length < buffer.size() ? length : buffer.size());
}

std::string TListFile::ReadString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    std::vector<wchar_t> buffer(kListValueChars);
    const DWORD length = GetPrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(),
                                                  Utf8ToWide(defaultValue).c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), source_.c_str());
    return ValueAsRead(buffer.data(), length, buffer.size());
}
