#include "cfile.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "apperror.h"
#include "devicename.h"
#include "filehead.h"
#include "handles.h"
#include "iconfile.h"
#include "quotedinput.h"
#include "registry.h"
#include "trayicon.h"
#include "utf.h"

namespace {

const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// The search starts with room for 256 characters and grows when the result needs more.
constexpr std::size_t kSearchBufferChars = 256;

// The default value of the open key as text: empty when it is missing, empty (whatever
// its type) or unreadable. keyName is the key (below HKEY_LOCAL_MACHINE) as an error
// text names it.
std::string ReadDefaultText(const TRegistry& registry, const std::string& keyName) {
    TRegDataInfo info;
    if (!registry.GetDataInfo("", info) || info.DataSize == 0) return std::string();
    std::string text;
    switch (registry.TryReadString("", text)) {
        case TRegistry::TReadResult::Read:
            return text;
        case TRegistry::TReadResult::WrongType:
            throw AppError("Invalid data type for the default value of HKEY_LOCAL_MACHINE\\" + keyName);
        case TRegistry::TReadResult::Missing:
        case TRegistry::TReadResult::Failed:
            break;
    }
    return std::string();
}

// False when the file that the icon reader would open for path must not reach it:
// - a device's name or no file on a disk (a pipe, a FIFO): the reader's read would wait;
// - an icon file whose directory, or a program or library (whatever its extension)
//   whose resource tree, points past the file: the reader trusts them and faults.
// The reader finds a bare name through the search order, so the file is looked up the
// same way; one that can't be found or opened is left to the reader, which fails on it
// by itself. Other files are not judged here.
bool IconSourceIsSound(const std::string& path) {
    if (NamesDevice(path)) return false;
    const std::string found = SearchProgram(path, MAX_PATH);
    TFileKind kind = TFileKind::Missing;
    const UniqueHandle file = OpenDiskFile(Utf8ToWide(found.empty() ? path : found), &kind);
    if (kind == TFileKind::Missing) return true;
    if (!file) return false;
    std::vector<std::uint8_t> head;
    std::uint64_t size = 0;
    if (!ReadFileHead(file.get(), kIconCheckBytes, head, &size)) return false;
    if (StartsLikeIconFile(head.data(), head.size()))
        return IconFileDirectoryIsSound(head.data(), head.size(), size);
    if (StartsLikeProgramFile(head.data(), head.size())) {
        return ProgramResourcesAreSound(size,
                                        [&file](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
                                            return ReadFileAt(file.get(), offset, count, out);
                                        });
    }
    return true;
}

}  // namespace

HICON ExtractSmallIcon(const std::string& path, int index) {
    if (path.empty()) return nullptr;
    const int size = TrayIconSize();
    if (size != GetSystemMetrics(SM_CXSMICON)) return ExtractIconOfSize(path, index, size);
    // A device, a damaged icon file or a damaged program gives no icon.
    if (!IconSourceIsSound(path)) return nullptr;
    HICON small = nullptr;
    // Only the small icon is wanted; asking for no large one leaves nothing to destroy.
    ExtractIconExW(Utf8ToWide(path).c_str(), index, nullptr, &small, 1);
    return small;
}

HICON ExtractIconOfSize(const std::string& path, int index, int size) {
    if (path.empty() || size <= 0 || size > 0xFFFF) return nullptr;
    // The same reader, the same trust in what it reads.
    if (!IconSourceIsSound(path)) return nullptr;
    UniqueIcon large;
    UniqueIcon small;
    const UINT sizes = static_cast<UINT>(size) | (static_cast<UINT>(size) << 16);
    // S_FALSE: the file has no icon at index; whatever was made goes with its owner.
    const HRESULT hr =
        SHDefExtractIconW(Utf8ToWide(path).c_str(), index, 0, HandleOut(large), HandleOut(small), sizes);
    return hr == S_OK ? large.release() : nullptr;
}

bool ShellSmallIconsFitTray() { return TrayIconSize() <= GetSystemMetrics(SM_CXSMICON); }

HICON GetPathIcon(const std::string& path, bool smallIcon) {
    // The shell opens the file to find its icon: never a device or what is no file or
    // folder on a disk, where its read would wait.
    const std::wstring widePath = Utf8ToWide(path);
    if (FileKindAt(widePath) == TFileKind::Other) return nullptr;
    SHFILEINFOW info{};
    const UINT flags = SHGFI_ICON | (smallIcon ? SHGFI_SMALLICON : SHGFI_LARGEICON);
    SHGetFileInfoW(widePath.c_str(), 0, &info, sizeof(info), flags);
    return info.hIcon;
}

std::string SearchProgram(const std::string& name, std::size_t bufferChars) {
    // A path may be longer than MAX_PATH; when the buffer is too small the call reports
    // the size it needs, and we ask again. A result that still does not fit is no path.
    const std::wstring wideName = Utf8ToWide(name);
    std::vector<wchar_t> buffer(bufferChars > 0 ? bufferChars : 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        LPWSTR filePart = nullptr;
        const DWORD length = SearchPathW(nullptr, wideName.c_str(), nullptr,
                                         static_cast<DWORD>(buffer.size()), buffer.data(), &filePart);
        if (length == 0) break;
        if (length < buffer.size()) return WideToUtf8(std::wstring(buffer.data(), length));
        buffer.assign(static_cast<std::size_t>(length) + 1, L'\0');
    }
    return std::string();
}

std::string FindProgram(const std::string& name) {
    std::string found = SearchProgram(name, kSearchBufferChars);
    if (!found.empty()) return found;

    const std::string keyName = kAppPathsKey + name;
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    // Reading needs no more than read access: wider rights fail for ordinary users.
    registry.Access = KEY_READ;
    if (!registry.OpenKey(keyName, false)) return std::string();
    // The name comes from the list file: an error text quotes a bounded piece of it.
    return ReadDefaultText(registry, kAppPathsKey + QuotedInput(name));
}
