/*
 * Opens a path for reading only when it leads to a disk, and reads from open files at explicit
 * offsets. Both openers share one helper, which judges the name before CreateFileW and the
 * handle's type after it, so a caller gets either a disk handle or an empty one. The readers put
 * the position into a fresh OVERLAPPED for each read, so they do not depend on where the file
 * pointer stands.
 */
#include "filehead.h"

#include <algorithm>

#include "devicename.h"
#include "utf.h"

namespace {

// flags: FILE_FLAG_BACKUP_SEMANTICS opens a folder too.
UniqueHandle OpenOnDisk(const std::wstring& path, DWORD flags, TFileKind* kind) {
    TFileKind found = TFileKind::Other;
    UniqueHandle file;
    if (!NamesDevice(WideToUtf8(path))) {
        file = FileHandle(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, flags, nullptr));
        // Every failure to open counts as Missing, a refused access or a sharing conflict
        // included.
        if (!file) {
            found = TFileKind::Missing;
        } else if (GetFileType(file.get()) == FILE_TYPE_DISK) {
            found = TFileKind::Disk;
        } else {
            file.reset();
        }
    }
    if (kind != nullptr) *kind = found;
    return file;
}

}  // namespace

UniqueHandle OpenDiskFile(const std::wstring& path, TFileKind* kind) {
    return OpenOnDisk(path, FILE_ATTRIBUTE_NORMAL, kind);
}

TFileKind FileKindAt(const std::wstring& path) {
    TFileKind kind = TFileKind::Other;
    // A folder is told from a device too.
    OpenOnDisk(path, FILE_FLAG_BACKUP_SEMANTICS, &kind);
    return kind;
}

bool ReadFileAt(HANDLE file, std::uint64_t offset, std::size_t size, std::uint8_t* out) {
    std::size_t done = 0;
    while (done < size) {
        // A synchronous handle reads at the offset the structure names.
        OVERLAPPED at{};
        const std::uint64_t position = offset + done;
        // The 64-bit position is split in two: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // At most 16 MiB per call keeps the count within a DWORD: 40 MiB is read as 16, 16 and 8.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 24));
        DWORD got = 0;
        // A read of nothing means the file ended early; without this test the loop would never
        // finish. out may then be partly filled.
        if (!ReadFile(file, out + done, want, &got, &at) || got == 0) return false;
        done += got;
    }
    return true;
}

bool OpenFileSize(HANDLE file, std::uint64_t& size) {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(file, &value) || value.QuadPart < 0) return false;
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

bool ReadFileHead(HANDLE file, std::size_t limit, std::vector<std::uint8_t>& head, std::uint64_t* fileSize) {
    head.clear();
    std::uint64_t size = 0;
    if (!OpenFileSize(file, size)) return false;
    if (fileSize != nullptr) *fileSize = size;
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, size)));
    // A file that became shorter since its size was asked is read as far as it goes.
    std::size_t filled = 0;
    while (filled < head.size()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(filled);
        DWORD read = 0;
        if (!ReadFile(file, head.data() + filled, static_cast<DWORD>(head.size() - filled), &read, &at)) {
            head.clear();
            return false;
        }
        if (read == 0) break;
        filled += read;
    }
    // Cuts off the zeros that were never overwritten: 4096 bytes expected and 1000 read leave
    // 1000.
    head.resize(filled);
    return true;
}

bool ReadFileHead(const std::wstring& path, std::size_t limit, std::vector<std::uint8_t>& head,
                  std::uint64_t* fileSize) {
    head.clear();
    const UniqueHandle file = OpenDiskFile(path);
    return file && ReadFileHead(file.get(), limit, head, fileSize);
}
