#include "listcore.h"

#include <array>

#include "linkfile.h"
#include "textbytes.h"

std::string PathExtension(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    const std::string::size_type separator = path.find_last_of("\\:");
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
    if (PathExtension(path) != ".lnk" && !StartsLikeLinkFile(head, size)) return true;
    return LinkFileListFillsSection(head, size);
}

std::string LongPathForm(const std::string& path) {
    if (path.compare(0, 4, "\\\\?\\") == 0) return path;
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) return "\\\\?\\" + path;
    if (path.compare(0, 2, "\\\\") == 0) return "\\\\?\\UNC\\" + path.substr(2);
    return path;
}
