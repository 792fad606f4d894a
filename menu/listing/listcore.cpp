/*
 * Judges paths and names purely from their text and, for shortcuts, from bytes the caller has
 * already read. Both extension tests go through PathExtension, whose lower-cased result lets them
 * compare with lower-case literals. The narrow and wide LongPathForm share one template, which
 * relies on the same drive-path test as PathRootLength.
 */
#include "listcore.h"

#include <array>

#include "linkfile.h"
#include "textbytes.h"

std::string PathExtension(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string::size_type separator = path.find_last_of("\\:");
    // In "C:\a.b\readme" the dot at 4 lies before the separator at 6, so it belongs to a folder
    // name.
    if (separator != std::string::npos && separator > dot) return std::string();
    return AsciiLowerCase(path.substr(dot));
}

bool HasSystemFileExtension(const std::string& path) {
    static const std::array<const char*, 5> systemExtensions = {".dll", ".sys", ".vxd", ".386", ".drv"};
    const std::string extension = PathExtension(path);
    for (const char* candidate : systemExtensions) {
        if (extension == candidate) return true;
    }
    return false;
}

bool ShortcutMayBeLoaded(const std::string& path, const std::uint8_t* head, std::size_t size) {
    // Either sign is enough to require the list check: a renamed shortcut is caught by its header,
    // a ".LNK" file by its name.
    if (PathExtension(path) != ".lnk" && !StartsLikeLinkFile(head, size)) return true;
    return LinkFileListFillsSection(head, size);
}

namespace {

template <class Char>
bool IsDrivePath(const std::basic_string<Char>& path) {
    return path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

template <class Char>
std::basic_string<Char> Widened(const char* ascii) {
    std::basic_string<Char> text;
    for (; *ascii != 0; ++ascii) text.push_back(static_cast<Char>(*ascii));
    return text;
}

template <class Char>
std::basic_string<Char> LongPathFormOf(const std::basic_string<Char>& path) {
    const std::basic_string<Char> prefix = Widened<Char>("\\\\?\\");
    // This test must precede the network one, since the prefix itself begins with two backslashes
    // and would otherwise gain "UNC".
    if (path.compare(0, 4, prefix) == 0) return path;
    if (IsDrivePath(path)) return prefix + path;
    if (path.compare(0, 2, Widened<Char>("\\\\")) == 0) return Widened<Char>("\\\\?\\UNC\\") + path.substr(2);
    return path;
}

}  // namespace

std::string LongPathForm(const std::string& path) { return LongPathFormOf(path); }

std::wstring LongPathForm(const std::wstring& path) { return LongPathFormOf(path); }

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    // A drive root such as "C:\" already ends in the separator; an empty folder leaves the name
    // relative.
    if (folder.empty() || folder.back() == L'\\') return folder + name;
    return folder + L'\\' + name;
}

std::size_t PathRootLength(const std::wstring& path) {
    if (IsDrivePath(path)) return 3;
    // Not a network path, or one of the forms that name no share ("\\?\", "\\.\").
    if (path.compare(0, 2, L"\\\\") != 0 || path.size() < 3 || path[2] == L'?' || path[2] == L'.') return 0;
    // "\\server\share\": the server's name, then the share's, each at least one character.
    const std::wstring::size_type server = path.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return 0;
    const std::wstring::size_type share = path.find(L'\\', server + 1);
    if (share == server + 1) return 0;
    // For "\\srv\pub\x" server is 5 and share is 9, giving 10, so the root keeps its closing
    // backslash.
    return share == std::wstring::npos ? path.size() : share + 1;
}

bool IsOwnEnumerationEntry(const std::wstring& name, std::uint32_t attributes, bool includeHidden) {
    // The dot entries are refused before includeHidden is considered, so showing hidden items
    // can't bring them back.
    if (name.empty() || name == L"." || name == L"..") return false;
    return includeHidden || (attributes & kHiddenFileAttribute) == 0;
}
