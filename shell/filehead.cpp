#include "filehead.h"

#include <windows.h>

#include "handles.h"

bool ReadFileHead(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& head,
                  std::uint64_t* fileSize) {
    head.clear();
    const UniqueHandle file = FileHandle(CreateFileW(path.c_str(), GENERIC_READ,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(file.get(), &size) != FALSE;
    if (fileSize != nullptr) *fileSize = sized ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    bool ok = sized || fileSize == nullptr;
    // The limits cover the largest directories a file can have (about a megabyte), the
    // files are mostly a few kilobytes: the buffer is only as large as the file, since
    // making and clearing a megabyte costs more than reading the file.
    head.resize(sized && static_cast<std::uint64_t>(size.QuadPart) < limit
                    ? static_cast<std::size_t>(size.QuadPart)
                    : limit);
    std::size_t filled = 0;
    while (ok && filled < head.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), head.data() + filled, static_cast<DWORD>(head.size() - filled), &read,
                      nullptr)) {
            ok = false;
            break;
        }
        if (read == 0) break;
        filled += read;
    }
    head.resize(filled);
    return ok;
}
