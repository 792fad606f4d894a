#include "devicename.h"

#include <array>
#include <cstddef>
#include <vector>

#include "textbytes.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The digit after COM or LPT: "1" to "9", or the UTF-8 of a superscript one, two or
// three (U+00B9, U+00B2, U+00B3).
bool IsPortNumber(const std::string& text) {
    if (text.size() == 1) return text[0] >= '1' && text[0] <= '9';
    return text.size() == 2 && text[0] == '\xC2' &&
           (text[1] == '\xB9' || text[1] == '\xB2' || text[1] == '\xB3');
}

// The drive of a path such as "C:\x" or "C:x": two characters, a letter and a colon.
bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && AsciiLower(path[0]) >= 'a' && AsciiLower(path[0]) <= 'z';
}

// The last component that the system opens for path: components split at separators,
// "." dropped, ".." removing the one before, empty ones (doubled or final separators)
// skipped. Empty when nothing is left.
std::string LastComponent(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = HasDrive(path) ? 2 : 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts.empty() ? std::string() : parts.back();
}

bool StartsWithPrefix(const std::string& path, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= path.size()) return false;
        const bool same = prefix[i] == '\\' ? IsSeparator(path[i]) : path[i] == prefix[i];
        if (!same) return false;
    }
    return true;
}

}  // namespace

bool IsDeviceName(const std::string& name) {
    std::size_t end = name.find_first_of(".:");
    if (end == std::string::npos) end = name.size();
    while (end > 0 && name[end - 1] == ' ') --end;
    const std::string stem = name.substr(0, end);
    static const std::array<const char*, 6> kFixed = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* fixed : kFixed) {
        if (AsciiSameTextNoCase(stem, fixed)) return true;
    }
    return (AsciiStartsWithNoCase(stem, "com") || AsciiStartsWithNoCase(stem, "lpt")) &&
           IsPortNumber(stem.substr(3));
}

bool NamesDevice(const std::string& path) {
    // The device namespace: "\\.\" names devices only; "\\?\" and "\??\" hand the rest to
    // the system as it stands, which is a file only after a drive or "UNC\".
    if (StartsWithPrefix(path, "\\\\.\\")) return true;
    if (StartsWithPrefix(path, "\\\\?\\") || StartsWithPrefix(path, "\\??\\")) {
        const std::string rest = path.substr(4);
        const bool drivePath = HasDrive(rest) && rest.size() >= 3 && IsSeparator(rest[2]);
        const bool networkPath =
            AsciiStartsWithNoCase(rest, "unc") && rest.size() >= 4 && IsSeparator(rest[3]);
        if (!drivePath && !networkPath) return true;
        return IsDeviceName(LastComponent(rest));
    }
    return IsDeviceName(LastComponent(path));
}
