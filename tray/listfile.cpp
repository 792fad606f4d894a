#include "listfile.h"

#include <windows.h>

#include <vector>

#include "apperror.h"
#include "filehead.h"
#include "handles.h"
#include "quotedinput.h"
#include "utf.h"

namespace {

// Pieces in which a file too large to hold is looked through for its encoding.
constexpr DWORD kScanPieceBytes = 1 << 20;

// Reads as much of the file as fits in bytes, from where the file stands; false when a
// read fails. bytes ends where the file does, should it have become shorter.
bool ReadInto(HANDLE file, std::string& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t left = bytes.size() - filled;
        const DWORD piece = left < kScanPieceBytes ? static_cast<DWORD>(left) : kScanPieceBytes;
        DWORD read = 0;
        if (!ReadFile(file, &bytes[filled], piece, &read, nullptr)) return false;
        if (read == 0) break;
        filled += read;
    }
    bytes.resize(filled);
    return true;
}

// Drops the system's cached copy of a profile file. (Wine reports failure here although
// it flushes; the result says nothing we need.)
void FlushProfileCache(const std::wstring& path) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

[[noreturn]] void CannotOpen(const std::string& path) {
    throw AppError("Cannot open file " + QuotedPath(path));
}

[[noreturn]] void CannotRead(const std::string& path) {
    throw AppError("Cannot read file " + QuotedPath(path));
}

}  // namespace

TListFile::TListFile(const std::string& path) : path_(Utf8ToWide(path)) {
    // A device's name, a device or a pipe under the list's name is no list (it is never
    // read: a read could wait for ever); neither is a folder.
    TFileKind kind = TFileKind::Other;
    const UniqueHandle file = OpenDiskFile(path_, &kind);
    if (!file) {
        const DWORD error = GetLastError();
        if (kind != TFileKind::Missing || (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)) {
            CannotOpen(path);
        }
        FlushProfileCache(path_);  // missing: no sections, as the profile functions find it
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CannotOpen(path);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) CannotRead(path);

    if (size.QuadPart <= kMaxInMemoryListBytes) {
        std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
        if (!ReadInto(file.get(), bytes)) CannotRead(path);
        encoding_ = DetectListEncoding(bytes);
        if (::ReadsInMemory(encoding_)) {
            text_ = std::make_unique<const TListText>(TextOfUtf8List(bytes));
            return;
        }
    } else {
        // Too large to hold: looked through piece by piece, as far as it takes to know.
        TListEncodingScan scan;
        std::string piece(kScanPieceBytes, '\0');
        do {
            piece.resize(kScanPieceBytes);
            if (!ReadInto(file.get(), piece)) CannotRead(path);
            scan.Add(piece.data(), piece.size());
        } while (piece.size() == kScanPieceBytes && !scan.Decided());
        encoding_ = scan.Encoding();
        if (::ReadsInMemory(encoding_)) {
            throw AppError("Cannot read file " + QuotedPath(path) + " as UTF-8: it is larger than " +
                           std::to_string(kMaxInMemoryListBytes >> 20) + " MB");
        }
    }
    FlushProfileCache(path_);
}

TStringArray TListFile::ReadSections() const {
    if (text_) {
        const std::wstring names = text_->SectionNames(kListSectionNamesChars);
        return SectionNamesAsRead(names.data(), names.size());
    }
    std::vector<wchar_t> buffer(kListSectionNamesChars);
    const DWORD length = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path_.c_str());
    return SectionNamesAsRead(buffer.data(), length < buffer.size() ? length : buffer.size());
}

std::string TListFile::ReadString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    if (text_) {
        const std::wstring value =
            text_->Value(Utf8ToWide(section), Utf8ToWide(key), Utf8ToWide(defaultValue), kListValueChars);
        return ValueAsRead(value.data(), value.size(), kListValueChars);
    }
    std::vector<wchar_t> buffer(kListValueChars);
    const DWORD length = GetPrivateProfileStringW(Utf8ToWide(section).c_str(), Utf8ToWide(key).c_str(),
                                                  Utf8ToWide(defaultValue).c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path_.c_str());
    return ValueAsRead(buffer.data(), length, buffer.size());
}
