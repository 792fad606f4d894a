#include "cfile.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "apperror.h"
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

// False when the file that the icon reader would open for path is an icon file with a
// damaged directory. The reader finds a bare name through the search order, so the file
// is looked up the same way; one that can't be found or read is left to the reader,
// which fails on it by itself. Program and library files are not judged here.
bool IconSourceIsSound(const std::string& path) {
    const std::string found = SearchProgram(path, MAX_PATH);
    std::vector<std::uint8_t> head;
    std::uint64_t size = 0;
    if (!ReadFileHead(Utf8ToWide(found.empty() ? path : found), kIconCheckBytes, head, &size)) return true;
    if (!StartsLikeIconFile(head.data(), head.size())) return true;
    return IconFileDirectoryIsSound(head.data(), head.size(), size);
}

}  // namespace

HICON ExtractSmallIcon(const std::string& path, int index) {
    if (path.empty()) return nullptr;
    const int size = TrayIconSize();
    if (size != GetSystemMetrics(SM_CXSMICON)) return ExtractIconOfSize(path, index, size);
    // The reader trusts an icon file's directory and faults on a count or an offset
    // that points past the file's end: such a file gives no icon.
    if (!IconSourceIsSound(path)) return nullptr;
    HICON small = nullptr;
    // Only the small icon is wanted; asking for no large one leaves nothing to destroy.
    ExtractIconExW(Utf8ToWide(path).c_str(), index, nullptr, &small, 1);
    return small;
}

HICON ExtractIconOfSize(const std::string& path, int index, int size) {
    if (path.empty() || size <= 0 || size > 0xFFFF) return nullptr;
    // The same reader, the same trust in an icon file's directory.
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
    SHFILEINFOW info{};
    const UINT flags = SHGFI_ICON | (smallIcon ? SHGFI_SMALLICON : SHGFI_LARGEICON);
    SHGetFileInfoW(Utf8ToWide(path).c_str(), 0, &info, sizeof(info), flags);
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
